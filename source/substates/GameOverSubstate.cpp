/*
 * Shows the death of the character and waits for a retry or a way out. The constructor places the
 * character, plays the death sound and prepares a still camera; update then follows the firstDeath
 * animation, which triggers first the camera move and later the loop music. Accept leads through a
 * timer and a camera fade to a state reset, while back goes to the menu directly. The static asset
 * names are read during construction and on later sounds, so they have to be set before the screen
 * is built.
 */
#include "substates/GameOverSubstate.h"

#include <algorithm>

#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "substates/SongExit.h"

namespace substates {

using backend::Conductor;
using flixel::FlxG;
using runtime::Dynamic;
using states::PlayState;

// A plain pointer that owns nothing: create sets it and destroy clears it.
GameOverSubstate* GameOverSubstate::instance = nullptr;
std::string GameOverSubstate::characterName = "bf-dead";
std::string GameOverSubstate::deathSoundName = "bkn_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";

namespace {

// Reads one number from a script-side list and gives 0 when the value is no array, is too short or
// holds null there, so an incomplete positionArray just means no shift on that axis.
double entry(const Dynamic& list, int i) {
  auto* items = list.as<runtime::ArrayBase>();
  return items && i < items->length() && !items->at(i).isNull() ? items->at(i).toFloat() : 0;
}

}  // namespace

void GameOverSubstate::resetVariables() {
  // These repeat the initial values of the statics above, so a changed default has to be changed
  // in both places. Assigning them first keeps one song's names from carrying over into the next.
  characterName = "bf-dead";
  deathSoundName = "bkn_loss_sfx";
  loopSoundName = "gameOver";
  endSoundName = "gameOverEnd";
  if (PlayState::SONG.isNull()) return;
  for (auto [key, target] : {std::pair{"gameOverChar", &characterName}, std::pair{"gameOverSound", &deathSoundName},
                             std::pair{"gameOverLoop", &loopSoundName}, std::pair{"gameOverEnd", &endSoundName}}) {
    Dynamic value = backend::Records::get(PlayState::SONG, key);
    if (value.isNull()) continue;
    std::string text = value.toString();
    // Blank text keeps the default; other text is taken as it is, blanks and all.
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) *target = text;
  }
}

// withArgument tells a hook that takes no argument from one whose argument happens to be null, as
// both arrive here as an empty Dynamic.
void GameOverSubstate::hook(const std::string& name, const Dynamic& argument, bool withArgument) {
  PlayState* game = PlayState::instance;
  if (!game) return;
  auto args = runtime::make<runtime::Array>();
  if (withArgument) args->push(argument);
  game->callOnScripts(name, args);
}

GameOverSubstate::GameOverSubstate(double x, double y, double, double) {
  if (PlayState* game = PlayState::instance) game->setOnScripts("inGameOver", Dynamic(true));
  Conductor::songPosition = 0;
  boyfriend = runtime::make<objects::Character>(x, y, characterName, true);
  boyfriend->x += entry(boyfriend->positionArray, 0);
  boyfriend->y += entry(boyfriend->positionArray, 1);
  add(boyfriend.get());
  FlxG::sound->play(backend::Paths::sound(deathSoundName));
  // Dropping the old target keeps the view still at the origin until update hands the camera to
  // camFollow.
  if (auto* cam = FlxG::camera()) {
    cam->scroll->set(0, 0);
    cam->target.reset();
  }
  boyfriend->playAnim("firstDeath");
  camFollow = runtime::make<flixel::FlxObject>(0, 0, 1, 1);
  // Read after the positionArray shift, so the point lies on the body where it really stands. It
  // is taken once and does not move with later animations.
  auto mid = boyfriend->getGraphicMidpoint();
  camFollow->setPosition(mid->x, mid->y);
  add(camFollow.get());
  // A dead character without its death animations (a missing sheet fell back to the
  // living one) would never reach the loop: the screen starts it at once instead.
  if (!boyfriend->animation->exists("firstDeath")) {
    runtime::trace("the dead character \"" + characterName +
                   "\" has no firstDeath animation; starting the game-over loop");
    startedDeath = true;
    coolStartDeath();
  }
}

