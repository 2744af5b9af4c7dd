// The widgets in a real window (run under Xvfb): a screen with every widget is driven
// by mouse and keyboard events injected into SDL's queue, as a user's would arrive, and
// photographed (widgets.png beside the test) after the last step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/ui/FileDialogSubState.h"
#include "openfl/net/FileReference.h"
#include "openfl/render/PngCodec.h"
#include "openfl/render/RenderContext.h"
#include "tests/support/GLWindow.h"
#include "tests/support/WidgetShowcase.h"

namespace {

using flixel::testing::WidgetShowcase;
using vorta::testing::nearRGB;
using vorta::testing::screenRGB;

class WidgetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VORTA_NEED_GL_WINDOW();
    // Without a window manager the window's focus comes and goes as it likes; the game
    // must neither pause for it nor let go of a button half-way through a click.
    flixel::FlxG::autoPause = false;
    vorta::testing::ignoreDisplayEvents();
    window = SDL_GL_GetCurrentWindow();
    screen = runtime::make<WidgetShowcase>();
    auto first = screen;
    game = runtime::Ref<flixel::FlxGame>(new flixel::FlxGame(1280, 720, [first] { return first; }));
    frames(3);
  }
  void TearDown() override {
    if (game) game->destroy();
  }

  void frames(int n) { game->step(n); }
  void send(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window);
      e.motion.which = vorta::testing::kTestMouse;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window);
      e.button.which = vorta::testing::kTestMouse;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    send(e);
  }
  void click(int x, int y) {
    mouse(SDL_MOUSEMOTION, x, y);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    frames(1);
  }
  void key(SDL_Keycode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(window);
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = code;
      send(e);
      frames(1);
    }
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    send(e);
    frames(1);
  }
  // The page's own coordinates on screen: the box at (660, 25), pages under the tabs.
  static int pageX(double x) { return static_cast<int>(660 + x); }
  static int pageY(double y) { return static_cast<int>(25 + 20 + y); }

  void photograph(const char* name) {
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels));
    std::string error;
    const auto shot = std::filesystem::current_path() / name;
    ASSERT_TRUE(openfl::render::PngCodec::encodeFile(shot.string(), 1280, 720, pixels.data(), error)) << error;
  }

  SDL_Window* window = nullptr;
  runtime::Ref<WidgetShowcase> screen;
  runtime::Ref<flixel::FlxGame> game;
};

TEST_F(WidgetWindowTest, EveryWidgetAnswersMouseAndKeyboardAndShows) {
  auto& s = *screen;
  // Check box.
  click(pageX(15), pageY(30));
  EXPECT_TRUE(s.voices->getChecked());
  // Text field: focus, type, erase, Enter.
  click(pageX(40), pageY(13));
  ASSERT_TRUE(s.title->getHasFocus());
  key(SDLK_END);
  text(" Song");
  key(SDLK_BACKSPACE);
  EXPECT_EQ(s.title->getText(), "Test Son");
  key(SDLK_RETURN);
  // Stepper: twice up, then a typed value.
  click(static_cast<int>(s.bpm->button_plus->x) + 5, static_cast<int>(s.bpm->button_plus->y) + 5);
  click(static_cast<int>(s.bpm->button_plus->x) + 5, static_cast<int>(s.bpm->button_plus->y) + 5);
  EXPECT_DOUBLE_EQ(s.bpm->getValue(), 152);
  click(static_cast<int>(s.bpm->text_field->x) + 20, static_cast<int>(s.bpm->text_field->y) + 4);
  ASSERT_TRUE(s.bpm->text_field->getHasFocus())
      << s.bpm->text_field->x << "," << s.bpm->text_field->y << " h " << s.bpm->text_field->getHeight();
  key(SDLK_END);
  for (int i = 0; i < 3; ++i) key(SDLK_BACKSPACE);
  EXPECT_EQ(s.bpm->text_field->getText(), "");
  text("99.5");
  EXPECT_DOUBLE_EQ(s.bpm->getValue(), 99.5);
  // Button.
  click(pageX(130), pageY(15));
  EXPECT_EQ(s.saves, 1);
  // Drop-down: by mouse, then by keys.
  click(pageX(40), pageY(158));
  ASSERT_TRUE(s.player->isOpen());
  click(pageX(40), pageY(150 + 20 * 3 + 10));
  EXPECT_EQ(s.player->getSelectedLabel(), "bf-christmas");
  click(pageX(40), pageY(158));
  key(SDLK_DOWN);
  key(SDLK_RETURN);
  EXPECT_EQ(s.player->getSelectedLabel(), "bf-pixel");
  EXPECT_EQ(s.picked, (std::vector<std::string>{"2", "3"}));
  // Tabs and the slider on the second page.
  click(660 + 225, 35);
  ASSERT_EQ(s.menu->getSelectedTabId(), "Charting");
  mouse(SDL_MOUSEMOTION, pageX(120 + 75), pageY(127));
  mouse(SDL_MOUSEBUTTONDOWN, pageX(120 + 75), pageY(127));
  frames(1);
  mouse(SDL_MOUSEMOTION, pageX(120 + 150), pageY(127));
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, pageX(120 + 150), pageY(127));
  frames(1);
  EXPECT_DOUBLE_EQ(s.rateHolder->getField("playbackSpeed").toFloat(), 3);
  click(660 + 75, 35);
  ASSERT_EQ(s.menu->getSelectedTabId(), "Song");
  // Open the list again for the photograph, so it shows over the page.
  click(pageX(40), pageY(158));
  frames(2);

  photograph("widgets.png");
  // The tick shows in the box, the panel behind the page, the open list in white.
  EXPECT_TRUE(nearRGB(screenRGB(pageX(200), pageY(300)), 0x3B4150, 8));
  EXPECT_TRUE(nearRGB(screenRGB(pageX(60), pageY(150 + 20 * 5 + 3)), 0xFFFFFF, 8));
  const uint32_t tick = screenRGB(pageX(17), pageY(25 + 11));
  EXPECT_LT(tick & 0xFF, 0x80u) << std::hex << tick;
  std::vector<std::string> ids;
  for (auto& e : s.events) ids.push_back(e.id);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "click_check_box"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "change_input_text"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "enter_input_text"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "change_numeric_stepper"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "change_slider"), ids.end());
}

