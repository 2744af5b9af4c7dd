// The play state on the headless backend, from chart to song end, with the fixture
// charts of tests/fixtures/play (120 beats a minute: a beat is 500 ms, a step 125 ms).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "backend/Mods.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "runtime/Trace.h"
#include "states/MurkleFreeplayState.h"
#include "tests/fixtures/textsound/ToneFile.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/ReachableNames.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class PlayStateTest : public states::testing::PlayFixture {};

// A script asks the play state for a run-time shader by name: built from the mod's files
// while shaders are on, else (and when no file has that name) a shader without sources.
TEST_F(PlayStateTest, ARuntimeShaderComesFromTheModFilesOrWithoutSources) {
  std::filesystem::create_directories(gameFolder() / "mods/playtest/shaders");
  std::ofstream(gameFolder() / "mods/playtest/shaders/glow.frag") << "void main() { gl_FragColor = vec4(0.25); }";
  Ref<PlayState> p = play("tiny");
  auto shaderOf = [&](const char* name) {
    Dynamic v = p->callMethod("createRuntimeShader", std::vector<Dynamic>{Dynamic(name)});
    return Ref<flixel::addons::display::FlxRuntimeShader>(v.as<flixel::addons::display::FlxRuntimeShader>());
  };
  auto fromFile = [](const Ref<flixel::addons::display::FlxRuntimeShader>& s) {
    return s->glFragmentSource().find("vec4(0.25)") != std::string::npos;
  };
  struct Case {
    bool shadersOn;
    const char* name;
    bool fromFile;
  };
  for (const Case& c : {Case{false, "glow", false}, Case{true, "nothing", false}, Case{true, "glow", true}}) {
    setting("shaders", Dynamic(c.shadersOn));
    auto shader = shaderOf(c.name);
    ASSERT_TRUE(shader) << c.name;
    EXPECT_EQ(fromFile(shader), c.fromFile) << c.shadersOn << " " << c.name;
  }
  // Every call makes a new shader; only the sources are kept.
  EXPECT_NE(shaderOf("glow").get(), shaderOf("glow").get());
  EXPECT_TRUE(p->runtimeShaders->exists(Dynamic("glow")));
  EXPECT_FALSE(p->runtimeShaders->exists(Dynamic("nothing")));
}

