#pragma once
// Road tests in a real window under Xvfb: the game's root object starts as a launch
// would, keys go in through the window system's event queue, and screens are written as
// PNGs beside the game folder for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "Main.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "lime/app/Application.h"
#include "openfl/Lib.h"
#include "openfl/render/PngCodec.h"
#include "tests/support/MenuGame.h"
#include "tests/support/GLWindow.h"

namespace states::testing {

class WindowRoad : public MenuGame {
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
    vorta::testing::ignoreDisplayEvents();
  }
  // The overlay open over the current screen, if any.
  static flixel::FlxSubState* overlay() {
    auto* s = flixel::FlxG::state();
    return s ? s->getSubState() : nullptr;
  }
  // A key pressed and let go through the window system, as a keyboard would.
  // Other tests' windows on the same display take the focus now and then, and losing it
  // lets go of every key, as it should; a press that was let go of before the frame saw
  // it is pressed again. An overlay that opened or closed saw the key (opening one lets
  // go of the keys): that press is not lost.
  void press(SDL_Keycode key) {
    const flixel::FlxSubState* before = overlay();
    for (int tries = 0; tries < 5; ++tries) {
      push(SDL_KEYDOWN, key);
      step();
      if (flixel::FlxG::keys->pressed(flixel::input::keyboard::FlxKey::ANY) || overlay() != before) break;
    }
    push(SDL_KEYUP, key);
    step();
  }
  static void push(Uint32 type, SDL_Keycode key) { vorta::testing::pushKey(type, key); }
  // A left click at a window point, through the window system: the pointer moves there,
  // the button goes down and comes up, two frames after each.
  void clickAt(double x, double y) {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.which = vorta::testing::kTestMouse;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
      } else {
        e.button.which = vorta::testing::kTestMouse;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
      }
      SDL_PushEvent(&e);
      step(2);
    }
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

}  // namespace states::testing
