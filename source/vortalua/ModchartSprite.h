#pragma once
// The sprite scripts make (makeLuaSprite and friends): an engine sprite that keeps a
// display offset per animation name and applies it whenever that animation is played.
#include <string>

#include "flixel/FlxSprite.h"
#include "runtime/haxe/ds/StringMap.h"

namespace vortalua {

class ModchartSprite : public flixel::FlxSprite {
  VORTA_CLASS(ModchartSprite)

  explicit ModchartSprite(double x = 0, double y = 0);

  void playAnim(const std::string& name, bool forced = false, bool reverse = false, int startFrame = 0);
  void addOffset(const std::string& name, double x = 0, double y = 0);

  runtime::Ref<runtime::haxe::ds::StringMap> animOffsets = runtime::make<runtime::haxe::ds::StringMap>();
};

}  // namespace vortalua
