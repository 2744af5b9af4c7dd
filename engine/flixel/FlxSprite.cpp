/*
 * Holds a sprite's picture, colours and transform, and turns them into one textured quad per
 * camera. The loaders end in setFrames, which swaps the counted graphic, shows the first frame and
 * resets the hit box and origin; showFrameIndex then changes the frame as an animation plays.
 * Drawing goes from draw to drawTo, which may stop early at surelyOffCamera, and then through
 * quadFor, viewCorners and drawMatrix to the camera's drawQuad. alpha_ and color_ mirror
 * colorTransform, so their setters write both sides. The closing block exposes the class to
 * scripts.
 */
#include "flixel/FlxSprite.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "flixel/FlxCamera.h"
#include "flixel/graphics/frames/FlxTileFrames.h"
#include "runtime/ClassBuilder.h"
#include "runtime/FastCast.h"
#include "runtime/Trace.h"

namespace flixel {

using graphics::FlxGraphic;
using graphics::frames::FlxFrame;
using graphics::frames::FlxFramesCollection;

// Read when a sprite is constructed or renewed; changing it leaves existing sprites as they are.
bool FlxSprite::defaultAntialiasing = false;

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

// The picture shown for a graphic that could not be loaded.
runtime::Ref<FlxGraphic> placeholder() { return FlxGraphic::fromClass("flixel.system.FlxAssets.GraphicLogo"); }

}  // namespace

FlxSprite::FlxSprite(double x, double y, const runtime::Dynamic& simpleGraphic)
    : FlxObject(x, y), animation(runtime::make<animation::FlxAnimationController>(this)) {
  // Virtual calls made from a constructor stop at this class, so a subclass's graphicLoaded does
  // not run for a picture passed in here.
  if (!simpleGraphic.isNull()) loadGraphic(simpleGraphic);
}

FlxSprite::~FlxSprite() {
  // The controller was built with a plain pointer to this sprite and is reference counted, so it
  // can outlive the sprite; detaching comes first.
  if (animation) animation->detach();
  releaseFrames();
}

// Gives up the picture and its use count. The members are emptied before the count drops, because
// the last use may destroy the graphic, and the local reference keeps the object alive through
// that call. A second call finds no graphic and counts nothing down, so destroy followed by the
// destructor releases just one use.
void FlxSprite::releaseFrames() {
  runtime::Ref<FlxGraphic> old = std::move(graphic_);
  graphic_.reset();
  frames_.reset();
  frame_.reset();
  if (old) old->decrementUseCount();
}

void FlxSprite::destroy() {
  FlxObject::destroy();
  if (animation) animation->detach();
  releaseFrames();
  shader.reset();
  clipRect_.reset();
}

void FlxSprite::renew() {
  FlxObject::renew();
  if (animation) animation->detach();
  releaseFrames();
  // A new controller replaces the detached one, so whoever still holds the old one cannot drive
  // the renewed sprite.
  animation = runtime::make<animation::FlxAnimationController>(this);
  frameWidth = frameHeight = 0;
  renewPoint(scale, 1, 1);
  renewPoint(origin, 0, 0);
  renewPoint(offset, 0, 0);
  // A count of 1 means only the sprite holds the transform, so it can be reset in place; otherwise
  // the other holder keeps its values and the sprite gets a new one. The exact type is checked
  // because assigning a base value to a subclass object would leave the subclass's own state
  // behind.
  if (colorTransform && colorTransform->refCount() == 1 &&
      typeid(*colorTransform) == typeid(openfl::geom::ColorTransform))
    *colorTransform = openfl::geom::ColorTransform();
  else
    colorTransform = runtime::make<openfl::geom::ColorTransform>();
  blend = openfl::display::BlendMode::NORMAL;
  shader.reset();
  antialiasing = defaultAntialiasing;
  flipX = flipY = false;
  dirty = true;
  clipRect_.reset();
  // Written directly, not through the virtual setters: the fresh colour transform already matches
  // full alpha and white, and no subclass override runs.
  frameIndex_ = 0;
  alpha_ = 1;
  color_ = 0xFFFFFF;
}

