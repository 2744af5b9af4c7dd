#include "states/TitleState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "backend/Conductor.h"
#include "backend/Mods.h"
#include "flixel/FlxCamera.h"
#include "flixel/graphics/frames/FlxFrame.h"
#include "openfl/display/BitmapData.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "tests/support/MenuGame.h"
#include "states/StoryMenuState.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using states::TitleState;

class TitleScreen : public states::testing::MenuGame {
 protected:
  TitleState* title() { return screen<TitleState>(); }
  bool coverShown() {
    auto* t = title();
    if (!t || !t->credGroup) return false;
    for (auto& m : t->members->items)
      if (m.get() == t->credGroup.get()) return true;
    return false;
  }
};

TEST_F(TitleScreen, FirstIntroWaitsASecondThenCoversForTwoBeats) {
  answeredFlashing();
  start(runtime::make<TitleState>());
  tap(SDLK_RETURN);  // before the intro is built: nothing
  ASSERT_TRUE(title());
  EXPECT_FALSE(title()->credGroup);
  seconds(1);
  ASSERT_TRUE(title()->credGroup);
  EXPECT_TRUE(coverShown());
  EXPECT_TRUE(TitleState::initialized);
  ASSERT_TRUE(flixel::FlxG::sound->music);
  EXPECT_EQ(flixel::FlxG::sound->music->getVolume(), 0);
  EXPECT_DOUBLE_EQ(backend::Conductor::bpm, 102);
  // Beat one restarts the music with its fade, beat two ends the cover.
  for (int frame = 0; frame < 240 && title()->sickBeats < 2; ++frame) step();
  EXPECT_EQ(title()->sickBeats, 2);
  EXPECT_TRUE(title()->skippedIntro);
  EXPECT_FALSE(coverShown());
  EXPECT_GT(flixel::FlxG::sound->music->getVolume(), 0);
}

TEST_F(TitleScreen, AcceptSkipsTheCoverThenLeavesForTheMainMenuOnce) {
  answeredFlashing();
  start(runtime::make<TitleState>());
  seconds(1.1);
  tap(SDLK_RETURN);
  EXPECT_TRUE(title()->skippedIntro);
  EXPECT_FALSE(title()->transitioning);
  EXPECT_FALSE(coverShown());
  ASSERT_TRUE(flixel::FlxG::sound->music);
  EXPECT_EQ(flixel::FlxG::sound->music->getVolume(), 0);
  seconds(1.2);  // the next beat still brings the music in
  EXPECT_GE(title()->sickBeats, 1);
  EXPECT_GT(flixel::FlxG::sound->music->getVolume(), 0);
  tap(SDLK_RETURN);
  EXPECT_TRUE(title()->transitioning);
  tap(SDLK_RETURN);  // ignored while leaving
  EXPECT_EQ(title()->titleText->animation->getName(), "press");
  seconds(0.8);
  EXPECT_FALSE(TitleState::closedState);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.MainMenuState");
  EXPECT_TRUE(TitleState::closedState);
}

TEST_F(TitleScreen, ComingBackShowsTheTitleAtOnceWithoutTouchingTheMusic) {
  answeredFlashing();
  TitleState::initialized = TitleState::closedState = true;
  start(runtime::make<TitleState>());
  ASSERT_TRUE(title()->logoBl);
  EXPECT_TRUE(title()->skippedIntro);
  EXPECT_FALSE(flixel::FlxG::sound->music);  // the screen starts no music on a return
}

TEST_F(TitleScreen, CompletedWeeksComeFromTheSaveOnEveryVisit) {
  answeredFlashing();
  auto weeks = runtime::make<runtime::haxe::ds::StringMap>();
  weeks->set(Dynamic("revel"), Dynamic(true));
  flixel::FlxG::save->data.asObject()->setField("weekCompleted", Dynamic(weeks));
  flixel::FlxG::save->flush();
  TitleState::initialized = true;
  start(runtime::make<TitleState>());
  EXPECT_TRUE(states::StoryMenuState::weekCompleted->get(Dynamic("revel")).truthy());
}

