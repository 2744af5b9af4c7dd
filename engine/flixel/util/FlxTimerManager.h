#pragma once
// Runs a list of timers every update. Timers that finish a loop in an update call back
// after every timer has stepped, in start order, one call per loop finished.
#include <functional>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/ManagedSlots.h"

namespace flixel::util {

class FlxTimerManager : public FlxBasic {
  VORTA_CLASS(FlxTimerManager)

  FlxTimerManager() = default;

  void update(double elapsed) override;
  // Clears instead of dying: the global manager serves every game and state.
  void destroy() override { clear(); }

  void add(FlxTimer* timer);
  void remove(FlxTimer* timer);
  // Cancels every timer (state switches).
  void clear();
  void completeAll();
  void forEach(const std::function<void(FlxTimer*)>& fn);
  size_t size() const;

 private:
  ManagedSlots<FlxTimer> timers_{&FlxTimer::managerIndex_};
};

}  // namespace flixel::util