TEST(PlayStateReach, EveryMemberThePlayStateNamesIsReachable) {
  EXPECT_EQ(tests::unreachableNames({
                {"states.PlayState",
                 {"isCameraOnForcedPos", "boyfriendMap", "dadMap", "gfMap", "variables", "hscriptArray",
                  "modchartTweens", "modchartSprites", "modchartTimers", "modchartSounds", "modchartTexts",
                  "modchartSaves", "songSpeedTween", "songSpeed", "songSpeedType", "noteKillOffset", "playbackRate",
                  "boyfriendGroup", "dadGroup", "gfGroup", "spawnTime", "vocals", "inst", "dad", "gf", "boyfriend",
                  "notes", "unspawnNotes", "eventNotes", "camFollow", "strumLineNotes", "opponentStrums",
                  "playerStrums", "grpNoteSplashes", "camZooming", "camZoomingMult", "camZoomingDecay", "curSong",
                  "gfSpeed", "health", "combo", "healthBar", "timeBar", "songPercent", "ratingsData",
                  "fullComboFunction", "generatedMusic", "endingSong", "startingSong", "updateTime", "healthGain",
                  "healthLoss", "instakillOnMiss", "cpuControlled", "practiceMode", "botplaySine", "botplayTxt",
                  "iconP1", "iconP2", "camHUD", "camGame", "camOther", "cameraSpeed", "songScore", "songHits",
                  "songMisses", "scoreTxt", "timeTxt", "scoreTxtTween", "defaultCamZoom", "singAnimations",
                  "inCutscene", "skipCountdown", "songLength", "boyfriendCameraOffset", "opponentCameraOffset",
                  "girlfriendCameraOffset", "storyDifficultyText", "detailsText", "detailsPausedText", "keysPressed",
                  "boyfriendIdleTime", "boyfriendIdled", "luaArray", "luaDebugGroup", "introSoundsSuffix",
                  "keysArray", "precacheList", "songName", "startCallback", "endCallback", "useMurklePause",
                  "create", "set_songSpeed", "set_playbackRate", "addTextToDebug", "reloadHealthBarColors",
                  "addCharacterToList", "startCharacterScripts", "getLuaObject", "startCharacterPos", "startVideo",
                  "startAndEnd", "dialogueCount", "vortaDialogue", "startDialogue", "startTimer", "finishTimer",
                  "countdownReady", "countdownSet", "countdownGo", "cacheCountdown", "startCountdown",
                  "createCountdownSprite", "addBehindGF", "addBehindBF", "addBehindDad", "clearNotesBefore",
                  "updateScore", "setSongTime", "startNextDialogue", "skipDialogue", "startSong", "debugNum",
                  "noteTypes", "eventsPushed", "generateSong", "eventPushed", "eventPushedUnique",
                  "eventEarlyTrigger", "makeEvent", "skipArrowStartTween", "generateStaticArrows", "openSubState",
                  "closeSubState", "onFocus", "onFocusLost", "resetRPC", "resyncVocals", "paused", "canReset",
                  "startedCountdown", "canPause", "update", "openPauseMenu", "openChartEditor",
                  "openCharacterEditor", "isDead", "doDeathCheck", "checkEventNote", "triggerEvent",
                  "moveCameraSection", "cameraTwn", "moveCamera", "tweenCamIn", "finishSong", "transitioning",
                  "endSong", "KillNotes", "totalPlayed", "totalNotesHit", "showCombo", "showComboNum", "showRating",
                  "lastRating", "lastCombo", "lastScore", "cachePopUpScore", "popUpScore", "strumsBlocked",
                  "onKeyPress", "keyPressed", "onKeyRelease", "keyReleased", "keysCheck", "noteMiss",
                  "noteMissPress", "noteMissCommon", "opponentNoteHit", "goodNoteHit", "spawnNoteSplashOnNote",
                  "spawnNoteSplash", "destroy", "lastStepHit", "stepHit", "lastBeatHit", "beatHit", "sectionHit",
                  "startLuasNamed", "startHScriptsNamed", "initHScript", "callOnScripts", "callOnLuas",
                  "callOnHScript", "setOnScripts", "setOnLuas", "setOnHScript", "strumPlayAnim", "ratingName",
                  "ratingPercent", "ratingFC", "RecalculateRating", "fullComboUpdate", "runtimeShaders",
                  "createRuntimeShader", "initLuaShader"},
                 {}},
            }),
            "");
}

TEST_F(PlayStateTest, BotPlaysTheWholeChartFromCountdownToEnd) {
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("tiny");
  EXPECT_TRUE(p->cpuControlled);
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_DOUBLE_EQ(position(), -2500);  // five beats before the music
  ASSERT_TRUE(toTheEnd());
  EXPECT_TRUE(p->endingSong);
  EXPECT_TRUE(p->transitioning);
  EXPECT_FALSE(p->isDead);
  // Six player head notes, all sick; bot play scores nothing but is rated.
  EXPECT_EQ(hitsOf("sick"), 6);
  EXPECT_EQ(hitsOf("good") + hitsOf("bad") + hitsOf("shit"), 0);
  EXPECT_EQ(p->songScore, 0);
  EXPECT_EQ(p->songHits, 6);
  EXPECT_EQ(p->ratingName, "Perfect!!");
  EXPECT_DOUBLE_EQ(p->ratingPercent, 1);
  EXPECT_EQ(p->ratingFC.toString(), "SFC");
  EXPECT_EQ(p->songMisses, 0);
  EXPECT_EQ(p->combo, 6);
  EXPECT_GT(p->health, 1);
  EXPECT_EQ(p->notes->length(), 0);
  EXPECT_EQ(p->unspawnNotes->length(), 0);
}

TEST_F(PlayStateTest, AChartWithoutMusicPlaysSilentOnTheFrameClock) {
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("tiny");
  EXPECT_TRUE(p->silentInstrumental);
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                          [](const std::string& t) { return t.find("could not be loaded") != std::string::npos; }));
  ASSERT_TRUE(toTheEnd());
  // It ends after the last note (4000 ms), not at once.
  EXPECT_GT(position(), 4000);
  EXPECT_TRUE(p->transitioning);
}

