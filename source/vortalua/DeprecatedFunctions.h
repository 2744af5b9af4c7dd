#pragma once
// The retired names of older script functions, kept for old mods: each shows a warning
// naming its replacement (while the script asks for such warnings) and does its old work.
namespace vortalua {

class FunctionTable;

class DeprecatedFunctions {
 public:
  static void implement(FunctionTable& table);
};

}  // namespace vortalua
