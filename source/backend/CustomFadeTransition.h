#pragma once
// The wipe every screen change plays: a black block led by a soft gradient edge that
// slides down the screen. Incoming (0.7 s, opened by each screen's create) it uncovers
// the new screen and closes itself; outgoing (0.6 s, opened before a switch) it covers
// the screen and then runs the finish call-back, which switches or restarts.
//
// The finish call-back belongs to the newest outgoing wipe and runs once: when that
// wipe covers the screen, or when it is destroyed before that. An older wipe replaced
// by a newer one runs nothing.
#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/tweens/FlxTween.h"

namespace backend {

class CustomFadeTransition : public MusicBeatSubstate {
  VORTA_CLASS(CustomFadeTransition)

  CustomFadeTransition(double duration, bool isTransIn);

  void update(double elapsed) override;
  void destroy() override;

  static const runtime::Dynamic& getFinishCallback() { return finishCallback_; }
  // Hands the call-back to the newest outgoing wipe.
  static void setFinishCallback(const runtime::Dynamic& callback);

  runtime::Ref<flixel::tweens::FlxTween> leTween;
  bool isTransIn = false;
  runtime::Ref<flixel::FlxSprite> transBlack;
  runtime::Ref<flixel::FlxSprite> transGradient;

  static runtime::Ref<flixel::FlxCamera> nextCamera;

 private:
  void placeBlock();
  void finish();

  runtime::Ref<flixel::tweens::FlxTween> inTween_;
  bool finished_ = false;

  static runtime::Dynamic finishCallback_;
  // The outgoing wipe the call-back belongs to (cleared once it has run).
  static CustomFadeTransition* callbackOwner_;
  static CustomFadeTransition* newestOutgoing_;
};

}  // namespace backend
