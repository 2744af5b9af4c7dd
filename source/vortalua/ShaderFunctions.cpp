/*
 * Registers the script-side shader calls in a FunctionTable and resolves object paths to the
 * sprites they act on. The two calls that load or build shaders capture the calling script,
 * because the loaded sources sit in its runtimeShaders map. The others need only a path, so one
 * script can reach a shader another script attached. Each uniform call goes from path to sprite to
 * run-time shader and then to one typed reader or writer, so a shader must be on the sprite before
 * its uniforms can be used.
 */
#include "vortalua/ShaderFunctions.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/util/FlxColor.h"
#include "runtime/ClassBuilder.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::addons::display::FlxRuntimeShader;
using flixel::util::FlxColor;
using runtime::Dynamic;

namespace {

// Read afresh at each call, so a change of the setting takes effect at once. Settings that are not
// loaded yet count as shaders off.
bool shadersOn() { return backend::ClientPrefs::data && backend::ClientPrefs::data->getField("shaders").truthy(); }

// The sprite an object path names (a single name may be a script object's tag).
flixel::FlxSprite* spriteAt(const std::string& path) {
  auto elements = LuaUtils::split(path);
  if (elements.empty()) return nullptr;
  // A single name is looked up as an object in its own right. With two or more parts,
  // getPropertyLoop first resolves the owner and the last part is then read from it.
  Dynamic found = elements.size() == 1
                      ? LuaUtils::getObjectDirectly(elements[0])
                      : LuaUtils::getVarInArray(LuaUtils::getPropertyLoop(elements, true, true), elements.back());
  // Null stands both for a path that leads nowhere and for an object that is not a sprite; callers
  // cannot tell the two apart.
  return found.as<flixel::FlxSprite>();
}

// The run-time shader of a path, or null with the function's report.
FlxRuntimeShader* shaderFor(const char* function, const std::string& path) {
  // A path without a sprite leaves two lines in the log: getShader reports the missing object,
  // then this function adds its own. A sprite without a run-time shader gives just the second.
  FlxRuntimeShader* shader = ShaderFunctions::getShader(path);
  if (!shader)
    BopkinLua::luaTrace(std::string(function) + ": Shader is not FlxRuntimeShader!", {.color = FlxColor::RED});
  return shader;
}

// Keeps a missing source apart from an empty one: null becomes nullopt, while an empty string
// stays a string.
std::optional<std::string> text(const Dynamic& v) {
  return v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
}

}  // namespace

FlxRuntimeShader* ShaderFunctions::getShader(const std::string& path) {
  flixel::FlxSprite* sprite = spriteAt(path);
  if (!sprite) {
    BopkinLua::luaTrace("Error on getting shader: Object " + path + " not found", {.color = FlxColor::RED});
    return nullptr;
  }
  // The cast gives null for a sprite with no shader and for one carrying another kind of shader.
  // The pointer is borrowed from the sprite, so don't keep it past a call that may replace or
  // remove the shader.
  return dynamic_cast<FlxRuntimeShader*>(sprite->shader.get());
}

