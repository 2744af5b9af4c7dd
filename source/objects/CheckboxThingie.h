#pragma once
// The animated check box beside a yes/no row: it stays beside its row's label (its
// tracker), takes the label's alpha, and shows its value with a short checking or
// unchecking animation that settles into a still picture.
#include <string>

#include "flixel/FlxSprite.h"

namespace objects {

class CheckboxThingie : public flixel::FlxSprite {
  VORTA_CLASS(CheckboxThingie)

  explicit CheckboxThingie(double x = 0, double y = 0, bool checked = false);

  void update(double elapsed) override;
  bool set_daValue(bool value);
  // Turns a finished checking or unchecking into its still picture.
  void animationFinished(const std::string& name);

  runtime::Ref<flixel::FlxSprite> sprTracker;
  bool daValue = false;
  bool copyAlpha = true;
  double offsetX = 0;
  double offsetY = 0;

 private:
  void playWithOffset(const std::string& name, double ox, double oy);
};

}  // namespace objects
