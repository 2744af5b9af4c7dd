#pragma once
// The notice that an achievement was won: a black box with its picture, name and
// description. It fades in, stays, fades out and then calls `onFinish`; the owner adds
// it somewhere and takes it out again.
#include <string>

#include "flixel/FlxCamera.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/tweens/FlxTween.h"

namespace objects {

class AchievementPopup : public flixel::group::FlxSpriteGroup {
  VORTA_CLASS(AchievementPopup)

  explicit AchievementPopup(const std::string& tag = "", const runtime::Ref<flixel::FlxCamera>& camera = {});

  void destroy() override;

  static constexpr double FADE_SECONDS = 0.5;
  static constexpr double SHOWN_SECONDS = 2.5;

  runtime::Dynamic onFinish;
  runtime::Ref<flixel::tweens::FlxTween> alphaTween;

 private:
  void fadeOut();
  void finished();
};

}  // namespace objects
