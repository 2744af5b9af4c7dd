#pragma once
// One run of a chart through the play state on the headless backend: the options of
// the command line, the key events of an inputs file, and the result line.
#include <optional>
#include <string>
#include <vector>

namespace playtool {

struct KeyInput {
  double timeMs = 0;
  int lane = 0;
  bool down = true;
};

struct Options {
  std::string game;
  std::string song;
  std::string difficulty;
  bool botplay = false;
  std::vector<KeyInput> inputs;
};

class PlayRun {
 public:
  // Reads "TIME_MS LANE down|up" lines; a bad line is an error naming its number.
  static std::optional<std::vector<KeyInput>> readInputs(const std::string& text, std::string& error);
  // Plays the song to its end (or the player's death); returns the JSON result line.
  static std::string run(const Options& options);
};

}  // namespace playtool
