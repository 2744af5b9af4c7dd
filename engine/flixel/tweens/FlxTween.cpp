/*
 * Runs the clock of a tween: update() adds elapsed time, waits out the delay, turns the rest into
 * an eased scale and calls apply() to put it to use. On the last step update() only marks the
 * tween finished; finish() has to follow to count the run, call onComplete and either rearm a
 * looping tween or retire it. The static factories build concrete tweens and add them to one
 * global manager, and the registration exposes all of this to scripts.
 */
#include "flixel/tweens/FlxTween.h"

#include <algorithm>
#include <cmath>

#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/AngleTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::tweens {

using runtime::Dynamic;
using runtime::Ref;

// A value that is not an object yields the defaults, and a null type field keeps the default type.
TweenOptions TweenOptions::from(const Dynamic& record) {
  TweenOptions o;
  runtime::Object* r = record.asObject();
  if (!r) return o;
  Dynamic type = r->getField("type");
  if (!type.isNull()) o.type = type.toInt();
  Dynamic ease = r->getField("ease");
  o.ease = FlxEase::fromValue(ease);
  // A script function is kept only when it isn't a native curve; anything else, such as a string,
  // is dropped and the tween runs linearly.
  if (!o.ease && ease.as<runtime::Function>()) o.scriptEase = ease;
  o.startDelay = r->getField("startDelay").toFloat();
  o.loopDelay = r->getField("loopDelay").toFloat();
  o.onStart = r->getField("onStart");
  o.onUpdate = r->getField("onUpdate");
  o.onComplete = r->getField("onComplete");
  return o;
}

Dynamic TweenOptions::record() const {
  auto r = runtime::make<runtime::Anon>();
  r->setField("type", Dynamic(type));
  r->setField("ease", ease ? FlxEase::value(ease) : scriptEase);
  r->setField("startDelay", Dynamic(startDelay));
  r->setField("loopDelay", Dynamic(loopDelay));
  r->setField("onStart", onStart);
  r->setField("onUpdate", onUpdate);
  r->setField("onComplete", onComplete);
  return Dynamic(r);
}

FlxTween::FlxTween(const TweenOptions& o)
    : startDelay(o.startDelay),
      loopDelay(o.loopDelay),
      ease(o.ease),
      scriptEase(o.scriptEase),
      onStart(o.onStart),
      onUpdate(o.onUpdate),
      onComplete(o.onComplete) {
  // Goes through the setter because that also derives backward_.
  setType(o.type);
}

FlxTween::~FlxTween() = default;

FlxTweenManager& FlxTween::globalManager() {
  static auto* manager = [] {
    auto* m = new FlxTweenManager();
    m->retain();  // lives for the whole process
    return m;
  }();
  return *manager;
}

// The current direction is kept apart from the type: finish() flips backward_ for PINGPONG and
// leaves type_ alone, so assigning the type again resets the direction to its BACKWARD flag.
void FlxTween::setType(int type) {
  if (type == 0) type = ONESHOT;
  // BACKWARD alone is a single run from the end to the start.
  if (type == BACKWARD) type = ONESHOT | BACKWARD;
  type_ = type;
  backward_ = (type & BACKWARD) != 0;
}

double FlxTween::eased(double t) const {
  if (ease) return ease(t);
  if (scriptEase.isObject()) return runtime::invoke(scriptEase, t).toFloat();
  return t;
}

void FlxTween::update(double elapsed) {
  if (!active || finished) return;
  // A callback may drop the last other reference to the tween; this one keeps it alive until the
  // method returns.
  Ref<FlxTween> keep(this);
  secondsSinceStart_ += elapsed;
  const double delay = executions > 0 ? loopDelay : startDelay;
  if (secondsSinceStart_ < delay) return;
  if (!running_) {
    running_ = true;
    // begin() runs once in the life of a tween, since start() doesn't reset begun_, while onStart
    // fires again for each loop or restart.
    if (!begun_) {
      begun_ = true;
      begin();
    }
    runtime::invoke(onStart, Dynamic(this));
    if (!active) return;
  }
  // With a delay of 0.5, a duration of 2 and 1.5 seconds on the clock, t is 0.5. A duration of 0
  // or less finishes at once.
  const double t = duration > 0 ? (secondsSinceStart_ - delay) / duration : 1;
  if (t >= 1) {
    // The last step lands exactly on the end, whatever the ease.
    scale = backward_ ? 0 : 1;
    finished = true;
    apply();
    return;
  }
  // onStart may have wound the clock back through start() or percent, so t can be negative here.
  scale = eased(std::max(0.0, t));
  if (backward_) scale = 1 - scale;
  apply();
  runtime::invoke(onUpdate, Dynamic(this));
}

