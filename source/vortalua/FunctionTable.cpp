#include "vortalua/FunctionTable.h"

#include "runtime/ScriptError.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaState.h"

namespace vortalua {

namespace {
runtime::Ref<runtime::Function> wrap(FunctionTable::Body body) {
  return runtime::makeFunction([body = std::move(body)](runtime::Args args) { return body(LuaArgs(args)); });
}
}  // namespace

BopkinLua& FunctionTable::scriptOf(const runtime::Dynamic& luaOrScript, const char* function) {
  if (auto* script = luaOrScript.as<BopkinLua>()) return *script;
  if (auto* state = luaOrScript.as<LuaState>(); state && state->alive() && state->owner()) return *state->owner();
  throw runtime::ScriptError(std::string(function) + ": expected an open Lua state or Lua script, got " +
                             luaOrScript.toString());
}

FunctionTable& FunctionTable::global(const char* name, Body body) {
  funk_.addCallback(name, wrap(std::move(body)));
  return *this;
}

FunctionTable& FunctionTable::local(const char* name, Body body) {
  funk_.addLocalCallback(name, wrap(std::move(body)));
  return *this;
}

}  // namespace vortalua
