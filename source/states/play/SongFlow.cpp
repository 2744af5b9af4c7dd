/*
 * Runs a song from its first beat to the screen that follows it, with all state kept on the
 * PlayState passed in or in its statics. startSong turns the instrumental into the engine's music,
 * and the music's position then drives the clock that resyncVocals pulls the vocals to. When the
 * music runs out, finishSong mutes it and, at once or after the note offset, runs the end
 * call-back. endSong settles missed notes, saves the score and picks the next screen. The pause,
 * editor and death paths first check that their screen exists, so a missing one leaves the song
 * running.
 */
#include "states/play/SongFlow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/video/VideoHandler.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"

#include "backend/CustomFadeTransition.h"
#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/WeekData.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/util/FlxSave.h"
#include "states/LoadingState.h"
#include "flixel/util/FlxTimer.h"
#include "states/play/PlayKit.h"
#include "states/play/PlayPresence.h"
#include "states/PlayState.h"
#include "states/play/SongNotes.h"
#include "states/StoryMenuState.h"
#include "vortalua/BopkinLua.h"

namespace states {

using backend::Conductor;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;

// Expects generateSong to have made the instrumental and vocals and set silentInstrumental and
// instCutShort, since the branches here depend on them.
void SongFlow::startSong(PlayState& p) {
  p.startingSong = false;
  // The instrumental becomes the engine's music; out of the sound PlayKit::list, or the sound
  // front end would step it twice a frame.
  flixel::FlxG::sound->list->remove(p.inst.get(), true);
  // Music and p.inst are now the same sound, so openPauseMenu pauses the instrumental when it
  // pauses the engine's music.
  flixel::FlxG::sound->music = p.inst;
  p.inst->setVolume(1);
  // A silent song has no end of music to wait for: the frame update ends it. Nor has a
  // damaged file that stops early: once it has run out the song goes on silent.
  if (!p.silentInstrumental) {
    p.inst->play();
    p.inst->setPitch(p.playbackRate);
    // musicEnded is set on both paths because resyncVocals must not play the music again. A file
    // cut short also turns on the silent mode, in which setSongTime moves the clock and leaves the
    // sounds alone.
    p.inst->setOnComplete([&p] {
      p.musicEnded = true;
      if (p.instCutShort)
        p.silentInstrumental = true;
      else
        p.finishSong();
    });
  }
  p.vocals->play();
  // The song is entered half a second before the time asked for: 8000 starts at 7500, while 300
  // gives -200, which setSongTime raises to 0. The static is then cleared so that the next song
  // starts from its beginning.
  if (PlayState::startOnTime > 0) p.setSongTime(PlayState::startOnTime - 500);
  PlayState::startOnTime = 0;
  // The sounds were started above even if the state is paused, so they are held again here, after
  // the seek, which also plays them.
  if (p.paused) {
    p.inst->pause();
    p.vocals->pause();
  }
  // Without a sound to measure, the length comes from the chart: the last note or event plus two
  // beats, so 60000 ms with a 500 ms beat gives 61000. A file cut short takes the longer of the
  // two, so notes after the break still fall within the song.
  p.songLength = p.silentInstrumental ? SongNotes::chartEndTime(p)
                 : p.instCutShort       ? std::max(p.inst->getLength(), SongNotes::chartEndTime(p))
                                        : p.inst->getLength();
  for (flixel::FlxSprite* s :
       {static_cast<flixel::FlxSprite*>(p.timeBar.get()), static_cast<flixel::FlxSprite*>(p.timeTxt.get())}) {
    flixel::tweens::TweenOptions o;
    o.ease = flixel::tweens::FlxEase::circOut;
    auto values = runtime::make<runtime::Anon>();
    values->setField("alpha", Dynamic(1));
    p.trackTween(flixel::tweens::FlxTween::tween(s, Dynamic(values), 0.5, o));
  }
  p.resetRPC(true);
  p.setOnScripts("songLength", Dynamic(p.songLength));
  p.callOnScripts("onSongStart");
}

// Picks the way on after a cutscene. endSong sets endingSong before it calls the scripts'
// onEndSong, so a script can stop the end there, play a video, and have this method call endSong
// again when the video is over.
void SongFlow::startAndEnd(PlayState& p) {
  if (p.endingSong)
    p.endSong();
  else
    p.startCountdown();
}

void SongFlow::startVideo(PlayState& p, const std::string& name) {
  p.inCutscene = true;
  const std::string path = backend::Paths::video(name);
  // The error code keeps the file check from throwing on an unreadable path. symlink_status does
  // not follow links, so a link to a missing target still counts as there and reaches the player.
  std::error_code error;
  // A name that is there but cannot be played (a pipe, a folder, a file a script may not
  // read) goes to the player, which says why; the song goes on either way.
  if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
    p.startAndEnd();
    return;
  }
  auto video = runtime::make<flixel::video::VideoHandler>();
  video->setCamera(p.camHUD.get());
  p.add(video.get());
  // A file that fails to play also ends through the finish call-back, so the song goes on.
  // The state holds the player and a switch stops it without a call, so plain pointers
  // do here (owning ones would keep both alive through the player's own call-back).
  PlayState* self = &p;
  flixel::video::VideoHandler* player = video.get();
  video->finishCallback = Dynamic(runtime::makeFunction([self, player](runtime::Args) {
    player->kill();
    self->startAndEnd();
    return Dynamic();
  }));
  video->playVideo(path);
}

