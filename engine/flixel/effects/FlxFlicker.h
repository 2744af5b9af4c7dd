#pragma once
// Makes an object blink: its visibility switches every `interval` seconds for
// `duration` seconds (0: until stopped), then it is left visible or hidden as asked and
// the completion call-back runs. One flicker per object: starting another replaces the
// running one (or, without forceRestart, returns it). Flickers run on the global timer
// manager, so a state switch ends them with their state.
#include "flixel/FlxObject.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/Dynamic.h"

namespace flixel::effects {

class FlxFlicker : public runtime::Object {
  VORTA_CLASS(FlxFlicker)

  FlxFlicker() = default;

  // completion(flicker) at the end; progress(flicker) after every switch.
  static FlxFlicker* flicker(FlxObject* object, double duration = 1, double interval = 0.04, bool endVisibility = true,
                             bool forceRestart = true, const runtime::Dynamic& completionCallback = {},
                             const runtime::Dynamic& progressCallback = {});
  static bool isFlickering(FlxObject* object);
  // Ends the object's flicker, leaving it visible.
  static void stopFlickering(FlxObject* object);

  void stop();

  runtime::Ref<FlxObject> object;
  runtime::Ref<util::FlxTimer> timer;
  double duration = 0;
  double interval = 0;
  bool endVisibility = true;
  runtime::Dynamic completionCallback;
  runtime::Dynamic progressCallback;

 private:
  void start();
  void tick();
  void unbind();
  int loops_ = 0;
  int ticks_ = 0;
};

}  // namespace flixel::effects
