/*
 * Builds a street scene in layers, lights a window in a new random colour on each fourth beat, and
 * runs a glow mode driven by chart events. create() makes the lasting props. eventPushed() adds
 * the hidden glow props, and eventCalled() then switches the glow off, changes its colour or
 * throws up particles. update() fades the window and clears away faded particles. The window and
 * the glow draw from the same colour list but remember their picks separately, in curLight and
 * curLightEvent.
 */
#include "states/stages/Uptown.h"

#include "backend/Conductor.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxColor.h"
#include "objects/Character.h"
#include "runtime/ClassBuilder.h"
#include "states/play/EventNote.h"
#include "states/stages/PropKit.h"

namespace states::stages {

using flixel::util::FlxColor;
using runtime::Dynamic;

namespace {
// Both event methods compare against this name, so it has to match the charts exactly.
constexpr const char* kGlow = "Uptown Glow";

// A colour rebuilt with its saturation or brightness scaled (hue and alpha kept).
int scaledSaturation(int c, double factor) {
  return FlxColor::fromHSB(FlxColor::hue(c), FlxColor::saturation(c) * factor, FlxColor::brightness(c),
                           FlxColor::alphaFloat(c));
}
int scaledBrightness(int c, double factor) {
  return FlxColor::fromHSB(FlxColor::hue(c), FlxColor::saturation(c), FlxColor::brightness(c) * factor,
                           FlxColor::alphaFloat(c));
}
}  // namespace

// A missing list or an index outside it, such as the -1 that means no glow colour, gives 0 instead
// of reading out of bounds.
int Uptown::colorAt(int index) const {
  return uptownLightsColors && index >= 0 && index < uptownLightsColors->length()
             ? uptownLightsColors->items[size_t(index)]
             : 0;
}

void Uptown::create() {
  const bool low = PropKit::lowQuality();
  if (!low) add(PropKit::prop("uptown/sky", -100, 0, 0.1, 0.1).get());
  auto city = PropKit::prop("uptown/city", -10, 0, 0.3, 0.3);
  PropKit::widen(*city, 0.85);
  add(city.get());
  uptownLightsColors = runtime::make<runtime::TypedArray<int>>();
  // Opaque colours with alpha in the top byte. That makes each value too large for a positive int,
  // hence the casts.
  uptownLightsColors->items = {int(0xFF31A2FD), int(0xFF31FD8C), int(0xFFFB33F5), int(0xFFFD4531), int(0xFFFBA633)};
  // Takes the city's position and width factor so that the lit window lies exactly over the
  // buildings.
  uptownWindow = PropKit::prop("uptown/window", city->x, city->y, 0.3, 0.3);
  PropKit::widen(*uptownWindow, 0.85);
  // Dark until beatHit() first lights it.
  uptownWindow->setAlpha(0);
  add(uptownWindow.get());
  if (!low) add(PropKit::prop("uptown/behindTrain", -40, 50).get());
  // Added before the street, so the train passes behind it.
  uptownTrain = runtime::make<objects::UptownTrain>(2000, 360);
  add(uptownTrain.get());
  uptownStreet = PropKit::prop("uptown/street", -40, 50);
  add(uptownStreet.get());
}

void Uptown::beatHit() {
  if (uptownTrain) uptownTrain->beatHit(curBeat);
  if (curBeat % 4 != 0 || !uptownWindow) return;
  // The upper bound is inclusive, hence the minus one. The current index is excluded, so the
  // colour changes each time, to one of the other four.
  curLight = flixel::FlxG::random->intRange(0, uptownLightsColors->length() - 1, {curLight});
  uptownWindow->setColor(colorAt(curLight));
  uptownWindow->setAlpha(1);
}

void Uptown::update(double elapsed) {
  // The fade rate depends on the tempo: at 120 beats per minute it is 0.5 * 1.5 = 0.75 per second,
  // so a full light is gone in about 1.3 seconds, before the next one at 2.
  if (uptownWindow)
    uptownWindow->setAlpha(uptownWindow->getAlpha() - backend::Conductor::crochet / 1000 * elapsed * 1.5);
  if (!uptownGlowParticles) return;
  auto& items = uptownGlowParticles->members->items;
  // Goes backwards because remove() with true closes the gap; going forwards would skip the
  // particle that moves into the freed slot.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    auto* particle = uptownGlowParticles->member(i);
    if (!particle || particle->getAlpha() > 0) continue;
    // Holds the particle while it leaves the group, so it still exists when destroy() is called.
    runtime::Ref<objects::UptownGlowParticle> keep(particle);
    particle->kill();
    uptownGlowParticles->remove(particle, true);
    particle->destroy();
  }
}