// Moves the music, the vocals and the clock together to a time in milliseconds; a negative time
// becomes 0. The sounds are paused before the seek and played after it, so a caller that wants a
// paused song must pause them again, as startSong does.
void SongFlow::setSongTime(PlayState& p, double time) {
  if (time < 0) time = 0;
  if (p.silentInstrumental) {
    Conductor::songPosition = time;
    return;
  }
  p.inst->pause();
  p.vocals->pause();
  p.inst->setTime(time);
  p.inst->setPitch(p.playbackRate);
  p.inst->play();
  p.musicEnded = false;  // played again from the time asked
  if (Conductor::songPosition <= p.vocals->getLength()) {
    p.vocals->setTime(time);
    p.vocals->setPitch(p.playbackRate);
  }
  p.vocals->play();
  Conductor::songPosition = time;
}

// The instrumental leads: the clock is read from it, then the vocals are moved to the clock. With
// the music at 61000 and vocals 60000 long, the vocals stay paused. A finishTimer means that
// finishSong has already begun the end.
void SongFlow::resyncVocals(PlayState& p) {
  // Music that has ended would start over from 0, and the clock with it.
  if (p.finishTimer || p.silentInstrumental || p.musicEnded || p.endingSong) return;
  p.vocals->pause();
  p.inst->play();
  p.inst->setPitch(p.playbackRate);
  Conductor::songPosition = p.inst->getTime();
  if (Conductor::songPosition > p.vocals->getLength()) return;  // they have ended: no replay from 0
  p.vocals->setTime(Conductor::songPosition);
  p.vocals->setPitch(p.playbackRate);
  p.vocals->play();
}

// Goes through endCallback rather than calling endSong, so whatever end is set there is the one
// that runs. A positive noteOffset delays it, in seconds for the timer: 200 ms waits 0.2 s. A zero
// or negative offset ends at once.
void SongFlow::finishSong(PlayState& p, bool ignoreNoteOffset) {
  p.updateTime = false;
  p.inst->setVolume(0);
  p.vocals->setVolume(0);
  p.vocals->pause();
  const double offset = PlayKit::numberSetting("noteOffset");
  if (offset <= 0 || ignoreNoteOffset) {
    p.runCallback(p.endCallback, "end call-back");
  } else {
    p.finishTimer = runtime::make<flixel::util::FlxTimer>();
    p.trackTimer(p.finishTimer);
    p.finishTimer->start(offset / 1000,
                         [&p](flixel::util::FlxTimer&) { p.runCallback(p.endCallback, "end call-back"); });
  }
}

