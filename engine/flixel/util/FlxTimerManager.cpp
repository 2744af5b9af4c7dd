#include "flixel/util/FlxTimerManager.h"

#include "runtime/ClassBuilder.h"

namespace flixel::util {

using runtime::Ref;

void FlxTimerManager::update(double elapsed) {
  Ref<FlxTimerManager> keep(this);
  std::vector<Ref<FlxTimer>> fired;
  updating_ = true;
  const size_t count = timers_.size();
  for (size_t i = 0; i < count && i < timers_.size(); ++i) {
    FlxTimer* t = timers_[i].get();
    if (!t || !t->active) continue;
    t->update(elapsed);
    if (t->pendingLoops_ > 0) fired.emplace_back(t);
  }
  updating_ = false;
  for (auto& t : fired)
    if (t->manager_ == this) t->loopFinished();
  compact();
}

void FlxTimerManager::add(FlxTimer* timer) {
  if (!timer || timer->manager_ == this) return;
  if (timer->manager_) timer->manager_->remove(timer);
  timer->manager_ = this;
  timer->managerIndex_ = timers_.size();
  timers_.emplace_back(timer);
}

void FlxTimerManager::remove(FlxTimer* timer) {
  if (!timer || timer->manager_ != this) return;
  size_t i = timer->managerIndex_;
  timer->manager_ = nullptr;
  if (i < timers_.size() && timers_[i].get() == timer) {
    Ref<FlxTimer> keep = std::move(timers_[i]);
    timers_[i].reset();
    ++holes_;
    compact();
  }
}

void FlxTimerManager::clear() {
  std::vector<Ref<FlxTimer>> old;
  old.swap(timers_);
  if (updating_) timers_.resize(old.size());
  holes_ = timers_.size();
  for (auto& t : old) {
    if (!t) continue;
    t->manager_ = nullptr;
    t->destroy();
  }
}

void FlxTimerManager::completeAll() {
  std::vector<Ref<FlxTimer>> all;
  for (auto& t : timers_)
    if (t && t->active && t->loops > 0) all.push_back(t);
  for (auto& t : all) {
    t->pendingLoops_ = t->loops - t->loopsDone_;
    t->loopsDone_ = t->loops;
    t->finished = true;
    t->loopFinished();
  }
}

void FlxTimerManager::compact() {
  if (updating_ || holes_ == 0) return;
  // See FlxTweenManager::compact: gaps are closed in batches.
  if (holes_ * 4 < timers_.size() && holes_ < 64) return;
  size_t out = 0;
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (!timers_[i]) continue;
    if (out != i) timers_[out] = std::move(timers_[i]);
    timers_[out]->managerIndex_ = out;
    ++out;
  }
  timers_.resize(out);
  holes_ = 0;
}

void FlxTimerManager::forEach(const std::function<void(FlxTimer*)>& fn) {
  std::vector<Ref<FlxTimer>> all;
  for (auto& t : timers_)
    if (t) all.push_back(t);
  for (auto& t : all) fn(t.get());
}

size_t FlxTimerManager::size() const { return timers_.size() - holes_; }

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
