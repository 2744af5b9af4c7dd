#pragma once
// A scripted scene inside the play state: actions due at times in seconds of the scene's
// own clock (made of frame times, so it runs before the song has started), an optional
// music track faded in at the start, and an end time at which the finish actions run and
// the sprites the scene owns are destroyed.
#include <functional>
#include <string>

#include "flixel/FlxBasic.h"
#include "flixel/FlxSprite.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/TypedArray.h"

namespace cutscenes {

class CutsceneHandler : public flixel::FlxBasic {
  VORTA_CLASS(CutsceneHandler)
  using SpriteList = runtime::TypedArray<runtime::Ref<flixel::FlxSprite>>;

  // Schedules the start event and joins the running play state.
  CutsceneHandler();

  void update(double elapsed) override;

  void push(flixel::FlxSprite* sprite);
  // Adds [time, action] to the pending actions, kept in time order.
  void timer(double time, const runtime::Dynamic& action);
  void timer(double time, std::function<void()> action);
  static int sortByTime(const runtime::Dynamic& a, const runtime::Dynamic& b);

  // Pending [time, action] pairs, earliest first.
  runtime::Ref<runtime::Array> timedEvents = runtime::make<runtime::Array>();
  runtime::Dynamic finishCallback;
  runtime::Dynamic finishCallback2;
  runtime::Dynamic onStart;
  double endTime = 0;
  runtime::Ref<SpriteList> objects = runtime::make<SpriteList>();
  runtime::Dynamic music;
  double cutsceneTime = 0;
  bool firstFrame = false;

 private:
  void startScene();
  void fireDueActions();
  // Destroys the owned sprites and the scene itself, out of the play state.
  void tearDown();
  bool ended_ = false;
};

}  // namespace cutscenes
