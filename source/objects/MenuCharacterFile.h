#pragma once
// The look of one story-menu character, read from "images/menucharacters/<name>.json":
// the sheet, its idle and confirm prefixes, scale, drawing offset and mirroring.
#include <optional>
#include <string>
#include <string_view>

namespace objects {

struct MenuCharacterFile {
  std::string image;
  double scale = 1;
  double positionX = 0;
  double positionY = 0;
  std::string idle_anim;
  std::string confirm_anim;
  bool flipX = false;

  // The record from the file's text; none (with `error` saying why) when the text is
  // not a JSON object or lacks the sheet or idle prefix.
  static std::optional<MenuCharacterFile> parse(std::string_view text, std::string& error);
};

}  // namespace objects
