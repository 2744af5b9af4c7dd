// The game's own stage songs as the generator writes them: one per built-in stage, each
// with three difficulties whose busiest stretches reach their densities (hard with
// chords and holds), notes on the song's grid, the stage's events, and story weeks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(VORTA_GAME_DIR) / "assets";

struct Song {
  const char* folder;
  const char* stage;
  const char* event;  // a stage event the chart must hold ("" for none)
};
const Song kSongs[] = {{"lanternwick", "stage", "Skirmel Spotlight"},
                       {"neon-nettle", "uptown", "Uptown Glow"},
                       {"overpass", "limo", "Kill Henchmen"},
                       {"toffee", "mall", "Hey!"},
                       {"frost-grimvale", "mallEvil", ""},
                       {"dovrin", "school", "BG Freaks Expression"},
                       {"briarwood", "schoolEvil", "Trigger BG Ghouls"},
                       {"strain", "tank", ""},
                       {"ghoulie", "murkle", ""}};

nlohmann::json chart(const std::string& song, const std::string& suffix) {
  std::ifstream in(kAssets / "data" / song / (song + suffix + ".json"));
  nlohmann::json j;
  if (in) in >> j;
  return j.is_object() ? j["song"] : nlohmann::json();
}

struct Note {
  double time, hold;
  int lane;
};

std::vector<Note> playerNotes(const nlohmann::json& c) {
  std::vector<Note> out;
  for (const auto& section : c["notes"])
    for (const auto& n : section["sectionNotes"]) {
      const int lane = n[1].get<int>();
      const bool player = section["mustHitSection"].get<bool>() == (lane < 4);
      if (player) out.push_back({n[0].get<double>(), n[2].get<double>(), lane % 4});
    }
  std::sort(out.begin(), out.end(), [](const Note& a, const Note& b) { return a.time < b.time; });
  return out;
}

// The most player notes a second over any four-second stretch.
double busiest(const std::vector<Note>& notes) {
  double best = 0;
  for (size_t i = 0, j = 0; i < notes.size(); ++i) {
    while (notes[j].time < notes[i].time - 4000) ++j;
    best = std::max(best, (i - j + 1) / 4.0);
  }
  return best;
}

TEST(StageSongs, EachDifficultyReachesItsDensityInItsBusiestStretch) {
  for (const Song& s : kSongs) {
    SCOPED_TRACE(s.folder);
    const auto hard = playerNotes(chart(s.folder, "-hard"));
    const auto normal = playerNotes(chart(s.folder, ""));
    const auto easy = playerNotes(chart(s.folder, "-easy"));
    ASSERT_FALSE(easy.empty());
    EXPECT_GE(busiest(hard), 3.0);
    EXPECT_GE(busiest(normal), 1.7);
    EXPECT_LE(busiest(normal), 2.9);
    EXPECT_GE(busiest(easy), 0.8);
    EXPECT_LE(busiest(easy), 1.6);
    // Hard has chords (two lanes at once) and every difficulty has holds.
    int chords = 0;
    for (size_t i = 1; i < hard.size(); ++i)
      chords += hard[i].time == hard[i - 1].time && hard[i].lane != hard[i - 1].lane;
    EXPECT_GT(chords, 10);
    for (const auto* notes : {&hard, &normal, &easy})
      EXPECT_TRUE(std::any_of(notes->begin(), notes->end(), [](const Note& n) { return n.hold > 0; }));
  }
}

// Notes fall on the song's sixteenth-note grid, so they follow its rhythm.
TEST(StageSongs, NotesFallOnTheSongsGrid) {
  for (const Song& s : kSongs) {
    SCOPED_TRACE(s.folder);
    const auto c = chart(s.folder, "-hard");
    const double step = 60000.0 / c["bpm"].get<double>() / 4;
    for (const auto& section : c["notes"])
      for (const auto& n : section["sectionNotes"]) {
        const double units = n[0].get<double>() / step;
        EXPECT_NEAR(units, std::round(units), 0.01) << n[0];
      }
  }
}