// Returns false when the player dies on the final count or the chart editor opens, and true
// otherwise, including when a script stops the end or a switch is already under way.
bool SongFlow::endSong(PlayState& p) {
  if (!p.startingSong) {
    // Notes still left cost health as misses, except those within the last safe zone, which could
    // still have been hit. With a length of 60000 and a zone of 160, notes before 59840 count; ten
    // of them at a healthLoss of 1 take 0.5.
    const double limit = p.songLength - Conductor::safeZoneOffset;
    p.notes->forEachOf([&](Note* n) {
      if (n->strumTime < limit) p.health -= 0.05 * p.healthLoss;
    });
    // Notes not yet spawned are only counted, so none has to be made just to be charged.
    for (int k = p.unspawnNotes->countBefore(limit); k > 0; --k) p.health -= 0.05 * p.healthLoss;
    if (p.doDeathCheck()) return false;
  }
  p.timeBar->visible = false;
  p.timeTxt->visible = false;
  p.canPause = false;
  p.endingSong = true;
  p.camZooming = false;
  p.inCutscene = false;
  p.updateTime = false;
  // These are statics and outlive this state, so they are cleared here for the next song.
  PlayState::deathCounter = 0;
  PlayState::seenCutscene = false;
  if (p.callOnScripts("onEndSong", {}, true) == vortalua::BopkinLua::Function_Stop || p.transitioning) return true;

  // Practice and bot play are offered too: the store keeps only a better result.
  const double accuracy = std::isnan(p.ratingPercent) ? 0 : p.ratingPercent;
  // The accuracy is NaN when there is no rating, and 0 is stored in its place.
  backend::Highscore::saveScore(PlayKit::songField("song").toString(), p.songScore, PlayState::storyDifficulty,
                                accuracy);
  p.set_playbackRate(1);
  // Checked here as well as in openChartEditor: without the editor that call would just return and
  // leave the ended song with no next screen, so the normal way out is taken instead.
  if (PlayState::chartingMode && PlayKit::screenExists("states.editors.ChartingState")) {
    p.openChartEditor();
    return false;
  }
  PlayState::cancelMusicFadeTween();
  if (PlayState::isStoryMode) {
    PlayState::campaignScore += p.songScore;
    PlayState::campaignMisses += p.songMisses;
    // The song just played stands first in the playlist, so after this the front is the next one
    // and an empty list means the week is over.
    if (!PlayState::storyPlaylist->items.empty())
      PlayState::storyPlaylist->items.erase(PlayState::storyPlaylist->items.begin());
    if (PlayState::storyPlaylist->items.empty()) {
      finishWeek(p);
    } else {
      std::string suffix = backend::Difficulty::getFilePath(PlayState::storyDifficulty);
      std::string next = PlayState::storyPlaylist->items.front();
      runtime::trace("LOADING NEXT SONG");
      runtime::trace(backend::Paths::formatToSongPath(next) + suffix);
      PlayState::prevCamFollow = p.camFollow;
      // The chart must be replaced before the new PlayState is made below, as the song is read
      // from this static. A next song "Alpha" with the suffix "-hard" loads "Alpha-hard" from the
      // folder of "Alpha".
      PlayState::SONG = backend::Song::loadFromJson(next + suffix, next);
      flixel::addons::transition::FlxTransitionableState::skipNextTransIn = true;
      flixel::addons::transition::FlxTransitionableState::skipNextTransOut = true;
      if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->stop();
      PlayState::cancelMusicFadeTween();
      backend::MusicBeatState::switchState(LoadingState::getNextState(runtime::make<PlayState>(), false));
    }
  } else {
    runtime::trace("WENT BACK TO FREEPLAY??");
    backend::Mods::loadTopMod();
    backend::DiscordClient::resetClientID();
    if (flixel::addons::transition::FlxTransitionableState::skipNextTransIn)
      backend::CustomFadeTransition::nextCamera = nullptr;
    PlayKit::switchByName("states.MurkleFreeplayState");
    flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
    PlayState::changedDifficulty = false;
  }
  // From here a second call stops at the check after onEndSong, so the score is not added or the
  // playlist shortened twice.
  p.transitioning = true;
  return true;
}

