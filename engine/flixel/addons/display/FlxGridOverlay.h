#pragma once
// Checkerboards: a bitmap of cells in two colours, or a sprite showing one. Cells
// alternate along each row; with `alternate` each row also starts with the other colour
// than the row above, so the board is checked rather than striped.
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

namespace flixel::addons::display {

class FlxGridOverlay {
 public:
  static constexpr int kColor1 = int(0xFFE7E6E6);
  static constexpr int kColor2 = int(0xFFD9D5D5);

  // Width or height -1: the game area's.
  static runtime::Ref<openfl::display::BitmapData> createGrid(int cellWidth, int cellHeight, int width = -1,
                                                              int height = -1, bool alternate = true,
                                                              int color1 = kColor1, int color2 = kColor2);
  static runtime::Ref<FlxSprite> create(int cellWidth, int cellHeight, int width = -1, int height = -1,
                                        bool addLegend = false, bool alternate = true, int color1 = kColor1,
                                        int color2 = kColor2);
};

}  // namespace flixel::addons::display
