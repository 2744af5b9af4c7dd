#pragma once
// Ghost copies following a sprite: every `delay` updates the target's place, angle,
// scale, frame and flips are recorded, and copy i shows what the target showed i
// records ago. The first copy has alpha `alpha`, each further one `diff` less; copies
// that would be invisible are never shown.
#include <deque>

#include "flixel/group/FlxSpriteGroup.h"

namespace flixel::addons::effects {

class FlxTrail : public group::FlxSpriteGroup {
  VORTA_CLASS(FlxTrail)

  // graphic: a picture for the copies (null: the target's own frames, which then follow
  // its animation).
  FlxTrail(FlxSprite* target, const runtime::Dynamic& graphic = {}, int length = 10, int delay = 3, double alpha = 0.4,
           double diff = 0.05);

  void update(double elapsed) override;
  void destroy() override;

  void increaseLength(int amount);
  // Forgets the recorded places; the copies hide until new ones are recorded.
  void resetTrail();
  void changeGraphic(const runtime::Dynamic& graphic);
  void changeValuesEnabled(bool angle, bool x = true, bool y = true, bool scale = true);

  runtime::Ref<FlxSprite> target;
  int delay;
  bool xEnabled = true;
  bool yEnabled = true;
  bool rotationsEnabled = true;
  bool scalesEnabled = true;
  bool framesEnabled = true;

 private:
  struct Record {
    double x, y, angle, scaleX, scaleY;
    int frame;
    bool flipX, flipY;
  };
  runtime::Dynamic graphic_;
  std::deque<Record> records_;
  int trailLength_ = 0;
  int counter_ = 0;
  double transparency_;
  double difference_;
};

}  // namespace flixel::addons::effects
