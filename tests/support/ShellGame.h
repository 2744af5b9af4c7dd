#pragma once
// Tests of the game's shell on the headless backend: a fresh user data folder for the
// saves, the build meta that names the save folder, the main save bound as the title
// screen binds it, the settings store back at its built-in state, and helpers to press
// keys and gamepad buttons.
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "flixel/util/FlxSave.h"
#include "lime/app/Application.h"
#include "runtime/Anon.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "tests/support/HeadlessGame.h"

class ShellGame : public flixel::testing::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    namespace fs = std::filesystem;
    static int counter = 0;
    root_ = fs::temp_directory_path() / ("vorta-shell-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(root_);
    fs::create_directories(root_);
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    flixel::util::FlxSave::readUserDataFolder();
    if (!lime::app::Application::current()) app_ = runtime::make<lime::app::Application>();
    lime::app::Application::current()->meta["company"] = "MurkleCrew";
    lime::app::Application::current()->meta["file"] = "MurkleFest";
    unbindMainSave();
    resetStore();
    backend::Controls::instance = runtime::make<backend::Controls>();
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override {
    for (int device : plugged_) push(lime::app::InputEvent::Type::GamepadRemoved, 0, device);
    if (game && !plugged_.empty()) step();
    runtime::setTraceSink({});
    // Loading the settings may have started rich presence.
    backend::DiscordClient::shutdown();
    backend::DiscordClient::isInitialized = false;
    unbindMainSave();
    HeadlessGameTest::TearDown();
    resetStore();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    unsetenv("XDG_DATA_HOME");
    flixel::util::FlxSave::readUserDataFolder();
  }

  // The store as start-up finds it, with every other static of the game.
  static void resetStore() { runtime::Resettables::resetAll(); }
  // Unbinding keeps what the save held: a test starts with none, as a launch does.
  static void unbindMainSave() {
    flixel::FlxG::save->destroy();
    flixel::FlxG::save->data = runtime::Dynamic(runtime::make<runtime::Anon>());
  }
  // Binds the main save the way the title screen does.
  static void bindMainSave() { flixel::FlxG::save->bind("bopkin", backend::CoolUtil::getSavePath()); }
  std::filesystem::path saveFile(const std::string& name) const {
    return root_ / "MurkleCrew" / "MurkleFest" / (name + ".json");
  }

  void plug(int device, int model) {
    plugged_.push_back(device);
    lime::app::InputEvent e;
    e.type = lime::app::InputEvent::Type::GamepadAdded;
    e.device = device;
    e.code = model;
    e.text = "Test Pad";
    backend().push(e);
  }
  static void buttonDown(int device, int button) {
    push(lime::app::InputEvent::Type::GamepadButtonDown, button, device);
  }
  static void buttonUp(int device, int button) { push(lime::app::InputEvent::Type::GamepadButtonUp, button, device); }

  std::vector<std::string> traces;

 private:
  std::filesystem::path root_;
  runtime::Ref<lime::app::Application> app_;
  std::vector<int> plugged_;
};
