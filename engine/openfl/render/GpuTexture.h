#pragma once
// A picture on the graphics card. It is filled from a bitmap's pixels (uploaded again
// when they change), from pixels handed over once (GPU caching: the bitmap lets go of
// its copy), or by rendering into it (camera framebuffers). Without a GL context the
// pixels wait until one draws it.
#include <cstdint>
#include <string>
#include <vector>

#include "openfl/render/TileAtlas.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace openfl::display {
class BitmapData;
}

namespace openfl::render {

class GpuTexture : public runtime::Object {
 public:
  GpuTexture(int width, int height);
  ~GpuTexture() override;

  // What a texture holds, for the memory figures: its picture's size, the texels the
  // card holds for it (0 before its first upload), and where its pixels come from.
  struct Holding {
    int width = 0, height = 0;
    size_t cardBytes = 0;
    // The pixels its bitmap holds in main memory beside it.
    size_t mainBytes = 0;
    std::string origin;
    // How the card holds it: "whole" (a use asked for all of it: "whole, asked"),
    // "packed", "tiled" or "one colour".
    std::string form;
  };
  // Every texture that exists now, in no particular order.
  static std::vector<Holding> holdings();

  // A texture fed from a bitmap that stays alive; the bitmap's version tells when to upload.
  static runtime::Ref<GpuTexture> forBitmap(const display::BitmapData* source);
  // A texture holding its own copy of pixels (the bitmap may drop its pixels after this).
  static runtime::Ref<GpuTexture> fromPixels(int width, int height, std::vector<uint32_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  // Called by the bitmap when it goes away, so the texture never reads freed pixels.
  void detachSource() { source_ = nullptr; }
  const display::BitmapData* source() const { return source_; }

  // GL side, used by the GL renderer only.
  unsigned glId() const { return glId_; }
  // Makes sure the GL texture exists and holds the current pixels; binds it to unit 0
  // with the given filtering and wrapping.
  void bind(bool smooth, int unit = 0, bool repeat = false);
  // Makes sure the GL texture exists and holds the current pixels, binding nothing
  // (it leaves the texture bound on the active unit).
  void sync();
  // An empty texture of the given size for rendering into.
  void allocateRenderTexture(int width, int height);
  // The part of the texture that is not fully transparent, as found at its last upload
  // (the whole texture when it was rendered into or never uploaded), in texels: left,
  // top, right, bottom. A quad drawn over the rest would only blend transparent black.
  void contentBox(int box[4]) const {
    box[0] = box_[0], box[1] = box_[1], box[2] = box_[2], box[3] = box_[3];
  }
  // A picture that can be read again from its file and is mostly transparent holds only
  // its content box on the card (packed); texture coordinates of the whole picture then
  // map to it through packedU / packedV, and outside the box it reads as transparent.
  bool packed() const { return packed_; }
  float packedU(float u) const { return (u * float(width_) - float(box_[0])) / float(box_[2] - box_[0]); }
  float packedV(float v) const { return (v * float(height_) - float(box_[1])) / float(box_[3] - box_[1]); }
  // A picture that can be read again from its file, is not mostly transparent around one
  // box but would still hold much less as tiles, holds only the tiles it needs on the
  // card (tiled); quads drawn from it are cut along them (tiles().cut).
  bool tiled() const { return tiled_; }
  const TileAtlas& tiles() const { return tiles_; }
  // Whether its next upload may hold it packed or tiled: a use it could not serve so
  // (a quad outside the picture or not straight) calls requireWhole first.
  bool mayHoldPart() const;
  // Whether the card holds the whole picture as it is (neither packed nor tiled).
  bool holdsWhole() const { return !packed_ && !tiled_; }
  // The size of what the card holds in texels: the box of a packed picture, the atlas of a
  // tiled one, else the picture's.
  void heldSize(int size[2]) const;
  // A picture of one colour holds a single texel on the card: sampled anywhere, clamped
  // to its edge or repeated, it gives that colour, so it needs no box and no remapping.
  bool uniform() const { return uniform_; }
  // A use that samples the whole picture in its own terms (a shader, a repeat): the
  // texture holds the whole picture from its next upload on, for good.
  void requireWhole();

 private:
  void upload(const uint32_t* pixels);
  void uploadOneColour(uint32_t texel);

  int width_;
  int height_;
  const display::BitmapData* source_ = nullptr;
  std::vector<uint32_t> pending_;
  unsigned glId_ = 0;
  // The texels the card holds for it, as last uploaded.
  size_t cardTexels_ = 0;
  bool rendered_ = false;
  uint64_t uploadedVersion_ = 0;
  int filter_ = -1;
  int wrap_ = -1;
  int box_[4] = {0, 0, width_, height_};
  bool packed_ = false;
  bool tiled_ = false;
  TileAtlas tiles_;
  bool uniform_ = false;
  bool wholeOnly_ = false;
};

}  // namespace openfl::render
