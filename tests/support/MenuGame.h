#pragma once
// Tests of the menus on the headless backend: a working folder that sees the built
// game's generated assets and mods (linked, so nothing a test writes lands there), a
// fresh save folder, the settings loaded, the content statics reset, and helpers to
// tap keys, step seconds and read the current screen.
#include <cmath>
#include <filesystem>
#include <string>

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/media/Sound.h"
#include "runtime/Resettables.h"
#include "states/FlashingState.h"
#include "states/FreeplayState.h"
#include "states/MainMenuState.h"
#include "states/OutdatedState.h"
#include "states/PlayState.h"
#include "states/TitleState.h"
#include "tests/support/ShellGame.h"

namespace states::testing {

class MenuGame : public ShellGame {
 protected:
  void SetUp() override {
    ShellGame::SetUp();
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("vorta-menus-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* entry : {"assets", "mods", "manifest"})
      if (fs::exists(fs::path(VORTA_GAME_DIR) / entry))
        fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / entry, folder_ / entry);
    fs::current_path(folder_);
    runtime::Resettables::resetAll();
    bindMainSave();
    backend::ClientPrefs::loadPrefs();
  }
  // A mods folder of the test's own, so what a test adds or an editor saves stays in the
  // test's folder, with the game's own mod linked in beside it.
  void ownModsBesideTheGamesMod() {
    namespace fs = std::filesystem;
    fs::remove(folder_ / "mods");
    fs::create_directories(folder_ / "mods");
    const fs::path gameMod = fs::path(VORTA_GAME_DIR) / "mods" / "revel";
    if (fs::exists(gameMod)) fs::create_directory_symlink(gameMod, folder_ / "mods" / "revel");
  }
  // The game's own assets without its own weeks, for tests that list the weeks they
  // write themselves: every other entry still links to the built game.
  void withoutGameWeeks() {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(VORTA_GAME_DIR) / "assets";
    fs::remove(folder_ / "assets");
    fs::create_directory(folder_ / "assets");
    for (const auto& entry : fs::directory_iterator(assets))
      if (entry.path().filename() != "weeks") {
        if (entry.is_directory())
          fs::create_directory_symlink(entry.path(), folder_ / "assets" / entry.path().filename());
        else
          fs::create_symlink(entry.path(), folder_ / "assets" / entry.path().filename());
      }
  }
  // Every run starts as a fresh launch of the game: every static back as it starts and
  // the settings read again from the bound save.
  static void resetMenus() {
    runtime::Resettables::resetAll();
    backend::ClientPrefs::loadPrefs();
  }
  // The save as a player who answered the flashing-lights question left it.
  void answeredFlashing(bool on = true) {
    flixel::FlxG::save->data.asObject()->setField("flashing", runtime::Dynamic(on));
    flixel::FlxG::save->flush();
  }
  void TearDown() override {
    ShellGame::TearDown();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // A key pressed for one frame and let go on the next.
  void tap(int sdlKey) {
    keyDown(sdlKey);
    step();
    keyUp(sdlKey);
    step();
  }
  void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
  template <class T>
  T* screen() const {
    return dynamic_cast<T*>(flixel::FlxG::state());
  }
  std::string screenName() const {
    auto* s = flixel::FlxG::state();
    return s ? std::string(s->classInfo()->name()) : std::string();
  }
  // The managed sounds whose file name holds key that play now at the given volume.
  static int playing(std::string_view key, double volume) {
    int count = 0;
    const auto& list = *flixel::FlxG::sound->list;
    for (int i = 0; i < list.length(); ++i) {
      const auto* s = list.member(i);
      if (s && s->exists && s->getPlaying() && s->getSound() && s->getSound()->path().find(key) != std::string::npos &&
          std::abs(s->getVolume() - volume) < 1e-9)
        ++count;
    }
    return count;
  }
  bool traced(std::string_view part) const {
    for (const auto& line : traces)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_;
};

}  // namespace states::testing
