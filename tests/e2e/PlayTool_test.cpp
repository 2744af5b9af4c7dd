// play-tool on the fixture charts: the result line of a bot-play run and of a run from
// an inputs file, and the refusal of a bad inputs file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "nlohmann/json.hpp"
#include "openfl/render/PngCodec.h"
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
};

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
  ASSERT_EQ(run("--song no-such-song", out), 0);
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
  out.clear();
  ASSERT_EQ(run("--song tiny", out), 0) << out;  // every note missed
  EXPECT_GT(result(out)["songPosition"].get<double>(), 2000) << out;
}

// A story run keeps the week's score under the week that holds the song, the way the
// story menu leaves it; with no such week there is no name, and no week score.
TEST_F(PlayTool, AStoryRunFilesItsWeekScoreUnderTheWeekHoldingTheSong) {
  auto weekScores = [] {
    std::ifstream in(fs::path(std::getenv("XDG_DATA_HOME")) / "MurkleCrew/MurkleFest/bopkin.json");
    std::function<nlohmann::json(const nlohmann::json&)> find = [&](const nlohmann::json& j) -> nlohmann::json {
      if (!j.is_object()) return nlohmann::json();
      for (auto& [key, value] : j.items()) {
        if (key == "weekScores") return value;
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

TEST_F(PlayTool, AnOverlongSongNameOrAFolderAsInputsIsRefused) {
  std::string out;
  ASSERT_EQ(run("--song " + std::string(300, 'a'), out), 0) << out;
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

}  // namespace