void FlxSprite::prefetch() const {
  const void* parts[] = {frame_.get(),         origin.get(),   scale.get(),        scrollFactor.get(), offset.get(),
                         colorTransform.get(), velocity.get(), acceleration.get(), animation.get()};
  // A prefetch is only a hint and does not fault on a bad address, so null members need no test.
  for (const void* part : parts) __builtin_prefetch(part);
}

void FlxSprite::update(double elapsed) {
  FlxObject::update(elapsed);
  if (animation) animation->update(elapsed);
}

FlxSprite* FlxSprite::loadGraphic(const runtime::Dynamic& source, bool animated, int fw, int fh, bool unique,
                                  const std::string& key) {
  runtime::Ref<FlxGraphic> g = FlxGraphic::fromDynamic(source, unique, key);
  if (!g) {
    runtime::trace("FlxSprite.loadGraphic: cannot load " + source.toString() + "; showing a placeholder");
    g = placeholder();
    // The cell size asked for was meant for the missing picture, so the placeholder is shown
    // whole.
    animated = false;
  }
  // Defaults for the cell size: a 64x16 strip gives min(16, 64) = 16 wide, then min(16, 16) = 16
  // high; a tall 16x64 picture gives min(64, 16) = 16, again a square. Without animated, the two
  // values go unused.
  if (fw <= 0) fw = std::min(animated ? g->height() : g->width(), g->width());
  if (fh <= 0) fh = std::min(animated ? fw : g->height(), g->height());
  if (animated) {
    auto cells = graphics::frames::FlxTileFrames::fromGraphic(g, fw, fh);
    if (cells && cells->numFrames() > 0) {
      setFrames(cells);
      return this;
    }
    runtime::trace("FlxSprite.loadGraphic: cells of " + std::to_string(fw) + "x" + std::to_string(fh) +
                   " do not fit in " + g->key + "; showing it whole");
  }
  setFrames(g->wholeImageFrames());
  return this;
}

FlxSprite* FlxSprite::makeGraphic(int width, int height, int color, bool unique, const std::string& key) {
  // Sides below 1 become 1, so a request for 0x20 makes a 1x20 picture.
  setFrames(FlxGraphic::fromRectangle(std::max(1, width), std::max(1, height), color, unique, key)->wholeImageFrames());
  return this;
}

// Shares the other sprite's frames collection instead of copying it. Antialiasing comes along, but
// animations, scale and colours do not; a null or pictureless source changes nothing.
FlxSprite* FlxSprite::loadGraphicFromSprite(FlxSprite* sprite) {
  if (!sprite || !sprite->frames_) return this;
  setFrames(sprite->frames_);
  antialiasing = sprite->antialiasing;
  return this;
}

void FlxSprite::setGraphic(const runtime::Ref<FlxGraphic>& graphic) {
  if (graphic == graphic_) return;
  // The new graphic is counted before the old one is released, and the early return above keeps
  // setting the same graphic from counting twice. frames_ is not touched here, so setFrames is the
  // call that keeps both in step.
  if (graphic) graphic->incrementUseCount();
  runtime::Ref<FlxGraphic> old = std::move(graphic_);
  graphic_ = graphic;
  if (old) old->decrementUseCount();
}

void FlxSprite::setFrames(const runtime::Ref<FlxFramesCollection>& frames) {
  // Animations refer to frames by index, which would mean other pictures in the new collection.
  if (animation) animation->destroyAnimations();
  if (!frames) {
    releaseFrames();
    return;
  }
  setGraphic(frames->parent);
  frames_ = frames;
  frameIndex_ = 0;
  frame_ = runtime::Ref<FlxFrame>(frames->getByIndex(0));
  // The order matters from here: the frame size is read from frame_, and both the hit box and the
  // origin are computed from the frame size. Any earlier hit box is overwritten, and scale is not
  // counted in; updateHitbox does that.
  resetFrameSize();
  setSize(frameWidth, frameHeight);
  centerOrigin();
  dirty = true;
  // Comes last so that an override sees the new frames, sizes and origin already in place.
  graphicLoaded();
}

