/*
 * Sets up one glow speck with a random life, fade rate, size, parallax and drift, then ages it on
 * each update. The constructor draws the random figures once; update counts the life down and
 * afterwards works alpha and scale out from them, while the base sprite class is left to do the
 * moving.
 */
#include "states/stages/objects/UptownGlowParticle.h"

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace states::stages::objects {

UptownGlowParticle::UptownGlowParticle(double x, double y, int color) : FlxSprite(x, y) {
  setColor(color);
  loadGraphic(backend::Paths::image("uptown/particle"));
  auto& random = *flixel::FlxG::random;
  lifeTime = random.floatRange(0.6, 0.9);
  decay = random.floatRange(0.8, 1);
  // With flashing off, start alpha and decay are both halved, so the speck is dimmer but fades for
  // as long: 1 / 0.9 and 0.5 / 0.45 are both about 1.11 seconds.
  if (!::objects::PlayStateLink::setting("flashing").truthy()) {
    decay *= 0.5;
    setAlpha(0.5);
  }
  originalScale = random.floatRange(0.75, 1);
  scale->set(originalScale, originalScale);
  // Drawn into a local first because C++ does not fix the order in which call arguments are
  // evaluated; this keeps the sequence of random draws the same everywhere.
  const double scrollX = random.floatRange(0.3, 0.75);
  scrollFactor->set(scrollX, random.floatRange(0.65, 0.75));
  const double speedX = random.floatRange(-40, 40);
  velocity->set(speedX, random.floatRange(-250, -175));
  acceleration->set(random.floatRange(-10, 10), 25);
  antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
}

void UptownGlowParticle::update(double elapsed) {
  lifeTime -= elapsed;
  if (lifeTime < 0) {
    // Held at 0, so the next frame's subtraction makes it negative again and the fade goes on each
    // frame.
    lifeTime = 0;
    setAlpha(getAlpha() - decay * elapsed);
    if (getAlpha() > 0) scale->set(originalScale * getAlpha(), originalScale * getAlpha());
  }
  FlxSprite::update(elapsed);
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::UptownGlowParticle, "states.stages.objects.UptownGlowParticle",
               flixel::FlxSprite) {
  using runtime::arg;
  using states::stages::objects::UptownGlowParticle;
  b.ctor<double, double, int>(arg("x") = 0, arg("y") = 0, arg("color") = int(0xFFFFFFFF))
      .field("lifeTime", &UptownGlowParticle::lifeTime)
      .field("decay", &UptownGlowParticle::decay)
      .field("originalScale", &UptownGlowParticle::originalScale);
}
