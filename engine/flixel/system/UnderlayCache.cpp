#include "flixel/system/UnderlayCache.h"

#include <cstdint>

#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/render/QuadBatch.h"
#include "openfl/render/RenderContext.h"

namespace flixel::system {

using openfl::render::RenderContext;

bool UnderlayCache::enabled = true;

bool UnderlayCache::frozen(const FlxState& state) {
  const FlxSubState* sub = state.getSubState();
  // A persistentUpdate overlay keeps the state animating; without persistentDraw
  // nothing is drawn under it, so there is nothing to keep.
  return sub && state.persistentDraw && !state.persistentUpdate && !state.hasPendingSubStateReset();
}

void UnderlayCache::drop() {
  target_.reset();
  look_.clear();
}

void UnderlayCache::look(const FlxState& state, int dw, int dh, std::vector<double>& out) const {
  out.clear();
  out.push_back(double(reinterpret_cast<uintptr_t>(&state)));
  out.push_back(double(reinterpret_cast<uintptr_t>(state.getSubState())));
  out.push_back(dw);
  out.push_back(dh);
  out.push_back(FlxG::width);
  out.push_back(FlxG::height);
  for (auto& c : FlxG::cameras().list->items)
    if (c) c->appendLook(out);
}

bool UnderlayCache::draw(FlxState& state, group::FlxGroup& plugins) {
  RenderContext& context = RenderContext::instance();
  if (!enabled || context.isNull() || !frozen(state)) {
    drop();
    return false;
  }
  auto& cameras = FlxG::cameras();
  if (cameras.list->items.empty()) cameras.reset();
  int dw, dh;
  frontEnds::CameraFrontEnd::drawableSize(dw, dh);
  context.beginFrame(dw, dh);
  look(state, dw, dh, scratch_);
  if (!target_ || scratch_ != look_) {
    if (!target_) {
      target_ = runtime::make<openfl::render::RenderTarget>();
      target_->windowRows = true;
    }
    context.prepareTarget(*target_, dw, dh);
    if (target_->width() != dw || target_->height() != dh) {
      drop();  // no framebuffer to be had: the frame is drawn live
      return false;
    }
    context.clear(target_.get(), 0, 0, 0, 1);
    cameras.beginDraw();
    plugins.draw();
    state.drawPart = FlxState::DrawPart::Under;
    state.draw();
    state.drawPart = FlxState::DrawPart::All;
    cameras.renderCameras(target_.get(), true);
    look_.swap(scratch_);
    ++taken_;
  }
  // The picture, pixel for pixel, then the overlay's quads over it. The cameras' colours
  // and effects are in the picture already.
  openfl::render::QuadBatch picture;
  const float w = float(dw), h = float(dh);
  const float corners[8] = {0, 0, w, 0, w, h, 0, h};
  const float uvs[8] = {0, 1, 1, 1, 1, 0, 0, 0};  // its rows are bottom first
  const float multiplier[4] = {1, 1, 1, 1}, offset[4] = {0, 0, 0, 0};
  openfl::render::BatchKey key;
  key.texture = target_->texture();
  picture.add(key, corners, uvs, 1.0f, multiplier, offset);
  context.draw(picture, openfl::geom::Matrix(), nullptr, nullptr);
  cameras.beginDraw(false);
  state.drawPart = FlxState::DrawPart::Over;
  state.draw();
  state.drawPart = FlxState::DrawPart::All;
  cameras.renderCameras(nullptr, false);
  return true;
}

}  // namespace flixel::system