// Instrumental and voices cut off at half their files: each is told by name, the
// music plays what it has and the chart goes on to its end on the frame clock, every
// note judged, rather than the song ending with the music's early stop.
TEST_F(PlayStateTest, ACutShortInstrumentalIsToldAndTheChartPlaysToItsEnd) {
  auto half = [](double seconds, int frequency, const char* name) {
    const std::string tone = textsound::toneFile(seconds, frequency);
    return textsound::damagedCopy(tone, name, static_cast<long long>(std::filesystem::file_size(tone)) / 2);
  };
  songTrack("cutshort", "Inst", half(8, 440, "inst-half.ogg"));
  songTrack("cutshort", "Voices", half(4, 660, "voices-half.ogg"));
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("cutshort");
  EXPECT_FALSE(p->silentInstrumental);
  for (const char* track : {"songs/cutshort/Inst.ogg", "songs/cutshort/Voices.ogg"})
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [&](const std::string& t) {
                              return t.find(track) != std::string::npos && t.find("cut short") != std::string::npos;
                            }),
              1)
        << track;
  // The voices end first; past their end they stay quiet while the music plays on: no
  // resync plays them again from their start.
  ASSERT_LT(p->vocals->getLength() + 500, p->inst->getLength());
  ASSERT_LT(p->inst->getLength(), 3500) << "the music ends before the last notes";
  until(p->vocals->getLength() + 100);
  int voiced = 0;
  for (int i = 0; i < 60; ++i, frame()) voiced += p->vocals->getPlaying();
  EXPECT_EQ(voiced, 0) << "frames with the voices playing again";
  EXPECT_TRUE(p->inst->getPlaying());
  ASSERT_TRUE(toTheEnd());
  EXPECT_TRUE(p->endingSong);
  EXPECT_GT(position(), 4000);  // past the last note, not at the music's end
  EXPECT_EQ(p->songHits, 8);
  EXPECT_EQ(p->songMisses, 0);
  EXPECT_EQ(p->ratingFC.toString(), "SFC");
}

// Once the music has played to its end the song clock stays there: a resync on the next
// steps does not start the music over from 0. Scripts of both kinds see the end.
TEST_F(PlayStateTest, TheMusicsEndNeverRestartsItOrRewindsTheClock) {
  songTrack("sixseconds", "Inst", textsound::toneFile(6));
  writeChart("sixseconds", "[500, 0, 0], [1000, 1, 0]");
  const auto data = gameFolder() / "mods/playtest/data/sixseconds";
  std::ofstream(data / "script.lua") << R"(
function onUpdate(elapsed) setVar('luaLast', getSongPosition()) end
function onEndSong()
  setVar('luaEnd', getSongPosition())
  return Function_Stop
end
)";
  std::ofstream(data / "script.hx") << R"(
import backend.Conductor;
function onUpdate(elapsed) { setVar('hxLast', Conductor.songPosition); }
)";
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("sixseconds");
  ASSERT_NEAR(p->inst->getLength(), 6000, 20);
  for (int i = 0; i < 60 * 12 && !p->endingSong; ++i) frame();
  ASSERT_TRUE(p->endingSong);
  frames(60);  // the end is refused by the script: the state goes on stepping
  EXPECT_FALSE(p->inst->getPlaying());
  EXPECT_GE(position(), 5950);
  for (const char* name : {"luaEnd", "luaLast", "hxLast"}) {
    ASSERT_TRUE(p->variables->exists(Dynamic(name))) << name;
    EXPECT_GE(p->variables->get(Dynamic(name)).toFloat(), 5950) << name;
  }
}

TEST_F(PlayStateTest, NotesSpawnInsideTheSpawnWindowOnly) {
  Ref<PlayState> p = play("tiny");
  frame();
  // At about -2480 ms with spawnTime 2000 at speed 1, nothing is within 2000 ms yet.
  EXPECT_EQ(p->notes->length(), 0);
  until(-1400);
  // The note at 500 ms is less than 2000 ms ahead now; the one at 1000 ms is not.
  ASSERT_EQ(p->notes->length(), 1);
  EXPECT_DOUBLE_EQ(p->notes->member(0)->strumTime, 500);
  until(-900);
  EXPECT_EQ(p->notes->length(), 2);
  // The newest note is first in the group.
  EXPECT_DOUBLE_EQ(p->notes->member(0)->strumTime, 1000);
}

