/*
 * Keeps a picture's premultiplied pixels in a buffer that may be let go and brought back on
 * demand. Pixel access goes through ensurePixels, which refills the buffer from one colour, from
 * held file bytes or from the file. Each change raises version_; while it still equals
 * loadedVersion_ the picture can be had again, so its CPU copy or texture may be dropped. Once
 * readable_ is false, pixel reads give 0 and writes do nothing. A texture may point back at its
 * picture through source(), and that tie is cut before the picture lets go of it.
 */
#include "openfl/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/geom/Point.h"
#include "openfl/render/Pixel.h"
#include "openfl/render/PngCodec.h"
#include "openfl/render/RenderContext.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"

namespace openfl::display {

using render::Pixel;

namespace {
// Sizes past this are refused (scripts can ask for any size).
constexpr int kMaxSide = 16384;
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor) : transparent_(transparent) {
  std::string error;
  // The sides are bounded before claimPixels multiplies them, and a refused size leaves a usable
  // 0x0 picture.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
    runtime::trace("BitmapData: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    width = height = 0;
  } else if (!claimPixels(charge_, width, height, error)) {
    runtime::trace("BitmapData: " + error);
    width = height = 0;
  }
  width_ = width;
  height_ = height;
  // Alpha is set before fromARGB premultiplies, because alpha 0 would wipe out the colour:
  // 0x00112233 is stored as 0xFF112233.
  if (!transparent) fillColor |= 0xFF000000;
  // The pixels are filled in when first read: a one-colour picture that is only drawn
  // (a dimmer) never holds them.
  fillWord_ = Pixel::fromARGB(fillColor);
  madeFilled_ = true;
  pixelsReleased_ = true;
  // Equal versions mean "unchanged since made"; the first write raises version_ and ends that.
  loadedVersion_ = version_;
}

bool BitmapData::oneColour(uint32_t& texel) const {
  if (!madeFilled_ || version_ != loadedVersion_ || !readable_ || width_ == 0 || height_ == 0) return false;
  texel = fillWord_;
  return true;
}

BitmapData::~BitmapData() {
  // A texture can be shared with other pictures, so it is detached only when it reads from this
  // one.
  if (texture_ && texture_->source() == this) texture_->detachSource();
}

bool BitmapData::claimPixels(runtime::NativeCharge& charge, int width, int height, std::string& error) {
  // An empty script budget means no script work is running, so nothing is claimed and
  // kScriptMaxSide does not apply.
  if (runtime::WorkBudget::script().empty()) return true;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width > kScriptMaxSide || height > kScriptMaxSide) {
    error = "a " + size + " picture was refused: a script's pictures may be at most " +
            std::to_string(kScriptMaxSide) + "x" + std::to_string(kScriptMaxSide);
    return false;
  }
  // The sides are widened to size_t before multiplying. The largest script picture, 8192x8192 at 4
  // bytes a pixel, claims 268435456 bytes.
  if (charge.claim(size_t(width) * size_t(height) * sizeof(uint32_t), "picture")) return true;
  error = "a " + size + " picture was refused: its script holds too much";
  return false;
}

runtime::Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
  render::PngCodec::Image image;
  std::string error;
  runtime::NativeCharge charge;
  // Handed to the decoder so that the picture's size can be refused during decoding; the claim
  // gathers in the local charge until there is a bitmap to own it.
  const auto claim = [&](int width, int height, std::string& why) { return claimPixels(charge, width, height, why); };
  if (!render::PngCodec::decodeFile(path, image, error, claim)) {
    runtime::trace("BitmapData.fromFile: cannot read " + path + " (" + error + ")");
    return nullptr;
  }
  runtime::Ref<BitmapData> b = fromPixels(image.width, image.height, std::move(image.pixels));
  // The bitmap takes over the charge, which would otherwise end with this function while the
  // pixels live on.
  b->charge_ = std::move(charge);
  b->sourceFile_ = path;
  // A new bitmap starts with loadedVersion_ 0 and version_ 1, so without this line canReadAgain
  // would be false and the pixels could not be let go.
  b->loadedVersion_ = b->version_;
  // With a GL context at hand the picture goes to the graphics card now, so its decoded
  // copy goes at once: a screen that loads many pictures never holds them all twice.
  if (render::RenderContext::glAlive()) b->texture()->sync();
  return b;
}

void BitmapData::releaseUploadedPixels() const {
  if (!canReadAgain() || pixelsReleased_) return;
  pixels_.clear();
  // clear() alone keeps the vector's capacity, so the memory is given back here.
  pixels_.shrink_to_fit();
  pixelsReleased_ = true;
}

