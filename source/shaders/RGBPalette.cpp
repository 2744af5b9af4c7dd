/*
 * Holds three replacement colours and a strength, and writes each into the palette's own shader as
 * it is set. The colour setters share setColor, which stores the packed int and uploads its
 * channels as fractions; set_mult clamps first.
 */
#include "shaders/RGBPalette.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace shaders {

// Pure red, green and blue at full strength map each layer to itself, so a new palette leaves a
// sheet's colours unchanged.
RGBPalette::RGBPalette() {
  set_r(int(0xFFFF0000));
  set_g(int(0xFF00FF00));
  set_b(int(0xFF0000FF));
  set_mult(1.0);
}

int RGBPalette::setColor(int& field, const char* uniform, int color) {
  field = color;
  // Unsigned, so the shifts work on plain bits. The top byte is dropped: 0x80336699 uploads as
  // 0.2, 0.4, 0.6.
  const auto c = static_cast<uint32_t>(color);
  shader->setUniform(uniform, {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0});
  return color;
}

int RGBPalette::set_r(int color) { return setColor(r, "r", color); }
int RGBPalette::set_g(int color) { return setColor(g, "g", color); }
int RGBPalette::set_b(int color) { return setColor(b, "b", color); }

double RGBPalette::set_mult(double value) {
  // A NaN passes both comparisons and is kept as it is.
  mult = value > 1 ? 1 : value < 0 ? 0 : value;
  shader->setUniform("mult", {mult});
  return value;
}

}  // namespace shaders

VORTA_REGISTER(shaders::RGBPalette, "shaders.RGBPalette", runtime::Object) {
  using shaders::RGBPalette;
  b.ctor<>()
      .field("shader", &RGBPalette::shader)
      .prop(
          "r", [](RGBPalette& p) { return p.r; }, &RGBPalette::set_r)
      .prop(
          "g", [](RGBPalette& p) { return p.g; }, &RGBPalette::set_g)
      .prop(
          "b", [](RGBPalette& p) { return p.b; }, &RGBPalette::set_b)
      .prop(
          "mult", [](RGBPalette& p) { return p.mult; }, &RGBPalette::set_mult)
      .method("set_r", &RGBPalette::set_r)
      .method("set_g", &RGBPalette::set_g)
      .method("set_b", &RGBPalette::set_b)
      .method("set_mult", &RGBPalette::set_mult);
}
