#pragma once
// A text that rides on another sprite: each frame it moves to the sprite's position
// plus its offsets and takes the sprite's angle and alpha (the chart editor's labels on
// notes and events).
#include <string>

#include "flixel/text/FlxText.h"

namespace states::editors {

class AttachedFlxText : public flixel::text::FlxText {
  VORTA_CLASS(AttachedFlxText)

  explicit AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                           int size = 8, bool embeddedFont = true);

  void update(double elapsed) override;

  runtime::Ref<flixel::FlxSprite> sprTracker;
  double xAdd = 0;
  double yAdd = 0;
};

}  // namespace states::editors
