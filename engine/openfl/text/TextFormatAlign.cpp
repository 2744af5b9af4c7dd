/*
 * Exposes the paragraph alignment names to scripts as constants; they are plain strings, as a
 * format's align setting expects.
 */
#include "openfl/text/TextFormatAlign.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER_STATIC(openfl::text::TextFormatAlign, "openfl.text.TextFormatAlign") {
  using openfl::text::TextFormatAlign;
  b.constant("LEFT", TextFormatAlign::LEFT)
      .constant("CENTER", TextFormatAlign::CENTER)
      .constant("RIGHT", TextFormatAlign::RIGHT)
      .constant("JUSTIFY", TextFormatAlign::JUSTIFY)
      .constant("START", TextFormatAlign::START)
      .constant("END", TextFormatAlign::END);
}
