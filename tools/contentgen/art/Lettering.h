#pragma once
#include <cstdint>
#include <string>

#include "art/Canvas.h"

namespace contentgen {

// The game's lettering: chunky rounded type with a vertical colour gradient, a thick dark
// outline and a soft drop shadow, used for titles, menu items and pop-ups alike.
struct LetterStyle {
  double size = 96;
  uint32_t top = 0xFFF3A8, bottom = 0xFF9A3C, outline = 0x2A1638;
  double outlineWidth = 10;
  double shadow = 6;  // drop shadow offset; 0 for none
  const char* family = "Comic Neue";
  bool bold = true;
  double tilt = 0;  // rotation in degrees around the text's centre
};

class Lettering {
 public:
  // Draws text centred on (cx, baseline y).
  static void draw(const Canvas& c, const std::string& text, double cx, double y, const LetterStyle& style);
  // A canvas just big enough for the text with its outline and shadow.
  static Canvas fitted(const std::string& text, const LetterStyle& style, int pad = 16);
};

}  // namespace contentgen
