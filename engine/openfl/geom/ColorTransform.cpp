/*
 * Sets and combines per-channel colour changes of the form value * multiplier + offset. Values are
 * stored as given, with no clamping to a range, so a chain of concat calls loses nothing on the
 * way.
 */
#include "openfl/geom/ColorTransform.h"

#include "runtime/ClassBuilder.h"

namespace openfl::geom {

void ColorTransform::setMultipliers(double r, double g, double b, double a) {
  redMultiplier = r, greenMultiplier = g, blueMultiplier = b, alphaMultiplier = a;
}

void ColorTransform::setOffsets(double r, double g, double b, double a) {
  redOffset = r, greenOffset = g, blueOffset = b, alphaOffset = a;
}

// Doubling and adding 10, followed by halving and adding 5, gives a multiplier of 2 * 0.5 = 1 and
// an offset of 10 * 0.5 + 5 = 10.
void ColorTransform::concat(const ColorTransform& s) {
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  // The multipliers come after the offsets so that concatenating a transform with itself still
  // reads the old multipliers above.
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

}  // namespace openfl::geom

VORTA_REGISTER(openfl::geom::ColorTransform, "openfl.geom.ColorTransform", runtime::Object) {
  using openfl::geom::ColorTransform;
  using runtime::arg;
  b.ctor<double, double, double, double, double, double, double, double>(
       arg("redMultiplier") = 1, arg("greenMultiplier") = 1, arg("blueMultiplier") = 1, arg("alphaMultiplier") = 1,
       arg("redOffset") = 0, arg("greenOffset") = 0, arg("blueOffset") = 0, arg("alphaOffset") = 0)
      .field("redMultiplier", &ColorTransform::redMultiplier)
      .field("greenMultiplier", &ColorTransform::greenMultiplier)
      .field("blueMultiplier", &ColorTransform::blueMultiplier)
      .field("alphaMultiplier", &ColorTransform::alphaMultiplier)
      .field("redOffset", &ColorTransform::redOffset)
      .field("greenOffset", &ColorTransform::greenOffset)
      .field("blueOffset", &ColorTransform::blueOffset)
      .field("alphaOffset", &ColorTransform::alphaOffset)
      .method("concat", [](ColorTransform& c, ColorTransform* o) {
        // A null argument from a script leaves the transform unchanged.
        if (o) c.concat(*o);
      });
}
