#pragma once
// A Lua function handed to the game: a registry reference in its script's state. The
// reference is released when the handle goes; once the state is closed the handle is
// dead and calling it gives null.
#include "runtime/Function.h"
#include "vortalua/LuaState.h"

namespace vortalua {

class LuaFunction : public runtime::Function {
 public:
  LuaFunction(LuaState* state, int ref) : state_(state), ref_(ref) {}
  ~LuaFunction() override;

  runtime::Dynamic call(runtime::Args args) override;
  bool alive() const { return state_ && state_->alive(); }

 private:
  runtime::Ref<LuaState> state_;
  int ref_;
};

}  // namespace vortalua
