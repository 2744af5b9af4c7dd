#pragma once
// A value moving from a start to an end over a duration along an ease. Tweens run in a
// manager (FlxTween.globalManager, a plugin of the game) that clears itself when the
// state is switched, so no tween callback ever runs on a destroyed state.
//
// Types: ONESHOT runs once and leaves the manager; PERSIST runs once and stays (start()
// runs it again); LOOPING restarts; PINGPONG restarts in the other direction; BACKWARD
// runs once from the end to the start. Callbacks (script or C++ functions) receive the
// tween.
#include <string>
#include <string_view>

#include "flixel/tweens/FlxEase.h"
#include "runtime/ClassMacros.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace flixel::tweens {

class FlxTweenManager;
namespace misc {
class VarTween;
class NumTween;
class ColorTween;
class AngleTween;
}  // namespace misc

// What scripts pass as the options record: type, ease, startDelay, loopDelay, onStart,
// onUpdate, onComplete (any may be absent).
struct TweenOptions {
  int type = 8;
  EaseFunction ease = nullptr;
  runtime::Dynamic scriptEase;  // a script's own ease function
  double startDelay = 0;
  double loopDelay = 0;
  runtime::Dynamic onStart, onUpdate, onComplete;

  static TweenOptions from(const runtime::Dynamic& record);
  // The options as scripts write them: type, ease, startDelay, loopDelay, onStart,
  // onUpdate and onComplete.
  runtime::Dynamic record() const;
};

class FlxTween : public runtime::Object {
  VORTA_CLASS(FlxTween)

  static constexpr int PERSIST = 1, LOOPING = 2, PINGPONG = 4, ONESHOT = 8, BACKWARD = 16;

  explicit FlxTween(const TweenOptions& options = {});
  ~FlxTween() override;

  // The manager every tween made by the static constructors below joins.
  static FlxTweenManager& globalManager();

  // Tweens the numeric fields named in `values` (dotted paths such as "scale.x" reach
  // into sub-objects) of target to the given values. A field that does not exist or is
  // not a number raises a catchable error naming it.
  static runtime::Ref<misc::VarTween> tween(runtime::Object* target, const runtime::Dynamic& values, double duration,
                                            const TweenOptions& options = {});
  // A number from `from` to `to`, handed to onValue on every step.
  static runtime::Ref<misc::NumTween> num(double from, double to, double duration, const TweenOptions& options = {},
                                          const runtime::Dynamic& onValue = {});
  // The colour (and alpha) of a sprite from one ARGB colour to another.
  static runtime::Ref<misc::ColorTween> color(runtime::Object* sprite, double duration, int fromColor, int toColor,
                                              const TweenOptions& options = {});
  static runtime::Ref<misc::AngleTween> angle(runtime::Object* sprite, double fromAngle, double toAngle,
                                              double duration, const TweenOptions& options = {});
  // Cancels (or completes) the global manager's tweens of an object; with field paths
  // only the tweens that move one of those fields.
  static void cancelTweensOf(runtime::Object* target, const std::vector<std::string>& fields = {});
  static void completeTweensOf(runtime::Object* target, const std::vector<std::string>& fields = {});

  // One step of the clock. Returns true when the tween reached its end in this step.
  void update(double elapsed);
  // Starts (or restarts) from the beginning and joins the manager again when needed.
  FlxTween* start();
  // Stops the tween and leaves its manager without calling onComplete.
  void cancel();
  virtual void destroy();
  // The end of a run: onComplete, then restart or leave by type (the manager calls it).
  void finish();

  double getPercent() const;
  void setPercent(double percent);
  bool isBackward() const { return backward_; }
  int getType() const { return type_; }
  void setType(int type);
  FlxTweenManager* manager() const { return manager_; }
  // Whether this tween moves target (and, when fields are given, one of them).
  virtual bool isTweenOf(const runtime::Object* target, std::string_view field = {}) const { return false; }

  bool active = false;
  bool finished = false;
  double duration = 0;
  double startDelay = 0;
  double loopDelay = 0;
  int executions = 0;
  // Eased progress of the current step, 0..1 (reversed when running backward).
  double scale = 0;
  EaseFunction ease = nullptr;
  runtime::Dynamic scriptEase;
  runtime::Dynamic onStart, onUpdate, onComplete;

 protected:
  friend class FlxTweenManager;
  // Applies `scale` to what the tween moves.
  virtual void apply() {}
  // The first step after the start delay: take start values.
  virtual void begin() {}
  double eased(double t) const;

  FlxTweenManager* manager_ = nullptr;
  // The manager start() rejoins after a one-shot run left it.
  FlxTweenManager* joinedManager_ = nullptr;
  size_t managerIndex_ = 0;
  double secondsSinceStart_ = 0;
  bool running_ = false;
  bool begun_ = false;
  bool backward_ = false;
  int type_ = ONESHOT;
};

}  // namespace flixel::tweens

// Bound functions take the options record as scripts write it: an object (or null), and
// give it back as a record of the same fields, which reads back as the same options.
template <>
struct runtime::Convert<flixel::tweens::TweenOptions> {
  static Dynamic to(const flixel::tweens::TweenOptions& o) { return o.record(); }
  static flixel::tweens::TweenOptions from(const Dynamic& v) { return flixel::tweens::TweenOptions::from(v); }
  static bool accepts(const Dynamic& v) { return v.isNull() || v.isObject(); }
  static std::string expected() { return "options record"; }
};
