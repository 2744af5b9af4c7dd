/*
 * Drives the loading screen through a running game and checks its entries, timing and errors. The
 * static calls are tested on their own, then an instance is started with start(), inspected
 * through its callbacks right after it is built, and moved on with step() and seconds(). Library
 * registry, sound cache, current chart and pending folder are global and outlive a single screen,
 * so the counts expected here hold only when libraries and sounds begin forgotten. Several tests
 * also reach the class by name, the way scripts do.
 */
#include "states/LoadingState.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <filesystem>
#include <fstream>

#include "ManifestResources.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "lime/utils/Assets.h"
#include "openfl/utils/Assets.h"
#include "tests/support/MenuGame.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using states::LoadingState;

using runtime::Dynamic;

class LoadingStep : public states::testing::MenuGame {};

// The preloading screen scripts may put in front of a screen. Each test starts with the
// manifests registered by name and no library opened yet.
class LoadingScreen : public states::testing::MenuGame {
 protected:
  // The names that are forgotten around each test. A library left out of this list could stay
  // registered from one test to the next, and the screen would then count one load fewer.
  static constexpr const char* kLibraries[] = {"videos", "songs", "shared", "week_assets", "default"};
  void SetUp() override {
    MenuGame::SetUp();
    ManifestResources::init();
    // Comes after init, so that only the manifest paths remain known and every listed library
    // still has to be opened.
    forgetLibraries();
    // A sound already in the cache is not counted, so one kept from an earlier test would shorten
    // the expected lists.
    openfl::utils::Assets::clearCachedSounds();
  }
  void TearDown() override {
    forgetLibraries();
    openfl::utils::Assets::clearCachedSounds();
    MenuGame::TearDown();
  }
  // Registering null under a name makes hasLibrary answer false again, while the manifest path for
  // that name stays known.
  static void forgetLibraries() {
    for (const char* name : kLibraries) lime::utils::Assets::registerLibrary(name, nullptr);
  }
  LoadingState* loading() const { return screen<LoadingState>(); }
  // The ids read "number:kind:name", numbered from 0 in the order the entries were added. The
  // intro is added first, so it is number 0 even though it fires last.
  static std::vector<std::string> fired(const LoadingState& s) {
    std::vector<std::string> ids;
    for (const Dynamic& id : s.callbacks->getFired()->toVector()) ids.push_back(id.toString());
    return ids;
  }
};

TEST_F(LoadingStep, ThePendingFolderIsUsedOnceAndTheScreenPassesThrough) {
  struct Case {
    std::optional<std::string> pending;
    const char* folder;
  };
  // "Week2" becomes the folder "week2", but the trace line keeps the spelling it was given. No
  // pending folder and an empty one both end as "shared".
  for (const Case& c :
       {Case{"Week2", "week2"}, Case{std::nullopt, "shared"}, Case{"", "shared"}, Case{"shared", "shared"}}) {
    backend::StageData::forceNextDirectory = c.pending;
    auto target = runtime::make<flixel::FlxState>();
    // Three of the cases trace the same "shared" line, so without this a line from the case before
    // could satisfy the check.
    traces.clear();
    EXPECT_EQ(LoadingState::getNextState(target).get(), target.get());
    EXPECT_EQ(backend::Paths::currentLevel.value_or(""), c.folder);
    EXPECT_FALSE(backend::StageData::forceNextDirectory);
    EXPECT_TRUE(
        traced(std::string("Setting asset folder to ") + (c.pending && !c.pending->empty() ? *c.pending : "shared")));
  }
}

TEST_F(LoadingStep, TheMusicStopsOnlyWhenAskedAndOnlyWhenThereIsAny) {
  start(runtime::make<flixel::FlxState>());
  struct Case {
    bool stopMusic, music, playsAfter;
  };
  // The last row asks for a stop when nothing plays: the music is stopped by hand first, and the
  // call must cope with that and still return the screen.
  for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{true, false, false}}) {
    if (c.music)
      flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
    else if (flixel::FlxG::sound->music)
      flixel::FlxG::sound->music->stop();
    auto target = runtime::make<flixel::FlxState>();
    EXPECT_EQ(LoadingState::getNextState(target, c.stopMusic).get(), target.get());
    const auto& music = flixel::FlxG::sound->music;
    // Music that is gone and music that is merely stopped both count as not playing.
    EXPECT_EQ(music && music->getPlaying(), c.playsAfter) << c.stopMusic << c.music;
    EXPECT_EQ(backend::Paths::currentLevel.value_or(""), "shared");
  }
}