// Rewinds the clock but keeps executions and begun_, so after a completed run the restarted tween
// waits for loopDelay, not startDelay. A tween that has left its manager is added back to the one
// it had joined.
FlxTween* FlxTween::start() {
  secondsSinceStart_ = 0;
  running_ = false;
  scale = backward_ ? 1 : 0;
  active = true;
  finished = false;
  if (!manager_ && joinedManager_) joinedManager_->add(this);
  return this;
}

// Stops without calling onComplete. joinedManager_ is left alone so that a later start() can add
// the tween again.
void FlxTween::cancel() {
  active = false;
  if (manager_) manager_->remove(this);
}

void FlxTween::destroy() {
  cancel();
  // Dropping the callbacks releases whatever they hold, which may include this tween itself. With
  // joinedManager_ cleared below, start() can no longer add it back.
  onStart = onUpdate = onComplete = Dynamic();
  scriptEase = Dynamic();
  joinedManager_ = nullptr;
}

void FlxTween::finish() {
  Ref<FlxTween> keep(this);
  ++executions;
  runtime::invoke(onComplete, Dynamic(this));
  // The callback may have restarted or cancelled the tween; that decision stands.
  if (!finished || !active) return;
  const int kind = type_ & ~BACKWARD;
  if (kind == LOOPING || kind == PINGPONG) {
    // executions already includes the run that just ended, so a value of 1 means that run waited
    // for startDelay.
    const double delay = executions > 1 ? loopDelay : startDelay;
    // With no delay, a duration of 2 and 5 seconds on the clock, 3 seconds are left over and fmod
    // keeps 1. The whole run skipped that way is not counted and gets no callbacks.
    double over = duration > 0 ? std::fmod(std::max(0.0, secondsSinceStart_ - delay - duration), duration) : 0;
    if (kind == PINGPONG) backward_ = !backward_;
    // The next run waits out the loop delay from here; time already past the end counts.
    secondsSinceStart_ = over;
    running_ = false;
    finished = false;
    return;
  }
  active = false;
  secondsSinceStart_ = duration + startDelay;
  // A PERSIST tween stays in its manager, inactive, until start() runs it again.
  if (kind != PERSIST && manager_) manager_->remove(this);
}

// Measures time, not the eased value, and stays at 0 during the delay.
double FlxTween::getPercent() const {
  if (duration <= 0) return finished ? 1 : 0;
  const double delay = executions > 0 ? loopDelay : startDelay;
  return std::clamp((secondsSinceStart_ - delay) / duration, 0.0, 1.0);
}

// Moves only the clock: 0.25 with a duration of 2 and a delay of 0.5 sets it to 1 second. The
// scale follows at the next update() of an active tween, and the input isn't clamped.
void FlxTween::setPercent(double percent) {
  const double delay = executions > 0 ? loopDelay : startDelay;
  secondsSinceStart_ = duration * percent + delay;
}

Ref<misc::VarTween> FlxTween::tween(runtime::Object* target, const Dynamic& values, double duration,
                                    const TweenOptions& options) {
  auto t = runtime::make<misc::VarTween>(target, values, duration, options);
  globalManager().add(t.get(), true);
  return t;
}

Ref<misc::NumTween> FlxTween::num(double from, double to, double duration, const TweenOptions& options,
                                  const Dynamic& onValue) {
  auto t = runtime::make<misc::NumTween>(from, to, duration, options);
  // Set before add() so that the manager never holds the tween without it.
  t->onValue = onValue;
  globalManager().add(t.get(), true);
  return t;
}

