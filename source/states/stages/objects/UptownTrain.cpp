/*
 * Runs a train pass in stages driven from two sides: beatHit decides when a pass begins, and
 * update advances it through step at a limited rate. The flag moving opens the pass, startedMoving
 * latches once the sound is far enough in, and finishing marks that the last set of cars is
 * leaving. restart clears all three and refills the car count, which makes the next pass possible.
 */
#include "states/stages/objects/UptownTrain.h"

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/Character.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace states::stages::objects {

using runtime::Dynamic;

namespace {
// The girlfriend of the running play state, when it has one.
::objects::Character* girlfriend() {
  runtime::Object* play = ::objects::PlayStateLink::instance().asObject();
  return play ? play->getField("gf").as<::objects::Character>() : nullptr;
}
}  // namespace

UptownTrain::UptownTrain(double x, double y, const std::string& image, const std::string& soundKey)
    : BGSprite(Dynamic(image), x, y) {
  active = true;
  antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
  sound = runtime::make<flixel::sound::FlxSound>();
  sound->loadEmbedded(backend::Paths::sound(soundKey));
  flixel::FlxG::sound->list->add(sound.get());
}

void UptownTrain::beatHit(int curBeat) {
  // Idle beats of every kind count, not just the eligible ones. Since a pass sets this back to
  // between -4 and 0, at least 9 to 13 idle beats must follow before another can start.
  if (!moving) ++cooldown;
  if (curBeat % 8 != 4) return;
  const bool chance = flixel::FlxG::random->floatRange(0, 100) < 30;
  if (chance && !moving && cooldown > 8) {
    cooldown = flixel::FlxG::random->intRange(-4, 0);
    start();
  }
}

void UptownTrain::start() {
  moving = true;
  if (!sound->getPlaying()) sound->play(true);
}

void UptownTrain::update(double elapsed) {
  if (moving) {
    frameTiming += elapsed;
    // The surplus time is dropped, not carried over, so a long frame still gives one step. At 60
    // updates a second a step falls on every third one.
    if (frameTiming >= 1.0 / 24) {
      step();
      frameTiming = 0;
    }
  }
  BGSprite::update(elapsed);
}

void UptownTrain::step() {
  if (sound->getTime() >= 4700) {
    startedMoving = true;
    if (auto* gf = girlfriend()) {
      gf->playAnim("hairBlow");
      gf->specialAnim = true;
    }
  }
  // The latch keeps the train moving even when the sound's time is no longer past the mark.
  if (!startedMoving) return;
  x -= 400;
  // Jumping back to -1150 makes one sprite look like a long train: it goes -1550, -1950, then
  // -2350 wraps again. After the eighth wrap it runs on past -4000 and the pass ends.
  if (x < -2000 && !finishing) {
    x = -1150;
    if (--cars <= 0) finishing = true;
  }
  if (x < -4000 && finishing) restart();
}

void UptownTrain::restart() {
  if (auto* gf = girlfriend()) {
    gf->danced = false;
    gf->playAnim("hairFall");
    gf->specialAnim = true;
  }
  x = flixel::FlxG::width + 200;
  moving = finishing = startedMoving = false;
  cars = 8;
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::UptownTrain, "states.stages.objects.UptownTrain", ::objects::BGSprite) {
  using runtime::arg;
  using states::stages::objects::UptownTrain;
  b.ctor<double, double, std::string, std::string>(arg("x") = 0, arg("y") = 0, arg("image") = "uptown/train",
                                                   arg("sound") = "train_passes")
      .field("sound", &UptownTrain::sound)
      .field("moving", &UptownTrain::moving)
      .field("finishing", &UptownTrain::finishing)
      .field("startedMoving", &UptownTrain::startedMoving)
      .field("frameTiming", &UptownTrain::frameTiming)
      .field("cars", &UptownTrain::cars)
      .field("cooldown", &UptownTrain::cooldown)
      .method("start", &UptownTrain::start)
      .method("restart", &UptownTrain::restart)
      .method("beatHit", &UptownTrain::beatHit);
}