TEST_F(LoadingStep, ScriptsReachItByNameAndTheSwitchGetsTheVeryScreen) {
  start(runtime::make<flixel::FlxState>());
  flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
  auto target = runtime::make<flixel::FlxState>();
  // Left out, stopMusic counts as false.
  backend::StageData::forceNextDirectory = "Week4";
  Dynamic same = runtime::testing::callStatic("states.LoadingState", "getNextState", {Dynamic(target)});
  EXPECT_EQ(same.as<flixel::FlxState>(), target.get());
  EXPECT_TRUE(flixel::FlxG::sound->music->getPlaying());
  EXPECT_EQ(backend::Paths::currentLevel.value_or(""), "week4");
  // A null screen is passed on as it is, the pending folder consumed all the same.
  backend::StageData::forceNextDirectory = "week5";
  EXPECT_TRUE(
      runtime::testing::callStatic("states.LoadingState", "getNextState", {Dynamic(), Dynamic(false)}).isNull());
  EXPECT_EQ(backend::Paths::currentLevel.value_or(""), "week5");
  EXPECT_FALSE(backend::StageData::forceNextDirectory);

  backend::StageData::forceNextDirectory = "week6";
  runtime::testing::callStatic("states.LoadingState", "loadAndSwitchState", {Dynamic(target)});
  EXPECT_EQ(backend::Paths::currentLevel.value_or(""), "week6");  // set before the wipe starts
  // Long enough for the wipe to finish; only then is the target the current screen.
  seconds(1.5);
  EXPECT_EQ(flixel::FlxG::state(), target.get());
}

TEST_F(LoadingStep, TheChartsSoundsAreFoundUnderItsNameInFileForm) {
  EXPECT_TRUE(runtime::testing::callStatic("states.LoadingState", "getSongPath").isNull());  // no chart yet
  backend::Mods::currentModDirectory = "revel";
  states::PlayState::SONG = backend::Song::loadFromJson("plushmire", "plushmire");
  ASSERT_TRUE(states::PlayState::SONG.asObject());
  // The song name now differs from the folder name, so the files are found only if the name is
  // lower-cased and loses its "!": "PlushMire!" has to lead to "plushmire".
  states::PlayState::SONG.asObject()->setField("song", Dynamic("PlushMire!"));
  struct Case {
    const char* call;
    const char* file;
  };
  for (const Case& c : {Case{"getSongPath", "mods/revel/songs/plushmire/Inst.ogg"},
                        Case{"getVocalPath", "mods/revel/songs/plushmire/Voices.ogg"}}) {
    Dynamic sound = runtime::testing::callStatic("states.LoadingState", c.call);
    ASSERT_TRUE(sound.as<openfl::media::Sound>()) << c.call;
    // Only the tail is compared, so it doesn't matter what precedes "mods/" in the path.
    EXPECT_TRUE(sound.as<openfl::media::Sound>()->path().ends_with(c.file)) << sound.as<openfl::media::Sound>()->path();
  }
}

}  // namespace

