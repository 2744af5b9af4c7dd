/*
 * Slices a graphic into equal frames, and lets scripts call the same slicer with an x/y size
 * object.
 */
#include "flixel/graphics/frames/FlxTileFrames.h"

#include "runtime/ClassBuilder.h"

namespace flixel::graphics::frames {

runtime::Ref<FlxTileFrames> FlxTileFrames::fromGraphic(const runtime::Ref<FlxGraphic>& graphic, int frameWidth,
                                                       int frameHeight) {
  if (!graphic) return nullptr;
  auto frames = runtime::make<FlxTileFrames>(graphic);
  const int w = frameWidth > 0 ? frameWidth : graphic->width();
  const int h = frameHeight > 0 ? frameHeight : graphic->height();
  // Reached only when the graphic itself has no area; returning the empty collection here avoids
  // dividing by zero below.
  if (w <= 0 || h <= 0) return frames;
  // Integer division drops partial cells at the right and bottom: 100x50 in 32x32 cells gives 3
  // columns, 1 row.
  const int columns = graphic->width() / w, rows = graphic->height() / h;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) frames->addSpriteSheetFrame(math::FlxRect(c * w, r * h, w, h));
  return frames;
}

}  // namespace flixel::graphics::frames

VORTA_REGISTER(flixel::graphics::frames::FlxTileFrames, "flixel.graphics.frames.FlxTileFrames",
               flixel::graphics::frames::FlxFramesCollection) {
  using flixel::graphics::frames::FlxTileFrames;
  b.staticMethod("fromGraphic", [](flixel::graphics::FlxGraphic* g, runtime::Dynamic size) {
    int w = 0, h = 0;
    // A null size keeps both zeros, so the whole graphic becomes one frame.
    if (!size.isNull()) {
      w = size.get("x").toInt();
      h = size.get("y").toInt();
    }
    return FlxTileFrames::fromGraphic(runtime::Ref<flixel::graphics::FlxGraphic>(g), w, h);
  });
}
