// play-tool on the fixture charts: the result line of a bot-play run and of a run from
// an inputs file, and the refusal of a bad inputs file.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "nlohmann/json.hpp"
#include "openfl/render/PngCodec.h"
#include "tests/fixtures/textsound/ToneFile.h"
#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;

class PlayTool : public states::testing::PlayFixture {
 protected:
  // Runs the tool; returns its exit code, with its output in `out`.
  int run(const std::string& args, std::string& out) {
    std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
    std::string command = tool + " --game " + gameFolder().string() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    return WEXITSTATUS(pclose(pipe));
  }
  // The result line (the last one that is a JSON object).
  static nlohmann::json result(const std::string& out) {
    size_t at = out.rfind("\n{");
    size_t start = at == std::string::npos ? (out.rfind('{', 0) == 0 ? 0 : std::string::npos) : at + 1;
    if (start == std::string::npos) return nlohmann::json();
    return nlohmann::json::parse(out.substr(start, out.find('\n', start) - start));
  }
  std::string inputs(const char* name) const { return (gameFolder() / "mods/playtest/inputs" / name).string(); }
  static fs::path saveFile() { return fs::path(std::getenv("XDG_DATA_HOME")) / "MurkleCrew/MurkleFest/bopkin.json"; }
  static std::string tool() { return (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string(); }
};

// A process that has ended, whose temporary files no one writes any more.
pid_t deadProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(PlayTool, BotPlayRunsTheChartToItsEnd) {
  std::string out;
  ASSERT_EQ(run("--song tiny --botplay", out), 0) << out;
  auto r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>());
  EXPECT_FALSE(r["died"].get<bool>());
  EXPECT_EQ(r["hits"]["sick"], 6);
  EXPECT_EQ(r["misses"], 0);
  EXPECT_EQ(r["score"], 0);
  EXPECT_EQ(r["maxCombo"], 6);
  EXPECT_GT(r["songPosition"].get<double>(), 4000);
  // The trace lines come first, the silent instrumental's among them.
  EXPECT_NE(out.find("could not be loaded"), std::string::npos);
}

TEST_F(PlayTool, KeyEventsFromAFileAreJudgedAtTheirTimes) {
  std::string out;
  ASSERT_EQ(run("--song tiny --inputs " + inputs("tiny-perfect.txt"), out), 0) << out;
  auto r = result(out);
  EXPECT_EQ(r["hits"]["sick"], 6) << out;
  EXPECT_EQ(r["misses"], 0);
  EXPECT_EQ(r["score"], 6 * 350);
  EXPECT_EQ(r["combo"], 6);
  EXPECT_EQ(r["ratingName"], "Perfect!!");
  EXPECT_EQ(r["ratingFC"], "SFC");
  EXPECT_DOUBLE_EQ(r["ratingPercent"].get<double>(), 1);
  EXPECT_TRUE(r["ended"].get<bool>());
}

TEST_F(PlayTool, WithoutInputsEveryNoteIsMissed) {
  std::string out;
  ASSERT_EQ(run("--song tiny", out), 0) << out;
  auto r = result(out);
  EXPECT_GE(r["misses"].get<int>(), 6);
  EXPECT_EQ(r["ratingFC"], "SDCB");
  EXPECT_LT(r["health"].get<double>(), 1);
}