void ShaderFunctions::implement(FunctionTable& table) {
  // The closures below hold this plain pointer, which does not keep the script alive: they must
  // not run once the script is gone.
  BopkinLua* lua = &table.script();
  table
      .local(
          "initLuaShader", "name: text, version: integer = 120",
          [lua](const LuaArgs& a) { return Dynamic(shadersOn() && lua->initLuaShader(a.text(0), a.integer(1))); })
      .local("setSpriteShader", "object: text, shader: text",
             [lua](const LuaArgs& a) {
               // Leaves a shader the sprite already has in place; the setting just stops new ones.
               if (!shadersOn()) return Dynamic(false);
               const std::string name = a.text(1);
               // Loads on demand, so a script may skip initLuaShader. Asking the store first
               // avoids a second load, which would log that the shader was already initialized.
               if (!lua->runtimeShaders->exists(Dynamic(name)) && !lua->initLuaShader(name)) {
                 BopkinLua::luaTrace("setSpriteShader: Shader " + name + " is missing!", {.color = FlxColor::RED});
                 return Dynamic(false);
               }
               // Looked up after the load, so a wrong object path returns false but the shader
               // stays in the script's store for later calls.
               flixel::FlxSprite* sprite = spriteAt(a.text(0));
               if (!sprite) return Dynamic(false);
               // Entry 0 is the fragment source and entry 1 the vertex source; either may be null.
               auto* pair = lua->runtimeShaders->get(Dynamic(name)).as<runtime::ArrayBase>();
               // A new shader for each call, never a shared one: two sprites given the same name
               // keep separate uniform values, and setting a sprite's shader again starts from
               // fresh uniforms.
               sprite->shader = runtime::make<FlxRuntimeShader>(text(pair ? pair->at(0) : Dynamic()),
                                                                text(pair ? pair->at(1) : Dynamic()));
               return Dynamic(true);
             })
      .global("removeSpriteShader", "object: text", [](const LuaArgs& a) {
        // Not tied to the shaders setting. True means the sprite was found, even if it had no
        // shader to remove.
        flixel::FlxSprite* sprite = spriteAt(a.text(0));
        if (!sprite) return Dynamic(false);
        sprite->shader.reset();
        return Dynamic(true);
      });
  // The typed uniforms: one reader and one writer per kind.
  struct Kind {
    // The names serve twice, as the registered function and as the prefix of its error line.
    const char* get;
    const char* set;
    const char* setDeclaration;
    Dynamic (FlxRuntimeShader::*read)(const std::string&);
    // Gets the whole argument list because the value, at index 2, is read differently for each
    // kind.
    void (*write)(FlxRuntimeShader&, const std::string&, const LuaArgs&);
  };
  // Has to be static: the closures registered below refer to these rows and are called after
  // implement has returned.
  static const Kind kKinds[] = {
      {"getShaderBool", "setShaderBool", "object: text, uniform: text, value: flag = false", &FlxRuntimeShader::getBool,
       [](FlxRuntimeShader& s, const std::string& n, const LuaArgs& a) { s.setBool(n, a.flag(2)); }},
      {"getShaderBoolArray", "setShaderBoolArray", "object: text, uniform: text, values: list = {}",
        &FlxRuntimeShader::getBoolArray,
       [](FlxRuntimeShader& s, const std::string& n, const LuaArgs& a) { s.setBoolArray(n, a.listOrEmpty(2)); }},
      {"getShaderInt", "setShaderInt", "object: text, uniform: text, value: integer", &FlxRuntimeShader::getInt,
       [](FlxRuntimeShader& s, const std::string& n, const LuaArgs& a) { s.setInt(n, a.integer(2)); }},
      {"getShaderIntArray", "setShaderIntArray", "object: text, uniform: text, values: list = {}",
        &FlxRuntimeShader::getIntArray,
       [](FlxRuntimeShader& s, const std::string& n, const LuaArgs& a) { s.setIntArray(n, a.listOrEmpty(2)); }},
      {"getShaderFloat", "setShaderFloat", "object: text, uniform: text, value: number", &FlxRuntimeShader::getFloat,
       [](FlxRuntimeShader& s, const std::string& n, const LuaArgs& a) { s.setFloat(n, a.number(2)); }},
      {"getShaderFloatArray", "setShaderFloatArray", "object: text, uniform: text, values: list = {}",
        &FlxRuntimeShader::getFloatArray,
       [](FlxRuntimeShader& s, const std::string& n, const LuaArgs& a) { s.setFloatArray(n, a.listOrEmpty(2)); }},
  };
  for (const Kind& kind : kKinds)
    table.global(kind.get, "object: text, uniform: text", [&kind](const LuaArgs& a) {
      FlxRuntimeShader* shader = shaderFor(kind.get, a.text(0));
      // Null reaches Lua as nil, here for a missing shader.
      return shader ? (shader->*kind.read)(a.text(1)) : Dynamic();
    });
  for (const Kind& kind : kKinds)
    table.global(kind.set, kind.setDeclaration, [&kind](const LuaArgs& a) {
      FlxRuntimeShader* shader = shaderFor(kind.set, a.text(0));
      if (!shader) return Dynamic(false);
      // The writer reports nothing back, so the script gets true even for a uniform the shader
      // does not declare.
      kind.write(*shader, a.text(1), a);
      return Dynamic(true);
    });
  table.global("setShaderSampler2D", "object: text, uniform: text, image: text", [](const LuaArgs& a) {
    FlxRuntimeShader* shader = shaderFor("setShaderSampler2D", a.text(0));
    if (!shader) return Dynamic(false);
    auto* graphic = backend::Paths::image(a.text(2)).as<flixel::graphics::FlxGraphic>();
    // An unknown image, or a graphic without a bitmap, leaves the sampler as it was.
    if (!graphic || !graphic->bitmap) return Dynamic(false);
    shader->setSampler2D(a.text(1), graphic->bitmap.get());
    return Dynamic(true);
  });
}

}  // namespace vortalua

VORTA_REGISTER_STATIC(vortalua::ShaderFunctions, "vortalua.ShaderFunctions") {
  using vortalua::ShaderFunctions;
  // Registering needs a Lua script, which scripts cannot hand over: that one does nothing.
  b.staticMethod(
       "implement", [](const runtime::Dynamic&) {}, runtime::arg("funk") = nullptr)
      .staticMethod("getShader", [](const std::string& path) {
        return runtime::Dynamic(static_cast<runtime::Object*>(ShaderFunctions::getShader(path)));
      });
}
