#pragma once
// Play-state tests on the headless backend: a game folder made of the generated assets
// and the fixture charts of tests/fixtures/play as the mod "playtest", the settings at
// their defaults, frames stepped with the backend clock moving with them, and key
// presses stamped with the moment a given song time falls on.
#include <SDL_keycode.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/sys/Sandbox.h"
#include "states/PlayState.h"
#include "tests/support/ShellGame.h"

namespace states::testing {

class PlayFixture : public ShellGame {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr int kLaneKeys[4] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};

  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path game(VORTA_GAME_DIR);
    if (!fs::exists(game / "assets/images/noteSkins/NOTE_assets.png"))
      GTEST_SKIP() << "the generated content is not built";
    ShellGame::SetUp();
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("vorta-play-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "mods");
    fs::create_directory_symlink(game / "assets", folder_ / "assets");
    if (fs::exists(game / "mods" / "revel"))
      fs::create_directory_symlink(game / "mods" / "revel", folder_ / "mods" / "revel");
    fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/play", folder_ / "mods/playtest",
             fs::copy_options::recursive);
    fs::current_path(folder_);
    // The scripts' files are this game folder's, as they are the game's when it runs.
    previousSandbox_ = runtime::sys::Sandbox::root();
    runtime::sys::Sandbox::setRoot(folder_);
    backend::ClientPrefs::loadPrefs();
    backend::Mods::currentModDirectory = "playtest";
  }

  void TearDown() override {
    if (game) game->destroy();
    game.reset();
    // The song's instrumental stays the engine's music after the play state; the next
    // test starts without one.
    if (auto& music = flixel::FlxG::sound->music) {
      music->stop();
      music.reset();
    }
    if (!previous_.empty()) {
      runtime::sys::Sandbox::setRoot(previousSandbox_);
      std::filesystem::current_path(previous_);
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
    }
    // The statics go back to a fresh launch's there.
    ShellGame::TearDown();
  }

  // A gameplay modifier for the next play state.
  static void modifier(const std::string& name, const runtime::Dynamic& value) {
    backend::ClientPrefs::data->gameplaySettings->set(runtime::Dynamic(name), value);
  }
  static void setting(const std::string& name, const runtime::Dynamic& value) {
    backend::ClientPrefs::data->setField(name, value);
  }

  // Loads the chart and makes the play state the running screen (created on return).
  runtime::Ref<PlayState> play(const std::string& song, const std::string& folder = "") {
    PlayState::SONG = backend::Song::loadFromJson(song, folder.empty() ? song : folder);
    EXPECT_FALSE(PlayState::SONG.isNull()) << "no chart " << song;
    auto state = runtime::make<PlayState>();
    start(state);
    clock_ = backend().now();
    return state;
  }

  // A chart of the fixture mod, 120 beats a minute, one player section holding these
  // note entries and the chart these event entries (both JSON arrays, comma-separated).
  void writeChart(const std::string& name, const std::string& notes, const std::string& events = "") {
    const auto folder = folder_ / "mods/playtest/data" / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".json"))
        << R"({"song": {"song": ")" << name << R"(", "bpm": 120, "speed": 1, "needsVoices": false,
             "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage", "events": [)"
        << events << R"(], "notes": [{"mustHitSection": true, "sectionBeats": 4, "sectionNotes": [)" << notes
        << "]}]}}";
  }

  // Puts a sound file in as a track ("Inst", "Voices") of a song of the fixture mod.
  void songTrack(const std::string& song, const char* track, const std::string& file) {
    namespace fs = std::filesystem;
    ASSERT_FALSE(file.empty()) << "no sound file for " << song << "/" << track;
    const fs::path folder = folder_ / "mods/playtest/songs" / song;
    fs::create_directories(folder);
    fs::copy_file(file, folder / (std::string(track) + ".ogg"), fs::copy_options::overwrite_existing);
  }

  static double position() { return backend::Conductor::songPosition; }
  const std::filesystem::path& gameFolder() const { return folder_; }

  // One frame, the backend clock moving with it.
  void frame() {
    clock_ += kFrame;
    if (clock_ > backend().now()) backend().advanceClock(clock_ - backend().now());
    step(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the song position reaches the time (at most a minute of frames).
  void until(double songTime) {
    for (int i = 0; i < 3600 && position() < songTime; ++i) frame();
  }
  // A key event of a lane stamped with the moment song time `at` falls on within the
  // coming frame (the frame must reach it), then that frame.
  void keyAt(double at, int lane, bool down) {
    PlayState* p = PlayState::instance;
    const double rate = p ? p->playbackRate : 1;
    double stamp = clock_ + std::max(0.0, at - position()) / 1000 / rate;
    if (stamp > backend().now()) backend().advanceClock(stamp - backend().now());
    if (down)
      keyDown(kLaneKeys[lane]);
    else
      keyUp(kLaneKeys[lane]);
    frame();
  }
  // A tap: down at the time, up a frame later.
  void tapAt(double at, int lane) {
    until(at - kFrame * 1000);
    keyAt(at, lane, true);
    keyAt(position(), lane, false);
  }
  int hitsOf(const char* judgement) const {
    for (auto& r : PlayState::instance->ratingsData->items)
      if (r->name == judgement) return r->hits;
    return -1;
  }
  // Plays on to the song's end (or death); false when the song did not get there.
  bool toTheEnd() {
    for (int i = 0; i < 60 * 120; ++i) {
      PlayState* p = PlayState::instance;
      if (!p || p->transitioning || p->isDead) return true;
      frame();
    }
    return false;
  }

  // Copies tests/fixtures/<fixture> in as the mod `mod`, plays `song` with the bot through
  // play-tool and returns all it printed; a run that fails fails the test.
  std::string playToolRun(const char* fixture, const char* mod, const char* song) {
    return playToolRunOf(std::filesystem::path("tests/fixtures") / fixture, mod, song);
  }
  // The same with the mod's folder given from the source tree's top.
  std::string playToolRunOf(const std::filesystem::path& source, const char* mod, const char* song) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VORTA_SOURCE_DIR) / source, gameFolder() / "mods" / mod, fs::copy_options::recursive);
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
    const std::string command = tool + " --game " + gameFolder().string() + " --song " + song + " --botplay 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "could not start " << command;
      return {};
    }
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    return out;
  }
  // Each line is in the output, after the one before it.
  static void expectInOrder(const std::string& out, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
      size_t found = out.find(line, at);
      if (found == std::string::npos) {
        ADD_FAILURE() << "missing or out of order: " << line << "\n" << out;
        return;
      }
      at = found;
    }
  }

 private:
  std::filesystem::path previous_, folder_, previousSandbox_;
  double clock_ = 0;
};

}  // namespace states::testing
