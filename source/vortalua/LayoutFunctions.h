#pragma once
// Script functions that place, size, order and query any object a script can name:
// scroll factor, size, hit box, camera, blend mode, centring, overlap, pixel colours,
// midpoints and drawing order.
namespace vortalua {

class FunctionTable;

class LayoutFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