// A chart speed at or below zero would scroll the notes away from the receptors; the
// bot must still meet every note, and nothing may pass unjudged.
TEST_F(PlayStateTest, ChartSpeedsBelowTheFloorStillBringNotesToTheReceptors) {
  modifier("botplay", Dynamic(true));
  std::ifstream in(gameFolder() / "mods/playtest/data/tiny/tiny.json");
  const std::string tiny((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* speed : {"-3", "-0.05", "0"}) {
    SCOPED_TRACE(speed);
    std::string chart = tiny;
    const std::string plain = "\"speed\": 1.0";
    chart.replace(chart.find(plain), plain.size(), "\"speed\": " + std::string(speed));
    std::filesystem::create_directories(gameFolder() / "mods/playtest/data/slow");
    std::ofstream(gameFolder() / "mods/playtest/data/slow/slow.json") << chart;
    Ref<PlayState> p = play("slow");
    EXPECT_GT(p->songSpeed, 0);
    ASSERT_TRUE(toTheEnd());
    EXPECT_EQ(hitsOf("sick"), 6);
    EXPECT_EQ(p->songMisses, 0);
    game->destroy();
    game.reset();
  }
}

TEST_F(PlayStateTest, ChartLanesSidesSustainPiecesAndOrder) {
  Ref<PlayState> p = play("tiny");
  auto& queue = p->unspawnNotes->all();
  // Tiny has 8 heads and a 250 ms sustain (two steps: three pieces).
  ASSERT_EQ(queue.size(), 8u + 3u);
  EXPECT_TRUE(std::is_sorted(queue.begin(), queue.end(), [](auto& a, auto& b) { return a->strumTime < b->strumTime; }));
  int sustains = 0;
  for (auto& n : queue) sustains += n->isSustainNote;
  EXPECT_EQ(sustains, 3);
  // Lane 6 in an opponent section is the player's lane 2.
  auto it = std::find_if(queue.begin(), queue.end(), [](auto& n) { return n->strumTime == 3500; });
  ASSERT_NE(it, queue.end());
  EXPECT_TRUE((*it)->mustPress);
  EXPECT_EQ((*it)->noteData, 2);
}

// Judgement by timing error, at and just past each window edge.
TEST_F(PlayStateTest, APressIsJudgedAtTheSongTimeOfItsTimestamp) {
  struct Case {
    double late;
    const char* judgement;
  } cases[] = {{0, "sick"}, {44, "sick"}, {47, "good"}, {88, "good"}, {92, "bad"}, {133, "bad"}, {140, "shit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.late);
    Ref<PlayState> p = play("tiny");
    tapAt(500 + c.late, 0);
    EXPECT_EQ(hitsOf(c.judgement), 1);
    EXPECT_EQ(p->songHits, 1);
    EXPECT_EQ(p->combo, 1);
    game->destroy();
    game.reset();
  }
}

TEST_F(PlayStateTest, PressedNotesScoreAndRate) {
  Ref<PlayState> p = play("tiny");
  tapAt(500, 0);
  EXPECT_EQ(p->songScore, 350);
  EXPECT_EQ(p->ratingName, "Perfect!!");
  EXPECT_EQ(p->ratingFC.toString(), "SFC");
  tapAt(1000 + 60, 1);  // good
  EXPECT_EQ(p->songScore, 550);
  EXPECT_EQ(p->ratingFC.toString(), "GFC");
  EXPECT_NEAR(p->ratingPercent, (1 + 0.67) / 2, 1e-9);
  EXPECT_EQ(p->ratingName, "Great");
  EXPECT_EQ(p->scoreTxt->getText(), "Score: 550 | Misses: 0 | Rating: Great (83.5%) - GFC");
}

TEST_F(PlayStateTest, APassedNoteIsAMissAndCostsHealthScoreAndCombo) {
  Ref<PlayState> p = play("tiny");
  tapAt(500, 0);
  const double health = p->health;
  until(1000 + 400);  // the note at 1000 ms is more than 350 ms behind
  EXPECT_EQ(p->songMisses, 1);
  EXPECT_EQ(p->combo, 0);
  EXPECT_EQ(p->songScore, 340);
  EXPECT_NEAR(p->health, health - 0.0475, 1e-9);
  EXPECT_EQ(p->ratingFC.toString(), "SDCB");
  EXPECT_EQ(p->ratingName, "Bruh");  // 1 of 2
}

TEST_F(PlayStateTest, GhostTappingDecidesWhetherAnEmptyPressCosts) {
  for (bool ghost : {true, false}) {
    SCOPED_TRACE(ghost);
    setting("ghostTapping", Dynamic(ghost));
    Ref<PlayState> p = play("tiny");
    // Lane 3 is empty at 500 ms while lane 0 holds a hittable note.
    tapAt(500, 3);
    EXPECT_EQ(p->songMisses, ghost ? 0 : 1);
    EXPECT_EQ(p->songScore, ghost ? 0 : -10);
    game->destroy();
    game.reset();
  }
}

TEST_F(PlayStateTest, OnePressHitsAStackAndAMissRemovesIt) {
  Ref<PlayState> p = play("stack");
  // 1000 and 1000.5 are one stack; 1050 is a separate note of the same lane.
  tapAt(1000, 0);
  EXPECT_EQ(p->songHits, 2);
  EXPECT_EQ(p->combo, 2);
  // The stack at 1500 / 1500.5 passes unhit: one miss.
  until(1500 + 500);
  EXPECT_EQ(p->songMisses, 2);  // the 1050 note and one for the stack
}

TEST_F(PlayStateTest, NormalNotesComeBeforeLowPriorityOnes) {
  Ref<PlayState> p = play("stack");
  until(1900);
  const double health = p->health;
  tapAt(1990, 2);  // a hurt note at 1980 ms, a normal one at 2000 ms
  EXPECT_EQ(hitsOf("sick"), 1);
  EXPECT_GT(p->health, health);  // the normal note was hit, not the hurt one
}

TEST_F(PlayStateTest, ALaneOutsideTheChartIsSkippedWithATraceLine) {
  Ref<PlayState> p = play("stack");
  for (auto& n : p->unspawnNotes->all()) EXPECT_TRUE(n->noteData >= 0 && n->noteData < 4);
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                          [](const std::string& t) { return t.find("lane 9") != std::string::npos; }));
}

