#include "openfl/geom/ColorTransform.h"

#include "runtime/ClassBuilder.h"

namespace openfl::geom {

void ColorTransform::setMultipliers(double r, double g, double b, double a) {
  redMultiplier = r, greenMultiplier = g, blueMultiplier = b, alphaMultiplier = a;
}

void ColorTransform::setOffsets(double r, double g, double b, double a) {
  redOffset = r, greenOffset = g, blueOffset = b, alphaOffset = a;
}

void ColorTransform::concat(const ColorTransform& s) {
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

}  // namespace openfl::geom

VORTA_REGISTER(openfl::geom::ColorTransform, "openfl.geom.ColorTransform", runtime::Object) {
  using openfl::geom::ColorTransform;
  b.ctor([](runtime::Args args) {
     auto num = [&](size_t i, double def) { return i < args.size() && !args[i].isNull() ? args[i].toFloat() : def; };
     return runtime::Dynamic(new ColorTransform(num(0, 1), num(1, 1), num(2, 1), num(3, 1), num(4, 0), num(5, 0),
                                                num(6, 0), num(7, 0)));
   })
      .field("redMultiplier", &ColorTransform::redMultiplier)
      .field("greenMultiplier", &ColorTransform::greenMultiplier)
      .field("blueMultiplier", &ColorTransform::blueMultiplier)
      .field("alphaMultiplier", &ColorTransform::alphaMultiplier)
      .field("redOffset", &ColorTransform::redOffset)
      .field("greenOffset", &ColorTransform::greenOffset)
      .field("blueOffset", &ColorTransform::blueOffset)
      .field("alphaOffset", &ColorTransform::alphaOffset)
      .method("concat", [](ColorTransform& c, ColorTransform* o) {
        if (o) c.concat(*o);
      });
}