bool BitmapData::holdFileBytes() {
  // A one-colour picture also passes canReadAgain, but it has no file, hence the separate test of
  // sourceFile_.
  if (sourceFile_.empty() || !canReadAgain() || (texture_ && texture_->source() != this)) return false;
  // Read as every picture is read: a file swapped for a pipe, a folder or a huge file
  // since it was decoded is not held, and the picture keeps its pixels.
  std::string error;
  std::optional<std::string> bytes =
      runtime::sys::RegularFile::read(sourceFile_, error, runtime::sys::RegularFile::kMediaLimit);
  if (!bytes || bytes->empty()) return false;
  // Nothing is let go until the bytes are in hand, so a failed read leaves the picture as it was.
  // The tests above already rule out each case in which releaseTexture refuses.
  releaseTexture();
  pixels_.clear();
  pixels_.shrink_to_fit();
  pixelsReleased_ = true;
  fileBytes_ = std::move(*bytes);
  return true;
}

void BitmapData::ensurePixels() const {
  if (!pixelsReleased_) return;
  // Brings the buffer back to width_ * height_ words on every path, since callers index it without
  // checking its size. No new claim is made: whatever was claimed at first still stands in
  // charge_.
  pixelsReleased_ = false;
  if (sourceFile_.empty()) {
    pixels_.assign(size_t(width_) * height_, fillWord_);
    return;
  }
  render::PngCodec::Image image;
  std::string error;
  // Held bytes are decoded once; after that the file is read again, as for any picture.
  const std::string bytes = std::move(fileBytes_);
  // A moved-from string has no promised content, so it is cleared for holdsFileBytes to report
  // false.
  fileBytes_.clear();
  const bool decoded = bytes.empty() ? render::PngCodec::decodeFile(sourceFile_, image, error)
                                     : render::PngCodec::decodeMemory(bytes.data(), bytes.size(), image, error);
  if (decoded && image.width == width_ && image.height == height_) {
    pixels_ = std::move(image.pixels);
  } else {
    // The file changed or went away since: the picture reads as transparent.
    runtime::trace("BitmapData: could not read " + sourceFile_ + " again (" +
                   (error.empty() ? "its size changed" : error) + ")");
    pixels_.assign(size_t(width_) * height_, 0);
  }
}

runtime::Ref<BitmapData> BitmapData::fromPixels(int width, int height, std::vector<uint32_t> pixels) {
  runtime::Ref<BitmapData> b(new BitmapData());
  b->width_ = width;
  b->height_ = height;
  b->pixels_ = std::move(pixels);
  // Makes the buffer match the stated size: missing pixels become 0, extra ones are cut.
  b->pixels_.resize(size_t(width) * height);
  return b;
}

runtime::Ref<BitmapData> BitmapData::fromTexture(const runtime::Ref<render::GpuTexture>& texture) {
  if (!texture) return nullptr;
  runtime::Ref<BitmapData> b(new BitmapData());
  b->width_ = texture->width();
  b->height_ = texture->height();
  // There is no CPU copy, so this keeps pixel access away from the empty buffer.
  b->readable_ = false;
  b->texture_ = texture;
  return b;
}

runtime::Ref<geom::Rectangle> BitmapData::rect() const { return runtime::make<geom::Rectangle>(0, 0, width_, height_); }