void GameOverSubstate::create() {
  // Set before the hook runs, so that a script answering onGameOverStart already finds this screen
  // through instance.
  instance = this;
  hook("onGameOverStart");
  MusicBeatSubstate::create();
}

void GameOverSubstate::update(double elapsed) {
  MusicBeatSubstate::update(elapsed);
  hook("onUpdate", Dynamic(elapsed), true);
  backend::Controls* controls = get_controls();
  if (controls && controls->ACCEPT()) endBullshit();
  if (controls && controls->BACK()) exit();

  // The change to deathLoop takes two updates: the one that finds firstDeath finished sets
  // startedDeath and starts the music, and the next one switches the animation. curAnim is fetched
  // again afterwards because playAnim may have replaced it.
  if (auto* anim = boyfriend->animation->curAnim()) {
    if (anim->name == "firstDeath" && anim->finished && startedDeath) boyfriend->playAnim("deathLoop");
    anim = boyfriend->animation->curAnim();
    if (anim && anim->name == "firstDeath") {
      // isFollowingAlready makes this happen once, although the frame number stays at 12 or above
      // for many updates.
      if (anim->curFrame() >= 12 && !isFollowingAlready) {
        if (auto* cam = FlxG::camera()) cam->follow(camFollow.get(), flixel::FlxCameraFollowStyle::LOCKON, 0);
        updateCamera = true;
        isFollowingAlready = true;
      }
      // Only the voice line path sets playingDeathSound; it stops that path from being started a
      // second time.
      if (anim->finished && !playingDeathSound) {
        startedDeath = true;
        // The comparison is exact, so a stage called "Tank" gets the ordinary loop.
        if (backend::Records::text(PlayState::SONG, "stage") == "tank")
          warVoiceLine();
        else
          coolStartDeath();
      }
    }
  }
  if (auto* cam = FlxG::camera())
    cam->followLerp = updateCamera ? std::clamp(elapsed * 0.6 / (FlxG::getUpdateFramerate() / 60.0), 0.0, 1.0) : 0;
  // The song clock follows the loop music here, having been put to 0 in the constructor.
  if (auto* music = FlxG::sound->music.get(); music && music->getPlaying()) Conductor::songPosition = music->getTime();
  hook("onUpdatePost", Dynamic(elapsed), true);
}

// Starts the loop quietly at 0.2 under a randomly picked voice line, one of 25, and raises the
// music when the line ends.
void GameOverSubstate::warVoiceLine() {
  playingDeathSound = true;
  coolStartDeath(0.2);
  const int n = FlxG::random->intRange(1, 25);
  // The counted reference keeps this object valid until the sound's callback has run, even if the
  // screen was closed by then; the callback itself checks for that and for a retry under way.
  runtime::Ref<GameOverSubstate> self(this);
  auto done = states::MenuKit::callback([self] {
    if (self->isEnding || self->isDestroyed()) return;
    if (auto* music = FlxG::sound->music.get()) music->fadeIn(0.2, 1, 4);
  });
  FlxG::sound->play(backend::Paths::sound("gormGameover/gormGameover-" + std::to_string(n)), 1, false, nullptr, true,
                    done);
}

void GameOverSubstate::coolStartDeath(double volume) {
  FlxG::sound->playMusic(backend::Paths::music(loopSoundName), volume);
}

