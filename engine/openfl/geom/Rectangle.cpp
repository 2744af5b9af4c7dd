/*
 * Tests and computes the overlap of two rectangles and registers the class for scripts. Both
 * operations treat rectangles that merely share an edge as not overlapping.
 */
#include "openfl/geom/Rectangle.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

namespace openfl::geom {

// The comparisons are strict: with x from 0 to 10 and from 10 to 20, 10 < 10 fails and the result
// is false.
bool Rectangle::intersects(const Rectangle& o) const {
  return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
  double l = std::max(x, o.x), t = std::max(y, o.y);
  double r = std::min(right(), o.right()), btm = std::min(bottom(), o.bottom());
  // Without this check a gap would produce a negative width or height. Squares of side 10 at (0,
  // 0) and (5, 5) pass it and give (5, 5, 5, 5).
  if (r <= l || btm <= t) return Rectangle();
  return Rectangle(l, t, r - l, btm - t);
}

void Rectangle::setTo(double nx, double ny, double w, double h) {
  x = nx;
  y = ny;
  width = w;
  height = h;
}

}  // namespace openfl::geom

VORTA_REGISTER(openfl::geom::Rectangle, "openfl.geom.Rectangle", runtime::Object) {
  using openfl::geom::Rectangle;
  b.ctor<double, double, double, double>()
      .field("x", &Rectangle::x)
      .field("y", &Rectangle::y)
      .field("width", &Rectangle::width)
      .field("height", &Rectangle::height)
      .prop("left", &Rectangle::left)
      .prop("top", &Rectangle::top)
      .prop("right", &Rectangle::right)
      .prop("bottom", &Rectangle::bottom)
      .method("isEmpty", &Rectangle::isEmpty)
      .method("contains", &Rectangle::contains)
      .method("setTo", &Rectangle::setTo)
      .method("intersects", [](Rectangle& r, Rectangle* o) { return o && r.intersects(*o); })
      .method("clone", [](Rectangle& r) { return runtime::make<Rectangle>(r.x, r.y, r.width, r.height); });
}
