/*
 * Counts time towards a callback in two phases driven by a manager. start resets the counters and
 * joins home_; the manager's step calls update, which only counts finished loops into
 * pendingLoops_, and loopFinished later turns that count into calls of onComplete. home_ is the
 * manager that start joins, while manager_ is the one whose list holds the timer now, null when
 * none does.
 */
#include "flixel/util/FlxTimer.h"

#include "flixel/util/FlxTimerManager.h"
#include "runtime/ClassBuilder.h"

namespace flixel::util {

using runtime::Dynamic;

FlxTimer::FlxTimer(FlxTimerManager* manager) : home_(manager ? manager : &globalManager()) {}

FlxTimerManager& FlxTimer::globalManager() {
  static auto* manager = [] {
    auto* m = new FlxTimerManager();
    m->retain();  // lives for the whole process
    return m;
  }();
  return *manager;
}

FlxTimer* FlxTimer::start(double t, const Dynamic& callback, int loopCount) {
  runtime::Ref<FlxTimer> keep(this);
  // A timer already in home_ keeps its slot, so restarting it does not change its place in the
  // order of calls.
  if (home_) home_->add(this);
  active = true;
  finished = false;
  time = t < 0 ? 0 : t;
  loops = loopCount < 0 ? 0 : loopCount;
  onComplete = callback;
  counter_ = 0;
  loopsDone_ = 0;
  // Drops loops counted but not yet called back, as when another timer's callback restarts this
  // one in the same update.
  pendingLoops_ = 0;
  return this;
}

FlxTimer* FlxTimer::start(double t, std::function<void(FlxTimer&)> callback, int loopCount) {
  Dynamic fn;
  if (callback)
    fn = Dynamic(runtime::makeFunction([callback = std::move(callback)](runtime::Args a) {
      if (auto* timer = a.empty() ? nullptr : a[0].as<FlxTimer>()) callback(*timer);
      return Dynamic();
    }));
  return start(t, fn, loopCount);
}

// onComplete is copied because start takes the callback by reference and assigns it to that same
// field.
FlxTimer* FlxTimer::reset(double newTime) { return start(newTime < 0 ? time : newTime, Dynamic(onComplete), loops); }

void FlxTimer::cancel() {
  finished = true;
  active = false;
  if (manager_) manager_->remove(this);
}

void FlxTimer::destroy() {
  cancel();
  onComplete = Dynamic();
  home_ = nullptr;
}

void FlxTimer::update(double elapsed) {
  if (!active || finished) return;
  counter_ += elapsed;
  // A short timer on a long frame finishes several loops at once, each called back.
  while (counter_ >= time && !finished) {
    // The remainder carries over: an endless timer of 0.25 given a step of 0.6 finishes two loops
    // and keeps 0.1.
    counter_ -= time;
    ++loopsDone_;
    ++pendingLoops_;
    if (loops > 0 && loopsDone_ >= loops) finished = true;
    if (time <= 0) {
      // Subtracting a zero time does not lower counter_. With loops at 3 the while goes round
      // until finished is set, so all three loops end in one step.
      counter_ = 0;
      if (loops <= 0) break;  // a zero-length endless timer fires once per step
    }
  }
}

void FlxTimer::loopFinished() {
  runtime::Ref<FlxTimer> keep(this);
  int pending = pendingLoops_;
  pendingLoops_ = 0;
  const bool last = finished;
  // Leaving before the calls lets a callback start the timer again and stay in the manager; keep
  // holds the timer once the manager's reference is gone.
  if (last) {
    active = false;
    if (manager_) manager_->remove(this);
  }
  for (int i = 0; i < pending; ++i) {
    // A callback that restarted or cancelled the timer ends this round of calls.
    if (!last && !active) break;
    runtime::invoke(onComplete, Dynamic(this));
    // active was cleared above, so true here means the callback began a new run, and the calls
    // left belong to the old one.
    if (last && active) break;
  }
}

}  // namespace flixel::util

VORTA_REGISTER(flixel::util::FlxTimer, "flixel.util.FlxTimer", runtime::Object) {
  using flixel::util::FlxTimer;
  using runtime::arg;
  using runtime::Args;
  using runtime::Dynamic;
  b.ctor<flixel::util::FlxTimerManager*>(arg("manager") = nullptr)
      .field("time", &FlxTimer::time)
      .field("loops", &FlxTimer::loops)
      .field("active", &FlxTimer::active)
      .field("finished", &FlxTimer::finished)
      .field("onComplete", &FlxTimer::onComplete)
      .prop("timeLeft", &FlxTimer::getTimeLeft)
      .prop("elapsedTime", &FlxTimer::getElapsedTime)
      .prop("loopsLeft", &FlxTimer::getLoopsLeft)
      .prop("elapsedLoops", &FlxTimer::getElapsedLoops)
      .prop("progress", &FlxTimer::getProgress)
      .prop("manager", [](FlxTimer& t) { return Dynamic(static_cast<runtime::Object*>(t.manager())); })
      .staticProp("globalManager", [] { return Dynamic(&FlxTimer::globalManager()); })
      .method(
          "start",
          [](FlxTimer& t, double time, const Dynamic& onComplete, int loops) {
            return t.start(time, onComplete, loops);
          },
          arg("time") = 1, arg("onComplete") = nullptr, arg("loops") = 1)
      .method("reset", &FlxTimer::reset, arg("newTime") = -1)
      .method("cancel", &FlxTimer::cancel)
      .method("destroy", &FlxTimer::destroy);
}