void SongFlow::finishWeek(PlayState& p) {
  backend::Mods::loadTopMod();
  flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
  backend::DiscordClient::resetClientID();
  PlayState::cancelMusicFadeTween();
  if (flixel::addons::transition::FlxTransitionableState::skipNextTransIn)
    backend::CustomFadeTransition::nextCamera = nullptr;
  backend::MusicBeatState::switchState(runtime::make<StoryMenuState>());
  // A week played in practice or by the bot doesn't count as finished.
  if (!PlayKit::gameplay("practice", Dynamic(false)).truthy() &&
      !PlayKit::gameplay("botplay", Dynamic(false)).truthy()) {
    // storyWeek is an index into the list, so it is checked against both ends before the week is
    // marked.
    auto* list = backend::WeekData::weeksList.get();
    if (list && PlayState::storyWeek >= 0 && PlayState::storyWeek < list->length())
      StoryMenuState::weekCompleted->set(list->at(PlayState::storyWeek), Dynamic(true));
    // Without the week list there is no name to file the score under; an empty key would
    // collect every such week's score in one entry.
    const std::string week = backend::WeekData::getWeekFileName().value_or("");
    if (!week.empty()) backend::Highscore::saveWeekScore(week, PlayState::campaignScore, PlayState::storyDifficulty);
    // The flush comes after the field is set, so the completed weeks are part of what is written.
    if (auto* data = flixel::FlxG::save->data.asObject()) {
      data->setField("weekCompleted", Dynamic(StoryMenuState::weekCompleted));
      flixel::FlxG::save->flush();
    }
  }
  PlayState::changedDifficulty = false;
}

// Returns true only when the game-over screen is entered. skipHealthCheck alone kills nobody: it
// counts together with instakillOnMiss, otherwise health must be 0 or less. Practice mode prevents
// death, and isDead keeps the screen from opening twice.
bool SongFlow::doDeathCheck(PlayState& p, bool skipHealthCheck) {
  if (!(((skipHealthCheck && p.instakillOnMiss) || p.health <= 0) && !p.practiceMode && !p.isDead)) return false;
  // Without a game-over screen the song plays on rather than freezing with no way out.
  if (!PlayKit::screenExists("substates.GameOverSubstate")) {
    PlayKit::traceMissingOnce("substates.GameOverSubstate", "the song plays on");
    return false;
  }
  // A script can refuse the death here, before anything has changed. Health is not restored, so
  // the next check asks again.
  if (p.callOnScripts("onGameOver", {}, true) == vortalua::BopkinLua::Function_Stop) return false;
  p.boyfriend->stunned = true;
  ++PlayState::deathCounter;
  p.paused = true;
  p.vocals->stop();
  p.inst->stop();
  // Unlike under the pause menu, the song is neither updated nor drawn behind this screen.
  p.persistentUpdate = false;
  p.persistentDraw = false;
  // Tweens and timers made by scripts are set active, even if a pause had stopped them; entries of
  // another type are passed over.
  for (const Dynamic& v : p.modchartTweens->valueList()) {
    if (auto* t = v.as<flixel::tweens::FlxTween>()) t->active = true;
  }
  for (const Dynamic& v : p.modchartTimers->valueList()) {
    if (auto* t = v.as<flixel::util::FlxTimer>()) t->active = true;
  }
  auto pos = p.boyfriend->getScreenPosition();
  // The character's own offset is taken off its screen position: a y of 450 with an offset of 350
  // passes 100.
  Dynamic screen = PlayKit::classNamed("substates.GameOverSubstate")
                       ->create(std::vector<Dynamic>{Dynamic(pos->x - PlayKit::element(p.boyfriend->positionArray, 0)),
                                                     Dynamic(pos->y - PlayKit::element(p.boyfriend->positionArray, 1)),
                                                     Dynamic(p.camFollow->x), Dynamic(p.camFollow->y)});
  if (auto* sub = screen.as<flixel::FlxSubState>()) p.openSubState(sub);
  p.isDead = true;
  return true;
}

