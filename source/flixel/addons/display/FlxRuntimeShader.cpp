#include "flixel/addons/display/FlxRuntimeShader.h"

#include <functional>
#include <unordered_map>

#include "openfl/display/GraphicsShader.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace flixel::addons::display {

using runtime::Dynamic;

// The header and body markers are read at each expansion, so a new value applies to texts
// processed afterwards.
std::string FlxRuntimeShader::PRAGMA_HEADER = "#pragma header";
std::string FlxRuntimeShader::PRAGMA_BODY = "#pragma body";
std::string FlxRuntimeShader::PRAGMA_PRECISION = "#pragma precision";
std::string FlxRuntimeShader::PRAGMA_VERSION = "#pragma version";
std::string FlxRuntimeShader::BASE_VERTEX_HEADER = openfl::display::GraphicsShader::vertexHeader();
std::string FlxRuntimeShader::BASE_VERTEX_BODY = openfl::display::GraphicsShader::vertexBody();
std::string FlxRuntimeShader::BASE_FRAGMENT_HEADER = openfl::display::GraphicsShader::fragmentHeader();
std::string FlxRuntimeShader::BASE_FRAGMENT_BODY = openfl::display::GraphicsShader::fragmentBody();
std::string FlxRuntimeShader::DEFAULT_VERTEX_SOURCE = openfl::display::GraphicsShader::defaultVertexSource();
std::string FlxRuntimeShader::DEFAULT_FRAGMENT_SOURCE = openfl::display::GraphicsShader::defaultFragmentSource();

namespace {

// An empty search text would match at every position and never end, hence the early return. The
// search resumes behind the inserted text, so a replacement that contains the searched text is not
// expanded again: "a" to "aa" turns "aba" into "aabaa".
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// Runs while the base class is being initialised, so it is a free function that needs no finished
// object. Only a missing text selects the default; an empty one counts as an argument.
std::string fragmentText(const std::optional<std::string>& fragment) {
  runtime::trace(fragment ? "Loading fragment source from argument..." : "Loading default fragment source...");
  return FlxRuntimeShader::processFragmentSource(fragment ? *fragment : FlxRuntimeShader::DEFAULT_FRAGMENT_SOURCE);
}

std::string vertexText(const std::optional<std::string>& vertex) {
  return FlxRuntimeShader::processVertexSource(vertex ? *vertex : FlxRuntimeShader::DEFAULT_VERTEX_SOURCE);
}

// Shader files read, by a hash of their text: one entry per file a mod's shader came from.
std::unordered_map<size_t, std::string>& sourceFiles() {
  // Created on first use and never deleted, so the table stays usable during static start-up and
  // shutdown.
  static auto* files = new std::unordered_map<size_t, std::string>();
  return *files;
}

std::string fileOf(const std::optional<std::string>& text) {
  if (!text) return {};
  auto it = sourceFiles().find(std::hash<std::string>()(*text));
  return it == sourceFiles().end() ? std::string() : it->second;
}

// The fragment's file and the vertex's, else the script making the shader.
std::string originOf(const std::optional<std::string>& fragment, const std::optional<std::string>& vertex) {
  const std::string frag = fileOf(fragment), vert = fileOf(vertex);
  if (!frag.empty() && !vert.empty()) return frag + " and " + vert;
  // At most one name is non-empty here, so joining them yields just that name.
  if (!frag.empty() || !vert.empty()) return frag + vert;
  const std::string script = runtime::WorkBudget::script();
  return script.empty() ? std::string() : "a shader made by " + script;
}

}  // namespace

// Noting the same text again replaces the path, so two files with identical text are both reported
// under the one noted last.
void FlxRuntimeShader::noteSourceFile(const std::string& text, const std::string& path) {
  sourceFiles()[std::hash<std::string>()(text)] = path;
}

// Each occurrence of a marker is expanded, and a text without markers comes back unchanged. The
// header goes in first, so a body marker inside the header text would be expanded by the second
// step as well.
std::string FlxRuntimeShader::processFragmentSource(const std::string& text) {
  std::string out = text;
  replaceAll(out, PRAGMA_HEADER, BASE_FRAGMENT_HEADER);
  replaceAll(out, PRAGMA_BODY, BASE_FRAGMENT_BODY);
  return out;
}

// Works like processFragmentSource, but with the vertex declarations, so a text must go through
// the function of its own stage.
std::string FlxRuntimeShader::processVertexSource(const std::string& text) {
  std::string out = text;
  replaceAll(out, PRAGMA_HEADER, BASE_VERTEX_HEADER);
  replaceAll(out, PRAGMA_BODY, BASE_VERTEX_BODY);
  return out;
}

