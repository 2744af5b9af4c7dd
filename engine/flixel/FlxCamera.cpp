/*
 * Collects a camera's quads for a frame, moves them through its view and draws them to the screen,
 * with following, scroll bounds, shake, flash, fade and shader filters on top. update moves the
 * scroll towards the target, clamps it and then advances the effects. A frame goes from beginFrame
 * through drawQuad calls to render, and quads offered outside that span are refused. The quads are
 * transformed when they are added, so a later change of zoom, angle or shake doesn't move those
 * already in the batch.
 */
#include "flixel/FlxCamera.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "openfl/filters/ShaderFilter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace flixel {

using openfl::render::BatchKey;
using openfl::render::QuadBatch;
using openfl::render::RenderContext;
using openfl::render::RenderTarget;

// Used when a camera is made without a positive zoom and when its zoom is set to 0.
double FlxCamera::defaultZoom = 1;

namespace {

// Marks a scroll bound that is not set; updateScroll tests for it with isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRadians = 3.14159265358979323846 / 180.0;

void runCallback(const runtime::Dynamic& fn) {
  if (!fn.isNull()) runtime::invoke(fn);
}

}  // namespace

// A width or height of 0 or less takes the game's size.
FlxCamera::FlxCamera(double x, double y, int width, int height, double zoom)
    : x(x), y(y), minScrollX(kNaN), maxScrollX(kNaN), minScrollY(kNaN), maxScrollY(kNaN) {
  width_ = width > 0 ? width : FlxG::width;
  height_ = height > 0 ? height : FlxG::height;
  zoom_ = zoom > 0 ? zoom : defaultZoom;
  initialZoom = zoom_;
  flashSprite->setField("__cacheBitmap", runtime::Dynamic());
  flashSprite->setField("__cacheBitmapData", runtime::Dynamic());
}

FlxCamera::~FlxCamera() = default;

// Lets go of the target, the filters, the framebuffers and the callbacks, so a destroyed camera
// that is still referenced doesn't keep them alive. Callbacks still waiting are dropped without
// being run.
void FlxCamera::destroy() {
  FlxBasic::destroy();
  target.reset();
  filters_.reset();
  batch_.clear();
  overlay_.clear();
  targets_[0].reset();
  targets_[1].reset();
  shakeComplete_ = flash_.onComplete = fade_.onComplete = runtime::Dynamic();
}

// At least 1, because render divides by both sizes.
void FlxCamera::setSize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

// Zero can't be stored, since the view calculations divide by the zoom.
void FlxCamera::setZoom(double z) { zoom_ = z == 0 ? defaultZoom : z; }

// Zooming works about the camera's centre, so the view's left edge shifts from the scroll: with
// width 1280 and scroll 0 it is at 320 for zoom 2 and at -640 for zoom 0.5.
double FlxCamera::viewLeft() const { return scroll->x + 0.5 * width_ * (zoom_ - 1) / zoom_; }
double FlxCamera::viewTop() const { return scroll->y + 0.5 * height_ * (zoom_ - 1) / zoom_; }

