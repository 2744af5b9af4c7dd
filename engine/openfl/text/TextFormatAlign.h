#pragma once
// Paragraph alignment names of a text format.
namespace openfl::text {

class TextFormatAlign {
 public:
  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* JUSTIFY = "justify";
  static constexpr const char* START = "start";
  static constexpr const char* END = "end";
};

}  // namespace openfl::text
