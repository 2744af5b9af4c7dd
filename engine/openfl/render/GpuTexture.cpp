#include "openfl/render/GpuTexture.h"

#include <epoxy/gl.h>

#include "openfl/display/BitmapData.h"
#include "openfl/render/RenderContext.h"

namespace openfl::render {

GpuTexture::~GpuTexture() {
  if (glId_ != 0 && RenderContext::glAlive()) glDeleteTextures(1, &glId_);
}

runtime::Ref<GpuTexture> GpuTexture::forBitmap(const display::BitmapData* source) {
  runtime::Ref<GpuTexture> t(new GpuTexture(source->width(), source->height()));
  t->source_ = source;
  return t;
}

runtime::Ref<GpuTexture> GpuTexture::fromPixels(int width, int height, std::vector<uint32_t> pixels) {
  runtime::Ref<GpuTexture> t(new GpuTexture(width, height));
  t->pending_ = std::move(pixels);
  if (RenderContext::glAlive()) t->sync();
  return t;
}

void GpuTexture::upload(const uint32_t* pixels) {
  if (glId_ == 0) glGenTextures(1, &glId_);
  glBindTexture(GL_TEXTURE_2D, glId_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  filter_ = -1;
  wrap_ = -1;
}

void GpuTexture::sync() {
  if (source_) {
    if (source_->width() != width_ || source_->height() != height_) {
      width_ = source_->width();
      height_ = source_->height();
      uploadedVersion_ = 0;
    }
    if (glId_ == 0 || uploadedVersion_ != source_->version()) {
      if (source_->readable()) upload(source_->pixelData());
      uploadedVersion_ = source_->version();
      source_->releaseUploadedPixels();
    }
  } else if (!pending_.empty()) {
    upload(pending_.data());
    pending_.clear();
    pending_.shrink_to_fit();
  } else if (glId_ == 0) {
    upload(nullptr);
  }
}

void GpuTexture::bind(bool smooth, int unit, bool repeat) {
  glActiveTexture(GL_TEXTURE0 + unit);
  sync();
  glBindTexture(GL_TEXTURE_2D, glId_);
  int want = smooth ? 1 : 0;
  if (filter_ != want) {
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    filter_ = want;
  }
  int wrap = repeat ? 1 : 0;
  if (wrap_ != wrap) {
    GLint w = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    wrap_ = wrap;
  }
  if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

void GpuTexture::allocateRenderTexture(int width, int height) {
  width_ = width;
  height_ = height;
  source_ = nullptr;
  pending_.clear();
  upload(nullptr);
}

}  // namespace openfl::render