uint32_t BitmapData::getPixel32(int x, int y) const {
  // inside() also tests readable_, so a texture-only or disposed picture reads as 0 here.
  if (!inside(x, y)) return 0;
  ensurePixels();
  return Pixel::toARGB(pixels_[size_t(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (!inside(x, y)) return;
  // Released pixels must return before the write, both to have a buffer to index and to keep the
  // other pixels.
  ensurePixels();
  if (!transparent_) argb |= 0xFF000000;
  pixels_[size_t(y) * width_ + x] = Pixel::fromARGB(argb);
  ++version_;
}

void BitmapData::fillRect(const geom::Rectangle& area, uint32_t argb) {
  if (!readable_) return;
  if (!transparent_) argb |= 0xFF000000;
  geom::Rectangle r = area.intersection(geom::Rectangle(0, 0, width_, height_));
  // Leaving before version_ moves spares a needless upload and keeps an untouched picture
  // releasable.
  if (r.isEmpty()) return;
  ensurePixels();
  uint32_t p = Pixel::fromARGB(argb);
  // Partly covered pixels are filled whole: x 1.5 with width 1 gives x0 = 1 and x1 = ceil(2.5) =
  // 3, so columns 1 and 2.
  int x0 = int(r.x), y0 = int(r.y), x1 = int(std::ceil(r.right())), y1 = int(std::ceil(r.bottom()));
  for (int y = y0; y < y1; ++y)
    std::fill(pixels_.begin() + size_t(y) * width_ + x0, pixels_.begin() + size_t(y) * width_ + x1, p);
  ++version_;
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, int destX, int destY) {
  if (!readable_ || !source.readable_) return;
  ensurePixels();
  source.ensurePixels();
  geom::Rectangle src = sourceRect.intersection(geom::Rectangle(0, 0, source.width_, source.height_));
  for (int sy = int(src.y); sy < int(src.bottom()); ++sy) {
    // The offset is taken from the unclipped sourceRect, so clipping does not shift the picture:
    // with sourceRect.y = -2 and destY = 0, source row 0 lands on row 2.
    int dy = destY + sy - int(sourceRect.y);
    if (dy < 0 || dy >= height_) continue;
    for (int sx = int(src.x); sx < int(src.right()); ++sx) {
      int dx = destX + sx - int(sourceRect.x);
      if (dx < 0 || dx >= width_) continue;
      pixels_[size_t(dy) * width_ + dx] = source.pixels_[size_t(sy) * source.width_ + sx];
    }
  }
  ++version_;
}

void BitmapData::draw(const BitmapData& source, const geom::Matrix* matrix, const geom::ColorTransform* transform) {
  if (!readable_ || !source.readable_ || source.width_ == 0 || source.height_ == 0) return;
  ensurePixels();
  source.ensurePixels();
  // Works on a copy, as invert() changes the matrix in place. Going from destination back to
  // source gives each covered pixel exactly one sample, so enlarging leaves no holes.
  geom::Matrix inv = matrix ? *matrix : geom::Matrix();
  // A matrix that flattens the picture to a line or a point covers no pixels.
  if (inv.a * inv.d - inv.b * inv.c == 0) return;
  inv.invert();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      double cx = x + 0.5, cy = y + 0.5;
      // Pixel centres are mapped. With scale 2 and a shift of 4, x = 7 gives (7.5 - 4) / 2 = 1.75,
      // source column 1. At x = 3 the result is -0.25, which floor makes -1 and so outside;
      // truncation would make it column 0.
      int sx = int(std::floor(inv.transformX(cx, cy))), sy = int(std::floor(inv.transformY(cx, cy)));
      if (sx < 0 || sy < 0 || sx >= source.width_ || sy >= source.height_) continue;
      uint32_t p = source.pixels_[size_t(sy) * source.width_ + sx];
      if (transform) {
        // Multipliers and offsets apply to straight colour, so the pixel is unpremultiplied first
        // and premultiplied again after.
        uint32_t s = Pixel::unpremultiply(p);
        // Adding 0.5 rounds to nearest: alpha 255 times 0.5 is 127.5 and becomes 128. Clamping
        // first keeps the result within 0 to 255.
        auto ch = [](double v, double m, double o) { return uint32_t(std::clamp(v * m + o, 0.0, 255.0) + 0.5); };
        p = Pixel::premultiply(Pixel::pack(ch(Pixel::red(s), transform->redMultiplier, transform->redOffset),
                                           ch(Pixel::green(s), transform->greenMultiplier, transform->greenOffset),
                                           ch(Pixel::blue(s), transform->blueMultiplier, transform->blueOffset),
                                           ch(Pixel::alpha(s), transform->alphaMultiplier, transform->alphaOffset)));
      }
      uint32_t& d = pixels_[size_t(y) * width_ + x];
      d = Pixel::over(p, d);
      if (!transparent_) d |= 0xFF000000;
    }
  }
  ++version_;
}

runtime::Ref<BitmapData> BitmapData::clone() const {
  runtime::Ref<BitmapData> b(new BitmapData());
  std::string error;
  // The copy is charged to the script now running, whoever made the original. A texture-only
  // picture has no pixels to claim.
  if (readable_ && !claimPixels(b->charge_, width_, height_, error)) {
    // An empty picture: callers draw nothing rather than meet a null.
    runtime::trace("BitmapData.clone: " + error);
    return b;
  }
  b->width_ = width_;
  b->height_ = height_;
  b->transparent_ = transparent_;
  b->readable_ = readable_;
  ensurePixels();
  b->pixels_ = pixels_;
  // Only a texture-only copy shares the texture; a readable one may change on its own and gets its
  // own when drawn.
  if (!readable_) b->texture_ = texture_;
  return b;
}

void BitmapData::dispose() {
  if (texture_ && texture_->source() == this) texture_->detachSource();
  texture_.reset();
  pixels_.clear();
  pixels_.shrink_to_fit();
  fileBytes_.clear();
  fileBytes_.shrink_to_fit();
  charge_.release();
  // Without this, ensurePixels would try to refill a disposed picture.
  pixelsReleased_ = false;
  width_ = height_ = 0;
  readable_ = false;
  disposed_ = true;
  ++version_;
}

void BitmapData::disposeImage() {
  if (!readable_) return;
  // The quick way: the uploaded texture is complete, so it is kept without decoding or filling
  // pixels merely to drop them.
  if (pixelsReleased_ && texture_ && texture_->source() == this && texture_->glId() != 0 && texture_->holdsWhole()) {
    // The texture already holds the pixels as they were read from the file or made.
    texture_->detachSource();
    pixelsReleased_ = false;
  } else {
    ensurePixels();
    if (!texture_ || texture_->source() == this) {
      if (texture_) texture_->detachSource();
      // The new texture takes the pixels themselves, so it no longer depends on this bitmap.
      texture_ = render::GpuTexture::fromPixels(width_, height_, std::move(pixels_));
    }
  }
  pixels_.clear();
  pixels_.shrink_to_fit();
  readable_ = false;
}

bool BitmapData::releaseTexture() {
  // A texture of its own pixels (handed over by disposeImage) is the only copy there is.
  if (!readable_ || (pixelsReleased_ && !canReadAgain()) || (texture_ && texture_->source() != this)) return false;
  // Detached before the reference goes, since another holder may keep the texture alive longer
  // than this picture.
  if (texture_) texture_->detachSource();
  texture_.reset();
  return true;
}

render::GpuTexture* BitmapData::texture() {
  if (disposed_) return nullptr;
  // Made on first request and kept by the bitmap; the returned pointer is borrowed and must not
  // outlive releaseTexture or dispose.
  if (!texture_) texture_ = render::GpuTexture::forBitmap(this);
  return texture_.get();
}

}  // namespace openfl::display

