#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "art/Canvas.h"
#include "common/OutputDir.h"

namespace contentgen {

// Collects animation frames, trims their empty borders, packs them into one picture and
// writes it with its XML frame list ("TextureAtlas"/"SubTexture", trimmed frames keep their
// full size in frameX/frameY/frameWidth/frameHeight). Frames with identical pixels share
// one place in the picture.
class SpriteSheet {
 public:
  // Adds one frame named exactly `name`.
  void add(const std::string& name, const Canvas& frame);
  // Adds a frame named prefix followed by its four-digit index within that prefix.
  void addFrame(const std::string& prefix, const Canvas& frame);
  int frameCount(const std::string& prefix) const;
  // Writes rel + ".png" and rel + ".xml" (rel like "assets/images/noteSkins/NOTE_assets").
  void write(const OutputDir& out, std::string_view rel) const;

 private:
  struct Frame {
    std::string name;
    int image = 0;  // index into images_
    int frameW = 0, frameH = 0, trimX = 0, trimY = 0;
  };
  struct Image {
    std::vector<uint32_t> pixels;  // trimmed, tightly packed
    int w = 0, h = 0;
    size_t hash = 0;
  };
  std::vector<Frame> frames_;
  std::vector<Image> images_;
  std::vector<std::pair<std::string, int>> prefixCounts_;
};

}  // namespace contentgen
