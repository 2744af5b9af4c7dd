#pragma once
// A hue, saturation and brightness shift any sprite can wear through `shader`.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "shaders/ColorSwapShader.h"

namespace shaders {

class ColorSwap : public runtime::Object {
  VORTA_CLASS(ColorSwap)
  ColorSwap();

  double set_hue(double value);
  double set_saturation(double value);
  double set_brightness(double value);

  runtime::Ref<ColorSwapShader> shader = runtime::make<ColorSwapShader>();
  double hue = 0;
  double saturation = 0;
  double brightness = 0;

 private:
  void upload();
};

}  // namespace shaders
