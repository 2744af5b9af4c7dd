#pragma once
// Bakes a texture-atlas folder ("images/<key>/": Animation.json, spritemap.json and
// spritemap.png) into an ordinary frames collection: every frame of each frame label
// drawn into a bitmap of its own and named label + its index from 0, so atlas sprites
// animate by label prefix like sprite-sheet ones.
#include <optional>
#include <string>
#include <vector>

#include "animateatlas/displayobject/SpriteMovieClip.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

namespace animateatlas {

class AtlasFrameMaker : public flixel::graphics::frames::FlxFramesCollection {
  VORTA_CLASS(AtlasFrameMaker)
  explicit AtlasFrameMaker(const runtime::Ref<flixel::graphics::FlxGraphic>& parent = nullptr)
      : FlxFramesCollection(parent) {}

  // Null when the folder is refused or cannot be read as an atlas (with a trace line).
  static runtime::Ref<flixel::graphics::frames::FlxFramesCollection> construct(
      const std::string& key, const std::optional<std::vector<std::string>>& labels = std::nullopt,
      bool noAntialiasing = false);
  static runtime::Ref<flixel::graphics::FlxGraphic> getFlxGraphic(const std::string& path);
  static std::vector<runtime::Ref<flixel::graphics::frames::FlxFrame>> getFramesArray(
      displayobject::SpriteMovieClip& clip, const std::string& label);
};

}  // namespace animateatlas