TEST_F(PlayTool, ABadInputsFileOrAMissingChartIsRefused) {
  std::string out;
  EXPECT_EQ(run("--song tiny --inputs " + inputs("bad-line.txt"), out), 1);
  EXPECT_NE(out.find("line 2"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(run("--song", out), 2);
  out.clear();
  // --help lists every option, one a line.
  EXPECT_EQ(run("--help", out), 0);
  for (const char* option : {"--game", "--song", "--difficulty", "--botplay", "--inputs", "--story", "--shot"})
    EXPECT_NE(out.find(std::string("\n  ") + option + " "), std::string::npos) << option << "\n" << out;
  out.clear();
  EXPECT_EQ(run("--song no-such-song", out), 1) << "a result with an error is a failed run";
  EXPECT_TRUE(result(out).contains("error")) << out;
}

// The tool plays on the game's own save, as the game does: the score of a run is kept,
// nothing is refused, and the result says where the song ended.
TEST_F(PlayTool, PlaysOnTheGamesSaveAndReportsWhereTheSongEnded) {
  std::string out;
  ASSERT_EQ(run("--song tiny --inputs " + inputs("tiny-perfect.txt"), out), 0) << out;
  EXPECT_EQ(out.find("refused the save path"), std::string::npos) << out;
  const fs::path save = fs::path(std::getenv("XDG_DATA_HOME")) / "MurkleCrew/MurkleFest/bopkin.json";
  ASSERT_TRUE(fs::exists(save)) << out;
  std::ifstream in(save);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("2100"), std::string::npos) << text;  // six sick hits
  auto r = result(out);
  EXPECT_GT(r["songPosition"].get<double>(), 4000) << out;
  EXPECT_FALSE(r.contains("saveError")) << out;
  out.clear();
  ASSERT_EQ(run("--song tiny", out), 0) << out;  // every note missed
  EXPECT_GT(result(out)["songPosition"].get<double>(), 2000) << out;
}

// Two copies of the game playing two songs at once on one save each write the whole
// save at the end: the scores of both songs stay.
TEST_F(PlayTool, TwoRunsAtOnceOnOneSaveKeepBothScores) {
  // A second song: the same chart under another name.
  const fs::path data = gameFolder() / "mods/playtest/data";
  std::ifstream in(data / "tiny/tiny.json");
  std::string chart((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = "\"song\": \"Tiny\"";
  ASSERT_NE(chart.find(name), std::string::npos);
  chart.replace(chart.find(name), name.size(), "\"song\": \"Twin\"");
  fs::create_directories(data / "twin");
  std::ofstream(data / "twin/twin.json") << chart;
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
  auto command = [&](const char* song) {
    return tool + " --game " + gameFolder().string() + " --song " + song + " --inputs " + inputs("tiny-perfect.txt") +
           " > " + (gameFolder() / song).string() + ".out 2>&1";
  };
  ASSERT_EQ(std::system(("(" + command("tiny") + " & " + command("twin") + " & wait)").c_str()), 0);
  std::ifstream saved(fs::path(std::getenv("XDG_DATA_HOME")) / "MurkleCrew/MurkleFest/bopkin.json");
  const auto save = nlohmann::json::parse(saved, nullptr, false);
  ASSERT_TRUE(save.is_object());
  const auto scores = save["songScores"]["items"];
  EXPECT_EQ(scores.value("tiny", 0), 6 * 350) << save;
  EXPECT_EQ(scores.value("twin", 0), 6 * 350) << save;
}

// A story run keeps the week's score under the week that holds the song, the way the
// story menu leaves it; with no such week there is no name, and no week score.
TEST_F(PlayTool, AStoryRunFilesItsWeekScoreUnderTheWeekHoldingTheSong) {
  auto weekScores = [] {
    std::ifstream in(fs::path(std::getenv("XDG_DATA_HOME")) / "MurkleCrew/MurkleFest/bopkin.json");
    std::function<nlohmann::json(const nlohmann::json&)> find = [&](const nlohmann::json& j) -> nlohmann::json {
      if (!j.is_object()) return nlohmann::json();
      for (auto& [key, value] : j.items()) {
        // A map is saved with its kind beside its items.
        if (key == "weekScores") return value.contains("items") ? value["items"] : value;
        if (auto found = find(value); !found.is_null()) return found;
      }
      return nlohmann::json();
    };
    return find(nlohmann::json::parse(in, nullptr, false));
  };
  std::string out;
  ASSERT_EQ(run("--song tiny --story --inputs " + inputs("tiny-perfect.txt"), out), 0) << out;
  EXPECT_TRUE(result(out)["ended"].get<bool>()) << out;
  EXPECT_FALSE(weekScores().contains("")) << weekScores();

  fs::create_directories(gameFolder() / "mods/playtest/weeks");
  std::ofstream(gameFolder() / "mods/playtest/weeks/tinyweek.json")
      << R"({"songs": [["Other", "dad", [1, 2, 3]], ["Tiny", "dad", [1, 2, 3]]], "weekName": "Tiny Week",
            "startUnlocked": true, "difficulties": ""})";
  out.clear();
  ASSERT_EQ(run("--song tiny --story --inputs " + inputs("tiny-perfect.txt"), out), 0) << out;
  auto scores = weekScores();
  EXPECT_FALSE(scores.contains("")) << scores;
  EXPECT_EQ(scores.value("tinyweek", 0), 6 * 350) << scores << out;
}

// The end position is the song's, not the clock of the screen after it: at 1.5 times
// the speed with an inputs file, and when the player dies (the game-over screen's
// clock starts again at 0).
TEST_F(PlayTool, TheEndPositionIsWhereTheSongStopped) {
  const fs::path save = fs::path(std::getenv("XDG_DATA_HOME")) / "MurkleCrew/MurkleFest/bopkin.json";
  fs::create_directories(save.parent_path());
  std::ofstream(save) << R"({"gameplaySettings": {"songspeed": 1.5}})";
  std::string out;
  ASSERT_EQ(run("--song tiny --inputs " + inputs("tiny-perfect.txt"), out), 0) << out;
  auto r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>()) << out;
  EXPECT_GT(r["songPosition"].get<double>(), 4000) << out;

  fs::remove(save);
  const fs::path deadly = gameFolder() / "mods/playtest/data/deadly";
  fs::create_directories(deadly);
  // Forty notes in four seconds, none of them pressed: the player dies long before the end.
  std::string notes;
  for (int i = 0; i < 40; ++i) notes += (i ? "," : "") + std::string("[") + std::to_string(500 + i * 100) + ",0,0]";
  std::ofstream(deadly / "deadly.json")
      << R"({"song": {"song": "Deadly", "bpm": 120, "speed": 1, "needsVoices": false,)"
      << R"("player1": "bf", "player2": "dad", "notes": [{"sectionNotes": [)" << notes
      << R"(], "sectionBeats": 16, "mustHitSection": true}]}})";
  out.clear();
  ASSERT_EQ(run("--song deadly", out), 0) << out;
  r = result(out);
  ASSERT_TRUE(r["died"].get<bool>()) << out;
  EXPECT_GT(r["songPosition"].get<double>(), 1000) << out;
  EXPECT_LT(r["songPosition"].get<double>(), 4600) << out;
}