// The first visit turns full screen on from the save only when it says true.
TEST_F(TitleScreen, FullScreenComesFromTheSaveOnlyWhenItIsTrue) {
  struct Case {
    Dynamic saved;
    bool on;
  };
  const Case cases[] = {{Dynamic(true), true}, {Dynamic(false), false}, {Dynamic("no"), false},
                        {Dynamic("true"), false}, {Dynamic(1), false}, {Dynamic(), false}};
  for (const Case& c : cases) {
    flixel::FlxG::setFullscreen(false);
    answeredFlashing();
    flixel::FlxG::save->data.asObject()->setField("fullscreen", c.saved);
    flixel::FlxG::save->flush();
    TitleState::initialized = false;
    start(runtime::make<TitleState>());
    EXPECT_EQ(flixel::FlxG::getFullscreen(), c.on) << c.saved.toString();
  }
  flixel::FlxG::setFullscreen(false);
}

TEST_F(TitleScreen, AMissingOrBrokenLayoutFallsBackToTheDefaults) {
  const auto layout = folder_ / "mods" / "images" / "gfDanceTitle.json";
  // The linked game folder is not written: the lookup is pointed at a folder of our own.
  std::filesystem::remove(folder_ / "mods");
  std::filesystem::remove(folder_ / "assets");
  std::filesystem::remove(folder_ / "manifest");
  struct Case {
    const char* text;  // null: no file at all
    const char* trace;
  };
  for (const Case& c :
       {Case{nullptr, "is missing"}, Case{"{ \"titlex\": ", "cannot be read"}, Case{"[1, 2]", "is not an object"}}) {
    std::filesystem::remove_all(folder_ / "mods");
    if (c.text) {
      std::filesystem::create_directories(layout.parent_path());
      std::ofstream(layout) << c.text;
    }
    traces.clear();
    Dynamic read = TitleState::readLayout();
    ASSERT_TRUE(read.asObject()) << c.trace;
    std::vector<std::string> fields;
    read.asObject()->fieldNames(fields);
    EXPECT_TRUE(fields.empty()) << c.trace;
    EXPECT_TRUE(traced(c.trace)) << c.trace;
  }
  // The screen itself comes up with the default layout: black background, logo at (0, 0).
  answeredFlashing();
  TitleState::initialized = true;
  start(runtime::make<TitleState>());
  ASSERT_TRUE(title()->logoBl);
  EXPECT_EQ(title()->logoBl->x, 0);
  EXPECT_EQ(title()->titleText->y, 0);
}

TEST_F(TitleScreen, CreationKeepsOnlyTabFromTheSystem) {
  answeredFlashing();
  flixel::FlxG::keys->preventDefaultKeys->items = {flixel::input::keyboard::FlxKey::ESCAPE};
  TitleState::initialized = true;
  start(runtime::make<TitleState>());
  EXPECT_EQ(flixel::FlxG::keys->preventDefaultKeys->items, std::vector<int>{flixel::input::keyboard::FlxKey::TAB});
}

// The jingle a player's save word plays when the intro is skipped with the flag set.
struct JingleCase {
  const char* saved;  // the word under "vortaDevsEasterEgg"; null: nothing saved
  enum Kind { NoMatch, Played, Delayed } kind;
};

void PrintTo(const JingleCase& c, std::ostream* os) { *os << (c.saved ? c.saved : "(nothing saved)"); }

class TitleJingle : public TitleScreen, public ::testing::WithParamInterface<JingleCase> {
 protected:
  // The one sound playing besides the music.
  flixel::sound::FlxSound* jingle() {
    flixel::sound::FlxSound* found = nullptr;
    for (auto& s : flixel::FlxG::sound->list->members->items) {
      auto* sound = dynamic_cast<flixel::sound::FlxSound*>(s.get());
      if (sound && sound != flixel::FlxG::sound->music.get() && sound->getPlaying()) {
        EXPECT_FALSE(found) << "more than one sound playing";
        found = sound;
      }
    }
    return found;
  }
  // Seconds stepped until the screen stops transitioning, at most `limit`.
  double secondsTransitioning(double limit) {
    int frames = 0;
    while (title()->transitioning && frames < limit * 60) {
      step();
      ++frames;
    }
    return frames / 60.0;
  }
};

