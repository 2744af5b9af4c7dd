/*
 * Holds a pair of doubles that starts at (0, 0), with a length worked out on request rather than
 * stored.
 */
#pragma once
// A 2D point or vector.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace openfl::geom {

class Point : public runtime::Object {
  VORTA_CLASS(Point)
  Point() = default;
  Point(double x, double y) : x(x), y(y) {}

  void setTo(double nx, double ny) {
    x = nx;
    y = ny;
  }
  double length() const;

  double x = 0;
  double y = 0;
};

}  // namespace openfl::geom
