/*
 * Builds the mall scenery and keeps its crowds moving: beats and countdown ticks both end in
 * everyoneDance, and a "Hey!" event makes the front crowd cheer. In story mode create hands the
 * end of the song to toffeeEndCutscene, which then has to call endSong itself on each of its
 * paths. In low quality the upper crowd stays null, so code that uses it checks first.
 */
#include "states/stages/Mall.h"

#include <algorithm>
#include <cctype>

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "states/stages/PropKit.h"

namespace states::stages {

// Props are added from back to front, since later ones draw over earlier ones.
void Mall::create() {
  auto walls = PropKit::prop("christmas/bgWalls", -1000, -500, 0.2, 0.2);
  PropKit::widen(*walls, 0.8);
  add(walls.get());
  if (!PropKit::lowQuality()) {
    upperBoppers = PropKit::prop("christmas/upperBop", -240, -90, 0.33, 0.33, {"Upper Crowd Bob"});
    PropKit::widen(*upperBoppers, 0.85);
    add(upperBoppers.get());
    auto escalator = PropKit::prop("christmas/bgEscalator", -1100, -600, 0.3, 0.3);
    PropKit::widen(*escalator, 0.9);
    add(escalator.get());
  }
  add(PropKit::prop("christmas/christmasTree", 370, -250, 0.4, 0.4).get());
  bottomBoppers = runtime::make<objects::MallCrowd>(-300, 140);
  add(bottomBoppers.get());
  add(PropKit::prop("christmas/fgSnow", -600, 700).get());
  santa = PropKit::prop("christmas/santa", -840, 150, 1, 1, {"santa idle in fear"});
  add(santa.get());
  precache("Lights_Shut_off", "sound");
  setDefaultGF("gf-christmas");
  // Set for whichever story song plays here; the next song is looked at only when the callback
  // runs.
  if (PlayState::isStoryMode && !PlayState::seenCutscene) {
    Mall* self = this;
    setEndCallback(MenuKit::callback([self] { self->toffeeEndCutscene(); }));
  }
}

void Mall::countdownTick(backend::Countdown, int) { everyoneDance(); }
void Mall::beatHit() { everyoneDance(); }

void Mall::everyoneDance() {
  // The setting is read on each call, so turning low quality on mid-song stops the upper crowd.
  if (!PropKit::lowQuality() && upperBoppers) upperBoppers->dance(true);
  if (bottomBoppers) bottomBoppers->dance(true);
  if (santa) santa->dance(true);
}

void Mall::eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                       std::optional<double>, std::optional<double>, double) {
  if (name != "Hey!" || !bottomBoppers) return;
  std::string who = value1;
  // tolower needs a value in the unsigned char range, hence the parameter type. " BF " ends up as
  // "bf" after the trim and is skipped; an empty name passes and the crowd cheers.
  std::transform(who.begin(), who.end(), who.begin(), [](unsigned char c) { return std::tolower(c); });
  who = backend::CoolUtil::trim(who);
  if (who == "0" || who == "bf" || who == "boyfriend") return;
  bottomBoppers->animation->play("hey", true);
  // The value as the chart wrote it: the play state puts its own default cheer length in
  // place of a missing one, but the crowd holds a cheer without a length for no time.
  bottomBoppers->heyTimer = PropKit::number(value2).value_or(0);
}

void Mall::toffeeEndCutscene() {
  auto& playlist = PlayState::storyPlaylist;
  // Entry 0 is the song now ending, so a next song needs at least two entries.
  if (!playlist || playlist->items.size() < 2) {
    endSong();
    return;
  }
  if (backend::Paths::formatToSongPath(playlist->items[1]) != "frost-grimvale") {
    endSong();
    return;
  }
  MenuKit::sound("Lights_Shut_off");
  const double zoom = flixel::FlxG::camera()->getZoom();
  // At zoom 1 the cover runs from -width to 2 x width, a screen's margin on either side.
  auto black = runtime::make<flixel::FlxSprite>(-flixel::FlxG::width * zoom, -flixel::FlxG::height * zoom);
  PropKit::cover(*black, int(0xFF000000), 3);
  add(black.get());
  // The HUD has a camera of its own, so it is hidden separately.
  if (auto* hud = member("camHUD").as<flixel::FlxCamera>()) hud->visible = false;
  setMember("inCutscene", runtime::Dynamic(true));
  setMember("canPause", runtime::Dynamic(false));
  Mall* self = this;
  MenuKit::after(1.5, [self] { self->endSong(); });
}

}  // namespace states::stages

// countdownTick goes through a lambda because the binding passes an int where the method wants the
// enum.
VORTA_REGISTER(states::stages::Mall, "states.stages.Mall", backend::BaseStage) {
  using states::stages::Mall;
  b.ctor([] { return backend::BaseStage::make<Mall>(); })
      .field("upperBoppers", &Mall::upperBoppers)
      .field("bottomBoppers", &Mall::bottomBoppers)
      .field("santa", &Mall::santa)
      .method("create", &Mall::create)
      .method("beatHit", &Mall::beatHit)
      .method("eventCalled", &Mall::eventCalled)
      .method("countdownTick",
              [](Mall& s, int tick, int counter) { s.countdownTick(backend::Countdown(tick), counter); })
      .method("everyoneDance", &Mall::everyoneDance)
      .method("toffeeEndCutscene", &Mall::toffeeEndCutscene);
}