void FlxSprite::resetFrameSize() {
  frameWidth = frame_ ? int(frame_->sourceSize->x) : 0;
  frameHeight = frame_ ? int(frame_->sourceSize->y) : 0;
}

void FlxSprite::setFrame(FlxFrame* frame) {
  // No frame means the collection's first.
  if (!frame && frames_) frame = frames_->getByIndex(0);
  // A frame from outside the collection is accepted and shown; the search below then records index
  // 0 for it.
  frame_ = runtime::Ref<FlxFrame>(frame);
  // frameWidth / frameHeight follow the frame shown (sheets mix sizes).
  resetFrameSize();
  if (frames_) {
    int i = frames_->frames->items.empty() ? -1 : 0;
    for (size_t k = 0; k < frames_->frames->items.size(); ++k)
      if (frames_->frames->items[k].get() == frame) i = int(k);
    frameIndex_ = std::max(0, i);
  }
  dirty = true;
}

// Changes the picture only: hit box, origin and offset stay, so an animation with frames of mixed
// sizes does not disturb collisions. An index for which the collection returns no frame leaves the
// current one showing.
void FlxSprite::showFrameIndex(int index) {
  if (!frames_) return;
  FlxFrame* f = frames_->getByIndex(index);
  if (!f) return;
  frameIndex_ = index;
  // A looping one-frame animation comes back to the frame it shows many times a second.
  if (f != frame_.get()) frame_ = runtime::Ref<FlxFrame>(f);
  resetFrameSize();
  dirty = true;
}

// Both copies are needed: draw tests alpha_ for an early exit, while quadFor sends the transform's
// multiplier.
void FlxSprite::setAlpha(double a) {
  alpha_ = std::clamp(a, 0.0, 1.0);
  colorTransform->alphaMultiplier = alpha_;
}

// Bits above the low 24 are dropped, so an ARGB value works but its alpha is ignored. 0xFF8000
// gives red 1, green 128 / 255, about 0.502, and blue 0. Offsets and alpha stay as they were.
void FlxSprite::setColor(int rgb) {
  color_ = rgb & 0xFFFFFF;
  colorTransform->redMultiplier = ((color_ >> 16) & 0xFF) / 255.0;
  colorTransform->greenMultiplier = ((color_ >> 8) & 0xFF) / 255.0;
  colorTransform->blueMultiplier = (color_ & 0xFF) / 255.0;
}

void FlxSprite::setColorTransform(double rm, double gm, double bm, double am, double ro, double go, double bo,
                                  double ao) {
  colorTransform->setMultipliers(rm, gm, bm, am);
  colorTransform->setOffsets(ro, go, bo, ao);
  // Adding 0.5 rounds to nearest: 0.5 * 255 + 0.5 = 128, or 0x80. The clamp affects only the
  // mirrored color_; the transform keeps multipliers above 1 or below 0. Offsets have no part in
  // color_.
  auto channel = [](double m) { return int(std::clamp(m, 0.0, 1.0) * 255 + 0.5); };
  color_ = channel(rm) << 16 | channel(gm) << 8 | channel(bm);
  alpha_ = std::clamp(am, 0.0, 1.0);
}

// The rectangle is shared with the caller, so later edits to it show on the next draw. Null
// removes the clip.
void FlxSprite::setClipRect(math::FlxRect* rect) { clipRect_ = runtime::Ref<math::FlxRect>(rect); }

openfl::display::BitmapData* FlxSprite::getPixels() const { return graphic_ ? graphic_->bitmap.get() : nullptr; }

