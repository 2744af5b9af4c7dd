#pragma once
// Bitmap-font text that follows another sprite each frame at a fixed offset and, as
// asked, takes over its visibility and alpha (an option's value beside its name).
#include <string>

#include "objects/Alphabet.h"

namespace objects {

class AttachedText : public Alphabet {
  VORTA_CLASS(AttachedText)

  explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0, bool bold = false,
                        double scale = 1);

  void update(double elapsed) override;

  double offsetX = 0;
  double offsetY = 0;
  runtime::Ref<flixel::FlxSprite> sprTracker;
  bool copyVisible = true;
  bool copyAlpha = false;
};

}  // namespace objects
