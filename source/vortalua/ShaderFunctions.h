#pragma once
// Script functions for run-time shaders: load a shader pair from the mods' shader
// folders into the calling script's store, put a new shader built from it on any sprite
// an object path names, take it off, and read and write its uniforms by name and type.
#include <string>

namespace flixel::addons::display {
class FlxRuntimeShader;
}

namespace vortalua {

class FunctionTable;

class ShaderFunctions {
 public:
  static void implement(FunctionTable& table);
  // The run-time shader of the sprite an object path names, or null.
  static flixel::addons::display::FlxRuntimeShader* getShader(const std::string& path);
};

}  // namespace vortalua