void FlxSprite::setPixels(openfl::display::BitmapData* bitmap) {
  if (bitmap) loadGraphic(runtime::Dynamic(bitmap));
}

// Fits the hit box to the scaled picture. A 100x50 frame at scale 0.5 gets a 50x25 box and an
// offset of (25, 12.5), which lines the box up with the picture shrunk about its centre. Width and
// height must be set first, as the offset reads them back; a negative scale counts by its size.
void FlxSprite::updateHitbox() {
  setWidth(std::abs(scale->x) * frameWidth);
  setHeight(std::abs(scale->y) * frameHeight);
  offset->set(-0.5 * (getWidth() - frameWidth), -0.5 * (getHeight() - frameHeight));
  centerOrigin();
}

void FlxSprite::centerOffsets(bool adjustPosition) {
  offset->set((frameWidth - getWidth()) * 0.5, (frameHeight - getHeight()) * 0.5);
  // Drawing subtracts the offset, so adding it to the position leaves the picture where a zero
  // offset would have drawn it, and the hit box moves to its middle.
  if (adjustPosition) {
    x += offset->x;
    y += offset->y;
  }
}

void FlxSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

void FlxSprite::setGraphicSize(double w, double h) {
  if (w <= 0 && h <= 0) return;
  // For a 40x20 frame and (80, 0), sx is 2 and sy is 0, and the next line uses 2 for both. The hit
  // box does not follow until updateHitbox is called.
  double sx = frameWidth > 0 ? w / frameWidth : 0, sy = frameHeight > 0 ? h / frameHeight : 0;
  scale->set(w <= 0 ? sy : sx, h <= 0 ? sx : sy);
}

runtime::Ref<math::FlxPoint> FlxSprite::getGraphicMidpoint(math::FlxPoint* point) const {
  runtime::Ref<math::FlxPoint> p = point ? runtime::Ref<math::FlxPoint>(point) : math::FlxPoint::get();
  double sx = std::abs(scale->x), sy = std::abs(scale->y);
  // Scaling moves the picture's edge to origin - origin * scale, and half the scaled size leads
  // from there to the middle. With a centred origin this comes to x - offset + frameWidth / 2 at
  // any scale. Rotation is not considered.
  p->set(x - offset->x + origin->x - origin->x * sx + frameWidth * sx * 0.5,
         y - offset->y + origin->y - origin->y * sy + frameHeight * sy * 0.5);
  return p;
}

// Read on every draw: a sprite still sharing its skin's animations keeps sharing them.
bool FlxSprite::checkFlipX() const {
  const animation::FlxAnimation* current = animation ? animation->peekCurrent() : nullptr;
  // Two mirrorings cancel out: a flipped sprite playing a flipped animation shows unmirrored.
  return current ? flipX != current->flipX : flipX;
}

bool FlxSprite::checkFlipY() const {
  const animation::FlxAnimation* current = animation ? animation->peekCurrent() : nullptr;
  return current ? flipY != current->flipY : flipY;
}

void FlxSprite::drawMatrix(const FlxCamera& camera, openfl::geom::Matrix& m) const {
  m.identity();
  m.translate(-origin->x, -origin->y);
  m.scale(scale->x, scale->y);
  if (angle != 0) m.rotate(angle * kRadians);
  const double px = x - camera.scroll->x * scrollFactor->x - offset->x;
  const double py = y - camera.scroll->y * scrollFactor->y - offset->y;
  // Adding the origin back undoes the first translation, so an unscaled, unturned frame has its
  // corner exactly at (px, py), and the origin is the point that scale and rotation leave in
  // place.
  m.translate(px + origin->x, py + origin->y);
}

