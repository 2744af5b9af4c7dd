#pragma once
// The city's train: now and then, on a beat drawn by chance, its sound starts; 4.7
// seconds in, eight sets of cars race across in 400-pixel steps while the girlfriend's
// hair blows, then the train waits on the right for the next time.
#include <string>

#include "flixel/sound/FlxSound.h"
#include "objects/BGSprite.h"

namespace states::stages::objects {

class UptownTrain : public ::objects::BGSprite {
  VORTA_CLASS(UptownTrain)
  UptownTrain(double x = 0, double y = 0, const std::string& image = "uptown/train",
              const std::string& sound = "train_passes");

  void update(double elapsed) override;
  void beatHit(int curBeat);
  void start();
  void restart();

  runtime::Ref<flixel::sound::FlxSound> sound;
  bool moving = false;
  bool finishing = false;
  bool startedMoving = false;
  double frameTiming = 0;
  int cars = 8;
  int cooldown = 0;

 private:
  void step();
};

}  // namespace states::stages::objects