// The base class receives expanded texts, while originOf gets the raw ones because the file table
// is keyed by them.
FlxRuntimeShader::FlxRuntimeShader(const std::optional<std::string>& fragment, const std::optional<std::string>& vertex,
                                   std::optional<int> version)
    : FlxGraphicsShader(fragmentText(fragment), vertexText(vertex)) {
  glslVersion = version ? *version : 120;
  origin = originOf(fragment, vertex);
  // The engine's constructor takes an empty text for "the default"; a mod's empty text
  // is meant as it is.
  if (fragment && processFragmentSource(*fragment).empty()) setGlFragmentSource("");
  if (vertex && processVertexSource(*vertex).empty()) setGlVertexSource("");
  // The version, the origin and both source texts have their final values by now, so the set-up
  // below works from them.
  __isGenerated = true;
  __initGL();
}

// The list is gathered on the first call and kept, so names that appear later are missed until
// __fieldList is null again. Method names are included: "setFloat" counts as a field.
bool FlxRuntimeShader::thisHasField(const std::string& name) {
  if (!__fieldList) {
    std::vector<std::string> names;
    fieldNames(names);
    for (const std::string& n : classInfo()->methodNames()) names.push_back(n);
    auto list = runtime::make<runtime::Array>();
    for (const std::string& n : names) list->items.emplace_back(n);
    __fieldList = list;
  }
  return __fieldList->indexOf(Dynamic(name)) >= 0;
}

// An unknown name and a uniform of another type end in the same "not found" line. Asking for a
// float named "flash" that is declared bool therefore gives null, as if it did not exist.
openfl::display::ShaderParameter* FlxRuntimeShader::typed(const std::string& name, Kind kind, const char* prefix) {
  openfl::display::ShaderParameter* p = parameter(name);
  const bool fits = p && (kind == Kind::Bool ? p->__isBool : kind == Kind::Int ? p->__isInt : p->__isFloat);
  if (fits) return p;
  runtime::trace(std::string(prefix) + name + " not found.");
  return nullptr;
}

// Single values are kept as lists, so this reads element 0: after setFloat("iTime", 2.5) the
// uniform holds [2.5] and 2.5 is returned. A declared uniform that was never given a value also
// warns and returns null.
Dynamic FlxRuntimeShader::first(const std::string& name, Kind kind, const char* prefix) {
  openfl::display::ShaderParameter* p = typed(name, kind, prefix);
  if (!p) return Dynamic();
  auto* values = p->value.as<runtime::ArrayBase>();
  if (!values || values->length() == 0) {
    runtime::trace(std::string(prefix) + name + " not found.");
    return Dynamic();
  }
  return values->at(0);
}

// Hands out the stored list itself, so a caller that edits it edits the shader's value. Unlike
// first, it gives null without a warning when the uniform has no value yet.
Dynamic FlxRuntimeShader::list(const std::string& name, Kind kind, const char* prefix) {
  openfl::display::ShaderParameter* p = typed(name, kind, prefix);
  return p ? p->value : Dynamic();
}

// Nothing is converted between types: setInt on a float uniform traces the warning and keeps the
// old value.
void FlxRuntimeShader::store(const std::string& name, Kind kind, const char* prefix, const Dynamic& values) {
  if (openfl::display::ShaderParameter* p = typed(name, kind, prefix)) p->value = values;
}

namespace {
// Wraps a single value in a list of one, the form that first reads back and that the array getters
// return with length 1.
Dynamic one(const Dynamic& v) { return Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{v})); }
// Separate prefixes for single values and lists let the warning show which kind of accessor was
// called; typed adds the name and "not found."
constexpr const char* kBool = "[WARN] Shader bool property ";
constexpr const char* kBools = "[WARN] Shader bool[] property ";
constexpr const char* kFloat = "[WARN] Shader float property ";
constexpr const char* kFloats = "[WARN] Shader float[] property ";
constexpr const char* kInt = "[WARN] Shader int property ";
constexpr const char* kInts = "[WARN] Shader int[] property ";
}  // namespace

Dynamic FlxRuntimeShader::getBool(const std::string& name) { return first(name, Kind::Bool, kBool); }
Dynamic FlxRuntimeShader::getBoolArray(const std::string& name) { return list(name, Kind::Bool, kBools); }
Dynamic FlxRuntimeShader::getFloat(const std::string& name) { return first(name, Kind::Float, kFloat); }
Dynamic FlxRuntimeShader::getFloatArray(const std::string& name) { return list(name, Kind::Float, kFloats); }
Dynamic FlxRuntimeShader::getInt(const std::string& name) { return first(name, Kind::Int, kInt); }
Dynamic FlxRuntimeShader::getIntArray(const std::string& name) { return list(name, Kind::Int, kInts); }
void FlxRuntimeShader::setBool(const std::string& name, bool v) { store(name, Kind::Bool, kBool, one(Dynamic(v))); }
void FlxRuntimeShader::setFloat(const std::string& name, double v) {
  store(name, Kind::Float, kFloat, one(Dynamic(v)));
}
void FlxRuntimeShader::setInt(const std::string& name, int v) { store(name, Kind::Int, kInt, one(Dynamic(v))); }
// The caller's list is kept, not copied, so later changes to it reach the uniform without another
// call. The float and int versions do the same.
void FlxRuntimeShader::setBoolArray(const std::string& name, const runtime::Ref<runtime::ArrayBase>& values) {
  store(name, Kind::Bool, kBools, Dynamic(values));
}
void FlxRuntimeShader::setFloatArray(const std::string& name, const runtime::Ref<runtime::ArrayBase>& values) {
  store(name, Kind::Float, kFloats, Dynamic(values));
}
void FlxRuntimeShader::setIntArray(const std::string& name, const runtime::Ref<runtime::ArrayBase>& values) {
  store(name, Kind::Int, kInts, Dynamic(values));
}