bool FlxSprite::viewCorners(const FlxCamera& camera, float corners[8], float uv[8]) const {
  float pos[8];
  // Flips and clip are applied in frame space, before the matrix, so the clip rectangle scales and
  // turns with the sprite.
  if (!frame_ || !frame_->quad(checkFlipX(), checkFlipY(), clipRect_.get(), pos, uv)) return false;
  openfl::geom::Matrix m;
  drawMatrix(camera, m);
  for (int i = 0; i < 4; ++i) {
    corners[i * 2] = float(m.transformX(pos[i * 2], pos[i * 2 + 1]));
    corners[i * 2 + 1] = float(m.transformY(pos[i * 2], pos[i * 2 + 1]));
  }
  return true;
}

bool FlxSprite::isOnScreen(FlxCamera* camera) const {
  if (!camera) camera = dynamic_cast<FlxCamera*>(getCamera());
  if (!camera) return false;
  if (!frame_) return FlxObject::isOnScreen(camera);
  float v[8], uv[8];
  if (!viewCorners(*camera, v, uv)) return false;
  // Into camera pixels, then the camera's own culling test.
  const openfl::geom::Matrix& m = camera->view();
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  for (int i = 0; i < 4; ++i) {
    const double cx = m.transformX(v[i * 2], v[i * 2 + 1]), cy = m.transformY(v[i * 2], v[i * 2 + 1]);
    l = std::min(l, cx), r = std::max(r, cx), t = std::min(t, cy), b = std::max(b, cy);
  }
  // The comparisons are strict: a quad that only touches an edge, such as a left side at 1280 on a
  // 1280-wide camera, is off screen. Visibility and alpha are not considered.
  return r > 0 && b > 0 && l < camera->getWidth() && t < camera->getHeight();
}

void FlxSprite::draw() {
  if (!exists || !visible || !frame_ || alpha_ <= 0) return;
  runtime::Ref<runtime::ArrayBase> cams = getCameras();
  if (!cams) return;
  auto drawOn = [this](runtime::Object* o) {
    FlxCamera* cam = runtime::fastCast<FlxCamera>(o);
    if (!cam || !cam->visible || !cam->exists) return;
    runtime::Ref<FlxCamera> keep(cam);  // should the drawing change the list
    drawTo(*cam);
  };
  // The usual plain list is read in place, without a call and a copied value for each
  // camera of each of thousands of sprites a frame.
  if (auto* plain = runtime::fastCast<runtime::Array>(cams.get())) {
    // The size is read again on each turn, since drawing may change the list.
    for (size_t i = 0; i < plain->items.size(); ++i) drawOn(plain->items[i].asObject());
    return;
  }
  for (int i = 0, n = cams->length(); i < n; ++i) drawOn(cams->at(i).asObject());
}

bool FlxSprite::quadFor(const FlxCamera& camera, Quad& q) {
  if (!frame_ || !frame_->parent || !frame_->parent->bitmap) return false;
  openfl::render::GpuTexture* texture = frame_->parent->bitmap->texture();
  if (!texture) return false;
  const openfl::geom::ColorTransform& ct = *colorTransform;
  q.alpha = float(ct.alphaMultiplier);
  if (q.alpha <= 0) return false;
  if (!viewCorners(camera, q.corners, q.uv)) return false;
  // The alpha slot stays 1 because alpha travels separately in q.alpha.
  const float multiplier[4] = {float(ct.redMultiplier), float(ct.greenMultiplier), float(ct.blueMultiplier), 1.0f};
  const float offsets[4] = {float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset), float(ct.alphaOffset)};
  std::copy(multiplier, multiplier + 4, q.multiplier);
  std::copy(offsets, offsets + 4, q.offset);
  // The key holds what sprites must have in common to share a draw call. Alpha is left out, so
  // fading a sprite does not split a batch.
  q.key = openfl::render::BatchKey();
  q.key.texture = texture;
  q.key.shader = shader.get();
  q.key.blend = blend;
  q.key.smooth = antialiasing;
  q.key.colorTransform = useColorTransform();
  return true;
}