TEST_P(TitleJingle, SkippingTheIntroPlaysTheSavedWordsJingle) {
  const JingleCase c = GetParam();
  answeredFlashing();
  if (c.saved) {
    flixel::FlxG::save->data.asObject()->setField("vortaDevsEasterEgg", Dynamic(std::string(c.saved)));
    flixel::FlxG::save->flush();
  }
  // No code of the game sets the flag: it is set by name, as a script would.
  runtime::ClassValue::find("states.TitleState")->setField("playJingle", Dynamic(true));
  start(runtime::make<TitleState>());
  seconds(1.4);  // the intro built, its music running, its first beat not yet come
  ASSERT_TRUE(coverShown());
  tap(SDLK_RETURN);
  EXPECT_TRUE(title()->skippedIntro);
  EXPECT_FALSE(TitleState::playJingle);
  auto* music = flixel::FlxG::sound->music.get();
  ASSERT_TRUE(music);

  if (c.kind == JingleCase::NoMatch) {
    EXPECT_FALSE(title()->transitioning);
    EXPECT_FALSE(coverShown());
    EXPECT_FALSE(jingle());
    EXPECT_LT(music->getTime(), 100);  // the menu music starts over with its fade
    tap(SDLK_RETURN);
    EXPECT_TRUE(title()->transitioning) << "accept leaves as usual";
    return;
  }

  EXPECT_TRUE(title()->transitioning);
  auto* sound = jingle();
  ASSERT_TRUE(sound) << "no jingle playing";
  EXPECT_DOUBLE_EQ(sound->getVolume(), 1);
  const double length = sound->getLength() / 1000;
  EXPECT_GE(length, 1.5);
  EXPECT_LE(length, 3.0);
  tap(SDLK_RETURN);  // ignored while the jingle plays
  EXPECT_EQ(title()->titleText->animation->getName(), "idle");

  if (c.kind == JingleCase::Delayed) {
    // The cover stays until the timer ends; the music runs on untouched.
    EXPECT_TRUE(coverShown());
    const double heldFor = secondsTransitioning(5) + 3 / 60.0;
    EXPECT_NEAR(heldFor, 3.2, 0.1);
    EXPECT_FALSE(coverShown());
    EXPECT_GT(flixel::FlxG::sound->music->getTime(), 1000) << "the timer leaves the music alone";
  } else {
    EXPECT_FALSE(coverShown());
    // Held until the jingle has finished, then the menu music starts over and fades in.
    const double heldFor = secondsTransitioning(5) + 3 / 60.0;
    EXPECT_NEAR(heldFor, length, 0.1);
    music = flixel::FlxG::sound->music.get();
    ASSERT_TRUE(music);
    EXPECT_LT(music->getTime(), 100);
    EXPECT_LT(music->getVolume(), 0.1);
    seconds(2);
    EXPECT_GT(music->getVolume(), 0.2);
  }
  EXPECT_FALSE(title()->transitioning);
  tap(SDLK_RETURN);
  EXPECT_TRUE(title()->transitioning) << "accept leaves once the jingle is over";
}

INSTANTIATE_TEST_SUITE_P(
    SaveWords, TitleJingle,
    ::testing::Values(JingleCase{"bopkin", JingleCase::Played}, JingleCase{"Murkle", JingleCase::Played},
                      JingleCase{"REVEL", JingleCase::Played}, JingleCase{"gRiBbLe", JingleCase::Delayed},
                      JingleCase{"nobody", JingleCase::NoMatch}, JingleCase{nullptr, JingleCase::NoMatch}),
    [](const ::testing::TestParamInfo<JingleCase>& info) {
      return std::string(info.param.saved ? info.param.saved : "nothingSaved");
    });

TEST_F(TitleScreen, IntroTextLinesSplitAtEverySeparator) {
  answeredFlashing();
  TitleState::initialized = true;
  start(runtime::make<TitleState>());
  auto entries = title()->getIntroTextShit();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0], (std::vector<std::string>{"welcome to the mire", "mind the puddles"}));
  ASSERT_TRUE(title()->curWacky);
  EXPECT_EQ(title()->curWacky->items.size(), 2u);
}

// The screen's own layout file in the mods folder, read before the game's.
class TitleLayout : public TitleScreen {
 protected:
  void useLayout(const std::string& json) {
    // The link to the game's mods goes (not what it points at), then our own folder.
    if (std::filesystem::is_symlink(folder_ / "mods")) std::filesystem::remove(folder_ / "mods");
    std::filesystem::create_directories(folder_ / "mods" / "images");
    std::ofstream(folder_ / "mods" / "images" / "gfDanceTitle.json") << json;
  }
};

