#pragma once
// One lane's palette: the three colours that replace a sheet's red, green and blue
// layers and the strength of the replacement, written straight into its shader.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "shaders/RGBPaletteShader.h"

namespace shaders {

class RGBPalette : public runtime::Object {
  VORTA_CLASS(RGBPalette)
  RGBPalette();

  int set_r(int color);
  int set_g(int color);
  int set_b(int color);
  // Stores the value clamped to 0..1 and returns it as given.
  double set_mult(double value);

  runtime::Ref<RGBPaletteShader> shader = runtime::make<RGBPaletteShader>();
  int r = 0;
  int g = 0;
  int b = 0;
  double mult = 0;

 private:
  int setColor(int& field, const char* uniform, int color);
};

}  // namespace shaders