// A song whose script holds the countdown for a dialogue: the tool reads it on, pressing
// Enter once each line is typed out, and plays the song to its end.
TEST_F(PlayTool, ADialogueBeforeTheSongIsReadOn) {
  const fs::path song = gameFolder() / "mods/playtest/data/tiny";
  std::ofstream(song / "script.lua") << R"(
local allow = false
function onStartCountdown()
  if not allow then
    allow = true
    startDialogue('dialogue')
    return Function_Stop
  end
  return Function_Continue
end
function onNextDialogue(count) debugPrint('next line ' .. count) end
)";
  std::ofstream(song / "dialogue.json") << R"({"dialogue": [
    {"portrait": "dad", "expression": "talk", "text": "Who goes there in the swamp tonight?", "speed": 0.05},
    {"portrait": "bf", "expression": "talk", "text": "Beep!", "boxState": "angry"}]})";
  std::string out;
  ASSERT_EQ(run("--song tiny --botplay", out), 0) << out;
  auto r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>()) << out;
  EXPECT_EQ(r["hits"]["sick"], 6) << out;
  EXPECT_NE(out.find("next line 1"), std::string::npos) << "the second line was shown: " << out;
}

// The game's fonts are known by their family names, as in the game: the pixel
// dialogue's "Pixel Arial 11 Bold" is found, not replaced by the default font.
TEST_F(PlayTool, TheGamesFontsAreFoundByName) {
  std::ofstream(gameFolder() / "mods/playtest/data/tiny/script.lua") << R"(
function onCreatePost()
  makeLuaText('line', 'Hello there', 0, 100, 100)
  setProperty('line.font', 'Pixel Arial 11 Bold')
  addLuaText('line')
end
)";
  std::string out;
  ASSERT_EQ(run("--song tiny --botplay", out), 0) << out;
  EXPECT_EQ(out.find("using the default font"), std::string::npos) << out;
}

