/*
 * Registers the sprite with the script runtime as a display object container with two extra
 * fields.
 */
#include "openfl/display/Sprite.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(openfl::display::Sprite, "openfl.display.Sprite", openfl::display::DisplayObjectContainer) {
  using openfl::display::Sprite;
  b.ctor<>().field("buttonMode", &Sprite::buttonMode).field("useHandCursor", &Sprite::useHandCursor);
}
