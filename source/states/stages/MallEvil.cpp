/*
 * Sets up the evil mall and, when its conditions hold, lets frostGrimvaleCutscene run in place of
 * the direct countdown. The cutscene is a fade, a timer and a zoom tween, and the countdown starts
 * from the end of that zoom, so losing the timer or the zoom would leave the song waiting.
 */
#include "states/stages/MallEvil.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxEase.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "states/stages/PropKit.h"

namespace states::stages {

void MallEvil::create() {
  auto bg = PropKit::prop("christmas/evilBG", -400, -500, 0.2, 0.2);
  PropKit::widen(*bg, 0.8);
  add(bg.get());
  add(PropKit::prop("christmas/evilTree", 300, -300, 0.2, 0.2).get());
  add(PropKit::prop("christmas/evilSnow", -200, 700).get());
  setDefaultGF("gf-christmas");
  if (PlayState::isStoryMode && !PlayState::seenCutscene && member("songName").toString() == "frost-grimvale") {
    MallEvil* self = this;
    setStartCallback(MenuKit::callback([self] { self->frostGrimvaleCutscene(); }));
  }
}

void MallEvil::frostGrimvaleCutscene() {
  auto* hud = member("camHUD").as<flixel::FlxCamera>();
  if (hud) hud->visible = false;
  setMember("inCutscene", runtime::Dynamic(true));
  MenuKit::sound("Lights_Turn_On");
  flixel::FlxCamera* cam = flixel::FlxG::camera();
  cam->setZoom(1.5);
  // Scroll is the view's top-left corner, so half the view is taken off to centre on (400, -2050):
  // a 1280 x 720 view gets (-240, -2410).
  cam->scroll->set(400 - cam->getWidth() * 0.5, -2050 - cam->getHeight() * 0.5);

  auto blackScreen = runtime::make<flixel::FlxSprite>();
  // The zero scroll factor set by cover keeps the black on screen although the camera sits far
  // above the scene.
  PropKit::cover(*blackScreen, int(0xFF000000));
  add(blackScreen.get());
  MallEvil* self = this;
  // Once faded the black screen goes for good: removed and destroyed, not left behind.
  MenuKit::tween(blackScreen.get(), {{"alpha", 0}}, 0.7, nullptr, [self, blackScreen] {
    self->remove(blackScreen.get());
    blackScreen->destroy();
  });
  // Runs alongside the fade, not after it: the black is gone at 0.7 s, the zoom starts at 0.8 s
  // and ends at 3.3 s.
  MenuKit::after(0.8, [self] {
    if (auto* hudNow = self->member("camHUD").as<flixel::FlxCamera>()) hudNow->visible = true;
    flixel::FlxCamera* camera = flixel::FlxG::camera();
    MenuKit::tween(camera, {{"zoom", self->member("defaultCamZoom").toFloat()}}, 2.5,
                   &flixel::tweens::FlxEase::quadInOut, [self] { self->startCountdown(); });
  });
}

}  // namespace states::stages

VORTA_REGISTER(states::stages::MallEvil, "states.stages.MallEvil", backend::BaseStage) {
  using states::stages::MallEvil;
  b.ctor([] { return backend::BaseStage::make<MallEvil>(); })
      .method("create", &MallEvil::create)
      .method("frostGrimvaleCutscene", &MallEvil::frostGrimvaleCutscene);
}