// A song that never ends (its script refuses the end) stops after its length and a
// margin, with an error and status 1.
TEST_F(PlayTool, ASongThatNeverEndsStopsWithAnError) {
  std::ofstream(gameFolder() / "mods/playtest/data/tiny/script.lua")
      << "function onEndSong() return Function_Stop end\n";
  std::string out;
  EXPECT_EQ(run("--song tiny --botplay", out), 1) << out;
  auto r = result(out);
  ASSERT_TRUE(r.contains("error")) << out;
  EXPECT_NE(r["error"].get<std::string>().find("had not ended"), std::string::npos) << out;
}

// SIGTERM ends a long run at once with the result so far.
TEST_F(PlayTool, SigtermStopsTheRunWithItsResultSoFar) {
  const fs::path endless = gameFolder() / "mods/playtest/data/endless";
  fs::create_directories(endless);
  // One note three hours in: minutes of frames to play, even without a real clock.
  std::ofstream(endless / "endless.json")
      << R"({"song": {"song": "Endless", "bpm": 120, "speed": 1, "needsVoices": false, "player1": "bf",)"
      << R"("player2": "dad", "notes": [{"sectionNotes": [[10800000, 0, 0]], "sectionBeats": 4, "mustHitSection": true}]}})";
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
  const fs::path outFile = gameFolder() / "sigterm-out.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(tool.c_str(), tool.c_str(), "--game", gameFolder().c_str(), "--song", "endless", "--botplay",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  // Once it has started playing, it is asked to stop: it traces as it starts, and is
  // given two seconds more to load the song (a sanitizer's build is slow at it), as the
  // loop that looks at the stop flag begins with the first frame. Its frames take longer.
  std::string out;
  for (int i = 0; i < 500 && out.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(outFile);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ::kill(pid, SIGTERM);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 500 && done == 0; ++i) {
    done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "play-tool went on for ten seconds after SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "it ends by itself, not killed by the signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(outFile);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto r = result(out);
  ASSERT_TRUE(r.contains("error")) << out;
  EXPECT_EQ(r["error"], "stopped by SIGTERM") << out;
  EXPECT_FALSE(r["ended"].get<bool>()) << out;
}

TEST_F(PlayTool, AnOverlongSongNameOrAFolderAsInputsIsRefused) {
  std::string out;
  EXPECT_EQ(run("--song " + std::string(300, 'a'), out), 1) << out;
  EXPECT_TRUE(result(out).contains("error")) << out;
  out.clear();
  EXPECT_EQ(run("--song tiny --inputs " + gameFolder().string(), out), 1) << out;
  EXPECT_NE(out.find("cannot read the file"), std::string::npos) << out;
}

// Shots are drawn by the real renderer into a window, so they need the display that
// ./test.sh gives the tests; the same time gives the same picture on every run.
TEST_F(PlayTool, ShotsWriteTheFrameAtASongTimeTheSameEveryRun) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for the renderer";
  const std::string first = (gameFolder() / "first.png").string();
  const std::string again = (gameFolder() / "again.png").string();
  const std::string countdown = (gameFolder() / "countdown.png").string();
  std::string out;
  ASSERT_EQ(run("--song tiny --botplay --shot 1200 " + first + " --shot -1500 " + countdown, out), 0) << out;
  auto r = result(out);
  ASSERT_EQ(r["shots"].size(), 2u) << out;
  EXPECT_FALSE(r["ended"].get<bool>()) << "the run stops after its last shot";
  out.clear();
  ASSERT_EQ(run("--song tiny --botplay --shot 1200 " + again, out), 0) << out;
  openfl::render::PngCodec::Image a, b, c;
  std::string error;
  ASSERT_TRUE(openfl::render::PngCodec::decodeFile(first, a, error)) << error;
  ASSERT_TRUE(openfl::render::PngCodec::decodeFile(again, b, error)) << error;
  ASSERT_TRUE(openfl::render::PngCodec::decodeFile(countdown, c, error)) << error;
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_NE(a.pixels, c.pixels);
  // The stage is drawn: far from a black screen.
  size_t lit = 0;
  for (uint32_t p : a.pixels) lit += (p & 0xFFFFFF) != 0;
  EXPECT_GT(lit, a.pixels.size() / 2);
}

