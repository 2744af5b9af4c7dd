/*
 * Paints checkerboards by filling a clear bitmap cell by cell, walking down the rows and swapping
 * between two colours along each one. The sprite variant passes its arguments through that same
 * painting step and loads the result as its graphic. Bad sizes are corrected before any memory is
 * asked for, and the loops then follow the size the bitmap really got. The registration at the end
 * repeats the default arguments for scripts.
 */
#include "flixel/addons/display/FlxGridOverlay.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace flixel::addons::display {

using openfl::display::BitmapData;

runtime::Ref<BitmapData> FlxGridOverlay::createGrid(int cellWidth, int cellHeight, int width, int height,
                                                    bool alternate, int color1, int color2) {
  if (width == -1) width = FlxG::width;
  if (height == -1) height = FlxG::height;
  if (width < 1 || height < 1) {
    runtime::trace("FlxGridOverlay: a grid needs a size of at least 1x1");
    width = std::max(1, width);
    height = std::max(1, height);
  }
  // Cell sizes are the loop steps below, so a zero or negative one would keep the loops from ever
  // ending.
  cellWidth = std::max(1, cellWidth);
  cellHeight = std::max(1, cellHeight);
  auto grid = runtime::make<BitmapData>(width, height, true, 0);
  // A size the bitmap refused leaves nothing to paint.
  width = grid->width();
  height = grid->height();
  int rowStart = color1;
  for (int row = 0, y = 0; y < height; ++row, y += cellHeight) {
    // Row 0 keeps color1. With 80 pixel cells on a 160x160 board, row 1 starts at y 80 with
    // color2, which puts equal colours on the diagonals.
    if (row > 0 && alternate) rowStart = rowStart == color1 ? color2 : color1;
    int color = rowStart;
    for (int x = 0; x < width; x += cellWidth) {
      // The last cell of a row or column may reach past the edge: 80 pixel cells on a width of 100
      // give a second rectangle from 80 to 160, of which only 20 pixels land.
      grid->fillRect(openfl::geom::Rectangle(x, y, cellWidth, cellHeight), uint32_t(color));
      color = color == color1 ? color2 : color1;
    }
  }
  return grid;
}

runtime::Ref<FlxSprite> FlxGridOverlay::create(int cellWidth, int cellHeight, int width, int height, bool addLegend,
                                               bool alternate, int color1, int color2) {
  auto sprite = runtime::make<FlxSprite>();
  sprite->loadGraphic(runtime::Dynamic(createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2)));
  return sprite;
}

}  // namespace flixel::addons::display

VORTA_REGISTER_STATIC(flixel::addons::display::FlxGridOverlay, "flixel.addons.display.FlxGridOverlay") {
  using flixel::addons::display::FlxGridOverlay;
  using runtime::arg;
  b.staticMethod("createGrid", &FlxGridOverlay::createGrid, arg("cellWidth") = 1, arg("cellHeight") = 1,
                 arg("width") = -1, arg("height") = -1, arg("alternate") = true,
                 arg("color1") = FlxGridOverlay::kColor1, arg("color2") = FlxGridOverlay::kColor2)
      .staticMethod("create", &FlxGridOverlay::create, arg("cellWidth") = 1, arg("cellHeight") = 1, arg("width") = -1,
                    arg("height") = -1, arg("addLegend") = false, arg("alternate") = true,
                    arg("color1") = FlxGridOverlay::kColor1, arg("color2") = FlxGridOverlay::kColor2);
}
