/*
 * Gives scripts control of the running song: changing, restarting or leaving it, starting dialogue
 * and videos, and reading or writing score, health and rating. The calls act on the current
 * PlayState from LuaUtils::game() and on static state such as PlayState::SONG, which outlives a
 * single play. Calls that leave the song set that shared state, request the next screen and stop
 * the camera. Counter writes also refresh the rating, while the rating setters write their fields
 * directly.
 */
#include "vortalua/SongFunctions.h"

#include "backend/Conductor.h"
#include "backend/CustomFadeTransition.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxColor.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "states/LoadingState.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "substates/PauseMenu.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Dynamic;
using states::PlayState;

namespace {

// A lerp of 0 keeps the camera from moving on towards its target while the song is being left.
// There may be no camera, hence the check.
void stopFollowing() {
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
}

// The counters and the rating; the counters recalculate the rating when set.
using Counter = int PlayState::*;
// Builds the body shared by the add and set functions; the member pointer picks the counter. With
// a score of 300 and an argument of 50, adding gives 350 and setting gives 50.
FunctionTable::Body counter(Counter field, bool add) {
  return [field, add](const LuaArgs& a) {
    PlayState& p = LuaUtils::game();
    const int value = a.integer(0);
    // The sum is made in long long because int overflow would be undefined. Past the range it
    // wraps: 2147483647 plus 1 is stored as -2147483648.
    p.*field = add ? static_cast<int>(static_cast<long long>(p.*field) + value) : value;
    // Must follow the write, so that the rating is worked out from the new count.
    p.RecalculateRating();
    return Dynamic();
  };
}

}  // namespace