TEST_F(PlayTool, ABadShotTimeIsAUsageError) {
  std::string out;
  EXPECT_EQ(run("--song tiny --shot soon x.png", out), 2) << out;
  EXPECT_NE(out.find("is not a time"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(run("--song tiny --shot 100", out), 2) << out;
}

// A cut-short instrumental is told by name and the chart is played to its end, every note
// judged; a whole one ends the song where the music ends, the clock not started over.
TEST_F(PlayTool, TheSongEndsAtTheChartsEndWhenTheMusicIsCutShortAndStaysThere) {
  const std::string tone = textsound::toneFile(4);
  songTrack("cutshort", "Inst",
            textsound::damagedCopy(tone, "inst-half.ogg", static_cast<long long>(fs::file_size(tone)) / 2));
  std::string out;
  ASSERT_EQ(run("--song cutshort --botplay", out), 0) << out;
  auto r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>()) << out;
  EXPECT_EQ(r["hits"]["sick"], 8) << out;
  EXPECT_EQ(r["misses"], 0) << out;
  EXPECT_GT(r["songPosition"].get<double>(), 4000) << out;
  const size_t told = out.find("songs/cutshort/Inst.ogg is cut short");
  EXPECT_NE(told, std::string::npos) << out;
  EXPECT_EQ(out.find("songs/cutshort/Inst.ogg is cut short", told + 1), std::string::npos) << "told once: " << out;

  songTrack("sixseconds", "Inst", textsound::toneFile(6));
  writeChart("sixseconds", "[500, 0, 0], [1000, 1, 0]");
  out.clear();
  ASSERT_EQ(run("--song sixseconds --botplay", out), 0) << out;
  r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>()) << out;
  EXPECT_GE(r["songPosition"].get<double>(), 5950) << out;
}

// A mod that runs globally runs its scripts in every song, as in the game, while it is
// enabled in the mod list; a disabled one does not.
TEST_F(PlayTool, AGlobalModsScriptsRunInTheSong) {
  const fs::path mod = gameFolder() / "mods/everywhere";
  fs::create_directories(mod / "scripts");
  std::ofstream(mod / "pack.json") << R"({"name": "Everywhere", "runsGlobally": true})";
  std::ofstream(mod / "scripts/hello.lua") << "function onCreatePost() debugPrint('global script ran') end\n";
  std::string out;
  ASSERT_EQ(run("--song tiny --botplay", out), 0) << out;
  EXPECT_NE(out.find("global script ran"), std::string::npos) << out;

  std::ofstream(gameFolder() / "modsList.txt") << "playtest|1\neverywhere|0";
  out.clear();
  ASSERT_EQ(run("--song tiny --botplay", out), 0) << out;
  EXPECT_EQ(out.find("global script ran"), std::string::npos) << out;
}

// A story run of a school song reads the game's pixel dialogue box on, line by line,
// and plays the song to its end.
TEST_F(PlayTool, AStoryRunReadsThePixelDialogueOn) {
  ASSERT_TRUE(fs::exists(gameFolder() / "assets/data/dovrin/dovrinDialogue.txt"));
  std::string out;
  ASSERT_EQ(run("--song dovrin --story --botplay", out), 0) << out;
  auto r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>()) << out;
  EXPECT_EQ(r["misses"], 0) << out;
  EXPECT_GT(r["songPosition"].get<double>(), 10000) << out;
}