// Sets the target and builds the dead zone for the style, in camera pixels from the camera's top
// left corner. The zone is computed once from the present sizes, so a later resize of the camera
// or target doesn't change it. A null target stops the following.
void FlxCamera::follow(FlxObject* followed, FlxCameraFollowStyle followStyle, double lerp) {
  target = runtime::Ref<FlxObject>(followed);
  hasLastTarget_ = false;
  // A new target is chased from where the camera is now.
  scrollTarget_->set(scroll->x, scroll->y);
  style = followStyle;
  followLerp = lerp;
  deadzone.reset();
  const double w = width_, h = height_;
  auto zone = [&](double zx, double zy, double zw, double zh) {
    deadzone = runtime::make<math::FlxRect>(zx, zy, zw, zh);
  };
  switch (followStyle) {
    // The zone is as large as the target, which pins it in place. A 100 by 80 target in a 1280 by
    // 720 camera gives x 590 and y 300, a quarter of the target's height above the middle.
    case FlxCameraFollowStyle::LOCKON: {
      double tw = followed ? followed->getWidth() : 0, th = followed ? followed->getHeight() : 0;
      zone((w - tw) / 2, (h - th) / 2 - th * 0.25, tw, th);
      break;
    }
    // For 1280 by 720 the zone is 160 by 240 at x 560, y 180, so the target can move a little
    // before the camera does.
    case FlxCameraFollowStyle::PLATFORMER: {
      double zw = w / 8, zh = h / 3;
      zone((w - zw) / 2, (h - zh) / 2 - zh * 0.25, zw, zh);
      break;
    }
    // A centred square with a side of a quarter of the camera's longer side, or an eighth for the
    // tight style: 320 or 160 pixels at width 1280.
    case FlxCameraFollowStyle::TOPDOWN:
    case FlxCameraFollowStyle::TOPDOWN_TIGHT: {
      double helper = std::max(w, h) / (followStyle == FlxCameraFollowStyle::TOPDOWN ? 4 : 8);
      zone((w - helper) / 2, (h - helper) / 2, helper, helper);
      break;
    }
    // For this style updateFollow only needs a zone to be present; it compares the target with the
    // view's edges.
    case FlxCameraFollowStyle::SCREEN_BY_SCREEN:
      zone(0, 0, w, h);
      break;
    // The dead zone stays null, which makes updateFollow centre the target.
    case FlxCameraFollowStyle::NO_DEAD_ZONE:
      break;
  }
}

// Zoom needs no part in this, because the camera's centre shows the same point at any zoom.
void FlxCamera::focusOn(double px, double py) { scroll->set(px - width_ * 0.5, py - height_ * 0.5); }

void FlxCamera::updateFollow() {
  if (!target) return;
  // The scroll the camera heads for persists between frames: with a lerp the camera
  // keeps closing in on it even once the target rests inside the dead zone.
  double& tx = scrollTarget_->x;
  double& ty = scrollTarget_->y;
  // Puts the middle of the target, plus its offset, at the middle of the camera.
  if (!deadzone) {
    tx = target->x + target->getWidth() * 0.5 + targetOffset->x - width_ * 0.5;
    ty = target->y + target->getHeight() * 0.5 + targetOffset->y - height_ * 0.5;
  } else {
    const double px = target->x + targetOffset->x, py = target->y + targetOffset->y;
    if (style == FlxCameraFollowStyle::SCREEN_BY_SCREEN) {
      // Moves by at most one view along each axis in a call, when the target's position has left
      // the view on that side.
      if (px >= viewLeft() + viewWidth())
        tx += viewWidth();
      else if (px < viewLeft())
        tx -= viewWidth();
      if (py >= viewTop() + viewHeight())
        ty += viewHeight();
      else if (py < viewTop())
        ty -= viewHeight();
    } else {
      // These four lines move the wanted scroll just enough to bring the target back into the
      // zone. With a zone at x 560, 160 wide, and tx 0, a 50-wide target at 500 gives tx -60, at
      // 600 leaves it at 0 and at 800 gives 130. The max comes last, so a target wider than the
      // zone is held by its right edge.
      tx = std::min(tx, px - deadzone->x);
      tx = std::max(tx, px + target->getWidth() - deadzone->x - deadzone->width);
      ty = std::min(ty, py - deadzone->y);
      ty = std::max(ty, py + target->getHeight() - deadzone->y - deadzone->height);
    }
    // Lead: look ahead along the target's motion since the last frame.
    if (hasLastTarget_) {
      // A target that moved 4 pixels with a lead of 10 adds 40 to the wanted scroll.
      tx += (target->x - lastTarget_->x) * followLead->x;
      ty += (target->y - lastTarget_->y) * followLead->y;
    }
    lastTarget_->set(target->x, target->y);
    // follow clears this, so the jump from an old target to a new one doesn't count as motion.
    hasLastTarget_ = true;
  }
  const double rate = FlxG::getUpdateFramerate() / 60.0;
  // The step below covers followLerp * rate of the remaining way. Once that product reaches 1 the
  // scroll is set directly, so it can't overshoot. At 60 updates a second a lerp of 0.1 covers a
  // tenth of the way in each update; a lerp of 0 leaves the scroll where it is.
  if (followLerp >= 1.0 / rate) {
    scroll->set(tx, ty);
  } else if (followLerp > 0) {
    scroll->set(scroll->x + (tx - scroll->x) * followLerp * rate, scroll->y + (ty - scroll->y) * followLerp * rate);
  }
}

