#pragma once
// Frames cut from a graphic in a grid of equal cells, left to right, top to bottom
// (the animated strips of loadGraphic).
#include "flixel/graphics/frames/FlxFramesCollection.h"

namespace flixel::graphics::frames {

class FlxTileFrames : public FlxFramesCollection {
  VORTA_CLASS(FlxTileFrames)
  using FlxFramesCollection::FlxFramesCollection;

  // Cells of frameWidth x frameHeight; 0 means the whole width / height.
  static runtime::Ref<FlxTileFrames> fromGraphic(const runtime::Ref<FlxGraphic>& graphic, int frameWidth,
                                                 int frameHeight);
};

}  // namespace flixel::graphics::frames
