/*
 * Sizes an offscreen texture and, with GL, ties it to a framebuffer that is created once and
 * reused by later resizes.
 */
#include "openfl/render/RenderTarget.h"

#include <epoxy/gl.h>

#include "runtime/Trace.h"
#include "openfl/render/RenderContext.h"

namespace openfl::render {

RenderTarget::~RenderTarget() {
  // The framebuffer name means something only while its context lives, so without one it is simply
  // dropped.
  if (fbo_ != 0 && RenderContext::glAlive()) glDeleteFramebuffers(1, &fbo_);
}

bool RenderTarget::resize(int width, int height, bool gl) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  // A target first sized without GL still has no framebuffer, so equal size alone is not enough.
  if (width == width_ && height == height_ && (!gl || fbo_ != 0)) return true;
  width_ = width;
  height_ = height;
  if (!gl) {
    texture_ = runtime::Ref<GpuTexture>(new GpuTexture(width, height));
    return true;
  }
  texture_->allocateRenderTexture(width, height);
  if (fbo_ == 0) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glId(), 0);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) runtime::trace("RenderTarget: framebuffer incomplete");
  return ok;
}

}  // namespace openfl::render
