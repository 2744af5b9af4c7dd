/*
 * Moves the song on by one frame and reacts to each new step, beat and section, keeping its state
 * in the PlayState it is given. In update() the order matters: the clock advances before notes are
 * spawned, keys are checked and events fire, so these steps see this frame's position. The frame
 * ends by saving a clock reading and song position, from which PlayInput times key presses between
 * frames. The step, beat and section reactions hand the new counter to the scripts before calling
 * their hook.
 */
#include "states/play/PlayFrame.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/util/FlxSort.h"
#include "lime/app/Backend.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/play/Countdown.h"
#include "states/play/PlayKit.h"
#include "states/play/SongNotes.h"

#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"

namespace states {

using backend::Conductor;
using backend::Records;
using objects::Character;
using objects::Note;
using runtime::Dynamic;
using runtime::StringTools;

void PlayFrame::update(PlayState& p, double elapsed) {
  p.callOnScripts("onUpdate", PlayKit::list({Dynamic(elapsed)}));
  auto* cam = flixel::FlxG::camera();
  if (cam) cam->followLerp = 0;
  if (!p.inCutscene && !p.paused) {
    // At 60 updates a second with speed and rate 1 this gives 2.4 / 60 = 0.04. In a cutscene or
    // pause the 0 set above stays.
    if (cam)
      cam->followLerp = std::clamp(
          elapsed * 2.4 * p.cameraSpeed * p.playbackRate / (flixel::FlxG::getUpdateFramerate() / 60.0), 0.0, 1.0);
    std::string name = PlayKit::animName(p.boyfriend.get());
    // Idle time must be unbroken: another animation, or the song starting or ending, sets it back
    // to 0.
    if (!p.startingSong && !p.endingSong && StringTools::startsWith(name, "idle")) {
      p.boyfriendIdleTime += elapsed;
      if (p.boyfriendIdleTime >= 0.15) p.boyfriendIdled = true;
    } else {
      p.boyfriendIdleTime = 0;
    }
  }
  p.MusicBeatState::update(elapsed);
  p.setOnScripts("curDecStep", Dynamic(p.curDecStep));
  p.setOnScripts("curDecBeat", Dynamic(p.curDecBeat));
  if (p.botplayTxt && p.botplayTxt->visible) {
    // The phase is in degrees and grows by 180 a second: the alpha is 1 at 0, 0 at 90 (half a
    // second in) and 1 again at 180.
    p.botplaySine += 180 * elapsed;
    p.botplayTxt->setAlpha(1 - std::sin(M_PI * p.botplaySine / 180));
  }
  auto* controls = p.get_controls();
  // The hook comes last in the condition, so scripts are asked only when the pause could really
  // open.
  if (controls && controls->justPressed("pause") && p.startedCountdown && p.canPause &&
      p.callOnScripts("onPause", {}, true) != vortalua::BopkinLua::Function_Stop)
    p.openPauseMenu();
  if (controls && controls->justPressed("debug_1") && !p.endingSong && !p.inCutscene) p.openChartEditor();

  for (objects::HealthIcon* icon : {p.iconP1.get(), p.iconP2.get()}) {
    // The part of the scale above 1 shrinks by this factor. After a beat's 1.2, a frame of 1/60 s
    // gives 0.85 and so 1.17; the clamp makes a very long frame land on 1 instead of passing it.
    double f = std::clamp(1 - elapsed * 9 * p.playbackRate, 0.0, 1.0);
    double s = 1 + (icon->scale->x - 1) * f;
    icon->scale->set(s, s);
    icon->updateHitbox();
  }
  if (p.health > 2) p.health = 2;
  // Uses the scale just eased: at scale 1 the offset from the bar's centre is -26, at 1.2 it is 15
  // - 26 = -11.
  p.iconP1->x = p.healthBar->barCenter + (150 * p.iconP1->scale->x - 150) / 2 - 26;
  p.iconP2->x = p.healthBar->barCenter - (150 * p.iconP2->scale->x) / 2 - 52;
  p.iconP1->animation->setFrameIndex(p.healthBar->percent < 20 ? 1 : 0);
  p.iconP2->animation->setFrameIndex(p.healthBar->percent > 80 ? 1 : 0);
  if (controls && controls->justPressed("debug_2") && !p.endingSong && !p.inCutscene) p.openCharacterEditor();

  // Runs through the countdown too, from a negative position up to 0, where startSong() takes
  // over. Until the countdown starts, the position is held five crochets below zero: -2500 for a
  // crochet of 500.
  if (p.startedCountdown && !p.paused) Conductor::songPosition += flixel::FlxG::elapsed * 1000 * p.playbackRate;
  if (p.startingSong) {
    if (p.startedCountdown && Conductor::songPosition >= 0)
      p.startSong();
    else if (!p.startedCountdown)
      Conductor::songPosition = -Conductor::crochet * 5;
  } else if (!p.paused && p.updateTime) {
    double curTime = std::max(0.0, Conductor::songPosition - PlayKit::numberSetting("noteOffset"));
    p.songPercent = p.songLength > 0 ? curTime / p.songLength : 0;
    double calc = PlayKit::setting("timeBarType").toString() == "Time Elapsed" ? curTime : p.songLength - curTime;
    // Rounded down to whole seconds and never negative: 125400 ms shows as "2:05".
    int seconds = std::max(0, static_cast<int>(std::floor(calc / 1000)));
    if (PlayKit::setting("timeBarType").toString() != "Song Name")
      p.timeTxt->setText(std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                         std::to_string(seconds % 60));
    // Without an instrumental nothing calls the song's end: the clock does.
    if (p.silentInstrumental && !p.endingSong && Conductor::songPosition >= p.songLength) p.finishSong();
  }
  if (p.camZooming && cam) {
    double f = std::clamp(1 - elapsed * 3.125 * p.camZoomingDecay * p.playbackRate, 0.0, 1.0);
    cam->setZoom(p.defaultCamZoom + (cam->getZoom() - p.defaultCamZoom) * f);
    p.camHUD->setZoom(1 + (p.camHUD->getZoom() - 1) * f);
  }
  // Reset just empties the health; the death itself is left to doDeathCheck(), so this has to come
  // before it.
  if (!PlayKit::flagSetting("noReset") && controls && controls->justPressed("reset") && p.canReset && !p.inCutscene &&
      p.startedCountdown && !p.endingSong) {
    p.health = 0;
    runtime::trace("RESET = True");
  }
  p.doDeathCheck();
  SongNotes::spawnNotes(p);
  if (p.generatedMusic) {
    if (!p.inCutscene) {
      // keysCheck() also returns the player's character to dancing; under botplay it is not
      // called, so the dance is started here.
      if (!p.cpuControlled) {
        p.keysCheck();
      } else if (p.boyfriend && PlayKit::doneSinging(p.boyfriend.get())) {
        p.boyfriend->dance();
      }
      if (p.notes->length() > 0) {
        if (p.startedCountdown)
          SongNotes::noteWalk(p);
        else
          p.notes->forEachAliveOf([](Note* n) {
            n->canBeHit = false;
            n->wasGoodHit = false;
          });
      }
    }
    // Outside the cutscene test, so chart events go on being checked during a cutscene.
    p.checkEventNote();
  }
  p.setOnScripts("cameraX", Dynamic(p.camFollow->x));
  p.setOnScripts("cameraY", Dynamic(p.camFollow->y));
  p.setOnScripts("botPlay", Dynamic(p.cpuControlled));
  p.callOnScripts("onUpdatePost", PlayKit::list({Dynamic(elapsed)}));
  // The clock reading and the position belong together and are taken side by side; the flag tells
  // PlayInput::onKeyPress that a pair exists.
  p.frameClock_ = lime::app::Backend::instance().now();
  p.framePosition_ = Conductor::songPosition;
  p.frameReference_ = true;
}

void PlayFrame::stepHit(PlayState& p) {
  if (!p.silentInstrumental && p.inst->getTime() >= -PlayKit::numberSetting("noteOffset")) {
    const double target = Conductor::songPosition - Conductor::offset;
    const double limit = 20 * p.playbackRate;
    // The allowed drift grows with the rate: 20 ms at rate 1, 30 ms at 1.5. The vocals count only
    // when the chart asks for voices.
    if (std::abs(p.inst->getTime() - target) > limit ||
        (PlayKit::songField("needsVoices").truthy() && std::abs(p.vocals->getTime() - target) > limit))
      p.resyncVocals();
  }
  p.MusicBeatState::stepHit();
  // A repeated step gets no second script call, though the drift check and the base reaction above
  // have run.
  if (p.curStep == p.lastStepHit) return;
  p.lastStepHit = p.curStep;
  p.setOnScripts("curStep", Dynamic(p.curStep));
  p.callOnScripts("onStepHit");
}

void PlayFrame::beatHit(PlayState& p) {
  // Beats at or below the last one handled are ignored, so a clock moved back does not repeat
  // them.
  if (p.lastBeatHit >= p.curBeat) return;
  if (p.generatedMusic) {
    const bool down = PlayKit::flagSetting("downScroll");
    p.notes->sort(flixel::util::FlxSort::byY,
                  down ? flixel::util::FlxSort::ASCENDING : flixel::util::FlxSort::DESCENDING);
  }
  for (objects::HealthIcon* icon : {p.iconP1.get(), p.iconP2.get()}) {
    icon->scale->set(1.2, 1.2);
    icon->updateHitbox();
  }
  // The interval is rounded to the nearest beat: 1 * 1.5 becomes 2, while 2 * 0.2 becomes 0, which
  // mayDance() refuses.
  if (p.gf && PlayKit::mayDance(p.gf.get(), p.curBeat,
                                static_cast<int>(std::floor(p.gf->danceEveryNumBeats * p.gfSpeed + 0.5))))
    p.gf->dance();
  for (Character* c : {p.boyfriend.get(), p.dad.get()})
    if (c && PlayKit::mayDance(c, p.curBeat, c->danceEveryNumBeats)) c->dance();
  p.MusicBeatState::beatHit();
  p.lastBeatHit = p.curBeat;
  p.setOnScripts("curBeat", Dynamic(p.curBeat));
  p.callOnScripts("onBeatHit");
}

void PlayFrame::sectionHit(PlayState& p) {
  Dynamic section = PlayKit::sectionAt(p.curSection);
  // Outside the chart the section is null: camera, tempo and section values stay as they are, but
  // the counter and hook still go out.
  if (!section.isNull()) {
    if (p.generatedMusic && !p.endingSong && !p.isCameraOnForcedPos) p.moveCameraSection();
    auto* cam = flixel::FlxG::camera();
    if (p.camZooming && cam && cam->getZoom() < 1.35 && PlayKit::flagSetting("camZooms")) {
      // A small bump that update() eases away again; from a zoom of 1.35 on, nothing more is
      // added.
      cam->setZoom(cam->getZoom() + 0.015 * p.camZoomingMult);
      p.camHUD->setZoom(p.camHUD->getZoom() + 0.03 * p.camZoomingMult);
    }
    if (Records::get(section, "changeBPM").truthy()) {
      // The tempo is set first, so the scripts receive the Conductor's values as they stand after
      // the change.
      Conductor::set_bpm(Records::get(section, "bpm").toFloat());
      p.setOnScripts("curBpm", Dynamic(Conductor::bpm));
      p.setOnScripts("crochet", Dynamic(Conductor::crochet));
      p.setOnScripts("stepCrochet", Dynamic(Conductor::stepCrochet));
    }
    p.setOnScripts("mustHitSection", Records::get(section, "mustHitSection"));
    p.setOnScripts("altAnim", Records::get(section, "altAnim"));
    p.setOnScripts("gfSection", Records::get(section, "gfSection"));
  }
  p.MusicBeatState::sectionHit();
  p.setOnScripts("curSection", Dynamic(p.curSection));
  p.callOnScripts("onSectionHit");
}

}  // namespace states
