#pragma once
// A shader built while the game runs from GLSL text a mod supplies: short pragma lines
// stand for the engine's declarations, the "#version" is chosen per shader, and uniforms
// are read and written by name and type, with a warning line instead of an error when
// a name is not declared.
#include <optional>
#include <string>

#include "flixel/graphics/tile/FlxGraphicsShader.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Array.h"

namespace flixel::addons::display {

class FlxRuntimeShader : public flixel::graphics::tile::FlxGraphicsShader {
  VORTA_CLASS(FlxRuntimeShader)
  // Null texts take the default programs; an empty text is used as it is.
  FlxRuntimeShader(const std::optional<std::string>& fragment = std::nullopt,
                   const std::optional<std::string>& vertex = std::nullopt, std::optional<int> glslVersion = {});

  std::string toString() const override { return "FlxRuntimeShader"; }

  // Notes the file a shader text was read from: a shader made from that text names the
  // file in the line when it does not compile (else the script that made it).
  static void noteSourceFile(const std::string& text, const std::string& path);

  static std::string processFragmentSource(const std::string& text);
  static std::string processVertexSource(const std::string& text);
  std::string buildPrecisionHeaders() const { return precisionBlock(precisionHint); }
  bool thisHasField(const std::string& name);

  runtime::Dynamic getBool(const std::string& name);
  runtime::Dynamic getBoolArray(const std::string& name);
  runtime::Dynamic getFloat(const std::string& name);
  runtime::Dynamic getFloatArray(const std::string& name);
  runtime::Dynamic getInt(const std::string& name);
  runtime::Dynamic getIntArray(const std::string& name);
  void setBool(const std::string& name, bool value);
  void setBoolArray(const std::string& name, const runtime::Ref<runtime::ArrayBase>& list);
  void setFloat(const std::string& name, double value);
  void setFloatArray(const std::string& name, const runtime::Ref<runtime::ArrayBase>& list);
  void setInt(const std::string& name, int value);
  void setIntArray(const std::string& name, const runtime::Ref<runtime::ArrayBase>& list);
  void setSampler2D(const std::string& name, openfl::display::BitmapData* bitmap);

  static std::string PRAGMA_HEADER;
  static std::string PRAGMA_BODY;
  static std::string PRAGMA_PRECISION;
  static std::string PRAGMA_VERSION;
  static std::string BASE_VERTEX_HEADER;
  static std::string BASE_VERTEX_BODY;
  static std::string BASE_FRAGMENT_HEADER;
  static std::string BASE_FRAGMENT_BODY;
  static std::string DEFAULT_VERTEX_SOURCE;
  static std::string DEFAULT_FRAGMENT_SOURCE;

  runtime::Ref<runtime::ArrayBase> __fieldList;

 private:
  enum class Kind { Bool, Float, Int };
  // The parameter of that name and class, or null after the warning line.
  openfl::display::ShaderParameter* typed(const std::string& name, Kind kind, const char* prefix);
  runtime::Dynamic first(const std::string& name, Kind kind, const char* prefix);
  runtime::Dynamic list(const std::string& name, Kind kind, const char* prefix);
  void store(const std::string& name, Kind kind, const char* prefix, const runtime::Dynamic& values);
};

}  // namespace flixel::addons::display