TEST_F(TitleLayout, BackgroundIsTheNamedPictureOrBlackSizedToTheScreen) {
  struct Case {
    const char* json;
    bool black;
  };
  for (const Case& c : {Case{R"({"bpm": 102, "backgroundSprite": "none"})", true},
                        Case{R"({"bpm": 102, "backgroundSprite": ""})", true}, Case{R"({"bpm": 102})", true},
                        Case{R"({"bpm": 102, "backgroundSprite": "murkleMenus/title/introBadge"})", false}}) {
    resetMenus();
    useLayout(c.json);
    answeredFlashing();
    TitleState::initialized = true;
    start(runtime::make<TitleState>());
    ASSERT_TRUE(title() && title()->logoBl) << c.json;
    auto* bg = dynamic_cast<flixel::FlxSprite*>(title()->members->items.at(0).get());
    ASSERT_TRUE(bg) << c.json;
    if (c.black) {
      EXPECT_EQ(bg->frameWidth, 1280) << c.json;
      EXPECT_EQ(bg->frameHeight, 720) << c.json;
      ASSERT_TRUE(bg->getPixels()) << c.json;
      EXPECT_EQ(bg->getPixels()->getPixel32(640, 360), 0xFF000000u) << c.json;
    } else {
      EXPECT_EQ(bg->frameWidth, 420) << c.json;  // the picture itself, scaled up
      EXPECT_DOUBLE_EQ(bg->scale->y, bg->scale->x) << c.json;
    }
    EXPECT_DOUBLE_EQ(bg->frameWidth * bg->scale->x, 1280) << c.json;
    EXPECT_DOUBLE_EQ(bg->x + bg->getWidth() / 2, 640) << c.json;
    EXPECT_DOUBLE_EQ(bg->y + bg->getHeight() / 2, 360) << c.json;
    game->destroy();
    game.reset();
  }
}

// The start text's press shows its "enter" frames and the title's white flash of four
// seconds lights the screen only with flashing lights on: on a return from the main
// menu, and when accept skips the first intro after the warning was answered.
TEST_F(TitleScreen, PressFramesAndTheWhiteFlashFollowTheFlashingSetting) {
  // Whether the white flash still runs: a flash without force is refused while it does.
  auto flashRunning = [this] {
    bool started = false;
    flixel::FlxG::camera()->flash(0x00FFFFFF, 1e-6, Dynamic(runtime::makeFunction([&](runtime::Args) {
                                    started = true;
                                    return Dynamic();
                                  })));
    step();
    return !started;
  };
  for (bool returning : {true, false})
    for (bool flashing : {true, false}) {
      SCOPED_TRACE(std::string(returning ? "back from the main menu" : "first intro") +
                   (flashing ? ", flashing on" : ", flashing off"));
      resetMenus();
      answeredFlashing(flashing);
      TitleState::initialized = TitleState::closedState = returning;
      start(runtime::make<TitleState>());
      if (!returning) {
        seconds(1.1);
        tap(SDLK_RETURN);  // skips the cover
      }
      ASSERT_TRUE(title() && title()->titleText);
      EXPECT_TRUE(title()->skippedIntro);
      EXPECT_EQ(backend::ClientPrefs::data->flashing, flashing);
      EXPECT_TRUE(title()->newTitle);
      seconds(3.8);
      EXPECT_EQ(flashRunning(), flashing);
      seconds(0.3);
      EXPECT_FALSE(flashRunning());
      tap(SDLK_RETURN);
      ASSERT_EQ(title()->titleText->animation->getName(), "press");
      const std::string frame = title()->titleText->getFrame()->name;
      EXPECT_TRUE(frame.starts_with(flashing ? "enter" : "static")) << frame;
      game->destroy();
      game.reset();
    }
}

TEST_F(TitleScreen, LeavingWithAnUpdateDueOpensTheOutdatedNotice) {
  answeredFlashing();
  TitleState::initialized = true;
  start(runtime::make<TitleState>());
  ASSERT_TRUE(title());
  Dynamic(runtime::Ref<TitleState>(title())).asObject()->setField("mustUpdate", Dynamic(true));
  tap(SDLK_RETURN);
  EXPECT_TRUE(title()->transitioning);
  seconds(2.5);
  EXPECT_EQ(screenName(), "states.OutdatedState");
  EXPECT_TRUE(TitleState::closedState);
}

