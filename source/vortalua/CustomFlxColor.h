#pragma once
// The colour class interpreted scripts know as "FlxColor": named colours (writable, shared
// by every script) and constructors whose results are plain 32-bit ARGB integers, so a
// script can hand them to anything that takes a colour.
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace vortalua {

class CustomFlxColor : public runtime::Object {
  VORTA_CLASS(CustomFlxColor)
  CustomFlxColor() = default;

  static int fromRGB(int red, int green, int blue, int alpha = 255);
  static int fromRGBFloat(double red, double green, double blue, double alpha = 1);
  // Hue in degrees, any value: it is wrapped into 0..360 first.
  static int fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  static int fromHSL(double hue, double saturation, double lightness, double alpha = 1);
  // The engine's colour text; 0 (transparent) for text it does not know.
  static int fromString(const std::string& text);

  static int TRANSPARENT, BLACK, WHITE, GRAY, GREEN, LIME, YELLOW, ORANGE, RED, PURPLE, BLUE, BROWN, PINK, MAGENTA,
      CYAN;

 private:
  static int fromHue(double hue, double chroma, double match, double alpha);
};

}  // namespace vortalua
