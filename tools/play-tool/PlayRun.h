#pragma once
// One run of a chart through the play state on the headless backend: the options of
// the command line, the key events of an inputs file, and the result line.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ShotWindow.h"
#include "runtime/Ref.h"

namespace flixel {
class FlxGame;
}
namespace lime::app {
class Application;
class HeadlessBackend;
}  // namespace lime::app
namespace states {
class PlayState;
}

namespace playtool {

struct KeyInput {
  double timeMs = 0;
  int lane = 0;
  bool down = true;
};

// A frame to write as PNG: at a song time, or (intro) that many milliseconds after the
// play state began, while a story intro holds the countdown back.
struct Shot {
  double timeMs = 0;
  bool intro = false;
  std::string file;
};

struct Options {
  std::string game;
  std::string song;
  std::string difficulty;
  bool botplay = false;
  std::vector<KeyInput> inputs;
  // Played as the first song of a story week, so the stage's intro runs.
  bool story = false;
  std::vector<Shot> shots;
};

class PlayRun {
 public:
  // Reads "TIME_MS LANE down|up" lines; a bad line is an error naming its number.
  static std::optional<std::vector<KeyInput>> readInputs(const std::string& text, std::string& error);
  // Reads a shot time: "TIME_MS" (song time, may be negative: the countdown) or
  // "intro+MS"; false when it is neither.
  static bool readShotTime(const std::string& text, Shot& shot);
  // Plays the song to its end (or the player's death, or its last shot); returns the
  // JSON result line, which holds "error" when the run could not be played to an end
  // (no chart, stopped by a signal, or still going long after the song's length),
  // "shotErrors" for shots that could not be written and "saveError" when a write of the
  // save failed; `failed` is set for any of them. The global mods run as in the game.
  // Dialogues are read on as a player would: Enter once each line is typed out. Shots
  // draw with the real renderer into a window; a relative file is taken from the
  // working folder the tool was started in.
  static std::string run(const Options& options, bool& failed);
  // Play time allowed past the song's length (intros, dialogues, the countdown, the end).
  static constexpr double kMarginMs = 60000;

 private:
  explicit PlayRun(const Options& options);
  // The game as its start-up leaves it: the game folder entered, the stop signals
  // caught, the shot window open, the settings, save and scores loaded. An error text
  // when the run cannot start.
  std::string start();
  // The song's mod, week, difficulty and chart, as the menus choose them; an error text
  // without a chart.
  std::string loadChart();
  // Frames until the song ends, the player dies, the last shot is taken or the run is
  // stopped.
  void play();
  // Why the run stops before this frame (a signal, or a song that does not end); empty
  // to play on.
  std::string stopReason(const states::PlayState& play) const;
  // The coming frame's key events: Enter for a dialogue waiting to be read, and the
  // inputs whose song time falls in the frame.
  void pressKeys(states::PlayState& play);
  // Writes the shots due after the frame just played.
  void takeShots(const states::PlayState& play);
  // The result line; `failed` when it holds an error. The game is closed down.
  std::string finish(bool& failed);

  Options options_;
  // Declared in the order of making: the game goes first, the window last.
  ShotWindow window_;
  lime::app::HeadlessBackend* backend_ = nullptr;
  runtime::Ref<lime::app::Application> app_;
  runtime::Ref<flixel::FlxGame> game_;
  int failedWritesBefore_ = 0;
  size_t nextInput_ = 0;
  int maxCombo_ = 0;
  double endPosition_ = 0;
  double clock_ = 0;
  double lastNote_ = 0;
  double playMs_ = 0;
  bool enterHeld_ = false;
  std::string stopped_;
  std::vector<bool> shotTaken_;
  size_t shotsLeft_ = 0;
  std::vector<std::string> written_, shotErrors_;
};

}  // namespace playtool
