#pragma once
// A fixture mod's song in a real window: a game folder in the temp folder with the
// generated assets and the mod linked in, the settings and keys at their defaults, the
// mod current and its chart loaded; undone when it goes. Frames are written beside the
// game folder for a person to look at.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "openfl/render/PngCodec.h"
#include "openfl/render/RenderContext.h"
#include "runtime/sys/Sandbox.h"
#include "states/PlayState.h"
#include "tests/support/GLWindow.h"

namespace states::testing {

class ModWindowSong {
 public:
  // fixture: the folder under tests/fixtures; mod: its folder name under mods/.
  ModWindowSong(const std::string& fixture, const std::string& mod, const std::string& song, bool botplay) {
    namespace fs = std::filesystem;
    const fs::path game(VORTA_GAME_DIR);
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("vorta-" + mod + "-window-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "mods");
    fs::create_directory_symlink(game / "assets", folder_ / "assets");
    // Copied, not linked: a mod's scripts run only from inside the game folder.
    fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures" / fixture, folder_ / "mods" / mod,
             fs::copy_options::recursive);
    fs::current_path(folder_);
    previousRoot_ = runtime::sys::Sandbox::root();
    runtime::sys::Sandbox::setRoot(folder_);
    backend::ClientPrefs::loadDefaultKeys();
    backend::ClientPrefs::loadPrefs();
    backend::Controls::instance = runtime::make<backend::Controls>();
    backend::ClientPrefs::data->gameplaySettings->set(runtime::Dynamic("botplay"), runtime::Dynamic(botplay));
    backend::Mods::currentModDirectory = mod;
    flixel::FlxG::autoPause = false;
    vorta::testing::ignoreDisplayEvents();  // the keys it presses must not be let go of
    PlayState::SONG = backend::Song::loadFromJson(song, song);
  }
  ~ModWindowSong() {
    PlayState::SONG = runtime::Dynamic();
    backend::Mods::currentModDirectory.clear();
    std::filesystem::current_path(previous_);
    runtime::sys::Sandbox::setRoot(previousRoot_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ModWindowSong(const ModWindowSong&) = delete;
  ModWindowSong& operator=(const ModWindowSong&) = delete;

  static bool contentBuilt() {
    return std::filesystem::exists(std::filesystem::path(VORTA_GAME_DIR) / "assets/images/noteSkins/NOTE_assets.png");
  }
  // The frame drawn last (R, G, B, A bytes per pixel), also written as name beside the
  // game folder; empty when it cannot be read.
  static std::vector<uint32_t> capture(const std::string& name) {
    std::vector<uint32_t> pixels;
    if (!openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels)) return pixels;
    std::string error;
    openfl::render::PngCodec::encodeFile((std::filesystem::path(VORTA_GAME_DIR).parent_path() / name).string(), 1280,
                                         720, pixels.data(), error);
    return pixels;
  }
  // How many sampled pixels (every second row and column) have this colour (0xRRGGBB).
  static int count(const std::vector<uint32_t>& pixels, uint32_t rgb, int tolerance = 0) {
    int n = 0;
    for (size_t y = 0; y < 720 && pixels.size() == 1280u * 720u; y += 2)
      for (size_t x = 0; x < 1280; x += 2) {
        const uint32_t c = pixels[y * 1280 + x];
        n += std::abs(int(c & 0xFF) - int(rgb >> 16 & 0xFF)) <= tolerance &&
             std::abs(int(c >> 8 & 0xFF) - int(rgb >> 8 & 0xFF)) <= tolerance &&
             std::abs(int(c >> 16 & 0xFF) - int(rgb & 0xFF)) <= tolerance;
      }
    return n;
  }

 private:
  std::filesystem::path previous_, previousRoot_, folder_;
};

}  // namespace states::testing