// Borrows updateFollow with a lerp so large that it takes the direct branch, then puts the real
// lerp back. The bounds are not applied here; updateScroll does that.
void FlxCamera::snapToTarget() {
  if (!target) return;
  double lerp = followLerp;
  followLerp = 1e9;
  updateFollow();
  followLerp = lerp;
}

void FlxCamera::updateScroll() {
  auto bound = [](double v, double lo, double hi, double size) {
    // The lower bound is applied last and wins when the bounds are narrower than the view: with
    // bounds 0 to 1000 and a view of 1280, the upper test gives at most -280 and the lower one
    // brings it back to 0.
    if (!std::isnan(hi)) v = std::min(v, hi - size);
    if (!std::isnan(lo)) v = std::max(v, lo);
    return v;
  };
  // Bounds hold the view (the zoomed rectangle), so the scroll keeps the view margin.
  const double mx = 0.5 * width_ * (zoom_ - 1) / zoom_, my = 0.5 * height_ * (zoom_ - 1) / zoom_;
  // The margin is added before clamping and taken off afterwards, so the view's edge is what gets
  // compared. With width 1280, zoom 2 and a minimum of 0, the scroll may go down to -320.
  scroll->x = bound(scroll->x + mx, minScrollX, maxScrollX, viewWidth()) - mx;
  scroll->y = bound(scroll->y + my, minScrollY, maxScrollY, viewHeight()) - my;
}

// A NaN leaves that side open. The scroll is clamped at once, not at the next update.
void FlxCamera::setScrollBounds(double minX, double maxX, double minY, double maxY) {
  minScrollX = minX, maxScrollX = maxX, minScrollY = minY, maxScrollY = maxY;
  updateScroll();
}

void FlxCamera::setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld) {
  if (updateWorld) FlxG::worldBounds->set(bx, by, bw, bh);
  // Turns a position and size into edges: x 100 with width 500 bounds the view to 100 through 600.
  setScrollBounds(bx, bx + bw, by, by + bh);
}

// The bounds come after the following, so a target near the edge of the world can't pull the view
// past them.
void FlxCamera::update(double elapsed) {
  if (target) updateFollow();
  updateScroll();
  updateEffects(elapsed);
}

void FlxCamera::updateEffects(double elapsed) {
  if (shakeDuration_ > 0) {
    shakeDuration_ -= elapsed;
    if (shakeDuration_ <= 0) {
      shakeDuration_ = 0;
      shakeX_ = shakeY_ = 0;
      // The callback is taken out and the shake's state reset before it runs, so it can start
      // another shake with its own callback without that being overwritten here. The flash and
      // fade below do the same.
      runtime::Dynamic done = std::move(shakeComplete_);
      shakeComplete_ = runtime::Dynamic();
      runCallback(done);
    } else {
      // Bit 0x01 of the axes shakes sideways and 0x10 up and down; 0x11 does both. A new offset is
      // drawn in each update: intensity 0.05 with width 1280 and zoom 1 gives up to 64 pixels
      // either way.
      shakeX_ = (shakeAxes_ & 0x01) ? FlxG::random->floatRange(-1, 1) * shakeIntensity_ * width_ * zoom_ : 0;
      shakeY_ = (shakeAxes_ & 0x10) ? FlxG::random->floatRange(-1, 1) * shakeIntensity_ * height_ * zoom_ : 0;
    }
  }
  if (flash_.active) {
    // Falls from 1 to 0 over the duration: with half a second, an update of 0.1 takes off 0.2.
    flash_.alpha -= elapsed / flash_.duration;
    if (flash_.alpha <= 0) {
      flash_.alpha = 0;
      flash_.active = false;
      runtime::Dynamic done = std::move(flash_.onComplete);
      flash_.onComplete = runtime::Dynamic();
      runCallback(done);
    }
  }
  if (fade_.active) {
    // fadeIn uncovers the camera by lowering the alpha; otherwise the colour builds up to cover
    // it.
    fade_.alpha += (fade_.fadeIn ? -elapsed : elapsed) / fade_.duration;
    if (fade_.alpha <= 0 || fade_.alpha >= 1) {
      // The alpha stays at its end value after the fade, so a finished fade-out keeps the camera
      // covered until another fade or stopFX.
      fade_.alpha = std::clamp(fade_.alpha, 0.0, 1.0);
      fade_.active = false;
      runtime::Dynamic done = std::move(fade_.onComplete);
      fade_.onComplete = runtime::Dynamic();
      runCallback(done);
    }
  }
}

