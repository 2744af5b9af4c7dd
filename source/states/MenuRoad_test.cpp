// The game as a player meets it, in a real window under Xvfb: the game's root object
// starts on the title screen and keys go in through the window system's event queue.
// The road runs the flashing-lights warning → title → main menu → credits → main menu → free play → a song; each
// screen is written as a PNG into the build folder for a person to look at, and a few
// of its pixels are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ApplicationMain.h"
#include "Main.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "lime/app/Application.h"
#include "openfl/Lib.h"
#include "openfl/render/PngCodec.h"
#include "states/MenuGame.h"
#include "states/MenuKit.h"
#include "states/ModsMenuState.h"
#include "states/StoryMenuState.h"
#include "states/MurkleFreeplayState.h"
#include "states/PlayState.h"
#include "tests/support/GLWindow.h"

namespace {

class MenuRoad : public states::testing::MenuGame {
 protected:
  void TearDown() override {
    if (root_) openfl::Lib::current()->removeChild(root_.get());
    game = runtime::Ref<flixel::FlxGame>(flixel::FlxG::game());
    ApplicationMain::uncaughtError = {};
    Main::fpsVar.reset();
    backend::ClientPrefs::defaultKeys.reset();
    MenuGame::TearDown();
  }
  void startGame() {
    backend::ClientPrefs::defaultKeys.reset();
    backend::Controls::instance.reset();
    // The application carries the build meta the main menu's version line reads.
    ApplicationMain::setMeta(*lime::app::Application::current());
    root_ = runtime::make<Main>();
    openfl::Lib::current()->addChild(root_.get());
    game = runtime::Ref<flixel::FlxGame>(flixel::FlxG::game());
    flixel::FlxG::autoPause = false;  // other windows on the display may take the focus
    // ...and losing it lets go of the keys this test presses: the road is not about focus.
    SDL_SetEventFilter(
        [](void*, SDL_Event* e) {
          return e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                     ? 0
                     : 1;
        },
        nullptr);
  }
  // A key pressed and let go through the window system, as a keyboard would.
  // Other tests' windows on the same display take the focus now and then, and losing it
  // lets go of every key, as it should; a press that was let go of before the frame saw
  // it is pressed again.
  void press(SDL_Keycode key) {
    for (int tries = 0; tries < 5; ++tries) {
      push(SDL_KEYDOWN, key);
      step();
      if (flixel::FlxG::keys->pressed(flixel::input::keyboard::FlxKey::ANY)) break;
    }
    push(SDL_KEYUP, key);
    step();
  }
  static void push(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
  // Writes the window as NAME.png beside the game folder; returns its pixels.
  std::vector<uint32_t> shot(const std::string& name) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels));
    std::string error;
    const auto file = std::filesystem::path(VORTA_GAME_DIR).parent_path() / (name + ".png");
    EXPECT_TRUE(openfl::render::PngCodec::encodeFile(file.string(), 1280, 720, pixels.data(), error)) << error;
    return pixels;
  }
  // How many of the pixels are far from black.
  static int lit(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += (p & 0xFFFFFF) != 0 && ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) > 60;
    return n;
  }
  runtime::Ref<Main> root_;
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
  const std::string week = screen<states::StoryMenuState>()->loadedWeeks->items[0]->fileName;
  press(SDLK_RETURN);
  // Each song is played by the bot for a few seconds and then ended as the pause menu's
  // "End Song" ends it, which keeps the run short; the week's road is the same.
  int songs = 0, playedFrames = 0;
  for (int frame = 0; frame < 60 * 60 && !(songs == 2 && screenName() == "states.StoryMenuState"); ++frame) {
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
  EXPECT_EQ(songs, 2);
  ASSERT_EQ(screenName(), "states.StoryMenuState");
  EXPECT_TRUE(states::StoryMenuState::weekCompleted->get(runtime::Dynamic(week)).truthy());
  auto* saved = flixel::FlxG::save->data.asObject()->getField("weekCompleted").as<runtime::haxe::ds::StringMap>();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->get(runtime::Dynamic(week)).truthy());
  seconds(2);
  shot("menus-story-after");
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
  const int x = static_cast<int>(mods->buttonToggle->x + 25), y = static_cast<int>(mods->buttonToggle->y + 25);
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
    step(2);
  }
  EXPECT_EQ(mods->buttonToggle->getText(), "OFF");
  shot("menus-mods-off");
  press(SDLK_ESCAPE);
  seconds(1.5);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  mods = open();
  ASSERT_TRUE(mods);
  EXPECT_EQ(mods->buttonToggle->getText(), "OFF");
}
