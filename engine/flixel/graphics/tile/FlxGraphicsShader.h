#pragma once
// The engine's sprite shader: the standard vertex program and the standard fragment
// header (with "hasTransform", "hasColorTransform" and flixel_texture2D) around a
// fragment text of the subclass's own.
#include <string>

#include "openfl/display/GraphicsShader.h"

namespace flixel::graphics::tile {

class FlxGraphicsShader : public openfl::display::GraphicsShader {
  VORTA_CLASS(FlxGraphicsShader)
  // Empty texts pick the standard programs.
  explicit FlxGraphicsShader(const std::string& fragment = "", const std::string& vertex = "")
      : GraphicsShader(fragment, vertex) {}
};

}  // namespace flixel::graphics::tile
