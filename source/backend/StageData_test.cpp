/*
 * Checks the default stage record, the song table, and the way a chart leads to a stage file and
 * its directory. The StageFiles tests run on the content folder fixture, whose mods and stages
 * supply both good and broken files.
 */
#include "backend/StageData.h"

#include "backend/Records.h"
#include "runtime/Anon.h"
#include "runtime/Json.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::StageData;
using runtime::Dynamic;

Dynamic chart(const char* json) { return runtime::Json::parse(json); }

TEST(StageDefaults, DummyIsFreshEachTime) {
  Dynamic a = StageData::dummy(), b = StageData::dummy();
  EXPECT_EQ(runtime::Json::stringify(a),
            R"({"directory":"","defaultZoom":0.9,"isPixelStage":false,"stageUI":"normal","boyfriend":[770,100],)"
            R"("girlfriend":[400,130],"opponent":[100,100],"hide_girlfriend":false,"camera_boyfriend":[0,0],)"
            R"("camera_opponent":[0,0],"camera_girlfriend":[0,0],"camera_speed":1})");
  // Writes into one record's array and reads the other's, which would show 1 instead of 770 if the
  // two shared it.
  a.get("boyfriend").as<runtime::ArrayBase>()->setAt(0, Dynamic(1));
  EXPECT_EQ(b.get("boyfriend").as<runtime::ArrayBase>()->at(0).toInt(), 770);
  // The JSON text shows 0 for integers and floats alike, so the type is tested separately.
  EXPECT_TRUE(b.get("camera_opponent").as<runtime::ArrayBase>()->at(0).isFloat());
}

TEST(StageDefaults, VanillaTable) {
  EXPECT_EQ(StageData::vanillaSongStage("gloomsy"), "murkle");
  EXPECT_EQ(StageData::vanillaSongStage("frost-grimvale"), "mallEvil");
  // The table holds lower-case names and the lookup does no folding, so the capital letter misses.
  EXPECT_EQ(StageData::vanillaSongStage("Gloomsy"), "stage");
  EXPECT_EQ(StageData::vanillaSongStage(""), "stage");
  EXPECT_EQ(StageData::vanillaSongStage(std::nullopt), "stage");
}

using StageFiles = ContentFolder;

TEST_F(StageFiles, DirectoryFromTheChartsStage) {
  struct Case {
    const char* chart;
    std::optional<std::string> directory;
  } cases[] = {
      {R"({"stage": "week2stage"})", "week2"},
      {R"({"stage": "nodir"})", std::nullopt},
      {R"({"stage": ""})", ""},  // "stages/.json" does not exist
      {R"({"stage": "nothing"})", ""},
      {R"({"song": "Velvet Sash"})", ""},  // limo has no file here
      {R"({"stage": "escape"})", ""},      // refused: leaves the game folders
  };
  for (const auto& c : cases) {
    // Reset before each case, so that a load which fails to write the field cannot pass on the
    // previous case's result.
    StageData::forceNextDirectory = "unchanged";
    StageData::loadDirectory(chart(c.chart));
    EXPECT_EQ(StageData::forceNextDirectory, c.directory) << c.chart;
  }
  // The refused directory must leave a trace carrying the label that loadDirectory gives to the
  // path check.
  EXPECT_TRUE(traced({"stage directory", "../../outside"}));
}

TEST_F(StageFiles, SongNameMapsLikeItsLowerDashedForm) {
  // Supplies the file that the same song lacks in the test above, so the result changes from "" to
  // "week4".
  write("assets/stages/limo.json", R"({"directory": "week4"})");
  StageData::loadDirectory(chart(R"({"song": "Velvet Sash"})"));
  EXPECT_EQ(StageData::forceNextDirectory.value(), "week4");
}

TEST_F(StageFiles, ModFirstAndBrokenFilesFallBack) {
  backend::Mods::currentModDirectory = "goodmod";
  // The selected mod's copy of the stage is found before the one in "assets/".
  EXPECT_EQ(backend::Records::text(StageData::getStageFile("week2stage"), "directory"), "goodlevel");
  backend::Mods::currentModDirectory = "brokenmod";
  // The mod's unreadable file gives null; getStageFile does not go on to try "assets/", since the
  // path was already chosen by existence.
  EXPECT_TRUE(StageData::getStageFile("brokenstage").isNull());
  EXPECT_TRUE(traced({"mods/brokenmod/stages/brokenstage.json", "JSON Data on line"}));
  // Missing keys are not filled in.
  EXPECT_TRUE(StageData::getStageFile("week2stage").get("stageUI").isNull());
}

}  // namespace
