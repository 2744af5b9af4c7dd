#include "vortalua/LuaState.h"

#include <luajit.h>

#include <algorithm>
#include <cstdlib>

#include "vortalua/BopkinLua.h"
#include "vortalua/LuaSandbox.h"

namespace vortalua {

namespace {
// The registry slot that leads from any thread of a state back to its owner.
char kOwnerKey;
}  // namespace

long LuaState::instructionBudget = 250'000'000;
size_t LuaState::memoryLimit = size_t(1) << 30;

void* LuaState::allocate(void* self, void* block, size_t oldSize, size_t newSize) {
  auto* state = static_cast<LuaState*>(self);
  if (newSize == 0) {
    state->used_ -= std::min(state->used_, oldSize);
    std::free(block);
    return nullptr;
  }
  if (newSize > oldSize && state->hostSide_ == 0 && state->used_ + (newSize - oldSize) > memoryLimit) return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown) state->used_ = state->used_ - std::min(state->used_, oldSize) + newSize;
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
  // Compiled traces never look at the count hook, so an endless loop that got compiled
  // could not be ended: scripts run on the interpreter.
  luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  lua_pushlightuserdata(L_, &kOwnerKey);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  LuaSandbox::apply(L_);
  lua_sethook(L_, &LuaState::countHook, LUA_MASKCOUNT, kHookStep);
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

void LuaState::enter(const std::string& what) {
  if (depth_++ == 0) {
    steps_ = 0;
    running_ = what;
  }
}

void LuaState::leave() {
  if (depth_ > 0) --depth_;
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
  closed_ = true;
  if (L_) lua_close(L_);
  L_ = nullptr;
}

void LuaState::countHook(lua_State* L, lua_Debug*) {
  LuaState* state = of(L);
  if (!state || ++state->steps_ * kHookStep <= instructionBudget) return;
  // Raised from every further step too, so a script that catches it with pcall still
  // comes back to the game.
  luaL_error(L, "%s: %s ran past its instruction budget and was ended", state->scriptName().c_str(),
             state->running_.c_str());
}

}  // namespace vortalua
