#pragma once
// The receptor of one lane and side: idle, pressed or confirming, coloured by the lane's
// palette only while it is not idle. Notes read its position, angle, alpha, direction
// and scroll direction to place themselves.
#include <string>

#include "flixel/FlxSprite.h"
#include "shaders/RGBShaderReference.h"

namespace objects {

class StrumNote : public flixel::FlxSprite {
  VORTA_CLASS(StrumNote)
  StrumNote(double x, double y, int noteData, int player);
  ~StrumNote() override;

  void update(double elapsed) override;
  void playAnim(const std::string& name, bool force = false);
  void postAddedToGroup();
  void reloadNote();
  std::string set_texture(const std::string& value);
  const runtime::Dynamic& getTexture() const { return texture_; }

  runtime::Ref<shaders::RGBShaderReference> rgbShader;
  double resetAnim = 0;
  int noteData = 0;
  double direction = 90;
  bool downScroll = false;
  bool sustainReduce = true;
  int player = 0;
  runtime::Dynamic texture_;
  bool useRGBShader = true;
};

}  // namespace objects
