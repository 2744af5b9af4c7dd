/*
 * Holds the process's single renderer, created on first use, and does the per-frame bookkeeping
 * common to its kinds. beginFrame and draw update the size and the call log here, then hand the
 * real work to the virtual begin and submit.
 */
#include "openfl/render/RenderContext.h"

#include "lime/app/Backend.h"
#include "openfl/render/GLRenderContext.h"
#include "openfl/render/NullRenderContext.h"

namespace openfl::render {

namespace {
std::unique_ptr<RenderContext>& current() {
  static std::unique_ptr<RenderContext> c;
  return c;
}
bool& alive() {
  static bool a = false;
  return a;
}
}  // namespace

RenderContext& RenderContext::instance() {
  // After install has put in a null pointer, the next call here picks a renderer afresh.
  if (!current()) {
    if (lime::app::Backend::instance().isHeadless())
      current() = std::make_unique<NullRenderContext>();
    else
      current() = std::make_unique<GLRenderContext>();
  }
  return *current();
}

std::unique_ptr<RenderContext> RenderContext::install(std::unique_ptr<RenderContext> context) {
  std::swap(current(), context);
  return context;
}

bool RenderContext::glAlive() { return alive(); }
void RenderContext::setGlAlive(bool a) { alive() = a; }

GpuTexture* RenderContext::white() {
  RenderContext& context = instance();
  // Made on first request and kept by the context, so an installed renderer gets its own.
  if (!context.white_) context.white_ = GpuTexture::fromPixels(1, 1, {0xFFFFFFFFu});
  return context.white_.get();
}

void RenderContext::beginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  calls_.clear();
  begin();
}

void RenderContext::draw(const QuadBatch& batch, const geom::Matrix& toTarget, RenderTarget* target,
                         const geom::Rectangle* scissor) {
  for (const Batch& b : batch.batches()) {
    DrawCall c;
    c.texture = b.key.texture;
    c.textureWidth = b.key.texture ? b.key.texture->width() : 0;
    c.textureHeight = b.key.texture ? b.key.texture->height() : 0;
    c.quads = b.quadCount;
    c.shader = b.key.shader;
    c.blend = b.key.blend;
    c.smooth = b.key.smooth;
    c.colorTransform = b.key.colorTransform;
    c.target = target;
    calls_.push_back(c);
  }
  // The log gets an entry per batch, but submit runs once for the whole list, and not at all when
  // there are no quads.
  if (!batch.empty()) submit(batch, toTarget, target, scissor);
}

}  // namespace openfl::render
