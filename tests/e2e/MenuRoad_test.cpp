// The game as a player meets it, in a real window under Xvfb: the game's root object
// starts on the title screen and keys go in through the window system's event queue.
// The road runs the flashing-lights warning → title → main menu → credits → main menu → free play → a song; each
// screen is written as a PNG into the build folder for a person to look at, and a few
// of its pixels are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/Mods.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "states/MenuKit.h"
#include "states/ModsMenuState.h"
#include "states/StoryMenuState.h"
#include "states/MurkleFreeplayState.h"
#include "states/PlayState.h"
#include "tests/support/WindowRoad.h"

namespace {

class MenuRoad : public states::testing::WindowRoad {
 protected:
  // The game's own content holds every frame its screens ask for.
  void expectNoMissingFrames() const {
    for (const auto& line : traces)
      EXPECT_TRUE(line.find("no frames start with") == std::string::npos && line.find(" has no ") == std::string::npos)
          << line;
  }
};

TEST_F(MenuRoad, FromTheTitleIntoASong) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  startGame();  // a first launch: the save has no answer about flashing lights yet
  step(2);
  ASSERT_EQ(screenName(), "states.FlashingState");
  EXPECT_GT(lit(shot("menus-warning")), 2000);
  press(SDLK_RETURN);
  seconds(1.7);
  ASSERT_EQ(screenName(), "states.TitleState");
  EXPECT_FALSE(backend::ClientPrefs::data->flashing);
  seconds(1.2);
  press(SDLK_RETURN);  // the cover goes
  seconds(4.5);        // the white flash fades
  auto title = shot("menus-title");
  EXPECT_GT(lit(title), 200000);

  press(SDLK_RETURN);
  seconds(2.5);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  auto menu = shot("menus-main");
  EXPECT_GT(lit(menu), 200000);

  press(SDLK_UP);  // to credits
  seconds(0.5);
  press(SDLK_RETURN);
  seconds(2.5);
  ASSERT_EQ(screenName(), "states.MurkleCreditsState");
  EXPECT_GT(lit(shot("menus-credits")), 200000);

  press(SDLK_ESCAPE);
  seconds(1.5);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  press(SDLK_DOWN);  // credits wraps round to free play
  seconds(0.5);
  press(SDLK_RETURN);
  seconds(2.5);
  ASSERT_EQ(screenName(), "states.MurkleFreeplayState");
  seconds(1);
  EXPECT_GT(lit(shot("menus-freeplay")), 200000);

  press(SDLK_RETURN);
  seconds(2.5);
  ASSERT_EQ(screenName(), "states.PlayState");
  EXPECT_EQ(backend::Mods::currentModDirectory, "revel");
  EXPECT_EQ(backend::Records::text(states::PlayState::SONG, "song").empty(), false);
  seconds(3);
  shot("menus-song");
  expectNoMissingFrames();
}

}  // namespace

// The story menu, switched to by name as a script would, plays the game's own week to
// its end with the bot at the keys; the week counts as done and the menu comes back.
TEST_F(MenuRoad, TheStoryMenuPlaysAWeekToItsEnd) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing();
  startGame();
  step(2);
  backend::MusicBeatState::switchState(states::MenuKit::screenNamed("states.StoryMenuState"));
  seconds(2);
  ASSERT_EQ(screenName(), "states.StoryMenuState");
  EXPECT_GT(lit(shot("menus-story")), 200000);
  const auto& first = screen<states::StoryMenuState>()->loadedWeeks->items[0];
  const std::string week = first->fileName;
  auto* list = first->songs.as<runtime::ArrayBase>();
  const int weekSongs = list ? list->length() : 0;
  press(SDLK_RETURN);
  // Each song is played by the bot for a few seconds and then ended as the pause menu's
  // "End Song" ends it, which keeps the run short; the week's road is the same.
  int songs = 0, playedFrames = 0;
  for (int frame = 0; frame < 60 * 60 && !(songs == weekSongs && screenName() == "states.StoryMenuState"); ++frame) {
    auto* play = screen<states::PlayState>();
    if (play && !play->transitioning) {
      play->cpuControlled = true;  // the bot plays, without the bot-play setting
      // Notes left unplayed when a song is ended early cost health; practice keeps the
      // player alive through that (the week still counts: the practice setting is off).
      play->practiceMode = true;
      if (++playedFrames == 60 * 4) {
        play->finishSong(true);
        ++songs;
        playedFrames = 0;
      }
    }
    step();
  }
  EXPECT_EQ(songs, weekSongs);
  ASSERT_EQ(screenName(), "states.StoryMenuState");
  EXPECT_TRUE(states::StoryMenuState::weekCompleted->get(runtime::Dynamic(week)).truthy());
  auto* saved = flixel::FlxG::save->data.asObject()->getField("weekCompleted").as<runtime::haxe::ds::StringMap>();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->get(runtime::Dynamic(week)).truthy());
  seconds(2);
  shot("menus-story-after");
  expectNoMissingFrames();
}

