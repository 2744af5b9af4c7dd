/*
 * Steps its timers first and calls them back afterwards, so a callback can add, remove or restart
 * timers without disturbing the pass. A timer sits in this list while its manager_ points here;
 * add, remove and clear change the two together.
 */
#include "flixel/util/FlxTimerManager.h"

#include "runtime/ClassBuilder.h"

namespace flixel::util {

using runtime::Ref;

void FlxTimerManager::update(double elapsed) {
  Ref<FlxTimerManager> keep(this);
  std::vector<Ref<FlxTimer>> fired;
  timers_.pass([&](FlxTimer* t) {
    t->update(elapsed);
    if (t->pendingLoops_ > 0) fired.emplace_back(t);
  });
  // A timer that an earlier callback cancelled has no manager_ by now and is skipped, though its
  // loops were counted.
  for (auto& t : fired)
    if (t->manager_ == this) t->loopFinished();
  timers_.compact();
}

void FlxTimerManager::add(FlxTimer* timer) {
  if (!timer || timer->manager_ == this) return;
  // The old manager lets go of its reference here, so the caller must hold one, as FlxTimer::start
  // does.
  if (timer->manager_) timer->manager_->remove(timer);
  timer->manager_ = this;
  timers_.push(timer);
}

void FlxTimerManager::remove(FlxTimer* timer) {
  if (!timer || timer->manager_ != this) return;
  timer->manager_ = nullptr;
  timers_.release(timer);
}

void FlxTimerManager::clear() {
  for (auto& t : timers_.takeAll()) {
    if (!t) continue;
    // Cleared first so that cancel, called by destroy, does not go back into remove.
    t->manager_ = nullptr;
    t->destroy();
  }
}

void FlxTimerManager::completeAll() {
  std::vector<Ref<FlxTimer>> all;
  for (auto& t : timers_.slots())
    if (t && t->active && t->loops > 0) all.push_back(t);
  for (auto& t : all) {
    // With loops at 3 and one done, two calls are left; loopsDone_ is raised before them, so
    // getLoopsLeft reads 0.
    t->pendingLoops_ = t->loops - t->loopsDone_;
    t->loopsDone_ = t->loops;
    t->finished = true;
    t->loopFinished();
  }
}

void FlxTimerManager::forEach(const std::function<void(FlxTimer*)>& fn) { timers_.forEach(fn); }

size_t FlxTimerManager::size() const { return timers_.size(); }

}  // namespace flixel::util

VORTA_REGISTER(flixel::util::FlxTimerManager, "flixel.util.FlxTimerManager", flixel::FlxBasic) {
  using flixel::util::FlxTimer;
  using flixel::util::FlxTimerManager;
  b.ctor<>()
      .method("clear", &FlxTimerManager::clear)
      .method("completeAll", &FlxTimerManager::completeAll)
      .method("forEach", [](FlxTimerManager& m, const runtime::Dynamic& fn) {
        m.forEach([&](FlxTimer* t) { runtime::invoke(fn, runtime::Dynamic(t)); });
      });
}