// Gives -1 when the game object is not a group or the object is null or not in it.
int Uptown::indexInGame(flixel::FlxBasic* object) const {
  auto* screen = game.as<flixel::group::FlxGroup>();
  return screen && object ? screen->indexOf(object) : -1;
}

// Prepares the glow ahead of time, all of it hidden. It needs create() to have run, because the
// street marks the depth. The finished order from back to front is black cover, gradient,
// particles, lit window, street.
void Uptown::eventPushed(states::EventNote* event) {
  if (!event || event->event != kGlow) return;
  // Twice the screen in each direction and starting half a screen early: on a width of 1280 it
  // spans -640 to 1920, which leaves a margin for camera movement.
  kapowedLightsBlack = runtime::make<flixel::FlxSprite>(-0.5 * flixel::FlxG::width, -0.5 * flixel::FlxG::height);
  kapowedLightsBlack->makeGraphic(flixel::FlxG::width * 2, flixel::FlxG::height * 2, int(0xFF000000));
  kapowedLightsBlack->visible = false;
  // Takes the street's own index and pushes the street up by one, so the cover hides the city and
  // train but not the street.
  insert(indexInGame(uptownStreet.get()), kapowedLightsBlack.get());

  const double wx = uptownWindow ? uptownWindow->x : -10, wy = uptownWindow ? uptownWindow->y : 0;
  uptownWindowEvent = PropKit::prop("uptown/window", wx, wy, 0.3, 0.3);
  PropKit::widen(*uptownWindowEvent, 0.85);
  uptownWindowEvent->visible = false;
  insert(indexInGame(kapowedLightsBlack.get()) + 1, uptownWindowEvent.get());

  uptownGlowGradient = runtime::make<objects::UptownGlowGradient>(-400, 225);
  uptownGlowGradient->visible = false;
  // Uses the same position as the window just above, which moves the window up and leaves the
  // gradient behind it.
  insert(indexInGame(kapowedLightsBlack.get()) + 1, uptownGlowGradient.get());
  // With flashing turned off the gradient aims for a weaker light.
  if (!PropKit::flashing()) uptownGlowGradient->intendedAlpha = 0.7;

  precache("uptown/particle", "image");
  uptownGlowParticles = runtime::make<flixel::group::FlxTypedGroup<objects::UptownGlowParticle>>();
  uptownGlowParticles->visible = false;
  insert(indexInGame(uptownGlowGradient.get()) + 1, uptownGlowParticles.get());
}

void Uptown::eventCalled(const std::string& name, const std::string&, const std::string&, std::optional<double> number1,
                         std::optional<double>, double) {
  if (name != kGlow) return;
  // Fired by a script on a chart that never pushed the event: no glow props exist.
  if (!kapowedLightsBlack || !uptownGlowGradient || !uptownGlowParticles || !uptownWindowEvent) return;
  double raw = number1.value_or(0);
  // Written as a negated test so that NaN becomes 0 too, along with negative numbers. Zero then
  // means switching the glow off.
  if (!(raw > 0)) raw = 0;
  // 0 ends the glow, 1 picks a colour and 2 throws up particles. Other values do nothing.
  switch (PropKit::eventValue(raw)) {
    case 0:
      glowOff();
      break;
    case 1:
      glowColor();
      break;
    case 2:
      particleBurst();
      break;
    default:
      break;
  }
}

// The camera kick obeys the player's zoom setting. The HUD camera is found by name at run time and
// skipped if it isn't there.
void Uptown::kickCameras() {
  if (!PropKit::camZooms()) return;
  if (auto* cam = flixel::FlxG::camera()) cam->setZoom(cam->getZoom() + 0.5);
  if (auto* hud = member("camHUD").as<flixel::FlxCamera>()) hud->setZoom(hud->getZoom() + 0.1);
}

void Uptown::glowOff() {
  // Switching off twice does nothing the second time, so there is no stray flash.
  if (!uptownGlowGradient->visible) return;
  doFlash();
  kickCameras();
  kapowedLightsBlack->visible = uptownWindowEvent->visible = uptownGlowGradient->visible = false;
  uptownGlowParticles->visible = false;
  // Forgets the last colour, so the next glow can start with any of the five.
  curLightEvent = -1;
  for (const char* who : {"boyfriend", "gf", "dad"})
    if (auto* c = member(who).as<flixel::FlxSprite>()) c->setColor(int(0xFFFFFFFF));
  // White is the neutral tint: multiplied in, it gives the sprite its own colours back.
  uptownStreet->setColor(int(0xFFFFFFFF));
}