namespace {
using openfl::display::BitmapData;
// Keeps the 32 bits and changes only the sign: 0xFF336699 reaches scripts as -13408615.
int32_t word(uint32_t v) { return static_cast<int32_t>(v); }
}  // namespace

// Colours arrive as double and pass through int64_t, so 4281558681 and -13408615 both become
// 0xFF336699; converting a negative double straight to uint32_t is undefined.
VORTA_REGISTER(openfl::display::BitmapData, "openfl.display.BitmapData", runtime::Object) {
  b.ctor<int, int, bool, uint32_t>(runtime::arg("width"), runtime::arg("height"), runtime::arg("transparent") = true,
                                   runtime::arg("fillColor") = 0xFFFFFFFF)
      .prop("width", &BitmapData::width)
      .prop("height", &BitmapData::height)
      .prop("transparent", &BitmapData::transparent)
      .prop("readable", &BitmapData::readable)
      .prop("rect", &BitmapData::rect)
      .method("getPixel32", [](BitmapData& b, int x, int y) { return word(b.getPixel32(x, y)); })
      .method("getPixel", [](BitmapData& b, int x, int y) { return word(b.getPixel(x, y)); })
      .method("setPixel32", [](BitmapData& b, int x, int y, double c) { b.setPixel32(x, y, uint32_t(int64_t(c))); })
      .method("setPixel", [](BitmapData& b, int x, int y, double c) { b.setPixel(x, y, uint32_t(int64_t(c))); })
      .method("fillRect",
              [](BitmapData& b, openfl::geom::Rectangle* r, double c) {
                if (r) b.fillRect(*r, uint32_t(int64_t(c)));
              })
      .method("copyPixels",
              [](BitmapData& b, BitmapData* src, openfl::geom::Rectangle* r, openfl::geom::Point* p) {
                // A missing point means 0, 0, while a missing source or rectangle makes the call
                // do nothing.
                if (src && r) b.copyPixels(*src, *r, p ? int(p->x) : 0, p ? int(p->y) : 0);
              })
      .method("draw",
              [](BitmapData& b, BitmapData* src, openfl::geom::Matrix* m, openfl::geom::ColorTransform* ct) {
                if (src) b.draw(*src, m, ct);
              })
      .method("clone", &BitmapData::clone)
      .method("dispose", &BitmapData::dispose)
      .method("disposeImage", &BitmapData::disposeImage)
      .staticMethod("fromFile", [](const std::string& path) {
        // The check comes before the file is opened; BitmapData::fromFile makes no such call
        // itself.
        runtime::sys::Sandbox::checkNamedFile(path, "BitmapData.fromFile");
        return BitmapData::fromFile(path);
      });
}
