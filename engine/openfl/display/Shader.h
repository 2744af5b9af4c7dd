#pragma once
// A GLSL program pair with its declared parameters. Sources are scanned for
// "attribute"/"uniform" declarations into typed parameters (readable by name through
// `data` or as members of the shader); the program itself is built on the first draw on
// a GL context, and a program that fails to build draws with the default one.
#include "runtime/Ref.h"
#include <string>

#include "openfl/display/ShaderInput.h"
#include "openfl/display/ShaderParameter.h"
#include "runtime/Anon.h"
#include "runtime/ClassMacros.h"
#include "runtime/TypedArray.h"

namespace openfl::render {
class RenderContext;
class GLProgram;
}  // namespace openfl::render

namespace openfl::display {

class Shader : public runtime::Object {
  VORTA_CLASS(Shader)
  using ParameterList = runtime::TypedArray<runtime::Ref<ShaderParameter>>;
  using InputList = runtime::TypedArray<runtime::Ref<ShaderInput>>;

  Shader();
  ~Shader() override;

  const std::string& glVertexSource() const { return vertexSource_; }
  const std::string& glFragmentSource() const { return fragmentSource_; }
  // A text that differs from the stored one marks the sources changed.
  void setGlVertexSource(const std::string& text);
  void setGlFragmentSource(const std::string& text);

  // Scans the sources when they changed, builds the program when a GL context is set
  // and none is built, and resolves every parameter's location.
  virtual void __initGL();
  // Registers every declaration of the storage word ("attribute" or "uniform").
  virtual void __processGLData(const std::string& source, const std::string& storage);

  // The texts handed to the compiler: "#pragma version" becomes the version line and
  // "#pragma precision" the precision block.
  static std::string precisionBlock(const std::string& hint);
  std::string finalSource(const std::string& text, int version) const;

  // Script access: a declared parameter is also readable as a member of its name.
  runtime::Dynamic getField(std::string_view name) override;
  bool hasField(std::string_view name) const override;

  // Looks a parameter up by name (null when not declared).
  ShaderParameter* parameter(std::string_view name) const;
  // The same, first trying the field at `hint` (-1: none) and leaving `hint` where the
  // name is now: a caller asking for the same names on every hit skips the search.
  ShaderParameter* parameter(std::string_view name, int& hint) const;
  ShaderInput* input(std::string_view name) const;

  // Where the sources came from (a mod's shader file, the script that made the shader),
  // named in the line when they do not compile; "" for the engine's own.
  std::string origin;
  bool __glSourceDirty = true;
  // The program reads the picture only at the fragment's own coordinate and draws a
  // transparent black texel as nothing, as the default program does, so it may draw from
  // a packed or tiled texture. Set by the shaders whose sources do so; new sources clear it.
  bool __samplesOwnTexel = false;
  // Whether it does so now: a program that snaps its coordinate to whole texels of
  // openfl_TextureSize reads no texel but its own and those touching it only for some
  // parameters. Drawn from a packed or tiled texture, openfl_TextureSize is the size of
  // what the card holds, which its coordinates then refer to.
  virtual bool samplesOwnTexel() const { return __samplesOwnTexel; }
  bool __isGenerated = false;
  std::string precisionHint = "full";
  // The "#version" the program is built with ("#pragma version" in the sources).
  int glslVersion = 120;
  runtime::Ref<runtime::Anon> data;
  runtime::Ref<InputList> __inputBitmapData;
  runtime::Ref<ParameterList> __paramBool;
  runtime::Ref<ParameterList> __paramFloat;
  runtime::Ref<ParameterList> __paramInt;
  runtime::Ref<ShaderInput> __bitmap, __texture;
  runtime::Ref<ShaderParameter> __hasColorTransform, __alpha, __colorMultiplier, __colorOffset, __matrix, __position,
      __textureCoord, __textureSize;

  // Set by the GL renderer before it draws with this shader.
  render::RenderContext* __context = nullptr;
  runtime::Ref<render::GLProgram> program;
  unsigned glProgram = 0;

 protected:
  // Resolves `index` of every parameter from the built program.
  void resolveLocations();

 private:
  std::string vertexSource_;
  std::string fragmentSource_;
  // The loops of these sources could not be bounded: nothing is built until they change.
  bool unbounded_ = false;
};

}  // namespace openfl::display
