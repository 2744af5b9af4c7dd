#pragma once
// A two-colour bar: a framed background drawn over two fills that split the inner area
// at a point following a value. The split moves only when the shown percentage changes.
#include <string>

#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/math/FlxPoint.h"
#include "runtime/Anon.h"
#include "runtime/Function.h"

namespace objects {

class HealthBar : public flixel::group::FlxSpriteGroup {
  VORTA_CLASS(HealthBar)
  HealthBar(double x, double y, const std::string& image = "healthBar",
            const runtime::Ref<runtime::Function>& valueFunction = nullptr, double boundX = 0, double boundY = 1);

  void update(double elapsed) override;
  void setColors(int left, int right);
  void setBounds(double min, double max);
  void updateBar();
  void regenerateClips();
  double set_percent(double value);
  int set_barWidth(int value);
  int set_barHeight(int value);
  bool set_leftToRight(bool value);

  runtime::Ref<flixel::FlxSprite> leftBar;
  runtime::Ref<flixel::FlxSprite> rightBar;
  runtime::Ref<flixel::FlxSprite> bg;
  runtime::Ref<runtime::Function> valueFunction;
  double percent = 0;
  runtime::Ref<runtime::Anon> bounds = runtime::make<runtime::Anon>();
  bool leftToRight = true;
  double barCenter = 0;
  int barWidth = 1;
  int barHeight = 1;
  runtime::Ref<flixel::math::FlxPoint> barOffset = runtime::make<flixel::math::FlxPoint>(3, 3);

 private:
  void clip(flixel::FlxSprite& bar, double x, double y, double width, double height);
};

}  // namespace objects
