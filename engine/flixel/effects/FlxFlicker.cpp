/*
 * Switches an object's visibility from a repeating timer and keeps a table from each object to the
 * flicker that drives it. A request first drops table entries whose timers are no longer active,
 * then returns or stops the one still running, then binds a new flicker before starting it. The
 * timer calls tick, which counts switches and finishes after the last one, while stop ends early;
 * both go through unbind, which releases the references the parts hold on each other.
 */
#include "flixel/effects/FlxFlicker.h"

#include <unordered_map>

#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"

namespace flixel::effects {

namespace {

// The running flicker of each object.
std::unordered_map<FlxObject*, runtime::Ref<FlxFlicker>>& bound() {
  static std::unordered_map<FlxObject*, runtime::Ref<FlxFlicker>> map;
  return map;
}

// A flicker whose timer was cleared with its state no longer counts.
FlxFlicker* running(FlxObject* object) {
  auto it = bound().find(object);
  if (it == bound().end()) return nullptr;
  if (!it->second->timer || !it->second->timer->active) {
    bound().erase(it);
    return nullptr;
  }
  return it->second.get();
}

}  // namespace

FlxFlicker* FlxFlicker::flicker(FlxObject* object, double duration, double interval, bool endVisibility,
                                bool forceRestart, const runtime::Dynamic& completionCallback,
                                const runtime::Dynamic& progressCallback) {
  if (!object) return nullptr;
  // Forget flickers whose timers ended with their state.
  for (auto it = bound().begin(); it != bound().end();)
    it = it->second->timer && it->second->timer->active ? std::next(it) : bound().erase(it);
  if (FlxFlicker* current = running(object)) {
    if (!forceRestart) return current;
    current->stop();
  }
  // A zero or negative interval becomes one frame, or 1/60 when no frame time is known yet, so
  // start never divides by zero.
  if (interval <= 0) interval = FlxG::elapsed > 0 ? FlxG::elapsed : 1.0 / 60;
  auto f = runtime::make<FlxFlicker>();
  f->object = runtime::Ref<FlxObject>(object);
  f->duration = duration;
  f->interval = interval;
  f->endVisibility = endVisibility;
  f->completionCallback = completionCallback;
  f->progressCallback = progressCallback;
  // The table holds the lasting reference, which keeps the raw pointer returned below valid while
  // the flicker is bound.
  bound()[object] = f;
  f->start();
  return f.get();
}

bool FlxFlicker::isFlickering(FlxObject* object) { return object && running(object); }

void FlxFlicker::stopFlickering(FlxObject* object) {
  if (FlxFlicker* f = object ? running(object) : nullptr) f->stop();
}

void FlxFlicker::start() {
  // Whole switches only: 1 second at 0.1 is ten switches, 1.1 seconds eleven.
  loops_ = int(duration / interval + 1e-9);
  // The small addend above absorbs rounding: 0.3 / 0.1 comes out just under 3 and would otherwise
  // be cut to two switches.
  ticks_ = 0;
  timer = runtime::make<util::FlxTimer>();
  // The timer's function holds the flicker and the flicker holds the timer; unbind breaks this
  // circle by dropping the timer.
  runtime::Ref<FlxFlicker> self(this);
  timer->start(
      interval, [self](util::FlxTimer&) { self->tick(); }, loops_);
}

void FlxFlicker::tick() {
  // A call-back may stop this flicker and so remove its table entry, so a local reference keeps it
  // alive to the end of the step.
  runtime::Ref<FlxFlicker> keep(this);
  if (!object) return;
  object->visible = !object->visible;
  ++ticks_;
  if (!progressCallback.isNull()) runtime::invoke(progressCallback, runtime::Dynamic(this));
  // The object is tested again because the progress call-back may have called stop, which clears
  // it. With loops_ at 0 the count never ends the flicker.
  if (loops_ > 0 && ticks_ >= loops_ && object) {
    object->visible = endVisibility;
    runtime::Ref<util::FlxTimer> mine = timer;
    if (!completionCallback.isNull()) runtime::invoke(completionCallback, runtime::Dynamic(this));
    // The call-back may have started a new flicker on the object; that one stays.
    if (timer == mine) unbind();
  }
}

// Ends early: the object is shown whatever endVisibility says, and the completion call-back does
// not run.
void FlxFlicker::stop() {
  runtime::Ref<FlxFlicker> keep(this);
  if (timer) timer->cancel();
  if (object) object->visible = true;
  unbind();
}

void FlxFlicker::unbind() {
  runtime::Ref<FlxFlicker> keep(this);
  if (object) {
    auto it = bound().find(object.get());
    // The entry may already belong to a newer flicker of the same object, so it is erased only if
    // it is this one.
    if (it != bound().end() && it->second.get() == this) bound().erase(it);
  }
  if (timer) timer->cancel();
  timer.reset();
  object.reset();
  completionCallback = progressCallback = runtime::Dynamic();
}

}  // namespace flixel::effects

VORTA_REGISTER(flixel::effects::FlxFlicker, "flixel.effects.FlxFlicker", runtime::Object) {
  using flixel::FlxObject;
  using flixel::effects::FlxFlicker;
  using runtime::Args;
  using runtime::Dynamic;
  // Scripts can read the object and timer but not replace them. The defaults of flicker are
  // repeated from the header and must be changed in both places.
  b.readonly("object", &FlxFlicker::object)
      .readonly("timer", &FlxFlicker::timer)
      .field("duration", &FlxFlicker::duration)
      .field("interval", &FlxFlicker::interval)
      .field("endVisibility", &FlxFlicker::endVisibility)
      .field("completionCallback", &FlxFlicker::completionCallback)
      .field("progressCallback", &FlxFlicker::progressCallback)
      .method("stop", &FlxFlicker::stop)
      .staticMethod("flicker", &FlxFlicker::flicker, runtime::arg("object"), runtime::arg("duration") = 1,
                    runtime::arg("interval") = 0.04, runtime::arg("endVisibility") = true,
                    runtime::arg("forceRestart") = true, runtime::arg("completionCallback") = nullptr,
                    runtime::arg("progressCallback") = nullptr)
      .staticMethod("isFlickering", [](FlxObject* o) { return FlxFlicker::isFlickering(o); })
      .staticMethod("stopFlickering", [](FlxObject* o) { FlxFlicker::stopFlickering(o); });
}
