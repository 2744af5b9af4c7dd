#include "objects/MenuItem.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"

namespace objects {

MenuItem::MenuItem(double x, double y, const std::string& weekName) : FlxSprite(x, y) {
  const double elapsed = flixel::FlxG::elapsed;
  // A frame time of zero would make the cycle endless; such an item counts as made at
  // sixty frames a second.
  const double cycle = std::floor(1 / (elapsed > 0 ? elapsed : 1.0 / 60) / 10 + 0.5);
  fakeFramerate = static_cast<int>(std::min(cycle, 1e6));
  runtime::Dynamic picture = backend::Paths::image("storymenu/" + weekName);
  // A week without a title picture shows nothing rather than the engine's placeholder.
  if (picture.isNull())
    makeGraphic(1, 1, 0);
  else
    loadGraphic(picture);
  antialiasing = backend::ClientPrefs::smoothing();
}

void MenuItem::startFlashing() { isFlashing = true; }

int MenuItem::flashColor(int flashingInt, int fakeFramerate) {
  constexpr int white = static_cast<int>(0xFFFFFFFF), cyan = static_cast<int>(0xFF33FFFF);
  // An item made during a frame longer than a fifth of a second has no cycle at all.
  if (fakeFramerate <= 0) return white;
  return flashingInt % fakeFramerate >= fakeFramerate / 2 ? cyan : white;
}

void MenuItem::update(double elapsed) {
  FlxSprite::update(elapsed);
  const double f = std::clamp(elapsed * 10.2, 0.0, 1.0);
  y += (targetY * 120 + 480 - y) * f;
  if (isFlashing) ++flashingInt;
  setColor(flashColor(flashingInt, fakeFramerate));
}

}  // namespace objects

VORTA_REGISTER(objects::MenuItem, "objects.MenuItem", flixel::FlxSprite) {
  using objects::MenuItem;
  b.ctor<double, double, const std::string&>(runtime::arg("x") = 0, runtime::arg("y") = 0,
                                             runtime::arg("weekName") = "")
      .field("targetY", &MenuItem::targetY)
      .field("flashingInt", &MenuItem::flashingInt)
      .field("isFlashing", &MenuItem::isFlashing)
      .field("fakeFramerate", &MenuItem::fakeFramerate)
      .method("startFlashing", &MenuItem::startFlashing)
      .method("update", [](MenuItem& m, double elapsed) { m.update(elapsed); });
}
