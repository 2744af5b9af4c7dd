#pragma once
// One open Lua state and what keeps it safe to use from C++: the call depth (the state
// is closed only once its outermost call has returned), the sandbox it was opened with,
// and the instruction budget that ends a call which would never return. Function
// handles and the dispatcher hold it by reference, so a closed state is seen as closed,
// never touched after lua_close.
#include <lua.hpp>

#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace vortalua {

class BopkinLua;

class LuaState : public runtime::Object {
 public:
  // Opens a state with the standard libraries, then closes the sandbox over it.
  explicit LuaState(BopkinLua* owner);
  ~LuaState() override;

  lua_State* L() const { return closed_ ? nullptr : L_; }
  bool alive() const { return !closed_; }
  BopkinLua* owner() const { return owner_; }
  const std::string& scriptName() const;

  // Calls from the game nest; the budget is counted from the outermost one.
  void enter(const std::string& what);
  void leave();
  int depth() const { return depth_; }
  // Closes now when no call is running, else when the outermost call returns.
  void close();

  // Instructions one call from the game may run before it is ended (counted in steps of
  // kHookStep). Tests lower it.
  static long instructionBudget;
  static constexpr int kHookStep = 10000;
  // Memory one state may hold; past it allocations fail as "not enough memory".
  static size_t memoryLimit;

  // While one lives, the game's own pushes may pass the memory limit: outside a
  // protected call a failed allocation could not be reported, only abort.
  class HostSide {
   public:
    explicit HostSide(LuaState& state) : state_(state) { ++state_.hostSide_; }
    ~HostSide() { --state_.hostSide_; }
    HostSide(const HostSide&) = delete;
    HostSide& operator=(const HostSide&) = delete;

   private:
    LuaState& state_;
  };

  // The state's owner, found from any of its threads (coroutines have their own
  // lua_State but share the registry).
  static LuaState* of(lua_State* L);

 private:
  static void countHook(lua_State* L, lua_Debug* ar);
  static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
  void closeNow();

  lua_State* L_ = nullptr;
  BopkinLua* owner_;
  int depth_ = 0;
  bool closed_ = false;
  bool closeWanted_ = false;
  long steps_ = 0;
  size_t used_ = 0;
  int hostSide_ = 0;
  std::string running_;
  std::string name_;
};

}  // namespace vortalua