// The duration comes before the two colors here, while angle() takes it after its range.
Ref<misc::ColorTween> FlxTween::color(runtime::Object* sprite, double duration, int fromColor, int toColor,
                                      const TweenOptions& options) {
  auto t = runtime::make<misc::ColorTween>(sprite, duration, fromColor, toColor, options);
  globalManager().add(t.get(), true);
  return t;
}

Ref<misc::AngleTween> FlxTween::angle(runtime::Object* sprite, double fromAngle, double toAngle, double duration,
                                      const TweenOptions& options) {
  auto t = runtime::make<misc::AngleTween>(sprite, fromAngle, toAngle, duration, options);
  globalManager().add(t.get(), true);
  return t;
}

// Asks only the global manager, so tweens held by another manager are not affected.
void FlxTween::cancelTweensOf(runtime::Object* target, const std::vector<std::string>& fields) {
  globalManager().cancelTweensOf(target, fields);
}

void FlxTween::completeTweensOf(runtime::Object* target, const std::vector<std::string>& fields) {
  globalManager().completeTweensOf(target, fields);
}

}  // namespace flixel::tweens

namespace {

using flixel::tweens::FlxTween;
using flixel::tweens::TweenOptions;
using runtime::Args;
using runtime::Dynamic;

using runtime::arg;

}  // namespace

VORTA_REGISTER(flixel::tweens::FlxTween, "flixel.tweens.FlxTween", runtime::Object) {
  b.field("active", &FlxTween::active)
      .field("finished", &FlxTween::finished)
      .field("duration", &FlxTween::duration)
      .field("startDelay", &FlxTween::startDelay)
      .field("loopDelay", &FlxTween::loopDelay)
      .readonly("executions", &FlxTween::executions)
      .readonly("scale", &FlxTween::scale)
      .prop("type", &FlxTween::getType, &FlxTween::setType)
      .prop("backward", &FlxTween::isBackward)
      .prop("percent", &FlxTween::getPercent, &FlxTween::setPercent)
      .prop(
          "ease", [](FlxTween& t) { return t.ease ? flixel::tweens::FlxEase::value(t.ease) : t.scriptEase; },
          [](FlxTween& t, const Dynamic& e) {
            // A native curve clears the script ease, so at most one of the two is in use.
            // Assigning null clears both and makes the tween linear.
            t.ease = flixel::tweens::FlxEase::fromValue(e);
            t.scriptEase = t.ease ? Dynamic() : e;
          })
      .field("onStart", &FlxTween::onStart)
      .field("onUpdate", &FlxTween::onUpdate)
      .field("onComplete", &FlxTween::onComplete)
      .method("start", &FlxTween::start)
      .method("cancel", &FlxTween::cancel)
      .method("destroy", &FlxTween::destroy)
      .constant("PERSIST", Dynamic(FlxTween::PERSIST))
      .constant("LOOPING", Dynamic(FlxTween::LOOPING))
      .constant("PINGPONG", Dynamic(FlxTween::PINGPONG))
      .constant("ONESHOT", Dynamic(FlxTween::ONESHOT))
      .constant("BACKWARD", Dynamic(FlxTween::BACKWARD))
      .staticProp("globalManager", [] { return Dynamic(&FlxTween::globalManager()); })
      .staticMethod("tween", &FlxTween::tween, arg("object"), arg("values"), arg("duration") = 1,
                    arg("options") = nullptr)
      .staticMethod("num", &FlxTween::num, arg("fromValue"), arg("toValue"), arg("duration") = 1,
                    arg("options") = nullptr, arg("tweenFunction") = nullptr)
      .staticMethod("color", &FlxTween::color, arg("sprite"), arg("duration") = 1, arg("fromColor"), arg("toColor"),
                    arg("options") = nullptr)
      .staticMethod("angle", &FlxTween::angle, arg("sprite"), arg("fromAngle"), arg("toAngle"), arg("duration") = 1,
                    arg("options") = nullptr)
      .staticMethod("cancelTweensOf", &FlxTween::cancelTweensOf, arg("object"), arg("fieldPaths") = nullptr)
      .staticMethod("completeTweensOf", &FlxTween::completeTweensOf, arg("object"), arg("fieldPaths") = nullptr);
}