// An open list covers what was added to the page after it.
TEST_F(WidgetWindowTest, AnOpenListDrawsOverThePage) {
  auto page = runtime::make<flixel::addons::ui::FlxUI>();
  auto names = runtime::make<runtime::Array>();
  for (const char* n : {"a", "b", "c", "d"}) names->push(runtime::Dynamic(n));
  auto list = runtime::make<flixel::addons::ui::FlxUIDropDownMenu>(
      100, 400, runtime::Dynamic(flixel::addons::ui::FlxUIDropDownMenu::makeStrIdLabelArray(runtime::Dynamic(names))));
  auto red = runtime::make<flixel::FlxSprite>(100, 420);
  red->makeGraphic(200, 100, int(0xFFFF0000));
  page->add(list.get());
  page->add(red.get());
  screen->add(page.get());
  frames(2);
  EXPECT_TRUE(nearRGB(screenRGB(150, 450), 0xFF0000, 8));
  click(110, 405);
  frames(1);
  EXPECT_TRUE(nearRGB(screenRGB(150, 452), 0xFFFFFF, 8)) << std::hex << screenRGB(150, 452);
}

// The engine's own save dialog over the screen, typed into and photographed.
TEST_F(WidgetWindowTest, TheEnginesSaveDialogShowsOverTheScreen) {
  ::setenv("VORTA_FILE_DIALOG", "engine", 1);
  const auto folder = std::filesystem::temp_directory_path() / ("vorta-window-dialog-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "weeks");
  std::ofstream(folder / "week1.json") << "{}";
  std::ofstream(folder / "notes.txt") << "";
  flixel::ui::FileDialogSubState::lastFolder = folder.string();
  auto file = runtime::make<openfl::net::FileReference>();
  std::vector<std::string> log;
  for (const char* type : {"complete", "cancel", "ioError"})
    file->listen(type, [&](openfl::events::Event& e) { log.push_back(e.type); });
  file->save(runtime::Dynamic("{\n\t\"weekName\": \"x\"\n}"), "week2.json");
  frames(3);
  auto* dialog = dynamic_cast<flixel::ui::FileDialogSubState*>(screen->getSubState());
  ASSERT_NE(dialog, nullptr);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  text("-new.json");
  frames(2);
  photograph("dialog.png");
  key(SDLK_RETURN);
  frames(2);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
  EXPECT_TRUE(std::filesystem::exists(folder / "week2-new.json"));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  ::unsetenv("VORTA_FILE_DIALOG");
}

}  // namespace
