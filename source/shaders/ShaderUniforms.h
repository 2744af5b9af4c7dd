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
  static void set(openfl::display::Shader& shader, const char* name, std::span<const double> values) {
    set(shader.parameter(name), values);
  }
  // Into a parameter already found (null: nothing happens).
  static void set(openfl::display::ShaderParameter* parameter, std::span<const double> values);
  static void set(openfl::display::Shader& shader, const char* name, std::initializer_list<double> values) {
    set(shader, name, std::span<const double>(values.begin(), values.size()));
  }
  static std::vector<double> get(const openfl::display::Shader& shader, const char* name);
  // set(to, name, get(from, name)), without a list made between: a splash copies its
  // lane's colours on every hit.
  static void copy(const openfl::display::Shader& from, openfl::display::Shader& to, const char* name) {
    int fromHint = -1, toHint = -1;
    copy(from, to, name, fromHint, toHint);
  }
  // The same, with where each shader held the name last time (see Shader::parameter).
  static void copy(const openfl::display::Shader& from, openfl::display::Shader& to, const char* name, int& fromHint,
                   int& toHint);
};

}  // namespace shaders