TEST(StageSongs, ChartsAreOnTheirStageWithItsEvents) {
  for (const Song& s : kSongs) {
    SCOPED_TRACE(s.folder);
    for (const char* suffix : {"-easy", "", "-hard"}) {
      const auto c = chart(s.folder, suffix);
      EXPECT_EQ(c["stage"], s.stage);
      if (!*s.event) continue;
      bool found = false;
      for (const auto& e : c["events"])
        for (const auto& triple : e[1]) found |= triple[0] == s.event;
      EXPECT_TRUE(found) << s.event;
    }
    EXPECT_TRUE(fs::exists(kAssets / "songs" / s.folder / "Inst.ogg"));
    EXPECT_TRUE(fs::exists(kAssets / "songs" / s.folder / "Voices.ogg"));
  }
  // The war stage's speaker shoots from a chart of its own, a shot every other beat.
  std::ifstream speaker(kAssets / "data/strain/tazzospeaker.json");
  nlohmann::json shots;
  ASSERT_TRUE(speaker.good());
  speaker >> shots;
  size_t count = 0;
  for (const auto& section : shots["song"]["notes"]) count += section["sectionNotes"].size();
  EXPECT_GT(count, 20u);
}

TEST(StageSongs, EverySongIsInAStoryWeekOfTheList) {
  std::ifstream list(kAssets / "weeks/weekList.txt");
  std::set<std::string> titles;
  std::string week;
  while (std::getline(list, week)) {
    std::ifstream in(kAssets / "weeks" / (week + ".json"));
    ASSERT_TRUE(in.good()) << week;
    nlohmann::json w;
    in >> w;
    EXPECT_TRUE(fs::exists(kAssets / "images/storymenu" / (week + ".png"))) << week;
    for (const auto& song : w["songs"]) titles.insert(song[0].get<std::string>());
  }
  for (const Song& s : kSongs) EXPECT_TRUE(titles.count(chart(s.folder, "")["song"].get<std::string>())) << s.folder;
}

}  // namespace

namespace {

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Every singer a chart names has its file, and the pixel stages get the pixel cast: a
// smooth character blown up six times on a pixel stage is what the player must not see.
TEST(StageSongs, ChartsNameTheirStagesCast) {
  for (const Song& s : kSongs) {
    SCOPED_TRACE(s.folder);
    const auto c = chart(s.folder, "");
    const auto stage = readJson(kAssets / "stages" / (std::string(s.stage) + ".json"));
    const bool pixel = stage["isPixelStage"].get<bool>();
    for (const char* key : {"player1", "player2", "gfVersion"}) {
      const std::string name = c.value(key, "");
      // An empty third character leaves it to the stage: "gf-pixel" on the pixel stages.
      const std::string who = name.empty() && std::string(key) == "gfVersion" ? (pixel ? "gf-pixel" : "") : name;
      if (who.empty()) continue;
      const auto file = readJson(kAssets / "characters" / (who + ".json"));
      ASSERT_TRUE(file.is_object()) << key << " " << who;
      EXPECT_EQ(file["no_antialiasing"].get<bool>(), pixel) << key << " " << who;
    }
  }
}

// The story menu steps its week titles 120 pixels apart and hangs the difficulty arrows
// 386 pixels past a title's right edge: a title must fit both.
TEST(StageSongs, WeekTitlesFitTheStoryMenusSpacing) {
  std::ifstream list(kAssets / "weeks/weekList.txt");
  std::string week;
  int seen = 0;
  while (std::getline(list, week)) {
    std::ifstream png(kAssets / "images/storymenu" / (week + ".png"), std::ios::binary);
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    const int w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    const int h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    EXPECT_LE(h, 110) << week;
    EXPECT_LE((1280 + w) / 2 + 10 + 376 + 80, 1280) << week;
    ++seen;
  }
  EXPECT_GT(seen, 5);
}

}  // namespace
