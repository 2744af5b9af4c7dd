/*
 * Computes a point's distance from the origin and registers the class for scripts, where length is
 * a computed property without a setter.
 */
#include "openfl/geom/Point.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace openfl::geom {

// hypot avoids overflow in the intermediate squares; (3, 4) gives 5.
double Point::length() const { return std::hypot(x, y); }

}  // namespace openfl::geom

VORTA_REGISTER(openfl::geom::Point, "openfl.geom.Point", runtime::Object) {
  using openfl::geom::Point;
  b.ctor<double, double>()
      .field("x", &Point::x)
      .field("y", &Point::y)
      .prop("length", &Point::length)
      .method("setTo", &Point::setTo);
}
