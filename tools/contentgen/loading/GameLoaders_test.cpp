// The generated content read by the game's own loaders, the way the menus and the play
// state read it: the revel mod's week and charts, and the charts' tempo map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/Conductor.h"
#include "backend/Mods.h"
#include "backend/Song.h"
#include "backend/WeekData.h"
#include "runtime/Array.h"
#include "tests/support/ContentFolder.h"

namespace {

namespace fs = std::filesystem;

// A working folder that sees the generated game folder's assets and mods, with the revel
// mod enabled in the mod list.
class GeneratedGame : public ContentFolder {
 protected:
  std::string fixture() const override { return ""; }
  void SetUp() override {
    ContentFolder::SetUp();
    for (const char* tree : {"assets", "mods"}) fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / tree, tree);
    write("modsList.txt", "revel|1\n");
  }
};

struct SongCase {
  std::string folder, title;
};
const std::vector<SongCase> kSongs = {{"gribble-jig", "Gribble Jig"}, {"plushmire", "Plushmire"}};

nlohmann::json chartFile(const std::string& folder, const std::string& suffix) {
  std::ifstream in(fs::path(VORTA_GAME_DIR) / "mods/revel/data" / folder / (folder + suffix + ".json"));
  return nlohmann::json::parse(in);
}

TEST_F(GeneratedGame, RevelChartsLoadWithTheChartLoader) {
  backend::Mods::currentModDirectory = "revel";
  for (const SongCase& song : kSongs) {
    for (const char* suffix : {"-easy", "", "-hard"}) {
      SCOPED_TRACE(song.folder + suffix);
      runtime::Dynamic chart = backend::Song::loadFromJson(song.folder + suffix, song.folder);
      EXPECT_EQ(chart.get("song").toString(), song.title);
      const auto file = chartFile(song.folder, suffix)["song"];
      auto* sections = chart.get("notes").as<runtime::ArrayBase>();
      ASSERT_NE(sections, nullptr);
      ASSERT_EQ(sections->length(), static_cast<int>(file["notes"].size()));
      for (int s = 0; s < sections->length(); ++s)
        EXPECT_EQ(sections->at(s).get("sectionNotes").get("length").toInt(),
                  static_cast<int>(file["notes"][s]["sectionNotes"].size()));
      EXPECT_EQ(chart.get("events").get("length").toInt(), static_cast<int>(file["events"].size()));
    }
  }
}

// The song clock built from the chart puts the jig's chase exactly where the music speeds
// up: 24 sections of 16 steps at 112 beats a minute, then 126.
TEST_F(GeneratedGame, TheJigsTempoMapMatchesItsMusic) {
  backend::Mods::currentModDirectory = "revel";
  runtime::Dynamic chart = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  // As the play state does: the chart's tempo first, then its changes.
  backend::Conductor::set_bpm(chart.get("bpm").toFloat());
  backend::Conductor::mapBPMChanges(chart);
  ASSERT_EQ(backend::Conductor::bpmChangeMap->length(), 1);
  const auto& change = *backend::Conductor::bpmChangeMap->items[0];
  EXPECT_EQ(change.stepTime, 24 * 16);
  EXPECT_NEAR(change.songTime, 24 * 4 * 60000.0 / 112, 0.01);
  EXPECT_EQ(change.bpm, 126);
  // The first note of the chase sits on that step.
  EXPECT_NEAR(backend::Conductor::getStep(51428.57), 384, 0.01);
}

TEST_F(GeneratedGame, RevelWeekIsListedWithItsSongs) {
  backend::WeekData::reloadWeekFiles(false);
  ASSERT_TRUE(backend::WeekData::weeksLoaded.count("revel"));
  const auto& week = *backend::WeekData::weeksLoaded.at("revel");
  EXPECT_EQ(week.folder, "revel");
  ASSERT_EQ(week.songs.get("length").toInt(), 2);
  EXPECT_EQ(week.songs.as<runtime::ArrayBase>()->at(0).as<runtime::ArrayBase>()->at(0).toString(), "Gribble Jig");
  EXPECT_EQ(week.weekCharacters.get("length").toInt(), 3);
}

}  // namespace