// A run killed while it wrote the mod list (or a script a file) leaves the temporary file;
// the next run sweeps it, as the game's start does, and keeps the others' files.
TEST_F(PlayTool, TheNextRunSweepsWhatAKilledRunLeftHalfWritten) {
  const std::string dead = std::to_string(deadProcess());
  const fs::path leftList = gameFolder() / ("modsList.txt." + dead + ".tmp");
  const fs::path leftNote = gameFolder() / ("mods/playtest/data/tiny/notes.txt." + dead + ".tmp");
  const fs::path ownFile = gameFolder() / "mods/playtest/data/tiny/notes.tmp";
  for (const fs::path& file : {leftList, leftNote, ownFile}) std::ofstream(file) << "half";
  std::string out;
  ASSERT_EQ(run("--song tiny --botplay", out), 0) << out;
  EXPECT_FALSE(fs::exists(leftList));
  EXPECT_FALSE(fs::exists(leftNote));
  EXPECT_TRUE(fs::exists(ownFile)) << "a file of the mod's own under another name stays";
}

// A save that cannot be written (as on a full disk: here a folder holds the save's
// place, so no write reaches it) is told in the result, and the run fails.
TEST_F(PlayTool, AScoreThatCouldNotBeSavedIsToldAndFailsTheRun) {
  fs::create_directories(saveFile() / "in-the-way");
  std::string out;
  EXPECT_EQ(run("--song tiny --inputs " + inputs("tiny-perfect.txt"), out), 1) << out;
  auto r = result(out);
  EXPECT_TRUE(r["ended"].get<bool>()) << out;
  EXPECT_EQ(r["score"], 6 * 350) << out;
  ASSERT_TRUE(r.contains("saveError")) << out;
  EXPECT_NE(r["saveError"].get<std::string>().find("not written"), std::string::npos) << out;
  EXPECT_FALSE(r.contains("error")) << "the song itself was played to its end: " << out;
  fs::remove_all(saveFile());
}

// A relative shot file is taken from the folder the tool was started in; a shot that
// cannot be written fails the run, and the run stops after its last shot.
TEST_F(PlayTool, ShotFilesAreTakenFromTheStartingFolderAndAFailedShotFails) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for the renderer";
  const fs::path start = gameFolder().string() + "-start";
  fs::create_directories(start / "shots");
  auto runFrom = [&](const std::string& args, std::string& out) {
    const std::string command =
        "cd " + start.string() + " && " + tool() + " --game " + gameFolder().string() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    return WEXITSTATUS(pclose(pipe));
  };
  std::string out;
  ASSERT_EQ(runFrom("--song tiny --botplay --shot 500 shots/x.png", out), 0) << out;
  EXPECT_TRUE(fs::exists(start / "shots/x.png")) << out;
  EXPECT_FALSE(result(out)["ended"].get<bool>()) << out;
  out.clear();
  EXPECT_EQ(runFrom("--song tiny --botplay --shot 500 shots/x.png --shot 600 no-such-folder/y.png", out), 1) << out;
  auto r = result(out);
  EXPECT_EQ(r["shots"].size(), 1u) << out;
  ASSERT_EQ(r["shotErrors"].size(), 1u) << out;
  EXPECT_NE(r["shotErrors"][0].get<std::string>().find((start / "no-such-folder/y.png").string()), std::string::npos)
      << out;
  // A pipe or a folder in the shot's place is no file to write: the run does not wait on it.
  ASSERT_EQ(::mkfifo((start / "pipe.png").c_str(), 0600), 0);
  out.clear();
  EXPECT_EQ(runFrom("--song tiny --botplay --shot 500 pipe.png --shot 600 shots", out), 1) << out;
  r = result(out);
  ASSERT_EQ(r["shotErrors"].size(), 2u) << out;
  EXPECT_NE(r["shotErrors"][0].get<std::string>().find("not a file"), std::string::npos) << out;
  fs::remove_all(start);
}

}  // namespace
