// play-tool --game DIR --song NAME [--difficulty NAME] [--botplay] [--inputs FILE]
//           [--story] [--shot TIME_MS FILE.png]...
// Plays a chart to its end without a window, for tests and modders: trace lines as they
// happen, then one JSON line with the result. Each --shot writes the frame at that song
// time (negative: the countdown; "intro+MS": MS into a story intro) as drawn by the real
// renderer, in a window (so it needs a display, e.g. under xvfb-run); the run stops after
// the last shot. SIGTERM or SIGINT stops the run with its result so far. Exit codes: 0
// played, 1 bad input file or a result with an error (a run not played to its end, a
// shot not written, a save not written), 2 usage error.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "PlayRun.h"

constexpr const char* kUsage =
    "usage: play-tool --game DIR --song NAME [--difficulty NAME] [--botplay] [--inputs FILE]\n"
    "                 [--story] [--shot TIME_MS FILE.png]...\n";

constexpr const char* kHelp =
    "Plays a chart to its end without a window and prints one JSON line with the result.\n"
    "  --game DIR              the game folder (holds assets/ and mods/)\n"
    "  --song NAME             the song to play (its chart folder name)\n"
    "  --difficulty NAME       the chart's difficulty (default: the song's default)\n"
    "  --botplay               the bot hits every note\n"
    "  --inputs FILE           key presses to play, one \"TIME_MS LANE down|up\" a line\n"
    "  --story                 play as the first song of a story week (the stage's intro runs)\n"
    "  --shot TIME_MS FILE.png write the frame at that song time (negative: the countdown;\n"
    "                          intro+MS: into a story intro); needs a display; repeatable;\n"
    "                          a relative FILE is taken from the folder the tool runs in;\n"
    "                          the play stops after the last shot\n"
    "  --help                  this text\n"
    "Global mods (runsGlobally, enabled in modsList.txt) run as in the game, and scores go\n"
    "to the game's save. The result line holds \"error\" when the song was not played to\n"
    "its end, \"shotErrors\" for shots not written and \"saveError\" when the save could\n"
    "not be written (a full disk).\n"
    "Exit codes: 0 played, 1 bad input file or a result with an error (any of those three),\n"
    "2 usage error.\n";

int main(int argc, char** argv) {
  playtool::Options options;
  std::string inputsFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help") {
      std::cout << kUsage << kHelp;
      return 0;
    }
    if (arg == "--game")
      options.game = value();
    else if (arg == "--song")
      options.song = value();
    else if (arg == "--difficulty")
      options.difficulty = value();
    else if (arg == "--botplay")
      options.botplay = true;
    else if (arg == "--inputs")
      inputsFile = value();
    else if (arg == "--story")
      options.story = true;
    else if (arg == "--shot") {
      playtool::Shot shot;
      const std::string time = value();
      if (!playtool::PlayRun::readShotTime(time, shot)) {
        std::cerr << "--shot: " << time << " is not a time in milliseconds (or intro+MS)\n";
        return 2;
      }
      shot.file = value();
      options.shots.push_back(shot);
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (options.game.empty() || options.song.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (!inputsFile.empty()) {
    std::error_code ec;
    std::ifstream in;
    // A folder opens as a stream too, and reads as nothing: only a file is an inputs file.
    if (std::filesystem::is_regular_file(inputsFile, ec)) in.open(inputsFile);
    if (!in.is_open() || !in) {
      std::cerr << inputsFile << ": cannot read the file\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto inputs = playtool::PlayRun::readInputs(text.str(), error);
    if (!inputs) {
      std::cerr << inputsFile << ": " << error << "\n";
      return 1;
    }
    options.inputs = *inputs;
  }
  bool failed = false;
  std::cout << playtool::PlayRun::run(options, failed) << std::endl;
  return failed ? 1 : 0;
}
