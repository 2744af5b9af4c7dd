#pragma once
// A character's two-face portrait beside the health bar: frame 0 the normal face,
// frame 1 the losing one. A missing icon shows "icons/icon-face".
#include <string>

#include "flixel/FlxSprite.h"
#include "runtime/TypedArray.h"

namespace objects {

class HealthIcon : public flixel::FlxSprite {
  VORTA_CLASS(HealthIcon)
  explicit HealthIcon(const std::string& name = "bf", bool isPlayer = false, bool allowGPU = true);

  void update(double elapsed) override;
  void changeIcon(const std::string& name, bool allowGPU = true);
  const std::string& getCharacter() const { return char_; }
  void updateHitbox();

  runtime::Ref<flixel::FlxSprite> sprTracker;
  bool isOldIcon = false;
  bool isPlayer = false;
  std::string char_;
  runtime::Ref<runtime::TypedArray<double>> iconOffsets = runtime::make<runtime::TypedArray<double>>();
};

}  // namespace objects