// Without force a running shake is left alone. With it the new shake takes over, and the old one's
// callback is dropped without being run.
void FlxCamera::shake(double intensity, double duration, const runtime::Dynamic& onComplete, bool force, int axes) {
  if (!force && shakeDuration_ > 0) return;
  shakeIntensity_ = intensity;
  shakeDuration_ = duration;
  shakeComplete_ = onComplete;
  shakeAxes_ = axes;
  shakeX_ = shakeY_ = 0;
}

void FlxCamera::flash(int color, double duration, const runtime::Dynamic& onComplete, bool force) {
  if (!force && flash_.alpha > 0) return;
  flash_.color = color;
  // Keeps updateEffects from dividing by zero; a flash this short ends in the next ordinary
  // update.
  flash_.duration = duration > 0 ? duration : 0.000001;
  flash_.alpha = 1;
  flash_.active = true;
  flash_.onComplete = onComplete;
}

void FlxCamera::fade(int color, double duration, bool fadeIn, const runtime::Dynamic& onComplete, bool force) {
  // Tests active and not the alpha, so a new fade can start while a finished fade-out still covers
  // the camera.
  if (fade_.active && !force) return;
  fade_.color = color;
  fade_.duration = duration > 0 ? duration : 0.000001;
  fade_.fadeIn = fadeIn;
  // Starts just inside the range, because updateEffects takes an alpha of exactly 0 or 1 as the
  // end; even an update with no elapsed time must not finish a new fade.
  fade_.alpha = fadeIn ? 0.999999 : 0.000001;
  fade_.active = true;
  fade_.onComplete = onComplete;
}

// Also removes the colour left by a finished fade-out. Waiting callbacks are discarded, not run.
void FlxCamera::stopFX() {
  flash_ = Effect();
  fade_ = Effect();
  shakeDuration_ = 0;
  shakeX_ = shakeY_ = 0;
  shakeComplete_ = runtime::Dynamic();
}

// For width 1280, zoom 2, no angle and no shake, tx is -1280 + 640 = -640: x 320 lands on 0, 640
// stays at 640 and 960 lands on 1280. The scroll has no part in this matrix.
void FlxCamera::viewMatrix(openfl::geom::Matrix& m) const {
  // Identity, about the centre, zoomed, turned and back, step by step as the matrix's own
  // calls would go (the same numbers to the bit), written out; view() keeps its result.
  const double z = zoom_;
  const double tx = (0.0 + -width_ * 0.5) * z, ty = (0.0 + -height_ * 0.5) * z;
  m.setTo(1.0 * z, 0.0 * z, 0.0 * z, 1.0 * z, tx, ty);
  // At this point the camera's centre is the origin, so the turn goes about the centre.
  if (angle != 0) m.rotate(angle * kRadians);
  // The shake is added after the zoom and the turn, so it moves the picture in straight camera
  // pixels.
  m.tx += width_ * 0.5 + shakeX_;
  m.ty += height_ * 0.5 + shakeY_;
}

