#include "objects/PixelSplashShaderRef.h"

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
    shader->setUniform("mult", {0});
    return;
  }
  for (const char* name : {"r", "g", "b", "mult"}) shaders::ShaderUniforms::copy(*palette->shader, *shader, name);
}

}  // namespace objects

VORTA_REGISTER(objects::PixelSplashShaderRef, "objects.PixelSplashShaderRef", runtime::Object) {
  using objects::PixelSplashShaderRef;
  b.ctor<>()
      .field("shader", &PixelSplashShaderRef::shader)
      .method("copyValues", [](PixelSplashShaderRef& r, shaders::RGBPalette* p) { r.copyValues(p); });
}
