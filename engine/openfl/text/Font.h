#pragma once
// A font as the display list knows it: a family name and the file it comes from. The
// game's font classes derive from it, set both and are registered by class.
#include <string>
#include <vector>

#include "lime/text/Font.h"
#include "runtime/Dynamic.h"

namespace openfl::text {

class Font : public lime::text::Font {
  VORTA_CLASS(Font)

  Font() = default;
  Font(std::string fontName, std::string path) {
    name = std::move(fontName);
    this->path = std::move(path);
  }

  // A font class (made once to read its name and file) or a font object; afterwards
  // texts find the file by the family name. False when it names no font.
  static bool registerFont(const runtime::Dynamic& font);
  // The registered fonts, in the order they were registered.
  static std::vector<runtime::Ref<Font>> enumerateFonts();

  std::string fontStyle = "regular";
  std::string fontType = "embedded";
};

}  // namespace openfl::text
