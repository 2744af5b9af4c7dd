#pragma once
// The shader every sprite draws with unless it names another: the standard attribute,
// varying and uniform declarations, the sampling function `flixel_texture2D`, and the
// per-quad alpha and colour-transform attributes. Custom shaders give their own
// fragment (and vertex) text with "#pragma header" where the declarations go and
// "#pragma body" where the standard statements go.
#include <string>

#include "openfl/display/Shader.h"

namespace openfl::display {

class GraphicsShader : public Shader {
  VORTA_CLASS(GraphicsShader)
  // Empty texts pick the defaults.
  explicit GraphicsShader(const std::string& fragment = "", const std::string& vertex = "");

  static const std::string& vertexHeader();
  static const std::string& vertexBody();
  static const std::string& fragmentHeader();
  static const std::string& fragmentBody();
  static const std::string& defaultVertexSource();
  static const std::string& defaultFragmentSource();

  // Replaces the pragmas of a vertex or fragment text by the standard pieces.
  static std::string expandVertex(const std::string& text);
  static std::string expandFragment(const std::string& text);
};

}  // namespace openfl::display
