#pragma once
// The widgets' pictures, drawn by code: bevelled boxes, the three looks of a button, the
// check mark and small arrows. Every call makes a new graphic of its own (kept out of
// the bitmap cache, so clearing the game's caches never takes a widget's picture away).
#include <cstdint>

#include "flixel/graphics/FlxGraphic.h"

namespace flixel::addons::ui {

class WidgetArt {
 public:
  // The colours the widgets share.
  static constexpr uint32_t PANEL = 0xFF3B4150;
  static constexpr uint32_t PANEL_EDGE = 0xFF1D2029;
  static constexpr uint32_t FACE = 0xFFE6E8EE;  // light, so a button's colour tints it
  static constexpr uint32_t FACE_EDGE = 0xFF5A5F6E;
  static constexpr uint32_t INK = 0xFF1E2230;
  static constexpr uint32_t FIELD = 0xFFFFFFFF;
  static constexpr uint32_t FOCUS = 0xFF3D8BFF;

  enum class Arrow { Up, Down, Left, Right };

  // A filled box with a one-pixel edge; bevel adds a light top-left and dark bottom-right.
  static runtime::Ref<graphics::FlxGraphic> box(int width, int height, uint32_t fill, uint32_t edge, bool bevel = true);
  // Three frames stacked top to bottom: normal, highlighted, pressed.
  static runtime::Ref<graphics::FlxGraphic> buttonStates(int width, int height, uint32_t face = FACE);
  // Button looks with an arrow in the middle of each.
  static runtime::Ref<graphics::FlxGraphic> arrowButton(int width, int height, Arrow direction);
  // A tick filling a square of the size.
  static runtime::Ref<graphics::FlxGraphic> checkMark(int size, uint32_t color = INK);
  // A solid triangle pointing one way, centred in a square of the size.
  static runtime::Ref<graphics::FlxGraphic> arrow(int size, Arrow direction, uint32_t color = INK);
};

}  // namespace flixel::addons::ui
