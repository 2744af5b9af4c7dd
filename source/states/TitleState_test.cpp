#include "states/TitleState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>

#include "backend/Conductor.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "states/MenuGame.h"
#include "states/StoryMenuState.h"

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
  for (const Case& c : {Case{nullptr, "is missing"}, Case{"{ \"titlex\": ", "cannot be read"},
                        Case{"[1, 2]", "is not an object"}}) {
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

}  // namespace