// Samplers are kept among the inputs and not the parameters, so this has its own lookup and
// warning text. With a declared name, a null bitmap clears the input.
void FlxRuntimeShader::setSampler2D(const std::string& name, openfl::display::BitmapData* bitmap) {
  openfl::display::ShaderInput* in = input(name);
  if (!in) {
    runtime::trace("[WARNING] Shader sampler2D property " + name + " not found.");
    return;
  }
  in->input = runtime::Ref<openfl::display::BitmapData>(bitmap);
}

}  // namespace flixel::addons::display

// The names given here are what scripts see, so renaming a C++ member leaves scripts working as
// long as the string stays. The two static process functions are wrapped in lambdas that ignore
// the instance, which lets scripts call them on a shader object.
VORTA_REGISTER(flixel::addons::display::FlxRuntimeShader, "flixel.addons.display.FlxRuntimeShader",
               flixel::graphics::tile::FlxGraphicsShader) {
  using flixel::addons::display::FlxRuntimeShader;
  using runtime::Dynamic;
  // Arguments left out arrive as null, which selects the default programs and version 120.
  b.ctor<const std::optional<std::string>&, const std::optional<std::string>&, std::optional<int>>(
       runtime::arg("fragmentSource") = nullptr, runtime::arg("vertexSource") = nullptr,
       runtime::arg("glslVersion") = nullptr)
      .staticField("PRAGMA_HEADER", &FlxRuntimeShader::PRAGMA_HEADER)
      .staticField("PRAGMA_BODY", &FlxRuntimeShader::PRAGMA_BODY)
      .staticField("PRAGMA_PRECISION", &FlxRuntimeShader::PRAGMA_PRECISION)
      .staticField("PRAGMA_VERSION", &FlxRuntimeShader::PRAGMA_VERSION)
      .staticField("BASE_VERTEX_HEADER", &FlxRuntimeShader::BASE_VERTEX_HEADER)
      .staticField("BASE_VERTEX_BODY", &FlxRuntimeShader::BASE_VERTEX_BODY)
      .staticField("BASE_FRAGMENT_HEADER", &FlxRuntimeShader::BASE_FRAGMENT_HEADER)
      .staticField("BASE_FRAGMENT_BODY", &FlxRuntimeShader::BASE_FRAGMENT_BODY)
      .staticField("DEFAULT_VERTEX_SOURCE", &FlxRuntimeShader::DEFAULT_VERTEX_SOURCE)
      .staticField("DEFAULT_FRAGMENT_SOURCE", &FlxRuntimeShader::DEFAULT_FRAGMENT_SOURCE)
      .prop(
          "_glslVersion", [](FlxRuntimeShader& s) { return s.glslVersion; },
          [](FlxRuntimeShader& s, int v) { s.glslVersion = v; })
      .field("__fieldList", &FlxRuntimeShader::__fieldList)
      .method("toString", [](FlxRuntimeShader& s) { return s.toString(); })
      .method("processFragmentSource",
              [](FlxRuntimeShader&, std::string t) { return FlxRuntimeShader::processFragmentSource(t); })
      .method("processVertexSource",
              [](FlxRuntimeShader&, std::string t) { return FlxRuntimeShader::processVertexSource(t); })
      .method("buildPrecisionHeaders", &FlxRuntimeShader::buildPrecisionHeaders)
      .method("__initGL", [](FlxRuntimeShader& s) { s.__initGL(); })
      .method("__processGLData",
              [](FlxRuntimeShader& s, std::string text, std::string storage) { s.__processGLData(text, storage); })
      .method("thisHasField", &FlxRuntimeShader::thisHasField)
      .method("getBool", &FlxRuntimeShader::getBool)
      .method("getBoolArray", &FlxRuntimeShader::getBoolArray)
      .method("getFloat", &FlxRuntimeShader::getFloat)
      .method("getFloatArray", &FlxRuntimeShader::getFloatArray)
      .method("getInt", &FlxRuntimeShader::getInt)
      .method("getIntArray", &FlxRuntimeShader::getIntArray)
      .method("setBool", &FlxRuntimeShader::setBool)
      .method("setBoolArray", &FlxRuntimeShader::setBoolArray)
      .method("setFloat", &FlxRuntimeShader::setFloat)
      .method("setFloatArray", &FlxRuntimeShader::setFloatArray)
      .method("setInt", &FlxRuntimeShader::setInt)
      .method("setIntArray", &FlxRuntimeShader::setIntArray)
      .method("setSampler2D", &FlxRuntimeShader::setSampler2D);
}