// isEnding lets the retry begin once, so further presses do not replay the sound or restart the
// timer. The state is reset 0.7 seconds of waiting plus a 2 second fade later, about 2.7 seconds
// after the press.
void GameOverSubstate::endBullshit() {
  if (isEnding) return;
  isEnding = true;
  boyfriend->playAnim("deathConfirm", true);
  if (auto* music = FlxG::sound->music.get()) music->stop();
  FlxG::sound->play(backend::Paths::music(endSoundName));
  // The timer is this screen's own and is cancelled when it goes, so it reaches the
  // screen without a counted reference (which would keep both alive for good). The
  // fade belongs to the camera and may outlive the screen: it holds one.
  retryTimer_ = runtime::make<flixel::util::FlxTimer>();
  retryTimer_->start(0.7, [owner = this](flixel::util::FlxTimer&) {
    if (owner->isDestroyed()) return;
    auto* cam = FlxG::camera();
    if (!cam) return;
    runtime::Ref<GameOverSubstate> self(owner);
    cam->fade(static_cast<int>(0xFF000000), 2, false, states::MenuKit::callback([self] {
                // The player may have left meanwhile; then the song is not started again.
                if (!self->isDestroyed()) backend::MusicBeatState::resetState();
              }));
  });
  hook("onGameOverConfirm", Dynamic(true), true);
}

// Does not look at isEnding, so back still works while a retry is waiting. Unlike a retry, it
// clears the death counter, and scripts hear the same onGameOverConfirm hook with false in place
// of true.
void GameOverSubstate::exit() {
  backend::DiscordClient::resetClientID();
  if (auto* music = FlxG::sound->music.get()) music->stop();
  PlayState::deathCounter = 0;
  PlayState::seenCutscene = false;
  PlayState::chartingMode = false;
  backend::Mods::loadTopMod();
  SongExit::toMenu("states.MurkleFreeplayState");
  FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
  hook("onGameOverConfirm", Dynamic(false), true);
}

GameOverSubstate::~GameOverSubstate() {
  // Needed here as well as in destroy, because the timer's callback holds a bare pointer to this
  // object and must not fire after it is gone.
  if (retryTimer_) retryTimer_->cancel();
}

void GameOverSubstate::destroy() {
  if (isDestroyed()) return;
  // Compared first, so a screen that goes late does not wipe the pointer of a newer one.
  if (instance == this) instance = nullptr;
  if (retryTimer_) retryTimer_->cancel();
  MusicBeatSubstate::destroy();
}

}  // namespace substates

VORTA_REGISTER(substates::GameOverSubstate, "substates.GameOverSubstate", backend::MusicBeatSubstate) {
  using substates::GameOverSubstate;
  b.ctor<double, double, double, double>()
      .field("boyfriend", &GameOverSubstate::boyfriend)
      .field("camFollow", &GameOverSubstate::camFollow)
      .field("updateCamera", &GameOverSubstate::updateCamera)
      .field("playingDeathSound", &GameOverSubstate::playingDeathSound)
      .field("stageSuffix", &GameOverSubstate::stageSuffix)
      .field("startedDeath", &GameOverSubstate::startedDeath)
      .field("isFollowingAlready", &GameOverSubstate::isFollowingAlready)
      .field("isEnding", &GameOverSubstate::isEnding)
      .method("destroy", [](GameOverSubstate& s) { s.destroy(); })
      .method("update", [](GameOverSubstate& s, double elapsed) { s.update(elapsed); })
      .method("create", [](GameOverSubstate& s) { s.create(); })
      .method("coolStartDeath",
              [](GameOverSubstate& s, runtime::Dynamic volume) {
                // A script that passes null gets full volume, the same as the default in the
                // header.
                s.coolStartDeath(volume.isNull() ? 1 : volume.toFloat());
              })
      .method("endBullshit", &GameOverSubstate::endBullshit)
      .staticProp("instance", [] { return GameOverSubstate::instance; })
      .staticField("characterName", &GameOverSubstate::characterName)
      .staticField("deathSoundName", &GameOverSubstate::deathSoundName)
      .staticField("loopSoundName", &GameOverSubstate::loopSoundName)
      .staticField("endSoundName", &GameOverSubstate::endSoundName)
      .staticMethod("resetVariables", &GameOverSubstate::resetVariables);
}
