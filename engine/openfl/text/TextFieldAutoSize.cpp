/*
 * Exposes the names of the auto-size modes to scripts as constants, the same strings that
 * TextField::setAutoSize compares against.
 */
#include "openfl/text/TextFieldAutoSize.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER_STATIC(openfl::text::TextFieldAutoSize, "openfl.text.TextFieldAutoSize") {
  using openfl::text::TextFieldAutoSize;
  b.constant("NONE", TextFieldAutoSize::NONE)
      .constant("LEFT", TextFieldAutoSize::LEFT)
      .constant("CENTER", TextFieldAutoSize::CENTER)
      .constant("RIGHT", TextFieldAutoSize::RIGHT);
}
