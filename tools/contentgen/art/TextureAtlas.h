#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "art/Canvas.h"
#include "common/OutputDir.h"

namespace contentgen {

// Writes an animation-tool texture atlas folder: "spritemap.png" with every drawing of
// the animation, "spritemap.json" naming where each sits, and "Animation.json" whose
// main timeline shows one drawing per frame under one frame label.
class TextureAtlas {
 public:
  explicit TextureAtlas(std::string label) : label_(std::move(label)) {}
  void addFrame(Canvas frame) { frames_.push_back(std::move(frame)); }
  // Writes the folder rel ("assets/images/cutscenes/strainTazzo").
  void write(const OutputDir& out, std::string_view rel) const;

 private:
  std::string label_;
  std::vector<Canvas> frames_;
};

}  // namespace contentgen