// Bounds the frame by its reach from the origin, the point that scale and rotation leave in place.
// The caller must make sure that frame_ is set. False only means not certain, and the full path
// then decides.
bool FlxSprite::surelyOffCamera(const FlxCamera& camera) const {
  // Every point read is its own allocation: fetch them all before any arithmetic so the
  // misses overlap rather than follow one another.
  const graphics::frames::FlxFrame& f = *frame_;
  const math::FlxPoint &fo = *f.offset, &size = *f.sourceSize, &o = *origin, &sc = *scale;
  const math::FlxPoint &sf = *scrollFactor, &off = *offset, &scroll = *camera.scroll;
  // Frame space: the shown box, mirrored or not, and any clip only shrinks it.
  const double left = fo.x, top = fo.y;
  const double right = left + f.shownWidth(), bottom = top + f.shownHeight();
  // Covers both mirrorings without asking which applies: in a frame 20 wide showing 2 to 12, the
  // mirrored box is 8 to 18, so the bound runs from 2 to 18.
  const double loX = std::min(left, size.x - right), loY = std::min(top, size.y - bottom);
  const double hiX = std::max(right, size.x - left), hiY = std::max(bottom, size.y - top);
  double reachX = std::max(std::abs(loX - o.x), std::abs(hiX - o.x)) * std::abs(sc.x);
  double reachY = std::max(std::abs(loY - o.y), std::abs(hiY - o.y)) * std::abs(sc.y);
  if (!std::isfinite(reachX) || !std::isfinite(reachY)) return false;
  // Turned by the sprite or the camera, the box may point any way around its origin.
  if (angle != 0 || camera.angle != 0) reachX = reachY = std::hypot(reachX, reachY);
  // Where the origin lands in view space; it agrees with drawMatrix and must change along with it.
  const double cx = x - scroll.x * sf.x - off.x + o.x;
  const double cy = y - scroll.y * sf.y - off.y + o.y;
  const openfl::geom::Matrix& m = camera.view();
  // The view matrix places the origin, but the reach is a length and needs only the zoom factor.
  const double zoom = std::abs(camera.getZoom());
  const double sx = m.transformX(cx, cy), sy = m.transformY(cx, cy);
  // A pixel of slack for the rounding of the camera's own test.
  const double rx = reachX * zoom + 1, ry = reachY * zoom + 1;
  // Below the screen first: where a chart's notes ahead wait.
  return sy - ry > camera.getHeight() || sy + ry < 0 || sx + rx < 0 || sx - rx > camera.getWidth();
}

void FlxSprite::drawTo(FlxCamera& camera) {
  // Most sprites shown on the last draw are shown again, and the camera's own test sees
  // to those that left: only the others pay the pre-check.
  if (frame_ && !shownLastDraw_ && surelyOffCamera(camera)) return;
  Quad q;
  // One flag serves all cameras and holds the result of the latest draw that got past the
  // pre-check. It decides only whether the pre-check runs, never what is shown.
  shownLastDraw_ = quadFor(camera, q) && camera.drawQuad(q.key, q.corners, q.uv, q.alpha, q.multiplier, q.offset);
}

}  // namespace flixel

