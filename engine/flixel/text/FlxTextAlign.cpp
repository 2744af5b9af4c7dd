/*
 * Converts alignment names to the layout's values and back, leaving the parsing to the text
 * layout, and gives scripts the four names as constants.
 */
#include "flixel/text/FlxTextAlign.h"

#include "runtime/ClassBuilder.h"

namespace flixel::text {

using Align = lime::text::TextFormat::Align;

Align FlxTextAlign::parse(const std::string& name) { return lime::text::TextLayout::alignFromName(name); }

// Left is the default branch, so any value without its own case reads as "left".
const char* FlxTextAlign::name(Align align) {
  switch (align) {
    case Align::Center:
      return CENTER;
    case Align::Right:
      return RIGHT;
    case Align::Justify:
      return JUSTIFY;
    default:
      return LEFT;
  }
}

}  // namespace flixel::text

VORTA_REGISTER_STATIC(flixel::text::FlxTextAlign, "flixel.text.FlxTextAlign") {
  using flixel::text::FlxTextAlign;
  b.constant("LEFT", FlxTextAlign::LEFT)
      .constant("CENTER", FlxTextAlign::CENTER)
      .constant("RIGHT", FlxTextAlign::RIGHT)
      .constant("JUSTIFY", FlxTextAlign::JUSTIFY);
}
