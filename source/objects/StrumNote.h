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
  // The cosine and sine of `direction` (degrees): every note of the lane places itself
  // along it each frame, so they are worked out again only when it changes.
  void directionCosSin(double& c, double& s) const;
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

 private:
  mutable double cosSinOf_ = 0;  // the direction they were worked out for (bit for bit)
  mutable bool cosSinKnown_ = false;
  mutable double cos_ = 1, sin_ = 0;
};

}  // namespace objects