void Uptown::glowColor() {
  // On the first pick the excluded value is -1, which lies outside the range, so all five colours
  // are possible. After that the current one is ruled out.
  curLightEvent = flixel::FlxG::random->intRange(0, uptownLightsColors->length() - 1, {curLightEvent});
  const int color = colorAt(curLightEvent);
  // The first colour brings in the whole glow with a full flash and a camera kick. Later ones only
  // give a faint flash in the new colour, at alpha 64 of 255, and only if flashing is allowed.
  if (!uptownGlowGradient->visible) {
    doFlash();
    kickCameras();
    kapowedLightsBlack->setAlpha(1);
    kapowedLightsBlack->visible = uptownWindowEvent->visible = uptownGlowGradient->visible = true;
    uptownGlowParticles->visible = true;
  } else if (PropKit::flashing()) {
    if (auto* cam = flixel::FlxG::camera()) cam->flash(FlxColor::withAlpha(color, 64), 0.5, Dynamic(), true);
  }
  // The characters get a paler version of the colour, at three quarters of its saturation, or half
  // with flashing turned off.
  const int tint = scaledSaturation(color, PropKit::flashing() ? 0.75 : 0.5);
  for (const char* who : {"boyfriend", "gf", "dad"})
    if (auto* c = member(who).as<flixel::FlxSprite>()) c->setColor(tint);
  // Recolours the particles already in the air; particleBurst() gives new ones the current colour
  // itself.
  uptownGlowParticles->forEachAliveOf([color](objects::UptownGlowParticle* p) { p->setColor(color); });
  uptownGlowGradient->setColor(color);
  uptownWindowEvent->setColor(color);
  uptownStreet->setColor(scaledBrightness(color, 0.5));
}

void Uptown::particleBurst() {
  if (!PropKit::lowQuality()) {
    auto& random = *flixel::FlxG::random;
    const int count = random.intRange(8, 12);
    // The floating-point constant keeps the fraction: 12 particles are 166.67 apart, not 166.
    const double spacing = 2000.0 / count;
    const int color = curLightEvent >= 0 ? colorAt(curLightEvent) : 0;
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < count; ++i) {
        // With 10 per row the spacing is 200, so the particles start at -400, -200 and so on up to
        // 1400, each shifted by up to 40 either way.
        const double px = -400 + spacing * i + random.floatRange(-spacing / 5, spacing / 5);
        // Rows start 40 apart but scatter over 125, so they overlap and don't show as lines.
        const double py = uptownGlowGradient->originalY + 200 + (random.floatRange(0, 125) + 40 * row);
        uptownGlowParticles->add(runtime::make<objects::UptownGlowParticle>(px, py, color).get());
      }
  }
  // Outside the quality test, so in low quality the gradient still pulses without particles.
  uptownGlowGradient->bop();
}

// Without flashing allowed the white is half transparent. The final true lets a new flash replace
// one that is still running.
void Uptown::doFlash() {
  int color = int(0xFFFFFFFF);
  if (!PropKit::flashing()) color = FlxColor::withAlpha(color, 128);
  if (auto* cam = flixel::FlxG::camera()) cam->flash(color, 0.15, Dynamic(), true);
}

}  // namespace states::stages

// The strings are the names the runtime finds these members by. The helpers glowOff(),
// glowColor(), particleBurst() and kickCameras() are not registered and are reached through
// eventCalled().
VORTA_REGISTER(states::stages::Uptown, "states.stages.Uptown", backend::BaseStage) {
  using states::stages::Uptown;
  b.ctor([] { return backend::BaseStage::make<Uptown>(); })
      .field("uptownLightsColors", &Uptown::uptownLightsColors)
      .field("uptownWindow", &Uptown::uptownWindow)
      .field("uptownStreet", &Uptown::uptownStreet)
      .field("uptownTrain", &Uptown::uptownTrain)
      .field("curLight", &Uptown::curLight)
      .field("kapowedLightsBlack", &Uptown::kapowedLightsBlack)
      .field("uptownGlowGradient", &Uptown::uptownGlowGradient)
      .field("uptownGlowParticles", &Uptown::uptownGlowParticles)
      .field("uptownWindowEvent", &Uptown::uptownWindowEvent)
      .field("curLightEvent", &Uptown::curLightEvent)
      .method("create", &Uptown::create)
      .method("update", &Uptown::update)
      .method("beatHit", &Uptown::beatHit)
      .method("doFlash", &Uptown::doFlash)
      .method("eventPushed", &Uptown::eventPushed)
      .method("eventCalled", &Uptown::eventCalled);
}
