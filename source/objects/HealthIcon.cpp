/*
 * Finds the image for a name, cuts it into two frames and centres it by offsets taken from its
 * size. The constructor goes through changeIcon, which fills iconOffsets before updateHitbox
 * copies them into offset. Each update then places the icon beside sprTracker, if one is set.
 */
#include "objects/HealthIcon.h"

#include <cmath>

#include "backend/Paths.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace objects {

using runtime::Dynamic;

HealthIcon::HealthIcon(const std::string& name, bool isPlayer, bool allowGPU) : FlxSprite(0, 0) {
  iconOffsets->items = {0, 0};
  isOldIcon = name == "bf-old";
  // Must precede changeIcon, which mirrors the animation by it.
  this->isPlayer = isPlayer;
  changeIcon(name, allowGPU);
  scrollFactor->set(0, 0);
}

void HealthIcon::changeIcon(const std::string& name, bool allowGPU) {
  // char_ starts empty, so an empty name returns here with nothing loaded.
  if (name == char_) return;
  std::string key = "icons/" + name;
  if (!backend::Paths::fileExists("images/" + key + ".png", "IMAGE")) key = "icons/icon-" + name;
  if (!backend::Paths::fileExists("images/" + key + ".png", "IMAGE")) key = "icons/icon-face";
  Dynamic graphic = backend::Paths::image(key, {}, allowGPU);
  auto* g = graphic.as<flixel::graphics::FlxGraphic>();
  if (!g) throw std::runtime_error("Could not load the icon image " + key);
  // The two faces lie side by side: a 360 by 180 image gives frames of 180 by 180.
  loadGraphic(graphic, true, int(std::floor(g->width() / 2.0)), g->height());
  // Centres the frame on a 150 square: 180 gives (180 - 150) / 2 = 15.
  iconOffsets->items = {(getWidth() - 150) / 2, (getHeight() - 150) / 2};
  updateHitbox();
  // At rate 0 the animation never advances by itself, so the face stays until someone picks
  // another frame.
  animation->add(name, {0, 1}, 0, false, isPlayer);
  animation->play(name);
  char_ = name;
  antialiasing = name.ends_with("-pixel") ? false : PlayStateLink::setting("antialiasing").truthy();
}

void HealthIcon::updateHitbox() {
  FlxSprite::updateHitbox();
  // Comes after the base call, which sets an offset of its own.
  if (iconOffsets->items.size() >= 2) offset->set(iconOffsets->items[0], iconOffsets->items[1]);
}

void HealthIcon::update(double elapsed) {
  FlxSprite::update(elapsed);
  if (sprTracker) {
    x = sprTracker->x + sprTracker->getWidth() + 12;
    y = sprTracker->y - 30;
  }
}

}  // namespace objects

VORTA_REGISTER(objects::HealthIcon, "objects.HealthIcon", flixel::FlxSprite) {
  using objects::HealthIcon;
  using runtime::Dynamic;
  b.ctor<const std::string&, bool, bool>(runtime::arg("char") = "bf", runtime::arg("isPlayer") = false,
                                         runtime::arg("allowGPU") = true)
      .field("sprTracker", &HealthIcon::sprTracker)
      .field("isOldIcon", &HealthIcon::isOldIcon)
      .field("isPlayer", &HealthIcon::isPlayer)
      .field("char", &HealthIcon::char_)
      .field("iconOffsets", &HealthIcon::iconOffsets)
      .method("changeIcon", &HealthIcon::changeIcon, runtime::arg("char"), runtime::arg("allowGPU") = true)
      .method("getCharacter", [](HealthIcon& h) { return h.getCharacter(); })
      .method("updateHitbox", [](HealthIcon& h) { h.updateHitbox(); });
}
