#pragma once
// Reading and writing a shader uniform's value list as numbers, the form the game's
// shader holders keep their colours and sizes in.
#include <vector>

#include "openfl/display/Shader.h"

namespace shaders {

class ShaderUniforms {
 public:
  // Nothing happens when the shader declares no uniform of that name.
  static void set(openfl::display::Shader& shader, const char* name, const std::vector<double>& values);
  static std::vector<double> get(const openfl::display::Shader& shader, const char* name);
};

}  // namespace shaders