void SongFlow::openPauseMenu(PlayState& p) {
  const char* menu = p.useMurklePause ? "substates.MurklePauseSubState" : "substates.PauseSubState";
  if (!PlayKit::screenExists(menu)) {
    PlayKit::traceMissingOnce(menu, "the song plays on");
    return;
  }
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
  p.persistentUpdate = false;
  p.persistentDraw = true;
  p.paused = true;
  if (flixel::FlxG::sound->music) {
    flixel::FlxG::sound->music->pause();
    p.vocals->pause();
  }
  // A key held when the menu opens may be released behind it, so lit receptors go back to rest
  // now. Clearing resetAnim drops any reset still pending. Bot play is left as it is.
  if (!p.cpuControlled)
    p.playerStrums->forEachOf([](StrumNote* s) {
      if (s->animation->curAnim() && s->animation->getName() != "static") {
        s->playAnim("static");
        s->resetAnim = 0;
      }
    });
  auto pos = p.boyfriend->getScreenPosition();
  Dynamic screen = PlayKit::classNamed(menu)->create(std::vector<Dynamic>{Dynamic(pos->x), Dynamic(pos->y)});
  if (auto* sub = screen.as<flixel::FlxSubState>()) p.openSubState(sub);
  PlayPresence::send(p, p.detailsPausedText);
}

void SongFlow::openChartEditor(PlayState& p) {
  if (!PlayKit::screenExists("states.editors.ChartingState")) {
    PlayKit::traceMissingOnce("states.editors.ChartingState", "the song plays on");
    return;
  }
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
  p.persistentUpdate = false;
  p.paused = true;
  PlayState::cancelMusicFadeTween();
  // endSong reads this flag and returns to the editor when the song is over.
  PlayState::chartingMode = true;
  PlayPresence::chartEditor();
  PlayKit::switchByName("states.editors.ChartingState");
}

void SongFlow::openCharacterEditor(PlayState& p) {
  if (!PlayKit::screenExists("states.editors.CharacterEditorState")) {
    PlayKit::traceMissingOnce("states.editors.CharacterEditorState", "the song plays on");
    return;
  }
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
  p.persistentUpdate = false;
  p.paused = true;
  PlayState::cancelMusicFadeTween();
  PlayPresence::characterEditor();
  // The editor is opened on the song's player2 character.
  PlayKit::switchByName("states.editors.CharacterEditorState", std::vector<Dynamic>{PlayKit::songField("player2")});
}

// The flag is written outright and no earlier value is kept, so a resume sets going everything
// walked here, whoever had stopped it.
void SongFlow::setTimedActive(PlayState& p, bool active) {
  // A finished timer is skipped, as a resume would otherwise mark it active again.
  for (auto* t : {p.startTimer.get(), p.finishTimer.get()})
    if (t && !t->finished) t->active = active;
  if (p.songSpeedTween) p.songSpeedTween->active = active;
  // A song may have no gf, and colorTween is a dynamic value that need not hold a tween, so both
  // are tested.
  for (objects::Character* c : {p.boyfriend.get(), p.gf.get(), p.dad.get()})
    if (c)
      if (auto* t = c->colorTween.as<flixel::tweens::FlxTween>()) t->active = active;
  for (const Dynamic& v : p.modchartTweens->valueList())
    if (auto* t = v.as<flixel::tweens::FlxTween>()) t->active = active;
  for (const Dynamic& v : p.modchartTimers->valueList())
    if (auto* t = v.as<flixel::util::FlxTimer>()) t->active = active;
  // The song's own tweens and timers (pop-ups, camera, score) stand still with it.
  for (auto& t : p.tweens_)
    if (t) t->active = active;
  for (auto& t : p.timers_)
    if (t && !t->finished) t->active = active;
}

}  // namespace states
