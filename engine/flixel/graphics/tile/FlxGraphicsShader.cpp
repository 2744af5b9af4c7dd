/*
 * Registers the shader class for scripts, its constructor taking fragment text, then vertex text.
 */
#include "flixel/graphics/tile/FlxGraphicsShader.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::graphics::tile::FlxGraphicsShader, "flixel.graphics.tile.FlxGraphicsShader",
               openfl::display::GraphicsShader) {
  b.ctor<std::string, std::string>();
}
