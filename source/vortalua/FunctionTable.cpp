/*
 * Registering a function wraps its body in a runtime function that reads the arguments by the
 * parsed declaration, then hands it to the script as a global or local callback. Wrapping also
 * records the name in one process-wide map, guarded by a mutex, from which the reference listing
 * is copied.
 */
#include "vortalua/FunctionTable.h"

#include <mutex>
#include <unordered_map>

#include "runtime/ScriptError.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaState.h"

namespace vortalua {

namespace {
struct Registered {
  std::mutex mutex;
  std::unordered_map<std::string, FunctionTable::Entry> byName;
};

Registered& registered() {
  // Leaked on purpose, as the declarations it points to.
  static auto* r = new Registered;
  return *r;
}
}  // namespace

runtime::Ref<runtime::Function> FunctionTable::wrap(const char* name, const char* declaration, bool local,
                                                     Body body) {
  const LuaDeclaration* parsed = &LuaDeclaration::of(declaration);
  const char* kept = nullptr;  // the name may be built for the call: the map's copy stays
  {
    Registered& r = registered();
    std::lock_guard lock(r.mutex);
    // Registering a name again keeps the node and its key and replaces only the entry. Rehashing
    // does not move nodes either, so name pointers held by earlier functions stay valid as long as
    // nothing is erased.
    auto it = r.byName.try_emplace(name).first;
    it->second = Entry{parsed, local};
    kept = it->first.c_str();
  }
  return runtime::makeFunction([body = std::move(body), parsed, kept](runtime::Args args) {
    return body(LuaArgs(args, parsed, kept));
  });
}

BopkinLua& FunctionTable::scriptOf(const runtime::Dynamic& luaOrScript, const char* function) {
  if (auto* script = luaOrScript.as<BopkinLua>()) return *script;
  // A closed state, or one without an owner, falls through to the error below.
  if (auto* state = luaOrScript.as<LuaState>(); state && state->alive() && state->owner()) return *state->owner();
  throw runtime::ScriptError(std::string(function) + ": expected an open Lua state or Lua script, got " +
                             luaOrScript.toString());
}

FunctionTable& FunctionTable::global(const char* name, const char* declaration, Body body) {
  funk_.addCallback(name, wrap(name, declaration, false, std::move(body)));
  return *this;
}

FunctionTable& FunctionTable::local(const char* name, const char* declaration, Body body) {
  funk_.addLocalCallback(name, wrap(name, declaration, true, std::move(body)));
  return *this;
}

std::map<std::string, FunctionTable::Entry> FunctionTable::entries() {
  Registered& r = registered();
  std::lock_guard lock(r.mutex);
  // The copy is made under the lock and comes out sorted by name.
  std::map<std::string, Entry> out;
  for (const auto& [name, entry] : r.byName) out[name] = entry;
  return out;
}

}  // namespace vortalua
