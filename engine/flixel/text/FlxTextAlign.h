#pragma once
// Text alignment names as flixel spells them: "left", "center", "right", "justify".
#include <string>

#include "lime/text/TextLayout.h"

namespace flixel::text {

class FlxTextAlign {
 public:
  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* JUSTIFY = "justify";

  // Unknown names (any case is accepted) align left.
  static lime::text::TextFormat::Align parse(const std::string& name);
  static const char* name(lime::text::TextFormat::Align align);
};

}  // namespace flixel::text