TEST_F(PlayStateTest, HoldingTheKeyHitsSustainPiecesAndReleasingMissesTheRest) {
  Ref<PlayState> p = play("tiny");
  until(1500 - 20);
  keyAt(1500, 2, true);
  until(1500 + 130);  // head and the first pieces
  const int misses = p->songMisses;
  keyAt(position(), 2, false);
  until(2400);
  // The pieces left after the release pass unhit (at least the last one).
  EXPECT_GT(p->songMisses, misses);
  EXPECT_EQ(p->songHits, 1);  // pieces never count as hits
}

TEST_F(PlayStateTest, CountdownTicksOnBeatsThenTheSongStarts) {
  Ref<PlayState> p = play("tiny");
  EXPECT_FALSE(p->countdownReady);
  until(-2000 + 20);  // the first tick ("three") shows no picture
  EXPECT_FALSE(p->countdownReady);
  until(-1500 + 20);  // the second shows "ready"
  EXPECT_TRUE(p->countdownReady);
  EXPECT_FALSE(p->countdownSet);
  until(-500 + 20);
  EXPECT_TRUE(p->countdownSet);
  EXPECT_TRUE(p->countdownGo);
  EXPECT_TRUE(p->startingSong);
  until(20);
  EXPECT_FALSE(p->startingSong);
  EXPECT_TRUE(p->startTimer->finished);
}