void SongFunctions::implement(FunctionTable& table) {
  table
      .global(
          "loadSong", "song: text = this song, difficulty: integer = -1",
          [](const LuaArgs& a) {
            PlayState& p = LuaUtils::game();
            std::string name = a.text(0);
            // Has to be read before SONG is replaced below, as the default is the song now
            // playing.
            if (name.empty()) name = backend::Records::text(PlayState::SONG, "song");
            int difficulty = a.integer(1);
            // -1 stands for the difficulty in use, so a script can change the song alone.
            if (difficulty == -1) difficulty = PlayState::storyDifficulty;
            // Both statics are set before the next PlayState is created, so it starts with the new
            // chart and difficulty.
            PlayState::SONG = backend::Song::loadFromJson(backend::Highscore::formatSong(name, difficulty), name);
            PlayState::storyDifficulty = difficulty;
            // Keeps this state from updating beneath a substate while it is on its way out.
            p.persistentUpdate = false;
            backend::MusicBeatState::switchState(states::LoadingState::getNextState(runtime::make<PlayState>(), false));
            // The instrumental and the vocals are separate sounds, so each is paused and muted,
            // and either may be absent.
            if (auto& music = flixel::FlxG::sound->music) {
              music->pause();
              music->setVolume(0);
            }
            if (p.vocals) {
              p.vocals->pause();
              p.vocals->setVolume(0);
            }
            stopFollowing();
            return Dynamic();
          })
      .global("startCountdown", "", [](const LuaArgs&) { return Dynamic(LuaUtils::game().startCountdown()); })
      .global("endSong", "",
              [](const LuaArgs&) {
                PlayState& p = LuaUtils::game();
                // Done first, so endSong does not run with the remaining notes still in play.
                p.KillNotes();
                return Dynamic(p.endSong());
              })
      .global("restartSong", "skipTransition: flag = false",
              [](const LuaArgs& a) {
                PlayState& p = LuaUtils::game();
                // The same preparation as in loadSong: the old state stops updating under a
                // substate and its camera stops following before the restart is requested.
                p.persistentUpdate = false;
                stopFollowing();
                substates::PauseMenu::restartSong(a.flag(0));
                return Dynamic(true);
              })
      .global("exitSong", "skipTransition: flag = false",
              [](const LuaArgs& a) {
                using flixel::addons::transition::FlxTransitionableState;
                PlayState& p = LuaUtils::game();
                // The flags are only ever raised here. Passing false does not clear them, so a
                // skip requested earlier still holds.
                if (a.flag(0)) {
                  FlxTransitionableState::skipNextTransIn = true;
                  FlxTransitionableState::skipNextTransOut = true;
                }
                // Comes before the menu music starts, so a fade left over from the song is not
                // still running then.
                PlayState::cancelMusicFadeTween();
                // Depends on the flag as it stands after the block above. A skipped transition
                // gets no camera; otherwise the fade is drawn on camOther.
                backend::CustomFadeTransition::nextCamera =
                    FlxTransitionableState::skipNextTransIn ? runtime::Ref<flixel::FlxCamera>() : p.camOther;
                // The way out follows the way in: story mode returns to the story menu, everything
                // else to the free play list.
                auto next = states::MenuKit::screenNamed(PlayState::isStoryMode ? "states.StoryMenuState"
                                                                                : "states.FreeplayState");
                backend::MusicBeatState::switchState(next);
                backend::DiscordClient::resetClientID();
                flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
                // These are static and would carry over into the next song if they were not
                // cleared.
                PlayState::changedDifficulty = false;
                PlayState::chartingMode = false;
                // Marks the song as already being left, for code that tests this flag while the
                // old state still exists.
                p.transitioning = true;
                stopFollowing();
                // Runs after the menu music was looked up, so whatever mod this selects has no
                // effect on that lookup.
                backend::Mods::loadTopMod();
                return Dynamic(true);
              })
      .global("getSongPosition", "", [](const LuaArgs&) { return Dynamic(backend::Conductor::songPosition); })
      .global("triggerEvent", "name: text, value1: text, value2: text",
              [](const LuaArgs& a) {
                // The event is given the current song position as its time, as if it had been
                // charted at this moment.
                LuaUtils::game().triggerEvent(a.text(0), a.text(1), a.text(2), backend::Conductor::songPosition);
                return Dynamic(true);
              })
      .global("startDialogue", "file: text, music: text = none",
              [](const LuaArgs& a) {
                PlayState& p = LuaUtils::game();
                const std::string folder =
                    backend::Paths::formatToSongPath(backend::Records::text(PlayState::SONG, "song"));
                // With a song folder "tiny" and the file "intro" this gives
                // "data/tiny/intro.json"; the script passes the name without its extension.
                const std::string relative = "data/" + folder + "/" + a.text(0) + ".json";
                // A mod's file wins over the game's own. The fallback path may not exist either,
                // so it is checked again before it is parsed.
                std::string path = backend::Paths::modFolders(relative);
                if (!backend::GameFiles::exists(path)) path = backend::Paths::getPath(relative, "TEXT");
                BopkinLua::luaTrace("startDialogue: Trying to load dialogue: " + path);
                if (!backend::GameFiles::exists(path)) {
                  BopkinLua::luaTrace("startDialogue: Dialogue file not found", {.color = FlxColor::RED});
                  // A script that held the countdown back for the dialogue would otherwise leave
                  // the song waiting, so a missing file moves it on.
                  p.startAndEnd();
                  return Dynamic(false);
                }
                Dynamic dialogue = cutscenes::DialogueBoxVorta::parseDialogue(path);
                auto* lines = backend::Records::get(dialogue, "dialogue").as<runtime::ArrayBase>();
                // Covers a file without a "dialogue" list as well as an empty list.
                if (!lines || lines->length() == 0) {
                  // The script has held the countdown back for this dialogue: with no
                  // lines to show, the song goes on as it would after them.
                  BopkinLua::luaTrace("startDialogue: Your dialogue file is badly formatted!",
                                      {.color = FlxColor::RED});
                  runtime::trace("startDialogue: " + path + " has no dialogue lines, going on without it");
                  p.startAndEnd();
                  return Dynamic(false);
                }
                // Order and count must match the startDialogue method called by name below: the
                // parsed dialogue, then the music.
                Dynamic args[2] = {dialogue, a.textValue(1)};
                p.callMethod("startDialogue", runtime::Args(args, 2));
                BopkinLua::luaTrace("startDialogue: Successfully loaded dialogue", {.color = int(0xFF008000)});
                return Dynamic(true);
              })
      .global("startVideo", "name: text",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                // Checked before the game is touched, so a wrong name changes nothing but the log.
                // Unlike startDialogue, this failure does not move the song on; the script has to
                // act on the false.
                if (backend::GameFiles::exists(backend::Paths::video(name))) {
                  LuaUtils::game().startVideo(name);
                  return Dynamic(true);
                }
                BopkinLua::luaTrace("startVideo: Video file not found: " + name, {.color = FlxColor::RED});
                return Dynamic(false);
              })
      .global("addScore", "n: integer", counter(&PlayState::songScore, true))
      .global("addMisses", "n: integer", counter(&PlayState::songMisses, true))
      .global("addHits", "n: integer", counter(&PlayState::songHits, true))
      .global("setScore", "n: integer", counter(&PlayState::songScore, false))
      .global("setMisses", "n: integer", counter(&PlayState::songMisses, false))
      .global("setHits", "n: integer", counter(&PlayState::songHits, false))
      .global("getScore", "", [](const LuaArgs&) { return Dynamic(LuaUtils::game().songScore); })
      .global("getMisses", "", [](const LuaArgs&) { return Dynamic(LuaUtils::game().songMisses); })
      .global("getHits", "", [](const LuaArgs&) { return Dynamic(LuaUtils::game().songHits); })
      // Written by name, as setProperty does: a health that is not a finite number is refused.
      .global("setHealth", "value: number",
              [](const LuaArgs& a) {
                Dynamic(&LuaUtils::game()).set("health", Dynamic(a.number(0)));
                return Dynamic();
              })
      .global("addHealth", "value: number",
              [](const LuaArgs& a) {
                PlayState& game = LuaUtils::game();
                // Goes through the same write by name as setHealth, so an argument that makes the
                // sum infinite or not a number is refused too. Health 1 with an argument of 0.5
                // asks for 1.5; no limits are applied here.
                Dynamic(&game).set("health", Dynamic(game.health + a.number(0)));
                return Dynamic();
              })
      .global("getHealth", "", [](const LuaArgs&) { return Dynamic(LuaUtils::game().health); })
      .global("setRatingPercent", "value: number",
              [](const LuaArgs& a) {
                // Written without recalculating, which could replace the value at once. A later
                // addScore or other counter write does recalculate, so a script that wants its own
                // rating to last should set it after those.
                LuaUtils::game().ratingPercent = a.number(0);
                return Dynamic();
              })
      .global("setRatingName", "name: text",
              [](const LuaArgs& a) {
                // Changes just the name; the percentage and the FC text stay as they are, so a
                // script that wants a matching set has to write all three.
                LuaUtils::game().ratingName = a.text(0);
                return Dynamic();
              })
      .global("setRatingFC", "text: text", [](const LuaArgs& a) {
        LuaUtils::game().ratingFC = a.textValue(0);
        return Dynamic();
      });
}

}  // namespace vortalua
