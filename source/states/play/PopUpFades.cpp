#include "states/play/PopUpFades.h"

#include <algorithm>
#include <limits>

#include "flixel/tweens/FlxTweenManager.h"

namespace states {

PopUpFades::PopUpFades(Release release) : release_(std::move(release)) {
  // Never ends: its own clock only hands each step's time to the fades.
  duration = std::numeric_limits<double>::infinity();
}

void PopUpFades::add(runtime::Ref<flixel::FlxSprite> sprite, double delay, double seconds,
                     std::vector<runtime::Ref<flixel::FlxSprite>> frees) {
  Fade f;
  f.sprite = std::move(sprite);
  f.frees = std::move(frees);
  f.delay = delay;
  f.seconds = seconds;
  fades_.push_back(std::move(f));
}

void PopUpFades::apply() {
  // The step's time, exactly as the manager gave it: the clock is set back every step.
  const double elapsed = secondsSinceStart_;
  secondsSinceStart_ = 0;
  runtime::Ref<PopUpFades> keep(this);
  // Made in this step's release, a fade starts in the next, as a tween would.
  const size_t count = fades_.size();
  bool anyDone = false;
  for (size_t i = 0; i < count; ++i) {
    Fade& f = fades_[i];
    f.clock += elapsed;
    if (f.clock < f.delay) continue;
    if (!f.begun) {
      f.begun = true;
      f.from = f.sprite->getAlpha();
    }
    const double t = f.seconds > 0 ? (f.clock - f.delay) / f.seconds : 1;
    const double at = t >= 1 ? 1 : std::max(0.0, t);
    f.sprite->setAlpha(f.from + (0 - f.from) * at);
    f.done = t >= 1;
    anyDone = anyDone || f.done;
  }
  if (!anyDone) return;
  // Out of the list before any release runs: a release may add fades or end this tween.
  std::vector<Fade> ended;
  auto split = std::stable_partition(fades_.begin(), fades_.begin() + count, [](const Fade& f) { return !f.done; });
  std::move(split, fades_.begin() + count, std::back_inserter(ended));
  fades_.erase(split, fades_.begin() + count);
  for (const Fade& f : ended)
    if (!f.frees.empty() && release_) release_(f.frees);
}

void PopUpFades::destroy() {
  FlxTween::destroy();
  fades_.clear();
  release_ = nullptr;
}

}  // namespace states
