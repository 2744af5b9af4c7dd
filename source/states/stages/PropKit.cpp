/*
 * Stateless helpers that wrap sprite building, sizing and settings for the stages. A stage
 * typically calls prop, then widen, which needs the loaded image's width, and then adds the result
 * itself.
 */
#include "states/stages/PropKit.h"

#include <cmath>

#include "flixel/FlxG.h"
#include "objects/PlayStateLink.h"
#include "runtime/Array.h"

namespace states::stages {

using runtime::Dynamic;

Dynamic PropKit::names(std::initializer_list<const char*> list) {
  auto array = runtime::make<runtime::Array>();
  for (const char* name : list) array->push(Dynamic(name));
  return Dynamic(array);
}

runtime::Ref<::objects::BGSprite> PropKit::prop(const std::string& key, double x, double y, double scrollX,
                                                double scrollY, std::initializer_list<const char*> anims, bool loop) {
  // An empty key or list is passed on as null, not as an empty value.
  return runtime::make<::objects::BGSprite>(key.empty() ? Dynamic() : Dynamic(key), x, y, scrollX, scrollY,
                                            anims.size() ? names(anims) : Dynamic(), loop);
}

std::vector<int> PropKit::range(int first, int last) {
  std::vector<int> out;
  // Both ends count: 0 to 18 gives 19 numbers. A first above last gives an empty list.
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

void PropKit::widen(flixel::FlxSprite& sprite, double factor) {
  // The factor applies to the present width, so a second call compounds: 1000 at 0.8 gives 800,
  // then 640.
  sprite.setGraphicSize(static_cast<int>(sprite.getWidth() * factor));
  sprite.updateHitbox();
}

void PropKit::cover(flixel::FlxSprite& sprite, int color, double scale) {
  sprite.makeGraphic(static_cast<int>(flixel::FlxG::width * scale), static_cast<int>(flixel::FlxG::height * scale),
                     color);
  sprite.scrollFactor->set(0, 0);
}

bool PropKit::lowQuality() { return ::objects::PlayStateLink::setting("lowQuality").truthy(); }
bool PropKit::flashing() { return ::objects::PlayStateLink::setting("flashing").truthy(); }
bool PropKit::camZooms() { return ::objects::PlayStateLink::setting("camZooms").truthy(); }
double PropKit::pixelZoom() { return ::objects::PlayStateLink::daPixelZoom(); }

int PropKit::eventValue(std::optional<double> number) {
  // Infinity and NaN become 0 too, as casting them to int is undefined.
  const double v = number && std::isfinite(*number) ? *number : 0;
  // 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
  return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace states::stages
