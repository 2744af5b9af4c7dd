#include "vortalua/LuaState.h"

#include <luajit.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/ScriptMemory.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/LuaPatterns.h"
#include "vortalua/LuaSandbox.h"

namespace vortalua {

namespace {
// The registry slot that leads from any thread of a state back to its owner.
char kOwnerKey;
}  // namespace

size_t LuaState::memoryLimit = size_t(512) << 20;

void* LuaState::allocate(void* self, void* block, size_t oldSize, size_t newSize) {
  auto* state = static_cast<LuaState*>(self);
  // A fresh block's old size is a type tag, not bytes held.
  if (!block) oldSize = 0;
  if (newSize == 0) {
    used_ -= std::min(used_, oldSize);
    std::free(block);
    return nullptr;
  }
  if (newSize > oldSize && state->hostSide_ == 0) {
    if (used_ + (newSize - oldSize) > memoryLimit) return nullptr;
    if (state->held_ + (newSize - oldSize) > state->heapCap_) {
      state->refusedForCap_ = true;
      return nullptr;
    }
  }
  void* grown = std::realloc(block, newSize);
  if (grown) {
    used_ = used_ - std::min(used_, oldSize) + newSize;
    state->held_ = state->held_ - std::min(state->held_, oldSize) + newSize;
  }
  return grown;
}

LuaState::LuaState(BopkinLua* owner) : owner_(owner) {
  L_ = lua_newstate(&LuaState::allocate, this);
  if (!L_) L_ = luaL_newstate();
  if (!L_) {
    closed_ = true;
    return;
  }
  luaL_openlibs(L_);
  // Before the sandbox builds the script's view of the libraries from them.
  LuaPatterns::install(L_);
  // LuaJIT runs __gc finalizers with hooks off, so a finalizer (newproxy is the only way
  // to make one here) could loop where no budget can end it.
  lua_pushnil(L_);
  lua_setglobal(L_, "newproxy");
  // Compiled traces never look at the count hook, so an endless loop that got compiled
  // could not be ended: scripts run on the interpreter.
  luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  lua_pushlightuserdata(L_, &kOwnerKey);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  LuaSandbox::apply(L_);
  setHookStep(kHookStep);
}

LuaState::~LuaState() { closeNow(); }

const std::string& LuaState::scriptName() const { return owner_ ? owner_->scriptName : name_; }

LuaState* LuaState::of(lua_State* L) {
  if (!L) return nullptr;
  lua_pushlightuserdata(L, &kOwnerKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return state;
}

LuaState::Running::Running(LuaState& state, const std::string& what)
    : state_(state), budget_(state.scriptName(), what) {
  state_.enter();
}

LuaState::Running::~Running() { state_.leave(); }

bool LuaState::holdsTooMuch() const {
  return refusedForCap_ || runtime::ScriptMemory::over(scriptName());
}

void LuaState::enter() {
  // Worked out again only when what all scripts hold has moved since.
  if (depth_ == 0 && !closed_ && runtime::ScriptMemory::heldByAll() != allAtCap_) {
    using runtime::ScriptMemory;
    const std::string& name = scriptName();
    const size_t mine = ScriptMemory::held(name), stored = mine - ScriptMemory::heap(name);
    const size_t others = ScriptMemory::heldByAll() - std::min(ScriptMemory::heldByAll(), mine);
    heapCap_ = std::min(ScriptMemory::perScript - std::min(ScriptMemory::perScript, stored),
                        ScriptMemory::total - std::min(ScriptMemory::total, others + stored));
    allAtCap_ = ScriptMemory::heldByAll();
  }
  ++depth_;
  // Hurried by a call that has ended: back to the usual pace.
  if (hurried_ && !runtime::WorkBudget::spent()) setHookStep(kHookStep);
}

void LuaState::setHookStep(int step) {
  hurried_ = step != kHookStep;
  if (L_ && !closed_) lua_sethook(L_, &LuaState::countHook, LUA_MASKCOUNT, step);
}

void LuaState::collectGarbage() {
  if (!L()) return;
  HostSide host(*this);
  lua_gc(L_, LUA_GCCOLLECT, 0);
}

void LuaState::leave() {
  if (depth_ > 0) --depth_;
  // Reported once it has moved by a step: most calls hold what they held.
  if (depth_ == 0 && !closed_ && (held_ > reported_ + kReportStep || held_ + kReportStep < reported_)) {
    runtime::ScriptMemory::setHeap(scriptName(), held_);
    reported_ = held_;
  }
  if (depth_ == 0 && closeWanted_) closeNow();
}

void LuaState::close() {
  closeWanted_ = true;
  if (owner_) name_ = owner_->scriptName;
  owner_ = nullptr;
  if (depth_ == 0) closeNow();
}

void LuaState::closeNow() {
  if (closed_) return;
  runtime::ScriptMemory::forget(scriptName());
  closed_ = true;
  if (L_) lua_close(L_);
  L_ = nullptr;
}

void LuaState::countHook(lua_State* L, lua_Debug*) {
  if (runtime::WorkBudget::check()) raiseSpent(L);
}

void LuaState::raiseSpent(lua_State* L) {
  if (LuaState* state = of(L)) state->setHookStep(1);
  lua_pushstring(L, runtime::WorkBudget::message().c_str());
  lua_error(L);
  std::abort();  // lua_error does not return
}

}  // namespace vortalua
