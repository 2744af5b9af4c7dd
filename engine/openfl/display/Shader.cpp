/*
 * Turns GLSL text into a program and a set of parameters that scripts can reach by name. Setting a
 * source only marks it as changed; __initGL then scans the text for attributes, uniforms and
 * samplers and, once there is a render context, bounds the loops, gets the program and looks up
 * the locations. The data object, the typed lists and members such as __alpha point to the same
 * parameter objects, so a value set through one is seen through the others.
 */
#include "openfl/display/Shader.h"

#include <cctype>
#include <optional>
#include <unordered_map>

#include "openfl/display/ShaderLoops.h"
#include "openfl/render/GLProgram.h"
#include "openfl/render/RenderContext.h"
#include "runtime/ClassBuilder.h"
#include "runtime/FastCast.h"
#include "runtime/Trace.h"

namespace openfl::display {

namespace {

// For the square matrices, length counts all values and arrayLength is the side, so mat3 has 9 and
// 3. Scalars and vectors have an arrayLength of 1.
struct TypeInfo {
  int kind;
  int length;
  int arrayLength;
  char cls;  // 'b', 'i' or 'f'
};

// Double types are treated as float and unsigned ones as int. An unknown word gives kind -1 in the
// float class, so its parameter still lands in the float list.
TypeInfo typeOf(const std::string& word) {
  using T = ShaderParameterType;
  static const std::unordered_map<std::string, TypeInfo> table = {
      {"bool", {int(T::BOOL), 1, 1, 'b'}},        {"bvec2", {int(T::BOOL2), 2, 1, 'b'}},
      {"bvec3", {int(T::BOOL3), 3, 1, 'b'}},      {"bvec4", {int(T::BOOL4), 4, 1, 'b'}},
      {"float", {int(T::FLOAT), 1, 1, 'f'}},      {"double", {int(T::FLOAT), 1, 1, 'f'}},
      {"vec2", {int(T::FLOAT2), 2, 1, 'f'}},      {"dvec2", {int(T::FLOAT2), 2, 1, 'f'}},
      {"vec3", {int(T::FLOAT3), 3, 1, 'f'}},      {"dvec3", {int(T::FLOAT3), 3, 1, 'f'}},
      {"vec4", {int(T::FLOAT4), 4, 1, 'f'}},      {"dvec4", {int(T::FLOAT4), 4, 1, 'f'}},
      {"int", {int(T::INT), 1, 1, 'i'}},          {"uint", {int(T::INT), 1, 1, 'i'}},
      {"ivec2", {int(T::INT2), 2, 1, 'i'}},       {"uvec2", {int(T::INT2), 2, 1, 'i'}},
      {"ivec3", {int(T::INT3), 3, 1, 'i'}},       {"uvec3", {int(T::INT3), 3, 1, 'i'}},
      {"ivec4", {int(T::INT4), 4, 1, 'i'}},       {"uvec4", {int(T::INT4), 4, 1, 'i'}},
      {"mat2", {int(T::MATRIX2X2), 4, 2, 'f'}},   {"mat2x2", {int(T::MATRIX2X2), 4, 2, 'f'}},
      {"mat2x3", {int(T::MATRIX2X3), 1, 1, 'f'}}, {"mat2x4", {int(T::MATRIX2X4), 1, 1, 'f'}},
      {"mat3x2", {int(T::MATRIX3X2), 1, 1, 'f'}}, {"mat3", {int(T::MATRIX3X3), 9, 3, 'f'}},
      {"mat3x3", {int(T::MATRIX3X3), 9, 3, 'f'}}, {"mat3x4", {int(T::MATRIX3X4), 1, 1, 'f'}},
      {"mat4x2", {int(T::MATRIX4X2), 1, 1, 'f'}}, {"mat4x3", {int(T::MATRIX4X3), 1, 1, 'f'}},
      {"mat4", {int(T::MATRIX4X4), 16, 4, 'f'}},  {"mat4x4", {int(T::MATRIX4X4), 16, 4, 'f'}},
  };
  auto it = table.find(word);
  return it == table.end() ? TypeInfo{-1, 1, 1, 'f'} : it->second;
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can
// have.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool nameChar(char c) { return wordChar(c) || c == '_'; }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search text matches everywhere, and the loop below would never end.
  if (from.empty()) return;
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

Shader::Shader() : data(runtime::make<runtime::Anon>()) {}

Shader::~Shader() = default;

// Setting the same text again keeps the program and the parameters. A new text takes effect at the
// next __initGL. It also clears __samplesOwnTexel, so that flag has to be set after the source.
void Shader::setGlVertexSource(const std::string& text) {
  if (text == vertexSource_) return;
  vertexSource_ = text;
  __glSourceDirty = true;
  __samplesOwnTexel = false;
}

void Shader::setGlFragmentSource(const std::string& text) {
  if (text == fragmentSource_) return;
  fragmentSource_ = text;
  __glSourceDirty = true;
  __samplesOwnTexel = false;
}

// The block acts only under GL ES. The hint "full" asks for highp where the fragment stage offers
// it and mediump elsewhere; any other hint gives lowp.
std::string Shader::precisionBlock(const std::string& hint) {
  std::string block = "#ifdef GL_ES\n";
  if (hint == "full")
    block += "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";
  else
    block += "precision lowp float;\n";
  return block + "#endif\n";
}

std::string Shader::finalSource(const std::string& text, int version) const {
  std::string out = text;
  replaceAll(out, "#pragma precision", precisionBlock(precisionHint));
  replaceAll(out, "#pragma version", "#version " + std::to_string(version) + "\n");
  return out;
}

void Shader::__initGL() {
  // The second test covers the first call, when the lists do not exist yet even if no source was
  // ever set.
  if (__glSourceDirty || !__paramBool) {
    __glSourceDirty = false;
    // A changed text gets a fresh try at having its loops bounded.
    unbounded_ = false;
    program.reset();
    glProgram = 0;
    __inputBitmapData = runtime::make<InputList>();
    __paramBool = runtime::make<ParameterList>();
    __paramFloat = runtime::make<ParameterList>();
    __paramInt = runtime::make<ParameterList>();
    // Attributes exist only in the vertex stage, so the fragment text is scanned for uniforms
    // alone. The vertex text goes first, so a non-sampler uniform declared in both gets its
    // parameter from there.
    __processGLData(vertexSource_, "attribute");
    __processGLData(vertexSource_, "uniform");
    __processGLData(fragmentSource_, "uniform");
  }
  // Kept apart from the parsing so that a shader made before there was a context gets its program
  // on a later call. Once the loops have failed, unbounded_ stops the work and the trace from
  // repeating until the text changes.
  if (__context && !program && !unbounded_) {
    // Every loop is bounded before the program is built; a text whose loops cannot be
    // found for certain draws as if it had no shader.
    std::string why;
    std::optional<std::string> vertex = ShaderLoops::bound(finalSource(vertexSource_, glslVersion), why);
    // Tried only if the vertex text passed, so the reason traced below belongs to the first text
    // that failed.
    std::optional<std::string> fragment =
        vertex ? ShaderLoops::bound(finalSource(fragmentSource_, glslVersion), why) : std::nullopt;
    if (vertex && fragment) {
      program = __context->programFor(*vertex, *fragment, origin);
    } else {
      unbounded_ = true;
      runtime::trace("Shader: drawn without it, its loops cannot be bounded: " + why);
    }
  }
  if (program) resolveLocations();
}

// Needs a program. It runs at the end of each __initGL that has one, so parameters created by a
// new parse get their locations as well.
void Shader::resolveLocations() {
  glProgram = program->id();
  auto locate = [&](bool uniform, const std::string& name) {
    return uniform ? program->uniformLocation(name) : program->attributeLocation(name);
  };
  for (auto& in : __inputBitmapData->items) in->index = locate(in->__isUniform, in->name);
  for (ParameterList* list : {__paramBool.get(), __paramFloat.get(), __paramInt.get()})
    for (auto& p : list->items) p->index = locate(p->__isUniform, p->name);
}

// Looks for the storage word, one space, a type of letters and digits, one space and a name. From
// "uniform vec2 uSize;" it takes the type vec2 and the name uSize.
void Shader::__processGLData(const std::string& source, const std::string& storage) {
  const bool isUniform = storage == "uniform";
  const std::string lead = storage + " ";
  size_t pos = 0;
  while ((pos = source.find(lead, pos)) != std::string::npos) {
    size_t t = pos + lead.size(), te = t;
    while (te < source.size() && wordChar(source[te])) ++te;
    if (te == t || te >= source.size() || source[te] != ' ') {
      // Stepping over the storage word keeps the search from finding the same place for ever.
      pos += lead.size();
      continue;
    }
    size_t n = te + 1, ne = n;
    while (ne < source.size() && nameChar(source[ne])) ++ne;
    if (ne == n) {
      pos += lead.size();
      continue;
    }
    pos = ne;
    std::string type = source.substr(t, te - t), name = source.substr(n, ne - n);
    // GLSL reserves names starting with gl_ for itself, so they are not ours to set.
    if (name.rfind("gl_", 0) == 0) continue;
    // Samplers take a texture rather than numbers, so they become inputs in a list of their own.
    if (type.rfind("sampler", 0) == 0) {
      auto in = runtime::make<ShaderInput>();
      in->name = name;
      in->__isUniform = isUniform;
      __inputBitmapData->items.push_back(in);
      if (name == "bitmap") __bitmap = in;
      if (name == "openfl_Texture") __texture = in;
      data->setField(name, runtime::Dynamic(in));
      continue;
    }
    // A name that data already holds keeps its parameter and the values in it. A field holding
    // null counts as free.
    const runtime::Dynamic* known = data->find(name);
    if (known && !known->isNull()) continue;
    TypeInfo info = typeOf(type);
    auto p = runtime::make<ShaderParameter>();
    p->name = name;
    p->type = info.kind;
    p->__length = info.length;
    p->__arrayLength = info.arrayLength;
    p->__isUniform = isUniform;
    if (info.cls == 'b') {
      p->__isBool = true;
      __paramBool->items.push_back(p);
      if (name == "openfl_HasColorTransform") __hasColorTransform = p;
    } else if (info.cls == 'i') {
      p->__isInt = true;
      __paramInt->items.push_back(p);
    } else {
      p->__isFloat = true;
      // Room for a square matrix: 16 zeros for mat4, a single one for scalars and vectors.
      p->__uniformMatrix.assign(size_t(info.arrayLength) * info.arrayLength, 0.0f);
      __paramFloat->items.push_back(p);
      // Standard float names and the members that give direct access to them. A new one needs an
      // entry here and a member in Shader. A text that does not declare a name leaves its member
      // untouched.
      static const std::pair<const char*, runtime::Ref<ShaderParameter> Shader::*> slots[] = {
          {"openfl_Alpha", &Shader::__alpha},
          {"openfl_ColorMultiplier", &Shader::__colorMultiplier},
          {"openfl_ColorOffset", &Shader::__colorOffset},
          {"openfl_Matrix", &Shader::__matrix},
          {"openfl_Position", &Shader::__position},
          {"openfl_TextureCoord", &Shader::__textureCoord},
          {"openfl_TextureSize", &Shader::__textureSize}};
      for (auto& [slotName, member] : slots)
        if (name == slotName) this->*member = p;
    }
    data->setField(name, runtime::Dynamic(p));
  }
}

// Null when no field has that name. The pointer is borrowed from data.
ShaderParameter* Shader::parameter(std::string_view name) const {
  const runtime::Dynamic* v = data->find(name);
  return v ? runtime::fastCast<ShaderParameter>(v->asObject()) : nullptr;
}

// The hint is the caller's memory of where the field was last time. If the name at that index
// still matches, the search is skipped; otherwise the hint is looked up again and updated.
// Starting at -1, a field found at 4 costs one search, and later calls compare one name. An absent
// name leaves -1 and is searched for each time.
ShaderParameter* Shader::parameter(std::string_view name, int& hint) const {
  const auto& fields = data->entries();
  if (hint < 0 || size_t(hint) >= fields.size() || fields[size_t(hint)].first.view() != name) hint = data->indexOf(name);
  return hint < 0 ? nullptr : runtime::fastCast<ShaderParameter>(fields[size_t(hint)].second.asObject());
}

ShaderInput* Shader::input(std::string_view name) const {
  const runtime::Dynamic* v = data->find(name);
  return v ? v->as<ShaderInput>() : nullptr;
}

// Registered fields win over uniforms of the same name, so a uniform called "data" is reached only
// through the data object. An unknown name gives null.
runtime::Dynamic Shader::getField(std::string_view name) {
  if (Object::hasField(name)) return Object::getField(name);
  if (const runtime::Dynamic* v = data->find(name)) return *v;
  return runtime::Dynamic();
}

// Must look in the same two places as getField, or scripts would be told that a readable uniform
// does not exist.
bool Shader::hasField(std::string_view name) const { return Object::hasField(name) || data->find(name) != nullptr; }

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::Shader, "openfl.display.Shader", runtime::Object) {
  using openfl::display::Shader;
  // The glProgram property has a getter only, because the id follows from the program that
  // __initGL obtains.
  b.ctor<>()
      .prop("glVertexSource", &Shader::glVertexSource, &Shader::setGlVertexSource)
      .prop("glFragmentSource", &Shader::glFragmentSource, &Shader::setGlFragmentSource)
      .field("data", &Shader::data)
      .field("precisionHint", &Shader::precisionHint)
      .field("__glSourceDirty", &Shader::__glSourceDirty)
      .field("__isGenerated", &Shader::__isGenerated)
      .field("__inputBitmapData", &Shader::__inputBitmapData)
      .field("__paramBool", &Shader::__paramBool)
      .field("__paramFloat", &Shader::__paramFloat)
      .field("__paramInt", &Shader::__paramInt)
      .field("__bitmap", &Shader::__bitmap)
      .field("__texture", &Shader::__texture)
      .prop("glProgram", [](Shader& s) { return int(s.glProgram); })
      .method("__initGL", &Shader::__initGL)
      .method("__processGLData", &Shader::__processGLData);
}