TEST_F(PlayStateTest, TheCameraFollowsTheSideOfTheSection) {
  Ref<PlayState> p = play("tiny");
  until(100);
  auto bf = p->boyfriend->getMidpoint();
  EXPECT_NEAR(p->camFollow->x, bf->x - 100 - p->boyfriend->cameraPosition.as<runtime::ArrayBase>()->at(0).toFloat(),
              1e-6);
  until(2100);  // section 1 is the opponent's
  auto dad = p->dad->getMidpoint();
  EXPECT_NEAR(p->camFollow->x, dad->x + 150 + p->dad->cameraPosition.as<runtime::ArrayBase>()->at(0).toFloat(), 1e-6);
}

TEST_F(PlayStateTest, BuiltInEventsActOnTheirValues) {
  Ref<PlayState> p = play("eventful");
  const double baseSpeed = p->songSpeed;
  until(960);
  EXPECT_EQ(p->gfSpeed, 3);             // "2.5" rounds half up
  EXPECT_TRUE(p->isCameraOnForcedPos);  // "100" and ""
  EXPECT_DOUBLE_EQ(p->camFollow->y, 0);
  EXPECT_EQ(p->curSong, "Renamed");             // Set Property by name
  EXPECT_EQ(p->boyfriend->idleSuffix, "-alt");  // a path, then the later event
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
    return t.find("ERROR (\"Set Property\" Event) - ") != std::string::npos;
  }));
  EXPECT_DOUBLE_EQ(p->songSpeed, baseSpeed * 2);  // Change Scroll Speed 2 at once
  EXPECT_EQ(p->eventNotes->length(), 0);
}

TEST_F(PlayStateTest, PracticeRatesMissesLikeAnyOtherPlay) {
  modifier("practice", Dynamic(true));
  Ref<PlayState> p = play("tiny");
  tapAt(500, 0);
  until(1000 + 400);  // the note at 1000 ms passes unhit
  EXPECT_EQ(p->songScore, 0);
  EXPECT_EQ(p->songMisses, 1);
  EXPECT_EQ(p->totalPlayed, 2);
  EXPECT_NEAR(p->ratingPercent, 0.5, 1e-9);
  EXPECT_EQ(p->ratingName, "Bruh");
  modifier("practice", Dynamic(false));
}

TEST_F(PlayStateTest, TheScoreIsSavedInEveryModeButOnlyWhenHigher) {
  auto run = [&](const char* mode, bool tap) {
    if (mode) modifier(mode, Dynamic(true));
    Ref<PlayState> p = play("tiny");
    if (tap) tapAt(500, 0);
    EXPECT_TRUE(toTheEnd());
    if (mode) modifier(mode, Dynamic(false));
    const int score = p->songScore;
    game->destroy();
    game.reset();
    return score;
  };
  auto saved = [] { return backend::Highscore::getScore("Tiny", PlayState::storyDifficulty); };
  // Bot play is offered like any run: with no record yet its 0 and its accuracy are kept.
  run("botplay", false);
  EXPECT_EQ(saved(), 0);
  EXPECT_DOUBLE_EQ(backend::Highscore::getRating("Tiny", PlayState::storyDifficulty), 1);
  const int played = run(nullptr, true);
  EXPECT_GT(played, 0);
  EXPECT_EQ(saved(), played);
  // Lower results (practice earns no points, an untouched chart only losses) keep it.
  run("practice", true);
  EXPECT_EQ(saved(), played);
  EXPECT_LT(run(nullptr, false), played);
  EXPECT_EQ(saved(), played);
}

TEST_F(PlayStateTest, ThePlayerDiesWhenHealthReachesZeroUnlessInPractice) {
  Ref<PlayState> p = play("tiny");
  until(100);
  p->health = 0;
  frame();
  EXPECT_TRUE(p->isDead);
  EXPECT_EQ(PlayState::deathCounter, 1);
  EXPECT_TRUE(p->boyfriend->stunned);
  game->destroy();
  game.reset();
  modifier("practice", Dynamic(true));
  Ref<PlayState> q = play("tiny");
  until(100);
  q->health = 0;
  frame();
  EXPECT_FALSE(q->isDead);
  modifier("practice", Dynamic(false));
}