// The mods menu, switched to by name, lists the game's own mod; a click on its on/off
// button and back write the list, which a new visit (as after a restart) reads again.
TEST_F(MenuRoad, TheModsMenuTurnsAModOffForGood) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing();
  startGame();
  step(2);
  auto open = [&] {
    backend::MusicBeatState::switchState(states::MenuKit::screenNamed("states.ModsMenuState"));
    seconds(2);
    return screen<states::ModsMenuState>();
  };
  auto* mods = open();
  ASSERT_TRUE(mods);
  ASSERT_GE(mods->mods->length(), 1);
  EXPECT_EQ(mods->mods->items[0]->folder, "revel");
  EXPECT_GT(lit(shot("menus-mods")), 100000);
  EXPECT_EQ(mods->buttonToggle->getText(), "ON");
  // A click in the middle of the on/off button, through the window system.
  clickAt(mods->buttonToggle->x + 25, mods->buttonToggle->y + 25);
  EXPECT_EQ(mods->buttonToggle->getText(), "OFF");
  shot("menus-mods-off");
  press(SDLK_ESCAPE);
  seconds(1.5);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  mods = open();
  ASSERT_TRUE(mods);
  EXPECT_EQ(mods->buttonToggle->getText(), "OFF");
}

// Every options screen in the real window, reached from the main menu; downscroll is
// turned on in the gameplay list, saved by the hub, and the next song shows it.
TEST_F(MenuRoad, EveryOptionsScreenAndDownscrollInASong) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing();
  startGame();
  step(2);
  backend::MusicBeatState::switchState(runtime::make<states::MainMenuState>());
  seconds(2);
  press(SDLK_DOWN);  // "options"
  press(SDLK_RETURN);
  seconds(3);
  ASSERT_EQ(screenName(), "options.OptionsState");
  EXPECT_GT(lit(shot("options-hub")), 200000);

  // Each category in turn: open it, look at it, leave it.
  auto visit = [&](const char* name, double wait) {
    press(SDLK_RETURN);
    seconds(wait);
    EXPECT_GT(lit(shot(name)), 100000) << name;
  };
  visit("options-note-colors", 1);
  press(SDLK_ESCAPE);
  seconds(0.5);
  press(SDLK_DOWN);
  visit("options-controls", 1);
  press(SDLK_RETURN);  // a rebind starts...
  seconds(0.5);
  shot("options-controls-rebind");
  push(SDL_KEYDOWN, SDLK_ESCAPE);  // ...and a held escape cancels it
  seconds(0.8);
  push(SDL_KEYUP, SDLK_ESCAPE);
  step();
  press(SDLK_ESCAPE);
  seconds(0.5);
  press(SDLK_DOWN);
  visit("options-combo", 2);
  ASSERT_EQ(screenName(), "options.NoteOffsetState");
  press(SDLK_RETURN);
  seconds(2);
  shot("options-delay");
  press(SDLK_ESCAPE);
  seconds(1.5);
  ASSERT_EQ(screenName(), "options.OptionsState");
  press(SDLK_DOWN);
  press(SDLK_RETURN);
  seconds(0.5);
  press(SDLK_DOWN);  // the anti-aliasing row shows the dancer
  seconds(0.5);
  shot("options-graphics");
  press(SDLK_ESCAPE);
  seconds(0.5);
  press(SDLK_DOWN);
  visit("options-visuals", 1);
  press(SDLK_ESCAPE);
  seconds(0.5);
  press(SDLK_DOWN);
  press(SDLK_RETURN);
  seconds(0.5);
  press(SDLK_RETURN);  // Downscroll on
  seconds(0.5);
  shot("options-gameplay");
  EXPECT_TRUE(backend::ClientPrefs::data->downScroll);
  press(SDLK_ESCAPE);
  seconds(0.5);
  press(SDLK_ESCAPE);
  seconds(2);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  EXPECT_TRUE(flixel::FlxG::save->data.asObject()->getField("downScroll").truthy());

  press(SDLK_UP);  // free play
  press(SDLK_RETURN);
  seconds(2.5);
  press(SDLK_RETURN);
  seconds(3);
  ASSERT_EQ(screenName(), "states.PlayState");
  seconds(2);
  shot("options-song-downscroll");
  auto* play = screen<states::PlayState>();
  ASSERT_TRUE(play && play->playerStrums && play->playerStrums->length() == 4);
  EXPECT_GT(play->playerStrums->member(0)->y, 400);
  expectNoMissingFrames();
}
