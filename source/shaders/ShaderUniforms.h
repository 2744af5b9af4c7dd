#pragma once
// Reading and writing a shader uniform's value list as numbers, the form the game's
// shader holders keep their colours and sizes in.
#include <initializer_list>
#include <span>
#include <vector>

#include "openfl/display/Shader.h"

namespace shaders {

class ShaderUniforms {
 public:
  // Nothing happens when the shader declares no uniform of that name.
  static void set(openfl::display::Shader& shader, const char* name, std::span<const double> values);
  static void set(openfl::display::Shader& shader, const char* name, std::initializer_list<double> values) {
    set(shader, name, std::span<const double>(values.begin(), values.size()));
  }
  static std::vector<double> get(const openfl::display::Shader& shader, const char* name);
  // set(to, name, get(from, name)), without a list made between: a splash copies its
  // lane's colours on every hit.
  static void copy(const openfl::display::Shader& from, openfl::display::Shader& to, const char* name);
};

}  // namespace shaders
