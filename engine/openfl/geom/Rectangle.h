#pragma once
// An axis-aligned rectangle (x, y, width, height).
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace openfl::geom {

class Rectangle : public runtime::Object {
  VORTA_CLASS(Rectangle)
  Rectangle() = default;
  Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
  bool intersects(const Rectangle& o) const;
  // The overlap of both rectangles (empty when they do not meet).
  Rectangle intersection(const Rectangle& o) const;
  void setTo(double nx, double ny, double w, double h);

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

}  // namespace openfl::geom
