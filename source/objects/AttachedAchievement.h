#pragma once
// An achievement's picture, or the common locked one while it is not won, that can sit
// to the left of another sprite (a list row) and follow it.
#include <string>

#include "flixel/FlxSprite.h"

namespace objects {

class AttachedAchievement : public flixel::FlxSprite {
  VORTA_CLASS(AttachedAchievement)

  explicit AttachedAchievement(double x = 0, double y = 0, const std::string& name = "");

  void changeAchievement(const std::string& tag);
  void reloadAchievementImage();
  void update(double elapsed) override;

  runtime::Ref<flixel::FlxSprite> sprTracker;
  std::string tag;
};

}  // namespace objects