// The title and then the main menu each read the packs of the enabled mods: a damaged
// one is still told once at launch.
TEST_F(TitleScreen, ADamagedModPackIsToldOnceAtLaunch) {
  std::filesystem::remove(folder_ / "mods");
  std::filesystem::create_directories(folder_ / "mods" / "mire");
  std::ofstream(folder_ / "mods" / "mire" / "pack.json") << R"({"name": "Mire", "runsGlo)";
  std::ofstream(folder_ / "modsList.txt") << "mire|1\n";
  answeredFlashing();
  start(runtime::make<TitleState>());
  seconds(1.1);
  tap(SDLK_RETURN);
  tap(SDLK_RETURN);
  seconds(2.3);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  EXPECT_EQ(backend::Mods::currentModDirectory, "mire");
  const auto told = std::count_if(traces.begin(), traces.end(), [](const std::string& line) {
    return line.starts_with("Damaged file mods/mire/pack.json: not JSON: ");
  });
  EXPECT_EQ(told, 1);
}

// Intro lines from the game's file and the mods' files: each line once, blank lines
// dropped, every "--" a split.
TEST_F(TitleScreen, IntroTextMergesTheModsLinesOnce) {
  std::filesystem::remove(folder_ / "mods");
  std::filesystem::create_directories(folder_ / "mods" / "data");
  std::filesystem::create_directories(folder_ / "mods" / "puddle" / "data");
  std::ofstream(folder_ / "mods" / "data" / "introText.txt") << "one--two--three\n   \nsame--line\n";
  std::ofstream(folder_ / "mods" / "puddle" / "data" / "introText.txt")
      << "  same--line  \nlone\nwelcome to the mire--mind the puddles\n";
  backend::Mods::currentModDirectory = "puddle";
  auto screen = runtime::make<TitleState>();
  const auto entries = screen->getIntroTextShit();
  backend::Mods::currentModDirectory.clear();
  using Parts = std::vector<std::string>;
  auto count = [&](const Parts& parts) { return std::count(entries.begin(), entries.end(), parts); };
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front(), (Parts{"welcome to the mire", "mind the puddles"}));  // the game's own first
  EXPECT_EQ(count(Parts{"welcome to the mire", "mind the puddles"}), 1);
  EXPECT_EQ(count(Parts{"one", "two", "three"}), 1);
  EXPECT_EQ(count(Parts{"same", "line"}), 1);
  EXPECT_EQ(count(Parts{"lone"}), 1);
  for (const Parts& parts : entries) {
    ASSERT_FALSE(parts.empty());
    EXPECT_FALSE(parts.size() == 1 && parts[0].find_first_not_of(' ') == std::string::npos);
  }
  const size_t own = entries.size() - 3;  // the three new lines come after the game's, in file order
  EXPECT_EQ(entries[own], (Parts{"one", "two", "three"}));
  EXPECT_EQ(entries[own + 1], (Parts{"same", "line"}));
  EXPECT_EQ(entries[own + 2], (Parts{"lone"}));
}

// The intro line helpers scripts may call: lines centred on the screen, 60 pixels
// apart from 200 down (plus the offset), kept in both groups until deleted.
TEST_F(TitleScreen, CoolTextLinesStackUnderTheCoverUntilDeleted) {
  answeredFlashing();
  TitleState::initialized = true;
  start(runtime::make<TitleState>());
  ASSERT_TRUE(title() && title()->credGroup && title()->textGroup);
  const Dynamic self{runtime::Ref<TitleState>(title())};
  const int coverMembers = title()->credGroup->length();
  runtime::testing::callOn(self, "createCoolText",
                           {runtime::testing::array({Dynamic("mire"), Dynamic("murk")}), Dynamic(10)});
  runtime::testing::callOn(self, "addMoreText", {Dynamic("moss")});
  auto& lines = title()->textGroup->members->items;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(title()->credGroup->length(), coverMembers + 3);
  const double tops[] = {210, 270, 320};
  for (size_t i = 0; i < 3; ++i) {
    auto* line = dynamic_cast<objects::Alphabet*>(lines[i].get());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->bold);
    EXPECT_DOUBLE_EQ(line->y, tops[i]) << i;
    EXPECT_NEAR(line->x + line->getWidth() / 2, 640, 0.5) << i;
  }
  runtime::testing::callOn(self, "deleteCoolText");
  EXPECT_EQ(title()->textGroup->length(), 0);
  EXPECT_EQ(title()->credGroup->length(), coverMembers);
}

}  // namespace
