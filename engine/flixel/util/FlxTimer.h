#pragma once
// A countdown that calls onComplete(timer) when it runs out, `loops` times (0: for
// ever). Timers run in a manager (FlxTimer.globalManager, a plugin of the game) that
// clears itself when the state is switched.
#include <functional>

#include "runtime/ClassMacros.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace flixel::util {

class FlxTimerManager;

class FlxTimer : public runtime::Object {
  VORTA_CLASS(FlxTimer)

  // A timer of the given manager (null: the global one).
  explicit FlxTimer(FlxTimerManager* manager = nullptr);

  static FlxTimerManager& globalManager();

  // Starts (or restarts) counting `time` seconds; joins the manager.
  FlxTimer* start(double time = 1, const runtime::Dynamic& onComplete = {}, int loops = 1);
  FlxTimer* start(double time, std::function<void(FlxTimer&)> onComplete, int loops = 1);
  // Restarts with a new time (negative keeps the current one), same callback and loops.
  FlxTimer* reset(double newTime = -1);
  // Stops and leaves the manager; onComplete is not called.
  void cancel();
  void destroy();
  // One step of the clock (the manager calls it).
  void update(double elapsed);

  double getTimeLeft() const { return time - counter_; }
  double getElapsedTime() const { return counter_; }
  int getLoopsLeft() const { return loops - loopsDone_; }
  int getElapsedLoops() const { return loopsDone_; }
  double getProgress() const { return time > 0 ? counter_ / time : 0; }
  FlxTimerManager* manager() const { return manager_; }

  double time = 0;
  int loops = 0;
  bool active = false;
  bool finished = false;
  runtime::Dynamic onComplete;

 private:
  friend class FlxTimerManager;
  // Calls the callback for one finished loop; cancels first when it was the last.
  void loopFinished();
  FlxTimerManager* manager_ = nullptr;
  FlxTimerManager* home_ = nullptr;
  size_t managerIndex_ = 0;
  double counter_ = 0;
  int loopsDone_ = 0;
  int pendingLoops_ = 0;
};

}  // namespace flixel::util
