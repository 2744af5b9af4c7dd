#pragma once
// A splash's own shader, into which a palette's colours are copied at each set-up.
#include "objects/PixelSplashShader.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "shaders/RGBPalette.h"

namespace objects {

class PixelSplashShaderRef : public runtime::Object {
  VORTA_CLASS(PixelSplashShaderRef)
  PixelSplashShaderRef();

  // A snapshot of the palette's colours and strength; null switches the colours off.
  void copyValues(shaders::RGBPalette* palette);

  runtime::Ref<PixelSplashShader> shader = runtime::make<PixelSplashShader>();

 private:
  // Where the palette's shader and this one held each colour name at the last copy.
  int paletteHints_[4] = {-1, -1, -1, -1}, ownHints_[4] = {-1, -1, -1, -1};
};

}  // namespace objects
