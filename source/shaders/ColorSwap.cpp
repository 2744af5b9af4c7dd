/*
 * Keeps three shift numbers and mirrors them into one three-part shader uniform. A setter stores
 * its number and then upload rewrites the whole triple, so fields and shader agree as long as
 * writes come through the setters; the registered properties take that same path. Nothing is
 * clamped here.
 */
#include "shaders/ColorSwap.h"

#include "runtime/ClassBuilder.h"

namespace shaders {

ColorSwap::ColorSwap() {
  upload();
  // An explicit false gives the flag a one-item list, which reads back as 0 until something sets
  // it.
  if (auto* outline = shader->parameter("awesomeOutline"))
    outline->value =
        runtime::Dynamic(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(false)}));
}

void ColorSwap::upload() { ShaderUniforms::set(*shader, "uTime", {hue, saturation, brightness}); }

double ColorSwap::set_hue(double value) {
  hue = value;
  upload();
  return value;
}

double ColorSwap::set_saturation(double value) {
  saturation = value;
  upload();
  return value;
}

double ColorSwap::set_brightness(double value) {
  brightness = value;
  upload();
  return value;
}

}  // namespace shaders

VORTA_REGISTER(shaders::ColorSwap, "shaders.ColorSwap", runtime::Object) {
  using shaders::ColorSwap;
  b.ctor<>()
      .field("shader", &ColorSwap::shader)
      .prop(
          "hue", [](ColorSwap& c) { return c.hue; }, &ColorSwap::set_hue)
      .prop(
          "saturation", [](ColorSwap& c) { return c.saturation; }, &ColorSwap::set_saturation)
      .prop(
          "brightness", [](ColorSwap& c) { return c.brightness; }, &ColorSwap::set_brightness)
      .method("set_hue", &ColorSwap::set_hue)
      .method("set_saturation", &ColorSwap::set_saturation)
      .method("set_brightness", &ColorSwap::set_brightness);
}
