#pragma once
// An offscreen picture to render into (a camera's framebuffer for its filters). Its
// texture draws like any other.
#include "runtime/Ref.h"
#include "openfl/render/GpuTexture.h"

namespace openfl::render {

class RenderTarget : public runtime::Object {
 public:
  RenderTarget() : texture_(new GpuTexture(0, 0)) {}
  ~RenderTarget() override;

  int width() const { return width_; }
  int height() const { return height_; }
  GpuTexture* texture() const { return texture_.get(); }

  // Makes the target the given size; with GL, (re)allocates the framebuffer. Returns
  // false when the framebuffer cannot be made.
  bool resize(int width, int height, bool gl);
  // GL framebuffer name (0 without GL).
  unsigned framebuffer() const { return fbo_; }

  // Rows bottom first, as in the window: what is drawn into it comes out pixel for pixel
  // as it would in the window (edges on half pixels fall the same way); its texture is
  // then upside down and drawn with the v coordinates turned.
  bool windowRows = false;

 private:
  runtime::Ref<GpuTexture> texture_;
  int width_ = 0;
  int height_ = 0;
  unsigned fbo_ = 0;
};

}  // namespace openfl::render
