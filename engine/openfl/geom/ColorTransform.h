#pragma once
// Per-channel colour multipliers and offsets (offsets in 0..255 units) applied to
// drawn pixels before blending.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace openfl::geom {

class ColorTransform : public runtime::Object {
  VORTA_CLASS(ColorTransform)
  ColorTransform() = default;
  ColorTransform(double rm, double gm, double bm, double am, double ro, double go, double bo, double ao)
      : redMultiplier(rm),
        greenMultiplier(gm),
        blueMultiplier(bm),
        alphaMultiplier(am),
        redOffset(ro),
        greenOffset(go),
        blueOffset(bo),
        alphaOffset(ao) {}

  void setMultipliers(double r, double g, double b, double a);
  void setOffsets(double r, double g, double b, double a);
  // True when any channel other than alpha is changed (tint or offset).
  bool hasRGBMultipliers() const { return redMultiplier != 1 || greenMultiplier != 1 || blueMultiplier != 1; }
  bool hasOffsets() const { return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0; }
  // this = this followed by second.
  void concat(const ColorTransform& second);

  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
};

}  // namespace openfl::geom
