#pragma once
// A picture: premultiplied pixels on the CPU and, once drawn, a texture on the graphics
// card. Pixels may be dropped after upload (GPU caching); such a bitmap still draws but
// reads as transparent. A picture read from a file and not changed since lets go of its
// CPU copy once uploaded (at once when a GL context is alive) and reads the file again
// when its pixels are asked for, so the pictures of a song are not held twice. So does a
// picture made as one colour and not changed since (a screen-sized dimming rectangle),
// which fills itself again.
//
// A picture made or read while a script runs is charged to that script for its pixels
// for as long as it lives, claimed before they are taken, and may be at most
// kScriptMaxSide a side.
#include <cstdint>
#include <string>
#include <vector>

#include "openfl/geom/Rectangle.h"
#include "openfl/render/GpuTexture.h"
#include "runtime/ClassMacros.h"
#include "runtime/NativeCharge.h"
#include "runtime/Ref.h"

namespace openfl::geom {
class Matrix;
class ColorTransform;
class Point;
}  // namespace openfl::geom

namespace openfl::display {

class BitmapData : public runtime::Object {
  VORTA_CLASS(BitmapData)
  // The largest side of a picture a script may make or read: the largest texture the game
  // draws on every graphics card it runs on.
  static constexpr int kScriptMaxSide = 8192;

  // fillColor is a straight ARGB word; an opaque bitmap ignores its alpha.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  ~BitmapData() override;

  // A bitmap read from a PNG file, or null (with a trace line) when the file is missing
  // or not a readable picture.
  static runtime::Ref<BitmapData> fromFile(const std::string& path);
  // A bitmap that only has a texture (its pixels live on the graphics card).
  static runtime::Ref<BitmapData> fromTexture(const runtime::Ref<render::GpuTexture>& texture);
  // Wraps decoded premultiplied pixels.
  static runtime::Ref<BitmapData> fromPixels(int width, int height, std::vector<uint32_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  bool readable() const { return readable_; }
  bool disposed() const { return disposed_; }
  runtime::Ref<geom::Rectangle> rect() const;

  // Straight ARGB words; out-of-range reads give 0 and writes are ignored.
  uint32_t getPixel32(int x, int y) const;
  uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  void setPixel32(int x, int y, uint32_t argb);
  void setPixel(int x, int y, uint32_t rgb) { setPixel32(x, y, 0xFF000000 | (rgb & 0xFFFFFF)); }
  void fillRect(const geom::Rectangle& area, uint32_t argb);
  // Copies a rectangle of source pixels unchanged to destX, destY.
  void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, int destX, int destY);
  // Composites source over this bitmap through the matrix (nearest sampling), with an
  // optional colour transform.
  void draw(const BitmapData& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* transform = nullptr);
  runtime::Ref<BitmapData> clone() const;

  // Frees the pixels and the texture; the bitmap becomes 0x0.
  void dispose();
  // Drops the CPU pixels only, keeping the texture (uploading first when needed).
  void disposeImage();
  // Lets go of the texture when its pixels can be had again: from the CPU copy, or from
  // the file or the one colour when that copy was let go. A picture no screen shows then
  // holds no texture, and is sent to the card again when next drawn. False when the
  // texture holds the only copy.
  bool releaseTexture();
  // Whether a texture is held now (tests and the memory figures read it).
  bool holdsTexture() const { return bool(texture_); }
  // A picture loaded ahead of any use (one that may never show) holds its file's bytes,
  // a fraction of its pixels, instead of its texture and pixels; its first draw or read
  // decodes them, with no file read. False, holding what it held, when the picture is
  // not its file's as read (changed, unreadable) or the file cannot be read.
  bool holdFileBytes();
  // Whether it holds its file's bytes now (tests read it).
  bool holdsFileBytes() const { return !fileBytes_.empty(); }

  // Renderer side.
  render::GpuTexture* texture();
  const uint32_t* pixelData() const {
    ensurePixels();
    return pixels_.data();
  }
  uint32_t* mutablePixels() {
    ensurePixels();
    ++version_;
    return pixels_.data();
  }
  // Called once the texture holds the pixels: a picture that can be had again (from its
  // file or its one colour) lets go of the CPU copy.
  void releaseUploadedPixels() const;
  // Whether the pixels can be had again from the file they were read from or the one
  // colour they were made of (unchanged since, and still readable).
  bool canReadAgain() const {
    return (!sourceFile_.empty() || madeFilled_) && version_ == loadedVersion_ && readable_;
  }
  // The premultiplied colour of every pixel when the picture is one colour as made and
  // unchanged since (the renderer then needs no pixels to draw it).
  bool oneColour(uint32_t& texel) const;
  // The file the picture was read from ("" for a made one).
  const std::string& sourceFile() const { return sourceFile_; }
  // Whether the CPU copy is held now (tests and the memory figures read it).
  bool holdsPixels() const { return !pixelsReleased_; }
  // Bumped on every change of the pixels; textures re-upload when it moves.
  uint64_t version() const { return version_; }

 private:
  BitmapData() = default;
  bool inside(int x, int y) const { return readable_ && x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Reads the file again when the CPU copy was let go.
  void ensurePixels() const;
  // The pixels of a picture of this size, claimed for the running script (nothing outside
  // script work); false, with the reason in `error`, when it is refused.
  static bool claimPixels(runtime::NativeCharge& charge, int width, int height, std::string& error);

  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  bool readable_ = true;
  bool disposed_ = false;
  mutable std::vector<uint32_t> pixels_;
  mutable bool pixelsReleased_ = false;
  // The file the pixels came from, and their version then ("" for made pictures).
  std::string sourceFile_;
  uint64_t loadedVersion_ = 0;
  // The file's bytes, held by holdFileBytes until the first decode.
  mutable std::string fileBytes_;
  // Made by the constructor as one colour (fillWord_, premultiplied) at loadedVersion_.
  bool madeFilled_ = false;
  uint32_t fillWord_ = 0;
  runtime::Ref<render::GpuTexture> texture_;
  uint64_t version_ = 1;
  runtime::NativeCharge charge_;
};

}  // namespace openfl::display
