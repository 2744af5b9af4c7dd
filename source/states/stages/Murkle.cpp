/*
 * Runs the stormy house: create builds the backdrop, createPost lays a white overlay over the
 * characters, and beatHit decides when lightningStrikeShit fires. Each strike stores its beat and
 * a new random gap, which beatHit reads to space the next one. For "ghoulie" in story mode create
 * installs ghoulieCutscene, which must start the countdown itself.
 */
#include "states/stages/Murkle.h"

#include "backend/Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/Character.h"
#include "runtime/ClassBuilder.h"
#include "runtime/haxe/ds/StringMap.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "states/stages/PropKit.h"

namespace states::stages {

using runtime::Dynamic;

void Murkle::create() {
  // The full version has an idle and a strike animation; the low one is a plain image.
  if (!PropKit::lowQuality())
    halloweenBG = PropKit::prop("halloween_bg", -200, -100, 1, 1, {"halloweem bg0", "halloweem bg lightning strike"});
  else
    halloweenBG = PropKit::prop("halloween_bg_low", -200, -100);
  add(halloweenBG.get());
  precache("thunder_1", "sound");
  precache("thunder_2", "sound");
  if (PlayState::isStoryMode && !PlayState::seenCutscene && member("songName").toString() == "ghoulie") {
    Murkle* self = this;
    setStartCallback(MenuKit::callback([self] { self->ghoulieCutscene(); }));
  }
}

// Waits for this hook because props added in create lie behind the characters, and the flash must
// cover them.
void Murkle::createPost() {
  halloweenWhite = PropKit::prop("", -800, -400, 0, 0);
  PropKit::cover(*halloweenWhite, int(0xFFFFFFFF));
  halloweenWhite->setAlpha(0);
  halloweenWhite->blend = openfl::display::BlendMode::ADD;
  add(halloweenWhite.get());
}

void Murkle::beatHit() {
  // Drawn on every beat, so the strikes of a fixed seed fall on the same beats.
  const double chance = flixel::FlxG::random->floatRange(0, 100);
  // About one beat in ten passes the draw. The comparison is strict, so from the starting 0 and 8
  // the first strike can come on beat 9; after one on beat 20 with a gap of 8, beat 29 is the
  // earliest.
  if (chance < 10 && curBeat > lightningStrikeBeat + lightningOffset) lightningStrikeShit();
}

void Murkle::thunder() { flixel::FlxG::sound->play(backend::Paths::soundRandom("thunder_", 1, 2)); }

void Murkle::lightningStrikeShit() {
  thunder();
  if (!PropKit::lowQuality() && halloweenBG) halloweenBG->animation->play("halloweem bg lightning strike");
  lightningStrikeBeat = curBeat;
  lightningOffset = flixel::FlxG::random->intRange(8, 24);
  // Characters that are absent or have no "scared" animation are passed over.
  for (const char* who : {"boyfriend", "dad", "gf"}) {
    auto* c = member(who).as<::objects::Character>();
    if (c && c->animOffsets->exists(Dynamic("scared"))) c->playAnim("scared", true);
  }
  if (PropKit::camZooms()) {
    flixel::FlxCamera* cam = flixel::FlxG::camera();
    auto* hud = member("camHUD").as<flixel::FlxCamera>();
    // The kick adds to the zoom of the moment. With camZooming off, the tweens here bring the
    // camera back to defaultCamZoom and the HUD to 1.
    cam->setZoom(cam->getZoom() + 0.015);
    if (hud) hud->setZoom(hud->getZoom() + 0.03);
    if (!member("camZooming").truthy()) {
      MenuKit::tween(cam, {{"zoom", member("defaultCamZoom").toFloat()}}, 0.5);
      if (hud) MenuKit::tween(hud, {{"zoom", 1}}, 0.5);
    }
  }
  if (PropKit::flashing() && halloweenWhite) {
    // Alpha starts at 0.4, peaks at 0.5 after 0.075 s, holds until 0.15 s, then falls to 0 at 0.4
    // s.
    halloweenWhite->setAlpha(0.4);
    MenuKit::tween(halloweenWhite.get(), {{"alpha", 0.5}}, 0.075);
    MenuKit::tween(halloweenWhite.get(), {{"alpha", 0}}, 0.25, nullptr, {}, 0.15);
  }
}

void Murkle::ghoulieCutscene() {
  setMember("inCutscene", Dynamic(true));
  auto* hud = member("camHUD").as<flixel::FlxCamera>();
  if (hud) hud->visible = false;
  if (auto* dad = member("dad").as<flixel::FlxSprite>()) {
    auto mid = dad->getGraphicMidpoint();
    flixel::FlxCamera* cam = flixel::FlxG::camera();
    // Aims 150 right of and 100 above dad's middle: with the middle at (500, 400) and a 1280 x 720
    // view, scroll becomes (10, -60).
    cam->scroll->set(mid->x + 150 - cam->getWidth() * 0.5, mid->y - 100 - cam->getHeight() * 0.5);
  }
  thunder();
  if (auto* gf = member("gf").as<::objects::Character>()) gf->playAnim("scared", true);
  if (auto* bf = member("boyfriend").as<::objects::Character>()) bf->playAnim("scared", true);
  auto white = runtime::make<flixel::FlxSprite>();
  PropKit::cover(*white, int(0xFFFFFFFF));
  white->blend = openfl::display::BlendMode::ADD;
  add(white.get());
  Murkle* self = this;
  // The white waits 0.1 s and fades for 1 s, so the HUD and countdown come at 1.1 s. It is removed
  // before it is destroyed, so that the state does not keep a destroyed sprite.
  MenuKit::tween(
      white.get(), {{"alpha", 0}}, 1, nullptr,
      [self, white] {
        self->remove(white.get());
        white->destroy();
        if (auto* hudNow = self->member("camHUD").as<flixel::FlxCamera>()) hudNow->visible = true;
        self->startCountdown();
      },
      0.1);
}

}  // namespace states::stages

VORTA_REGISTER(states::stages::Murkle, "states.stages.Murkle", backend::BaseStage) {
  using states::stages::Murkle;
  b.ctor([] { return backend::BaseStage::make<Murkle>(); })
      .field("halloweenBG", &Murkle::halloweenBG)
      .field("halloweenWhite", &Murkle::halloweenWhite)
      .field("lightningStrikeBeat", &Murkle::lightningStrikeBeat)
      .field("lightningOffset", &Murkle::lightningOffset)
      .method("create", &Murkle::create)
      .method("createPost", &Murkle::createPost)
      .method("beatHit", &Murkle::beatHit)
      .method("lightningStrikeShit", &Murkle::lightningStrikeShit)
      .method("ghoulieCutscene", &Murkle::ghoulieCutscene);
}
