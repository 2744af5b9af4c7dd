/*
 * Steps the tweens it holds, ends the ones that finished, and cancels or completes tweens by the
 * object they move. Membership is a two-sided link: a tween's manager_ points here while tweens_
 * holds it, so adding, removing and clearing change both sides. Callbacks run inside update and
 * may cancel or restart tweens, so a tween's state is read again before it is ended.
 */
#include "flixel/tweens/FlxTweenManager.h"

#include <algorithm>
#include <limits>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::tweens {

using runtime::Ref;

void FlxTweenManager::update(double elapsed) {
  // A callback may drop the last outside reference to the manager, so it holds itself until
  // compact() is done.
  Ref<FlxTweenManager> keep(this);
  std::vector<Ref<FlxTween>> done;
  // Tweens added by callbacks in this pass start next update.
  tweens_.pass([&](FlxTween* t) {
    t->update(elapsed);
    if (t->finished && t->manager_ == this) done.emplace_back(t);
  });
  // Ends are handled after the pass and the state is tested again: the onComplete of one tween may
  // have cancelled or restarted a later one in this list.
  for (auto& t : done)
    if (t->finished && t->active && t->manager_ == this) t->finish();
  tweens_.compact();
}

FlxTween* FlxTweenManager::add(FlxTween* tween, bool start) {
  if (!tween) return nullptr;
  if (tween->manager_ != this) {
    // Leaving the old manager first keeps the tween in one list, since managerIndex_ can hold one
    // position only.
    if (tween->manager_) tween->manager_->remove(tween);
    tween->manager_ = this;
    tween->joinedManager_ = this;
    tweens_.push(tween);
  }
  if (start) tween->start();
  return tween;
}

void FlxTweenManager::remove(FlxTween* tween) {
  if (!tween || tween->manager_ != this) return;
  tween->manager_ = nullptr;
  tween->active = false;
  tweens_.release(tween);
}

void FlxTweenManager::clear() {
  // Taken out first: destroying a tween drops references that may run destructors.
  for (auto& t : tweens_.takeAll()) {
    if (!t) continue;
    // The list is already empty here, so the link is cut by hand before destroy() runs.
    t->manager_ = nullptr;
    t->destroy();
  }
}

std::vector<FlxTween*> FlxTweenManager::matching(const runtime::Object* target,
                                                 const std::vector<std::string>& fields) const {
  std::vector<FlxTween*> out;
  if (!target) return out;
  for (const auto& t : tweens_.slots()) {
    if (!t) continue;
    bool hit = fields.empty() ? t->isTweenOf(target)
                              : std::any_of(fields.begin(), fields.end(),
                                            [&](const std::string& f) { return t->isTweenOf(target, f); });
    if (hit) out.push_back(t.get());
  }
  return out;
}

void FlxTweenManager::cancelTweensOf(const runtime::Object* target, const std::vector<std::string>& fields) {
  std::vector<Ref<FlxTween>> hits;
  // The references keep each hit alive while cancelling an earlier one changes the list.
  for (FlxTween* t : matching(target, fields)) hits.emplace_back(t);
  for (auto& t : hits) t->cancel();
}

void FlxTweenManager::completeTweensOf(const runtime::Object* target, const std::vector<std::string>& fields) {
  std::vector<Ref<FlxTween>> hits;
  for (FlxTween* t : matching(target, fields)) {
    // The type may carry the BACKWARD bit: LOOPING with BACKWARD is 18, and masking out 16 leaves
    // 2, so it is skipped like a plain loop. BACKWARD alone becomes 0 and is completed.
    const int kind = t->getType() & ~FlxTween::BACKWARD;
    if (t->active && kind != FlxTween::LOOPING && kind != FlxTween::PINGPONG) hits.emplace_back(t);
  }
  for (auto& t : hits) {
    t->update(std::numeric_limits<double>::max() / 4);
    if (t->finished && t->active) t->finish();
  }
}

void FlxTweenManager::forEach(const std::function<void(FlxTween*)>& fn) { tweens_.forEach(fn); }

size_t FlxTweenManager::size() const { return tweens_.size(); }

}  // namespace flixel::tweens

VORTA_REGISTER(flixel::tweens::FlxTweenManager, "flixel.tweens.FlxTweenManager", flixel::FlxBasic) {
  using flixel::tweens::FlxTween;
  using flixel::tweens::FlxTweenManager;
  b.ctor<>()
      .method("clear", &FlxTweenManager::clear)
      .method("add", [](FlxTweenManager& m, FlxTween* t, bool start) { return m.add(t, start); })
      .method("remove", [](FlxTweenManager& m, FlxTween* t) { m.remove(t); })
      .method("cancelTweensOf",
              [](FlxTweenManager& m, runtime::Object* o, const runtime::Dynamic& fields) {
                m.cancelTweensOf(o, runtime::ArrayBase::collect(fields, &runtime::Dynamic::toString));
              })
      .method("forEach", [](FlxTweenManager& m, const runtime::Dynamic& fn) {
        m.forEach([&](FlxTween* t) { runtime::invoke(fn, runtime::Dynamic(t)); });
      });
}