const openfl::geom::Matrix& FlxCamera::view() const {
  // Holds every value that viewMatrix reads. An input added there must be added here as well, or
  // the kept matrix would go stale.
  const double from[6] = {zoom_, angle, double(width_), double(height_), shakeX_, shakeY_};
  // Compared bit for bit: -0 and 0 make different matrices.
  if (!viewKnown_ || std::memcmp(from, viewFrom_, sizeof from) != 0) {
    viewMatrix(view_);
    std::copy(from, from + 6, viewFrom_);
    viewKnown_ = true;
  }
  return view_;
}

void FlxCamera::beginFrame(bool background) {
  batch_.clear();
  inFrame_ = true;
  // The top byte of the colour is its alpha; a fully transparent background adds no quad.
  if (background && (uint32_t(bgColor) >> 24) > 0) fillCamera(bgColor, 1);
}

// Appends 22 numbers for each camera, with or without filters, so the values of several cameras
// stay lined up in one list. The filter list is represented by its address and length.
void FlxCamera::appendLook(std::vector<double>& out) const {
  const double look[] = {double(reinterpret_cast<uintptr_t>(this)),
                         double(visible),
                         double(exists),
                         x,
                         y,
                         double(width_),
                         double(height_),
                         zoom_,
                         angle,
                         alpha,
                         double(bgColor),
                         scroll->x,
                         scroll->y,
                         shakeX_,
                         shakeY_,
                         double(flash_.color),
                         flash_.alpha,
                         double(fade_.color),
                         fade_.alpha,
                         double(filtersEnabled),
                         double(reinterpret_cast<uintptr_t>(filters_.get())),
                         filters_ ? double(filters_->length()) : 0.0};
  out.insert(out.end(), std::begin(look), std::end(look));
}

// Takes four corners as x, y pairs, already moved by the scroll or not as the caller chose, and
// puts them through the view. Returns true only when the quad went into the batch.
bool FlxCamera::drawQuad(const BatchKey& key, const float v[8], const float uvs[8], float quadAlpha,
                         const float multiplier[4], const float offset[4]) {
  // A camera outside the frame (taken off the camera list but still named by sprites)
  // would only pile up quads nobody draws.
  if (!inFrame_) return false;
  const openfl::geom::Matrix& m = view();
  float c[8];
  // Start values beyond any real coordinate, so the first corner sets all four edges of the
  // bounding box.
  float l = 1e30f, t = 1e30f, r = -1e30f, b = -1e30f;
  for (int i = 0; i < 4; ++i) {
    c[i * 2] = float(m.a * v[i * 2] + m.c * v[i * 2 + 1] + m.tx);
    c[i * 2 + 1] = float(m.b * v[i * 2] + m.d * v[i * 2 + 1] + m.ty);
    l = std::min(l, c[i * 2]), r = std::max(r, c[i * 2]);
    t = std::min(t, c[i * 2 + 1]), b = std::max(b, c[i * 2 + 1]);
  }
  // Quads wholly outside the camera cost nothing.
  if (r <= 0 || b <= 0 || l >= float(width_) || t >= float(height_)) return false;
  BatchKey k = key;
  // The camera can turn smoothing on for a quad but never off.
  if (antialiasing) k.smooth = true;
  batch_.add(k, c, uvs, quadAlpha, multiplier, offset);
  return true;
}

// Works in camera pixels and skips the view matrix, so zoom, angle and shake leave the fill
// covering the whole camera.
void FlxCamera::fillCamera(int color, double fillAlpha) {
  const uint32_t c = uint32_t(color);
  const float w = float(width_), h = float(height_);
  const float corners[8] = {0, 0, w, 0, w, h, 0, h};
  const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // A white texture is tinted by these factors. For 0x80FF0000 and fillAlpha 0.5 they are 1, 0, 0,
  // and the quad's alpha is 128 / 255 * 0.5, about 0.25.
  const float multiplier[4] = {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                               float(c & 0xFF) / 255.0f, 1.0f};
  const float offset[4] = {0, 0, 0, 0};
  BatchKey key;
  key.texture = RenderContext::white();
  key.colorTransform = true;
  batch_.add(key, corners, uvs, float(double(c >> 24) / 255.0 * fillAlpha), multiplier, offset);
}

