#pragma once
// Frames read from sprite-sheet descriptions: Sparrow XML (SubTexture entries, with
// trimmed and rotated frames) and the packer's text lists ("name = x y w h" lines).
// Bad input (missing picture, unreadable XML, entries without their attributes) gives a
// trace line and what could be read, never a crash.
#include <string>

#include "flixel/graphics/frames/FlxFramesCollection.h"

namespace flixel::graphics::frames {

class FlxAtlasFrames : public FlxFramesCollection {
  VORTA_CLASS(FlxAtlasFrames)
  using FlxFramesCollection::FlxFramesCollection;

  // source: a path, BitmapData or FlxGraphic. description: the XML (or list) text, or a
  // path to it. Null when the picture cannot be had.
  static runtime::Ref<FlxAtlasFrames> fromSparrow(const runtime::Dynamic& source, const std::string& description);
  static runtime::Ref<FlxAtlasFrames> fromSpriteSheetPacker(const runtime::Dynamic& source,
                                                            const std::string& description);
  // Texture-packer style alias of fromSparrow.
  static runtime::Ref<FlxAtlasFrames> fromTexturePackerXml(const runtime::Dynamic& source,
                                                           const std::string& description) {
    return fromSparrow(source, description);
  }
  // A file's content when `text` names a file (its name then goes to `fileName`), else
  // the text itself; "" after a line when the file cannot be read.
  static std::string readDescription(const std::string& text, std::string* fileName = nullptr);
};

}  // namespace flixel::graphics::frames
