/*
 * Runs the lead-in to a song on the play state it is given, which holds nearly all the state used
 * here. Starting it builds both rows of strums, publishes their positions to scripts and sets the
 * song clock before zero, then either jumps to a time or starts a five-tick timer. Each tick makes
 * characters dance, shows a picture or plays a sound where the tick has one, and tells stages and
 * scripts. Pictures fade out and remove themselves.
 */
#include "states/play/Countdown.h"

#include <cmath>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/StringTools.h"

#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"

namespace states {

using backend::Conductor;
using objects::Character;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;

void Countdown::generateStaticArrows(PlayState& p, int player) {
  const bool middle = PlayKit::flagSetting("middleScroll"), down = PlayKit::flagSetting("downScroll");
  const double x = middle ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X;
  const double y = down ? flixel::FlxG::height - 150 : 50;
  for (int i = 0; i < 4; ++i) {
    double target = 1;
    if (player < 1) {
      if (!PlayKit::flagSetting("opponentStrums"))
        target = 0;
      else if (middle)
        target = 0.35;
    }
    auto strum = runtime::make<StrumNote>(x, y, i, player);
    strum->downScroll = down;
    if (!PlayState::isStoryMode && !p.skipArrowStartTween) {
      strum->setAlpha(0);
      flixel::tweens::TweenOptions o;
      o.ease = flixel::tweens::FlxEase::circOut;
      // The fade-ins are staggered, starting at 0.5, 0.7, 0.9 and 1.1 seconds from left to right.
      o.startDelay = 0.5 + 0.2 * i;
      auto values = runtime::make<runtime::Anon>();
      values->setField("alpha", Dynamic(target));
      p.trackTween(flixel::tweens::FlxTween::tween(strum.get(), Dynamic(values), 1, o));
    } else {
      strum->setAlpha(target);
    }
    if (player == 1) {
      p.playerStrums->add(strum.get());
    } else {
      if (middle) {
        // In middle scroll the opponent's row is split around the player's: the first two strums
        // move by 310, the last two by a further half screen width and 25.
        strum->x += 310;
        if (i > 1) strum->x += flixel::FlxG::width / 2.0 + 25;
      }
      p.opponentStrums->add(strum.get());
    }
    p.strumLineNotes->add(strum.get());
    strum->postAddedToGroup();
  }
}

// Returns false only when the countdown had already started; a stop from a script still returns
// true.
bool Countdown::startCountdown(PlayState& p) {
  if (p.startedCountdown) {
    p.callOnScripts("onStartCountdown");
    return false;
  }
  PlayState::seenCutscene = true;
  p.inCutscene = false;
  // The stop leaves startedCountdown false, so a later call can start the countdown in earnest.
  // The cutscene flags above are already set by then.
  if (p.callOnScripts("onStartCountdown", {}, true) == vortalua::BopkinLua::Function_Stop) return true;
  // This has to come before the strums are made, because they read the flag to choose between
  // fading in and appearing at once.
  if (p.skipCountdown || PlayState::startOnTime > 0) p.skipArrowStartTween = true;
  p.generateStaticArrows(0);
  p.generateStaticArrows(1);
  // Published after the strums are built, so the defaults include the middle-scroll shift.
  for (int i = 0; i < p.playerStrums->length(); ++i) {
    p.setOnScripts("defaultPlayerStrumX" + std::to_string(i), Dynamic(p.playerStrums->member(i)->x));
    p.setOnScripts("defaultPlayerStrumY" + std::to_string(i), Dynamic(p.playerStrums->member(i)->y));
  }
  for (int i = 0; i < p.opponentStrums->length(); ++i) {
    p.setOnScripts("defaultOpponentStrumX" + std::to_string(i), Dynamic(p.opponentStrums->member(i)->x));
    p.setOnScripts("defaultOpponentStrumY" + std::to_string(i), Dynamic(p.opponentStrums->member(i)->y));
  }
  p.startedCountdown = true;
  // Five beats before zero, one for each tick: with a crochet of 500 ms the clock starts at -2500.
  Conductor::songPosition = -5 * Conductor::crochet;
  p.setOnScripts("startedCountdown", Dynamic(true));
  p.callOnScripts("onCountdownStarted");
  if (PlayState::startOnTime > 0) {
    p.clearNotesBefore(PlayState::startOnTime);
    p.setSongTime(PlayState::startOnTime - 350);
    return true;
  }
  if (p.skipCountdown) {
    p.setSongTime(0);
    return true;
  }
  p.moveCameraSection();
  // The tick number lives on the heap because this function returns before the timer first fires.
  // It counts up from 0 to 4 while the timer's remaining loops count down.
  auto counter = std::make_shared<int>(0);
  p.startTimer = runtime::make<flixel::util::FlxTimer>();
  p.trackTimer(p.startTimer);
  p.startTimer->start(
      Conductor::crochet / 1000 / p.playbackRate,
      [&p, counter](flixel::util::FlxTimer& t) { p.countdownTick((*counter)++, t.getLoopsLeft()); }, 5);
  return true;
}

void Countdown::countdownTick(PlayState& p, int counter, int loopsLeft) {
  if (p.gf) {
    // Adding 0.5 before the floor rounds to the nearest whole beat, since gfSpeed may make the
    // product fractional.
    int interval = static_cast<int>(std::floor(p.gfSpeed * p.gf->danceEveryNumBeats + 0.5));
    if (PlayKit::mayDance(p.gf.get(), loopsLeft, interval)) p.gf->dance();
  }
  for (Character* c : {p.boyfriend.get(), p.dad.get()})
    if (c && PlayKit::mayDance(c, loopsLeft, c->danceEveryNumBeats)) c->dance();
  const std::vector<std::string> keys = PlayKit::countdownImages();
  const bool aa = PlayKit::flagSetting("antialiasing") && !PlayState::get_isPixelStage();
  // Tick 0 has a sound but no picture, so ticks 1 to 3 use images 0 to 2. Tick 4 has neither.
  if (counter >= 1 && counter <= 3) {
    auto sprite = p.createCountdownSprite(keys[size_t(counter - 1)], aa);
    (counter == 1 ? p.countdownReady : counter == 2 ? p.countdownSet : p.countdownGo) = sprite;
  }
  if (counter >= 0 && counter <= 3)
    flixel::FlxG::sound->play(backend::Paths::sound(PlayKit::kIntroSounds[counter] + p.introSoundsSuffix), 0.6);
  const bool showOpponent = PlayKit::flagSetting("opponentStrums"), middle = PlayKit::flagSetting("middleScroll");
  p.notes->forEachAliveOf([&](Note* n) {
    if (n->mustPress || showOpponent) {
      n->copyAlpha = false;
      // Alpha is first reset from multAlpha, so the 0.35 for middle scroll does not build up from
      // tick to tick.
      n->setAlpha(n->multAlpha);
      if (middle && !n->mustPress) n->setAlpha(n->getAlpha() * 0.35);
    }
  });
  // A counter outside 0 to 4 falls back to 0, which keeps both the enum cast and the kTicks index
  // in range; scripts still get the raw counter.
  const int tick = counter >= 0 && counter <= 4 ? counter : 0;
  PlayKit::eachBaseStage(p, [&](backend::BaseStage& stage) { stage.countdownTick(backend::Countdown(tick), counter); });
  static const char* const kTicks[] = {"THREE", "TWO", "ONE", "GO", "START"};
  p.callOnLuas("onCountdownTick", PlayKit::list({Dynamic(counter)}));
  p.callOnHScript("onCountdownTick", PlayKit::list({Dynamic(kTicks[tick]), Dynamic(counter)}));
}

Ref<flixel::FlxSprite> Countdown::createCountdownSprite(PlayState& p, const std::string& image, bool antialias) {
  auto spr = runtime::make<flixel::FlxSprite>();
  spr->loadGraphic(backend::Paths::image(image));
  spr->setCameras(PlayKit::list({Dynamic(p.camHUD)}));
  spr->scrollFactor->set(0, 0);
  spr->updateHitbox();
  if (PlayState::get_isPixelStage()) spr->setGraphicSize(std::trunc(spr->getWidth() * PlayState::daPixelZoom));
  spr->screenCenter();
  spr->antialiasing = antialias;
  // Inserting at the index of the notes group puts the picture beneath the notes, so it does not
  // cover them.
  p.insert(p.indexOf(p.notes.get()), spr.get());
  flixel::tweens::TweenOptions o;
  o.ease = flixel::tweens::FlxEase::cubeInOut;
  // The completion callback holds its own reference, so the sprite outlives this call. It is taken
  // off the state before it is destroyed, so the state does not go on drawing a destroyed sprite.
  Ref<flixel::FlxSprite> keep = spr;
  o.onComplete = Dynamic(runtime::makeFunction([&p, keep](runtime::Args) {
    p.remove(keep.get());
    keep->destroy();
    return Dynamic();
  }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("alpha", Dynamic(0));
  p.trackTween(flixel::tweens::FlxTween::tween(spr.get(), Dynamic(values), Conductor::crochet / 1000, o));
  return spr;
}

}  // namespace states