void FlxCamera::drawOverlay(const Effect& fx) {
  if (fx.alpha > 0) fillCamera(fx.color, fx.alpha);
}

// Draws a framebuffer's whole texture over the camera's area as one quad, through an optional
// shader. overlay_ serves as scratch space and is cleared on each call, so nothing may be kept in
// it between calls.
void FlxCamera::blit(RenderContext& context, RenderTarget& source, openfl::display::Shader* shader,
                     const openfl::geom::Matrix& toTarget, RenderTarget* target, const openfl::geom::Rectangle* scissor,
                     float opacity) {
  QuadBatch& q = overlay_;
  q.clear();
  const float w = float(width_), h = float(height_);
  const float corners[8] = {0, 0, w, 0, w, h, 0, h};
  const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  const float multiplier[4] = {1, 1, 1, 1}, offset[4] = {0, 0, 0, 0};
  BatchKey key;
  key.texture = source.texture();
  key.shader = shader;
  key.smooth = true;
  q.add(key, corners, uvs, opacity, multiplier, offset);
  context.draw(q, toTarget, target, scissor);
}

void FlxCamera::render(RenderContext& context, double s, double ax, double ay, RenderTarget* into, bool effects) {
  // Cleared before the early return, so a hidden camera stops taking quads too until its next
  // beginFrame.
  inFrame_ = false;
  if (!visible || !exists) return;
  if (effects) {
    // Added at the end of the batch, so both cover the game's quads, with the fade over the flash.
    // Filters apply to them as well.
    drawOverlay(flash_);
    drawOverlay(fade_);
  }
  // Camera pixels to drawable pixels, clipped to the camera inside the game area.
  const openfl::geom::Matrix toScreen(s, 0, 0, s, ax + x * s, ay + y * s);
  openfl::geom::Rectangle area(ax, ay, FlxG::width * s, FlxG::height * s);
  // Rounded outwards so that a partly covered pixel at the edge is kept, then cut to the game area
  // for a camera that hangs over its border.
  openfl::geom::Rectangle clip = openfl::geom::Rectangle(std::floor(ax + x * s), std::floor(ay + y * s),
                                                         std::ceil(width_ * s), std::ceil(height_ * s))
                                     .intersection(area);
  std::vector<openfl::display::Shader*> shaders;
  if (filtersEnabled && filters_) {
    for (int i = 0; i < filters_->length(); ++i) {
      // Entries that are not shader filters, or have no shader, are passed over.
      auto* f = filters_->at(i).as<openfl::filters::ShaderFilter>();
      if (f && f->shader) shaders.push_back(f->shader.get());
    }
  }
  // With no shader and full alpha the batch goes straight to the target and needs no framebuffer.
  if (shaders.empty() && alpha >= 1) {
    context.draw(batch_, toScreen, into, &clip);
    return;
  }
  if (alpha <= 0) return;
  // Through framebuffers at the size the camera covers on screen.
  const int tw = std::max(1, int(std::ceil(width_ * s))), th = std::max(1, int(std::ceil(height_ * s)));
  // Made on first need and kept for later frames.
  for (auto& t : targets_)
    if (!t) t = runtime::make<RenderTarget>();
  context.prepareTarget(*targets_[0], tw, th);
  context.clear(targets_[0].get(), 0, 0, 0, 0);
  // Stretches the camera's pixels over the framebuffer: 1280 drawn into 1920 is a factor of 1.5.
  const openfl::geom::Matrix toTarget(double(tw) / width_, 0, 0, double(th) / height_, 0, 0);
  context.draw(batch_, toTarget, targets_[0].get(), nullptr);
  // A translucent camera without filters still needs one pass; the null entry gives it a plain
  // copy.
  if (shaders.empty()) shaders.push_back(nullptr);
  int from = 0;
  // The two framebuffers take turns as source and target. With shaders A and B, the batch is in 0,
  // A draws 0 into 1, and B draws 1 to the final target.
  for (size_t i = 0; i < shaders.size(); ++i) {
    const bool last = i + 1 == shaders.size();
    if (last) {
      // The alpha and the clip belong to the last pass alone; using the alpha in each pass would
      // fade the camera more than once.
      blit(context, *targets_[from], shaders[i], toScreen, into, &clip, float(alpha));
    } else {
      context.prepareTarget(*targets_[1 - from], tw, th);
      context.clear(targets_[1 - from].get(), 0, 0, 0, 0);
      blit(context, *targets_[from], shaders[i], toTarget, targets_[1 - from].get(), nullptr, 1.0f);
      from = 1 - from;
    }
  }
}

}  // namespace flixel