namespace {

TEST_F(LoadingScreen, WithEverythingReadyItWaitsOnlyForItsIntro) {
  // With each library loaded and no chart set, the intro is the one entry left to wait for.
  for (const char* name : kLibraries) lime::utils::Assets::loadLibrary(name);
  auto target = runtime::make<flixel::FlxState>();
  start(runtime::make<LoadingState>(target, false, Dynamic("shared")));
  ASSERT_TRUE(loading());
  ASSERT_TRUE(loading()->callbacks);
  EXPECT_EQ(loading()->callbacks->length, 1);
  EXPECT_EQ(loading()->bopkay->getHeight(), 720);
  EXPECT_EQ(loading()->loadBar->y, 700);
  step();
  EXPECT_FALSE(loading()->getSubState());  // no incoming wipe: it fades its camera in itself
  // The intro lasts 0.5 s of fade plus MIN_TIME, 1.5 s together. One frame and 1.4 s stay just
  // short of that, and the 0.2 s further down go past it.
  seconds(1.4);
  EXPECT_EQ(loading()->callbacks->numRemaining, 1);
  EXPECT_LT(loading()->loadBar->scale->x, 0.01);  // shrunk towards the share done: none
  seconds(0.2);
  EXPECT_EQ(fired(*loading()), std::vector<std::string>{"0:introComplete"});
  // Holds the screen past the switch, since loading() no longer finds it once the target is
  // current.
  runtime::Ref<LoadingState> left(loading());
  seconds(2);  // through the outgoing wipe
  EXPECT_EQ(flixel::FlxG::state(), target.get());
  EXPECT_FALSE(left->callbacks);  // dropped with the screen
}

TEST_F(LoadingScreen, AChartWithoutVoicesCountsOnlyItsInstrumental) {
  backend::Mods::currentModDirectory = "revel";
  states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  ASSERT_TRUE(states::PlayState::SONG.asObject());
  states::PlayState::SONG.asObject()->setField("needsVoices", Dynamic(false));
  start(runtime::make<LoadingState>(runtime::make<flixel::FlxState>(), false, Dynamic()));
  ASSERT_TRUE(loading());
  // Both loads have fired by the time start returns, and entry 0, the intro, is still open. A null
  // directory adds no week library.
  EXPECT_EQ(fired(*loading()),
            (std::vector<std::string>{"1:song:mods/revel/songs/gribble-jig/Inst.ogg", "2:library:shared"}));
  EXPECT_FALSE(openfl::utils::Assets::hasCachedSound("mods/revel/songs/gribble-jig/Voices.ogg"));
  // Loaded once, the sound and the library count no more.
  game->destroy();
  game.reset();
  start(runtime::make<LoadingState>(runtime::make<flixel::FlxState>(), false, Dynamic()));
  ASSERT_TRUE(loading());
  // The sound cache and the library registry survive the end of the game, which leaves just the
  // intro.
  EXPECT_EQ(loading()->callbacks->length, 1);
}

TEST_F(LoadingScreen, ChecksAskedByAScriptBeforeTheScreenIsBuiltAreAnError) {
  // The constructor only stores its arguments. The counter is made in create, which has not run
  // for this instance.
  Dynamic made = runtime::testing::construct("states.LoadingState", {Dynamic(), Dynamic(false), Dynamic("week2")});
  ASSERT_TRUE(made.as<LoadingState>());
  EXPECT_EQ(
      runtime::testing::scriptErrorOf([&] { runtime::testing::callOn(made, "checkLibrary", {Dynamic("shared")}); }),
      "The loading screen has no loads to count before it is created");
  EXPECT_EQ(runtime::testing::scriptErrorOf(
                [&] { runtime::testing::callOn(made, "checkLoadSong", {Dynamic("nowhere.ogg")}); }),
            "The loading screen has no loads to count before it is created");
  // What needs no counting needs no counter, and a frame before the build is harmless.
  lime::utils::Assets::loadLibrary("shared");
  EXPECT_EQ(
      runtime::testing::scriptErrorOf([&] { runtime::testing::callOn(made, "checkLibrary", {Dynamic("shared")}); }),
      "");
  start(runtime::make<flixel::FlxState>());
  runtime::testing::callOn(made, "update", {Dynamic(1.0 / 60)});
  EXPECT_FALSE(made.as<LoadingState>()->callbacks);
  // Never made the current screen, so the test has to destroy it itself.
  made.as<LoadingState>()->destroy();
}

TEST_F(LoadingScreen, CountsTheChartSoundsAndTheLibrariesItStillHasToLoad) {
  backend::Mods::currentModDirectory = "revel";
  states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  ASSERT_TRUE(states::PlayState::SONG.asObject());
  flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
  start(runtime::make<LoadingState>(runtime::make<flixel::FlxState>(), true, Dynamic("week1")));
  ASSERT_TRUE(loading());
  // The song library was opened on the way, without being loaded.
  ASSERT_TRUE(lime::utils::Assets::hasLibrary("songs"));
  EXPECT_FALSE(lime::utils::Assets::getLibrary("songs")->loaded);
  // "week1" is not the shared folder, so week_assets joins as the fourth load. With the intro that
  // makes five entries.
  EXPECT_EQ(fired(*loading()), (std::vector<std::string>{"1:song:mods/revel/songs/gribble-jig/Inst.ogg",
                                                         "2:song:mods/revel/songs/gribble-jig/Voices.ogg",
                                                         "3:library:shared", "4:library:week_assets"}));
  EXPECT_TRUE(openfl::utils::Assets::hasCachedSound("mods/revel/songs/gribble-jig/Voices.ogg"));
  EXPECT_TRUE(lime::utils::Assets::getLibrary("week_assets")->loaded);
  EXPECT_TRUE(traced("Library shared registered: false"));
  seconds(1.4);
  // Four of five is a share of 0.8. The bar eases towards it, hence a bound slightly below.
  EXPECT_GT(loading()->loadBar->scale->x, 0.75);  // four of five done
  // The music plays on until the very end.
  ASSERT_TRUE(flixel::FlxG::sound->music);
  EXPECT_TRUE(flixel::FlxG::sound->music->getPlaying());
  // Takes the total to 1.6 s, past the intro; the last entry fires and the music is stopped on the
  // way to the target.
  seconds(0.2);
  EXPECT_TRUE(!flixel::FlxG::sound->music || !flixel::FlxG::sound->music->getPlaying());
}

// A song file that can't be read (missing, or not a sound) counts as loaded, with a
// trace line, so the screen still goes on to its target.
TEST_F(LoadingScreen, ASoundThatFailsToLoadCountsAsDone) {
  // Written to the working folder, where the plain id "broken.ogg" is looked up.
  std::ofstream(folder_ / "broken.ogg") << "not a sound";
  auto target = runtime::make<flixel::FlxState>();
  start(runtime::make<LoadingState>(target, false, Dynamic()));
  ASSERT_TRUE(loading());
  // Taken after the build, so the entries the screen added itself don't disturb the comparison.
  // Two more entries with the same number unfired means that both failures fired theirs.
  const int before = loading()->callbacks->length;
  const int waiting = loading()->callbacks->getUnfired()->length();
  for (const char* id : {"broken.ogg", "missing.ogg"})
    runtime::testing::callOn(Dynamic(loading()), "checkLoadSong", {Dynamic(id)});
  EXPECT_EQ(loading()->callbacks->length, before + 2);
  EXPECT_EQ(loading()->callbacks->getUnfired()->length(), waiting);
  EXPECT_TRUE(traced("Could not load the sound broken.ogg"));
  EXPECT_TRUE(traced("Could not load the sound missing.ogg"));
  // Covers the 1.5 s the screen stays and the wipe after it.
  seconds(3.5);
  EXPECT_EQ(flixel::FlxG::state(), target.get());
}

TEST_F(LoadingScreen, TheWeekLibraryIsLeftAloneForTheSharedFolder) {
  for (const Dynamic& directory : {Dynamic(), Dynamic(""), Dynamic("shared"), Dynamic("week7")}) {
    // Without this the second round would find "shared" registered and count one entry fewer.
    forgetLibraries();
    start(runtime::make<LoadingState>(runtime::make<flixel::FlxState>(), false, directory));
    ASSERT_TRUE(loading());
    EXPECT_EQ(lime::utils::Assets::hasLibrary("week_assets"), directory.toString() == "week7") << directory.toString();
    // Two entries are the intro and the shared library; "week7" adds week_assets as the third.
    EXPECT_EQ(loading()->callbacks->length, directory.toString() == "week7" ? 3 : 2);
  }
}

TEST_F(LoadingScreen, ALibraryWithoutAManifestIsAnError) {
  lime::utils::Assets::libraryPaths->remove(Dynamic("week_assets"));
  auto s = runtime::make<LoadingState>(runtime::make<flixel::FlxState>(), false, Dynamic("week2"));
  // Calls create directly instead of through start, so that the error reaches the check.
  EXPECT_EQ(runtime::testing::scriptErrorOf([&] { s->create(); }), "Missing library: week_assets");
  s->destroy();  // never switched to, so nothing else puts it away
  // Puts the removed path back; forgetting the libraries does not restore it.
  ManifestResources::init();
}

TEST_F(LoadingScreen, ASongLibraryThatCannotOpenIsReportedAndLoadingGoesOn) {
  struct Case {
    const char* manifest;  // written to the working folder; null for none
    const char* error;
  };
  for (const Case& c : {Case{nullptr, "There is no asset library with an ID of \"songs\""},
                        Case{"{not a manifest", "Cannot parse asset manifest for library \"songs\""}}) {
    forgetLibraries();
    // Clears away any manifest, so the first case really has no file to open.
    std::filesystem::remove(folder_ / "songs-library.json");
    if (c.manifest) std::ofstream(folder_ / "songs-library.json") << c.manifest;
    lime::utils::Assets::libraryPaths->set(Dynamic("songs"), Dynamic("songs-library.json"));
    Dynamic future = runtime::testing::callStatic("states.LoadingState", "initSongsManifest");
    // The failure arrives in the future's error field and is not thrown.
    EXPECT_EQ(future.asObject()->getField("error").toString(), c.error);

    auto target = runtime::make<flixel::FlxState>();
    // The line checked below must come from the screen's own attempt, not from the direct call
    // above.
    traces.clear();
    start(runtime::make<LoadingState>(target, false, Dynamic()));
    ASSERT_TRUE(loading());
    EXPECT_TRUE(traced(c.error));
    EXPECT_TRUE(loading()->callbacks);
    EXPECT_FALSE(lime::utils::Assets::hasLibrary("songs"));
    seconds(3.5);
    EXPECT_EQ(flixel::FlxG::state(), target.get());
    // Each case needs a game of its own, so this one is ended before the next start.
    game->destroy();
    game.reset();
  }
  ManifestResources::init();
}

TEST_F(LoadingScreen, ThePictureEasesToMostOfTheScreenAndJumpsOnAccept) {
  start(runtime::make<LoadingState>(runtime::make<flixel::FlxState>(), false, Dynamic()));
  ASSERT_TRUE(loading());
  step(40);
  const double settled = loading()->bopkay->getWidth();
  // Each frame keeps 0.9 of the distance to 1126.4 and cuts the result to a whole number. From
  // below it therefore rests at 1117: 1126.4 - 0.9 * 9.4 = 1117.94, cut to 1117 again.
  EXPECT_GE(settled, 1117);
  EXPECT_LE(settled, 1126);
  keyDown(SDLK_RETURN);
  step();
  // Accept adds 60 after that frame's easing, so a settled 1117 becomes 1177.
  EXPECT_NEAR(loading()->bopkay->getWidth(), std::trunc(1126.4 + 0.9 * (settled - 1126.4)) + 60, 1);
  keyUp(SDLK_RETURN);
  step(60);
  // From 1127 the next width is 1126.94, cut to 1126, and 1126 gives 1126.04, which stays. The
  // resting width thus depends on the side it comes from.
  EXPECT_EQ(loading()->bopkay->getWidth(), 1126);  // from above it settles on the aim
}

TEST_F(LoadingScreen, MadeByNameItTakesItsArgumentsFromAList) {
  // Text is no screen, so the target ends up null; the number 1 counts as true, and the directory
  // left out stays null.
  Dynamic made = runtime::testing::construct("states.LoadingState", {Dynamic("no screen"), Dynamic(1)});
  auto* s = made.as<LoadingState>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->target);
  EXPECT_TRUE(s->stopMusic);
  EXPECT_TRUE(s->directory.isNull());
  // The song library opens by name; a manifest that is gone says so.
  Dynamic future = runtime::testing::callStatic("states.LoadingState", "initSongsManifest");
  EXPECT_TRUE(future.asObject()->getField("isComplete").truthy());
  // A song library that is still registered would be returned as it is, and the missing manifest
  // would go unnoticed.
  forgetLibraries();
  lime::utils::Assets::libraryPaths->set(Dynamic("songs"), Dynamic("manifest/none.json"));
  future = runtime::testing::callStatic("states.LoadingState", "initSongsManifest");
  EXPECT_EQ(future.asObject()->getField("error").toString(), "There is no asset library with an ID of \"songs\"");
  ManifestResources::init();
}

}  // namespace
