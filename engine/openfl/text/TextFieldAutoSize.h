#pragma once
// How a text field fits its text: not at all, or keeping its left edge, centre or right
// edge in place.
namespace openfl::text {

class TextFieldAutoSize {
 public:
  static constexpr const char* NONE = "none";
  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
};

}  // namespace openfl::text