TEST_F(PlayStateTest, LeavingMidSongCancelsItsTweensAndTimers) {
  Ref<PlayState> p = play("tiny");
  tapAt(500, 0);  // a pop-up with its fade tweens, the countdown timer done
  EXPECT_GT(flixel::tweens::FlxTween::globalManager().size(), 0u);
  flixel::FlxG::switchState(runtime::make<flixel::FlxState>());
  // Nothing the play state started is left to call back into it.
  frames(120);
  EXPECT_EQ(PlayState::instance, nullptr);
}

TEST_F(PlayStateTest, ThePlaybackRateSpeedsUpEveryAnimationUntilTheStateGoes) {
  modifier("songspeed", Dynamic(1.5));
  Ref<PlayState> p = play("tiny");
  EXPECT_DOUBLE_EQ(p->playbackRate, 1.5);
  EXPECT_DOUBLE_EQ(flixel::animation::FlxAnimationController::globalSpeed, 1.5);
  flixel::FlxG::switchState(runtime::make<flixel::FlxState>());
  frames(2);
  EXPECT_DOUBLE_EQ(flixel::animation::FlxAnimationController::globalSpeed, 1);
}

TEST_F(PlayStateTest, KillNotesEmptiesBothQueues) {
  Ref<PlayState> p = play("eventful");
  until(-1000);
  p->KillNotes();
  EXPECT_EQ(p->notes->length(), 0);
  EXPECT_EQ(p->unspawnNotes->length(), 0);
  EXPECT_EQ(p->eventNotes->length(), 0);
  until(1500);
  EXPECT_EQ(p->songHits + p->songMisses, 0);
}

TEST_F(PlayStateTest, AVideoCutsceneShowsAndEndsEvenWhenItsFileCannotPlay) {
  Ref<PlayState> p = play("tiny");
  const int members = p->length();
  p->startVideo("no-such-video");  // no file: straight on, nothing shown
  EXPECT_EQ(p->length(), members);
  std::filesystem::create_directories("mods/playtest/videos");
  std::ofstream("mods/playtest/videos/broken.mp4") << "not a video";
  p->startVideo("broken");
  EXPECT_TRUE(p->inCutscene);
  ASSERT_EQ(p->length(), members + 1);
  flixel::FlxBasic* player = p->members->items[members].get();
  ASSERT_TRUE(player->exists);
  // The player decodes on its own threads; its failure comes back through the finish
  // call-back a few frames later, which puts the player away.
  for (int i = 0; i < 2000 && player->exists; ++i) {
    step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(player->exists);
}

}  // namespace

namespace {

// A script clears the chart and restarts the state: the tutorial is played when the game
// has one; when it has none, the player is sent back to the menu, never left in a song
// with no end.
TEST_F(PlayStateTest, RestartedWithoutAChartThePlayStatePlaysTheTutorialOrGoesBackToTheMenu) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&lines](std::string_view line) { lines.emplace_back(line); });
  const auto said = [&lines](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  const std::string noChart = "no chart to play and no tutorial chart; going back to the menu";
  for (const bool hasTutorial : {false, true}) {
    SCOPED_TRACE(hasTutorial ? "a tutorial" : "no tutorial");
    lines.clear();
    if (hasTutorial) {
      // Where the play state looks for it: data/tutorial.json.
      writeChart("tutorial", "[0, 0, 0]");
      std::filesystem::rename("mods/playtest/data/tutorial/tutorial.json", "mods/playtest/data/tutorial.json");
    }
    backend::Mods::currentModDirectory = "playtest";
    play("tiny");
    PlayState::SONG = Dynamic();
    flixel::FlxG::resetState();
    frames(3);
    if (hasTutorial) {
      ASSERT_NE(PlayState::instance, nullptr);
      EXPECT_EQ(PlayState::SONG.get("song").toString(), "tutorial");
      EXPECT_FALSE(said(noChart));
    } else {
      for (int i = 0; i < 120 && !dynamic_cast<states::MurkleFreeplayState*>(flixel::FlxG::state()); ++i) frames(1);
      EXPECT_NE(dynamic_cast<states::MurkleFreeplayState*>(flixel::FlxG::state()), nullptr);
      EXPECT_TRUE(said(noChart));
    }
  }
  runtime::setTraceSink({});
}

}  // namespace
