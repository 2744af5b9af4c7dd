/*
 * Shows an achievement's picture, or the locked one, chosen by the unlock state at the moment of
 * loading. The constructor and changeAchievement both store or pass on a tag and end in
 * reloadAchievementImage, which reads that tag. An unlock that comes later shows only after
 * another reload. Each update places the icon by its tracker, if it has one.
 */
#include "objects/AttachedAchievement.h"

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "runtime/ClassBuilder.h"

namespace objects {

AttachedAchievement::AttachedAchievement(double x, double y, const std::string& name) : FlxSprite(x, y) {
  antialiasing = backend::ClientPrefs::smoothing();
  changeAchievement(name);
}

void AttachedAchievement::changeAchievement(const std::string& newTag) {
  tag = newTag;
  reloadAchievementImage();
}

void AttachedAchievement::reloadAchievementImage() {
  const bool unlocked = backend::Achievements::isAchievementUnlocked(tag);
  loadGraphic(backend::Paths::image(unlocked ? "achievements/" + tag : std::string("achievements/lockedachievement")));
  // Set outright, not multiplied, so repeated reloads stay at 0.7; the hitbox is then refreshed to
  // fit the new picture.
  scale->set(0.7, 0.7);
  updateHitbox();
}

void AttachedAchievement::update(double elapsed) {
  // A tracker at (400, 300) puts the icon at (270, 325).
  if (sprTracker) setPosition(sprTracker->x - 130, sprTracker->y + 25);
  FlxSprite::update(elapsed);
}

}  // namespace objects

VORTA_REGISTER(objects::AttachedAchievement, "objects.AttachedAchievement", flixel::FlxSprite) {
  using objects::AttachedAchievement;
  b.ctor<double, double, const std::string&>(runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("name") = "")
      .field("sprTracker", &AttachedAchievement::sprTracker)
      .field("tag", &AttachedAchievement::tag)
      .method("changeAchievement", &AttachedAchievement::changeAchievement)
      .method("reloadAchievementImage", &AttachedAchievement::reloadAchievementImage)
      .method("update", [](AttachedAchievement& s, double elapsed) { s.update(elapsed); });
}
