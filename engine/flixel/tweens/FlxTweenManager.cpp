#include "flixel/tweens/FlxTweenManager.h"

#include <algorithm>
#include <limits>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::tweens {

using runtime::Ref;

void FlxTweenManager::update(double elapsed) {
  Ref<FlxTweenManager> keep(this);
  std::vector<Ref<FlxTween>> done;
  updating_ = true;
  // Tweens added by callbacks in this pass sit past `count` and start next update.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    FlxTween* t = tweens_[i].get();
    if (!t || !t->active) continue;
    t->update(elapsed);
    if (t->finished && t->manager_ == this) done.emplace_back(t);
  }
  updating_ = false;
  for (auto& t : done)
    if (t->finished && t->active && t->manager_ == this) t->finish();
  compact();
}

FlxTween* FlxTweenManager::add(FlxTween* tween, bool start) {
  if (!tween) return nullptr;
  if (tween->manager_ != this) {
    if (tween->manager_) tween->manager_->remove(tween);
    tween->manager_ = this;
    tween->joinedManager_ = this;
    tween->managerIndex_ = tweens_.size();
    tweens_.emplace_back(tween);
  }
  if (start) tween->start();
  return tween;
}

void FlxTweenManager::remove(FlxTween* tween) {
  if (!tween || tween->manager_ != this) return;
  size_t i = tween->managerIndex_;
  tween->manager_ = nullptr;
  tween->active = false;
  if (i < tweens_.size() && tweens_[i].get() == tween) {
    Ref<FlxTween> keep = std::move(tweens_[i]);
    tweens_[i].reset();
    ++holes_;
    compact();
  }
}

void FlxTweenManager::clear() {
  // Taken out first: destroying a tween drops references that may run destructors.
  std::vector<Ref<FlxTween>> old;
  old.swap(tweens_);
  if (updating_) tweens_.resize(old.size());  // the running pass still walks the slots
  holes_ = tweens_.size();
  for (auto& t : old) {
    if (!t) continue;
    t->manager_ = nullptr;
    t->destroy();
  }
}

void FlxTweenManager::compact() {
  if (updating_ || holes_ == 0) return;
  // Closing gaps one at a time would be quadratic when many one-shot tweens end in the
  // same frame; wait until the holes are a good share of the list.
  if (holes_ * 4 < tweens_.size() && holes_ < 64) return;
  size_t out = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (!tweens_[i]) continue;
    if (out != i) tweens_[out] = std::move(tweens_[i]);
    tweens_[out]->managerIndex_ = out;
    ++out;
  }
  tweens_.resize(out);
  holes_ = 0;
}

std::vector<FlxTween*> FlxTweenManager::matching(const runtime::Object* target,
                                                 const std::vector<std::string>& fields) const {
  std::vector<FlxTween*> out;
  if (!target) return out;
  for (const auto& t : tweens_) {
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
  for (FlxTween* t : matching(target, fields)) hits.emplace_back(t);
  for (auto& t : hits) t->cancel();
}

void FlxTweenManager::completeTweensOf(const runtime::Object* target, const std::vector<std::string>& fields) {
  std::vector<Ref<FlxTween>> hits;
  for (FlxTween* t : matching(target, fields)) {
    const int kind = t->getType() & ~FlxTween::BACKWARD;
    if (t->active && kind != FlxTween::LOOPING && kind != FlxTween::PINGPONG) hits.emplace_back(t);
  }
  for (auto& t : hits) {
    t->update(std::numeric_limits<double>::max() / 4);
    if (t->finished && t->active) t->finish();
  }
}

void FlxTweenManager::forEach(const std::function<void(FlxTween*)>& fn) {
  std::vector<Ref<FlxTween>> all;
  for (auto& t : tweens_)
    if (t) all.push_back(t);
  for (auto& t : all) fn(t.get());
}

size_t FlxTweenManager::size() const { return tweens_.size() - holes_; }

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
                std::vector<std::string> f;
                if (auto* list = fields.as<runtime::ArrayBase>())
                  for (int i = 0; i < list->length(); ++i) f.push_back(list->at(i).toString());
                m.cancelTweensOf(o, f);
              })
      .method("forEach", [](FlxTweenManager& m, const runtime::Dynamic& fn) {
        m.forEach([&](FlxTween* t) { runtime::invoke(fn, runtime::Dynamic(t)); });
      });
}