// Names and default arguments here are what scripts see. The colour setter takes a double and
// narrows it through int64_t, because an ARGB value such as 0xFFFF0000 is beyond the range of int
// and converting it directly would be undefined.
VORTA_REGISTER(flixel::FlxSprite, "flixel.FlxSprite", flixel::FlxObject) {
  using flixel::FlxSprite;
  using flixel::graphics::frames::FlxFrame;
  using flixel::graphics::frames::FlxFramesCollection;
  using runtime::arg;
  using runtime::Args;
  using runtime::Dynamic;
  b.ctor<double, double, const Dynamic&>(arg("x") = 0, arg("y") = 0, arg("simpleGraphic") = nullptr)
      .staticField("defaultAntialiasing", &FlxSprite::defaultAntialiasing)
      .field("frameWidth", &FlxSprite::frameWidth)
      .field("frameHeight", &FlxSprite::frameHeight)
      .neededField("scale", &FlxSprite::scale)
      .neededField("origin", &FlxSprite::origin)
      .neededField("offset", &FlxSprite::offset)
      .neededField("colorTransform", &FlxSprite::colorTransform)
      .field("shader", &FlxSprite::shader)
      .readonly("animation", &FlxSprite::animation)
      .field("antialiasing", &FlxSprite::antialiasing)
      .field("flipX", &FlxSprite::flipX)
      .field("flipY", &FlxSprite::flipY)
      .field("dirty", &FlxSprite::dirty)
      .prop(
          "blend", [](FlxSprite& s) { return openfl::display::BlendModes::toString(s.blend); },
          [](FlxSprite& s, const Dynamic& v) { s.blend = openfl::display::BlendModes::fromDynamic(v); })
      .prop("alpha", &FlxSprite::getAlpha, &FlxSprite::setAlpha)
      .prop("color", &FlxSprite::getColor, [](FlxSprite& s, double c) { s.setColor(int(int64_t(c))); })
      .prop("useColorTransform", &FlxSprite::useColorTransform)
      .prop("clipRect", &FlxSprite::getClipRect, &FlxSprite::setClipRect)
      .prop("pixels", &FlxSprite::getPixels, &FlxSprite::setPixels)
      .prop(
          "graphic", [](FlxSprite& s) { return Dynamic(s.getGraphic()); },
          [](FlxSprite& s, flixel::graphics::FlxGraphic* g) {
            // Goes through loadGraphic, not setGraphic, so frames, sizes and animations are reset
            // along with the graphic. Null is ignored here, whereas null assigned to frames clears
            // the picture.
            if (g) s.loadGraphic(Dynamic(g));
          })
      .prop(
          "frames", [](FlxSprite& s) { return Dynamic(s.getFrames()); },
          [](FlxSprite& s, FlxFramesCollection* f) { s.setFrames(runtime::Ref<FlxFramesCollection>(f)); })
      .prop(
          "frame", [](FlxSprite& s) { return Dynamic(s.getFrame()); }, [](FlxSprite& s, FlxFrame* f) { s.setFrame(f); })
      .prop("numFrames", &FlxSprite::numFrames)
      .method("loadGraphic", &FlxSprite::loadGraphic, arg("graphic"), arg("animated") = false, arg("frameWidth") = 0,
              arg("frameHeight") = 0, arg("unique") = false, arg("key") = "")
      .method("makeGraphic", &FlxSprite::makeGraphic, arg("width"), arg("height"), arg("color") = 0xFFFFFFFF,
              arg("unique") = false, arg("key") = "")
      .method("loadGraphicFromSprite", [](FlxSprite& s, FlxSprite* o) { return Dynamic(s.loadGraphicFromSprite(o)); })
      .method("setColorTransform", &FlxSprite::setColorTransform, arg("redMultiplier") = 1, arg("greenMultiplier") = 1,
              arg("blueMultiplier") = 1, arg("alphaMultiplier") = 1, arg("redOffset") = 0, arg("greenOffset") = 0,
              arg("blueOffset") = 0, arg("alphaOffset") = 0)
      .method("updateHitbox", &FlxSprite::updateHitbox)
      .method("centerOffsets", [](FlxSprite& s, bool adjust) { s.centerOffsets(adjust); })
      .method("centerOrigin", &FlxSprite::centerOrigin)
      .method("setGraphicSize", &FlxSprite::setGraphicSize, arg("width") = 0, arg("height") = 0)
      .method("getGraphicMidpoint", [](FlxSprite& s, flixel::math::FlxPoint* p) { return s.getGraphicMidpoint(p); })
      .method(
          "isOnScreen",
          [](FlxSprite& s, runtime::Object* camera) { return s.isOnScreen(dynamic_cast<flixel::FlxCamera*>(camera)); })
      .method("graphicLoaded", &FlxSprite::graphicLoaded);
}