// Exposes the camera to scripts. Unset bounds are null there and NaN here, and the accessors
// convert both ways. bgColor is taken as a double and narrowed through 64 bits, since a colour
// such as 0xFF000000 is too large for a signed 32-bit number.
VORTA_REGISTER(flixel::FlxCamera, "flixel.FlxCamera", flixel::FlxBasic) {
  using flixel::FlxCamera;
  using flixel::FlxCameraFollowStyle;
  using runtime::arg;
  using runtime::Dynamic;
  auto bound = [](FlxCamera& c, double FlxCamera::*m) { return std::isnan(c.*m) ? Dynamic() : Dynamic(c.*m); };
  auto setBound = [](FlxCamera& c, double FlxCamera::*m, const Dynamic& v) {
    c.*m = v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toFloat();
  };
  // The zero defaults make the constructor fall back to the game's size and the default zoom.
  b.ctor<double, double, int, int, double>(arg("x") = 0, arg("y") = 0, arg("width") = 0, arg("height") = 0,
                                           arg("zoom") = 0)
      .staticField("defaultZoom", &FlxCamera::defaultZoom)
      .field("x", &FlxCamera::x)
      .field("y", &FlxCamera::y)
      .field("angle", &FlxCamera::angle)
      .field("alpha", &FlxCamera::alpha)
      .field("initialZoom", &FlxCamera::initialZoom)
      .prop(
          "bgColor", [](FlxCamera& c) { return c.bgColor; },
          [](FlxCamera& c, double v) { c.bgColor = int(int64_t(v)); })
      .field("antialiasing", &FlxCamera::antialiasing)
      .field("pixelPerfectRender", &FlxCamera::pixelPerfectRender)
      .field("filtersEnabled", &FlxCamera::filtersEnabled)
      .neededField("scroll", &FlxCamera::scroll)
      .neededField("targetOffset", &FlxCamera::targetOffset)
      .neededField("followLead", &FlxCamera::followLead)
      .field("target", &FlxCamera::target)
      .field("style", &FlxCamera::style)
      .field("followLerp", &FlxCamera::followLerp)
      .field("deadzone", &FlxCamera::deadzone)
      .field("flashSprite", &FlxCamera::flashSprite)
      .prop(
          "minScrollX", [=](FlxCamera& c) { return bound(c, &FlxCamera::minScrollX); },
          [=](FlxCamera& c, const Dynamic& v) { setBound(c, &FlxCamera::minScrollX, v); })
      .prop(
          "maxScrollX", [=](FlxCamera& c) { return bound(c, &FlxCamera::maxScrollX); },
          [=](FlxCamera& c, const Dynamic& v) { setBound(c, &FlxCamera::maxScrollX, v); })
      .prop(
          "minScrollY", [=](FlxCamera& c) { return bound(c, &FlxCamera::minScrollY); },
          [=](FlxCamera& c, const Dynamic& v) { setBound(c, &FlxCamera::minScrollY, v); })
      .prop(
          "maxScrollY", [=](FlxCamera& c) { return bound(c, &FlxCamera::maxScrollY); },
          [=](FlxCamera& c, const Dynamic& v) { setBound(c, &FlxCamera::maxScrollY, v); })
      .prop("width", &FlxCamera::getWidth, &FlxCamera::setWidth)
      .prop("height", &FlxCamera::getHeight, &FlxCamera::setHeight)
      .prop("zoom", &FlxCamera::getZoom, &FlxCamera::setZoom)
      .prop("viewLeft", &FlxCamera::viewLeft)
      .prop("viewTop", &FlxCamera::viewTop)
      .prop("viewWidth", &FlxCamera::viewWidth)
      .prop("viewHeight", &FlxCamera::viewHeight)
      .prop(
          "filters", [](FlxCamera& c) { return Dynamic(c.getFilters()); },
          [](FlxCamera& c, runtime::ArrayBase* f) { c.setFilters(runtime::Ref<runtime::ArrayBase>(f)); })
      .prop(
          "_filters", [](FlxCamera& c) { return Dynamic(c.getFilters()); },
          [](FlxCamera& c, runtime::ArrayBase* f) { c.setFilters(runtime::Ref<runtime::ArrayBase>(f)); })
      .method("setFilters",
              [](FlxCamera& c, runtime::ArrayBase* f) { c.setFilters(runtime::Ref<runtime::ArrayBase>(f)); })
      .method("follow", &FlxCamera::follow, arg("target"), arg("style") = FlxCameraFollowStyle::LOCKON, arg("lerp") = 1)
      .method("snapToTarget", &FlxCamera::snapToTarget)
      .method("focusOn",
              [](FlxCamera& c, runtime::Object* p) {
                // Reads x and y by name, so any object with those two fields will do; null is
                // ignored.
                if (p) c.focusOn(Dynamic(p).get("x").toFloat(), Dynamic(p).get("y").toFloat());
              })
      .method("updateFollow", &FlxCamera::updateFollow)
      .method("updateScroll", &FlxCamera::updateScroll)
      .method("shake", &FlxCamera::shake, arg("intensity") = 0.05, arg("duration") = 0.5, arg("onComplete") = nullptr,
              arg("force") = true, arg("axes") = 0x11)
      .method("flash", &FlxCamera::flash, arg("color") = 0xFFFFFFFF, arg("duration") = 1, arg("onComplete") = nullptr,
              arg("force") = false)
      .method("fade", &FlxCamera::fade, arg("color") = 0xFF000000, arg("duration") = 1, arg("fadeIn") = false,
              arg("onComplete") = nullptr, arg("force") = false)
      .method("stopFX", &FlxCamera::stopFX)
      .method(
          "setScrollBounds",
          // A bound left out or null is no bound.
          [](FlxCamera& c, std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
             std::optional<double> maxY) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            c.setScrollBounds(minX.value_or(none), maxX.value_or(none), minY.value_or(none), maxY.value_or(none));
          },
          arg("minX") = nullptr, arg("maxX") = nullptr, arg("minY") = nullptr, arg("maxY") = nullptr)
      .method("setScrollBoundsRect", &FlxCamera::setScrollBoundsRect, arg("x") = 0, arg("y") = 0, arg("width") = 0,
              arg("height") = 0, arg("updateWorld") = false)
      .method("setPosition", &FlxCamera::setPosition)
      .method("setSize", &FlxCamera::setSize)
      .method(
          "fill", [](FlxCamera& c, int color, bool, double alpha) { c.fillCamera(color, alpha); },
          arg("color") = 0xFF000000, arg("blendAlpha") = true, arg("fxAlpha") = 1);
}

VORTA_REGISTER_STATIC(flixel::FlxCameraFollowStyle, "flixel.FlxCameraFollowStyle") {
  const char* names[] = {"LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE"};
  // A name's position in the list is the number scripts get, from LOCKON as 0 to NO_DEAD_ZONE as
  // 5, so the order must not change.
  for (int i = 0; i < 6; ++i) b.constant(names[i], runtime::Dynamic(i));
}
