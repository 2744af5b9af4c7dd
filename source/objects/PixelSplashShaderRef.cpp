/*
 * Gives a splash its own shader, with the cell size taken from the stage once at construction and
 * the colours and strength overwritten at each copy.
 */
#include "objects/PixelSplashShaderRef.h"

#include <iterator>

#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace objects {

PixelSplashShaderRef::PixelSplashShaderRef() {
  shader->setUniform("r", {0, 0, 0});
  shader->setUniform("g", {0, 0, 0});
  shader->setUniform("b", {0, 0, 0});
  shader->setUniform("mult", {1});
  const double cell = PlayStateLink::isPixelStage() ? PlayStateLink::daPixelZoom() : 1;
  shader->setUniform("uBlocksize", {cell, cell});
}

void PixelSplashShaderRef::copyValues(shaders::RGBPalette* palette) {
  if (!palette) {
    // Only the strength is cleared; r, g and b keep their last values.
    shader->setUniform("mult", {0});
    return;
  }
  // Each name's index also picks its hint slots; uBlocksize is left out, so a copy keeps the cell
  // size.
  const char* names[] = {"r", "g", "b", "mult"};
  for (size_t i = 0; i < std::size(names); ++i)
    shaders::ShaderUniforms::copy(*palette->shader, *shader, names[i], paletteHints_[i], ownHints_[i]);
}

}  // namespace objects

VORTA_REGISTER(objects::PixelSplashShaderRef, "objects.PixelSplashShaderRef", runtime::Object) {
  using objects::PixelSplashShaderRef;
  b.ctor<>()
      .field("shader", &PixelSplashShaderRef::shader)
      .method("copyValues", [](PixelSplashShaderRef& r, shaders::RGBPalette* p) { r.copyValues(p); });
}
