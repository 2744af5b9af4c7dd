#pragma once
// One open Lua state and what keeps it safe to use from C++: the call depth (the state
// is closed only once its outermost call has returned), the sandbox it was opened with,
// the work budget that ends a call which would never return, and the memory cap all
// states share. Function handles and the dispatcher hold it by reference, so a closed
// state is seen as closed, never touched after lua_close.
#include <lua.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/WorkBudget.h"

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

  // One call from the game into the state, for as long as it lives: calls nest, the
  // state closes once the outermost has returned, and the work budget runs.
  class Running {
   public:
    // what must outlive the call.
    Running(LuaState& state, const std::string& what);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    // This call was the outermost and the budget ended it.
    bool ended() const { return budget_.ended(); }
    // Nested too deep: the script must not run.
    bool refused() const { return budget_.refused(); }

   private:
    LuaState& state_;
    runtime::WorkBudget::Call budget_;
  };
  int depth() const { return depth_; }
  // Closes now when no call is running, else when the outermost call returns.
  void close();

  // Instructions between two looks at the work budget.
  static constexpr int kHookStep = 1000;
  // Memory all states together may hold; past it allocations fail as "not enough memory".
  static size_t memoryLimit;
  static size_t memoryUsed() { return used_; }
  // What this state's heap holds now.
  size_t heapBytes() const { return held_; }
  // The state held, or asked for, more than one script may hold (or its share of what
  // all may): it is to be switched off.
  bool holdsTooMuch() const;
  // Ends the running call with the budget's message, and makes every further instruction
  // of this state end it again, so no pcall or coroutine on the way out can keep it.
  [[noreturn]] static void raiseSpent(lua_State* L);
  // After a call that ran out of memory: its garbage goes, so later calls can run.
  void collectGarbage();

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
  void enter();
  void leave();
  void closeNow();
  void setHookStep(int step);

  lua_State* L_ = nullptr;
  BopkinLua* owner_;
  int depth_ = 0;
  bool closed_ = false;
  bool closeWanted_ = false;
  bool hurried_ = false;
  static inline size_t used_ = 0;
  size_t held_ = 0;
  // How far this state's heap may grow, worked out when an outermost call begins from
  // what the script stores in the game and what other scripts hold.
  size_t heapCap_ = SIZE_MAX;
  bool refusedForCap_ = false;
  // What all scripts held when heapCap_ was worked out; the heap last reported.
  size_t allAtCap_ = SIZE_MAX;
  size_t reported_ = 0;
  static constexpr size_t kReportStep = size_t(64) << 10;
  int hostSide_ = 0;
  std::string name_;
};

}  // namespace vortalua
