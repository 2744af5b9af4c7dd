/*
 * Loads charts through the content folder fixture and checks the converted record, the stage
 * folder it leaves behind and the errors that reach the caller. The chosen mod and the stage
 * folder are static state shared with the loader, so the tests that depend on them set them before
 * the load. The last test leaves files aside and creates the classes by name, as scripts do.
 */
#include "backend/Song.h"

#include "backend/Section.h"
#include "backend/StageData.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Song;
using runtime::Dynamic;

using ChartLoading = ContentFolder;

TEST_F(ChartLoading, CurrentFormKeepsEveryKeyAndSetsTheStageFolder) {
  Dynamic chart = Song::loadFromJson("Night Walk", "Night Walk");
  EXPECT_EQ(chart.get("song").toString(), "Night Walk");
  EXPECT_EQ(chart.get("bpm").toFloat(), 120);
  EXPECT_EQ(chart.get("customKey").toString(), "kept");
  EXPECT_TRUE(chart.get("arrowSkin").isNull());
  // The chart has an events list, so its negative-lane note stays a note.
  EXPECT_EQ(chart.get("notes").as<runtime::ArrayBase>()->at(1).get("sectionNotes").get("length").toInt(), 1);
  EXPECT_EQ(backend::StageData::forceNextDirectory.value(), "week2");
}

TEST_F(ChartLoading, TrailingTextAfterTheLastBraceIsCut) {
  Dynamic chart = Song::loadFromJson("night-walk-hard", "night-walk");
  EXPECT_EQ(chart.get("bpm").toInt(), 150);
  EXPECT_FALSE(backend::StageData::forceNextDirectory.has_value());  // "nodir" has no "directory"
}

TEST_F(ChartLoading, OldFormIsConverted) {
  Dynamic chart = Song::loadFromJson("old-song", "old-song");
  // The value was moved from player3, which is why that key reads null afterwards.
  EXPECT_EQ(chart.get("gfVersion").toString(), "gf-car");
  EXPECT_TRUE(chart.get("player3").isNull());
  // The text form pins the nesting as well as the values: each old note gives its time and a list
  // holding one event.
  EXPECT_EQ(runtime::Json::stringify(chart.get("events")),
            R"([[1000,[["Hey!","BF","0.6"]]],[1200,[["Camera Follow Pos","",""]]]])");
  auto* sections = chart.get("notes").as<runtime::ArrayBase>();
  EXPECT_EQ(runtime::Json::stringify(sections->at(0).get("sectionNotes")), "[[1500,2,0]]");
  // Lanes above 3 and lanes with no value stay notes.
  EXPECT_EQ(sections->at(1).get("sectionNotes").get("length").toInt(), 2);
}

TEST_F(ChartLoading, ConversionLeavesBothKeysAndGivenEventsAlone) {
  // Parsing alone converts nothing, so the conversion is called by hand. The filled gfVersion
  // protects player3, and the empty events list is enough to keep the note on lane -1 where it is.
  Dynamic chart = Song::parseJSONshit(R"({"song": {"gfVersion": "gf", "player3": "other", "events": [],
      "notes": [{"sectionNotes": [[0, -1, "Hey!", "", ""]]}]}})");
  Song::onLoadJson(chart);
  EXPECT_EQ(chart.get("gfVersion").toString(), "gf");
  EXPECT_EQ(chart.get("player3").toString(), "other");
  EXPECT_EQ(chart.get("events").get("length").toInt(), 0);
  EXPECT_EQ(chart.get("notes").as<runtime::ArrayBase>()->at(0).get("sectionNotes").get("length").toInt(), 1);
}

TEST_F(ChartLoading, EventsFileIsConvertedButKeepsTheStageFolder) {
  // Set beforehand so that a stage lookup during the load would show as a changed value. The name
  // "events" skips that lookup, but the conversion still runs.
  backend::StageData::forceNextDirectory = "week2";
  Dynamic events = Song::loadFromJson("events", "night-walk");
  EXPECT_EQ(events.get("events").get("length").toInt(), 1);
  EXPECT_EQ(backend::StageData::forceNextDirectory.value(), "week2");
}

TEST_F(ChartLoading, ModChartWinsOverTheGameCopy) {
  backend::Mods::currentModDirectory = "goodmod";
  // The name and the folder differ in case from each other, so this also relies on
  // formatToSongPath bringing both to one spelling.
  Dynamic chart = Song::loadFromJson("NIGHT WALK", "Night walk");
  EXPECT_EQ(chart.get("song").toString(), "Night Walk (mod)");
  EXPECT_EQ(backend::StageData::forceNextDirectory.value(), "goodlevel");  // the mod's stage file
}

TEST_F(ChartLoading, FailuresReachTheCaller) {
  try {
    Song::loadFromJson("missing", "missing");
    FAIL() << "a missing chart must raise";
  } catch (const runtime::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "[file_contents,assets/data/missing/missing.json]");
  }
  // No "}" at all: a clear error, never an endless cut.
  try {
    Song::loadFromJson("no-brace", "no-brace");
    FAIL();
  } catch (const runtime::ScriptError& e) {
    // Only the file name is looked for, which leaves the wording of the message free to change.
    EXPECT_NE(std::string(e.what()).find("no-brace.json"), std::string::npos);
  }
  backend::Mods::currentModDirectory = "brokenmod";
  // Only JsonError is caught, so a plain ScriptError would escape and fail the test. Callers can
  // tell text that is no JSON from other damage by this type.
  try {
    Song::loadFromJson("bad-song", "bad-song");
    FAIL() << "a chart that is no JSON must raise";
  } catch (const runtime::JsonError& e) {
    EXPECT_NE(std::string(e.what()).find("mods/brokenmod/data/bad-song/bad-song.json: not JSON: JSON Data on line"),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(Song::loadFromJson("x", "../../etc"), runtime::ScriptError);
  EXPECT_THROW(Song::parseJSONshit("{}").get("x"), runtime::ScriptError);
}

TEST(ChartClasses, ScriptsCreateSongAndSection) {
  auto& registry = runtime::Registry::instance();
  // The tempo is passed as a whole number and has to arrive in the constructor's double parameter
  // as 150.
  Dynamic songArgs[] = {Dynamic("Test"), Dynamic(new runtime::Array()), Dynamic(150)};
  Dynamic song = registry.findClass("backend.Song")->create(songArgs);
  EXPECT_EQ(song.get("bpm").toFloat(), 150);
  EXPECT_TRUE(song.get("needsVoices").truthy());
  EXPECT_EQ(song.get("player1").toString(), "bf");
  EXPECT_EQ(song.get("gfVersion").toString(), "gf");
  EXPECT_EQ(song.get("speed").toFloat(), 1);
  EXPECT_TRUE(song.get("stage").isNull());

  std::vector<std::string> lines;
  // The sink holds a reference to lines, so it is taken out again right after the section is made,
  // before lines goes out of scope.
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  // With no arguments, the 4 beats come from the default given at registration.
  Dynamic section = registry.findClass("backend.Section")->create({});
  runtime::setTraceSink({});
  EXPECT_EQ(section.get("sectionBeats").toFloat(), 4);
  EXPECT_TRUE(section.get("mustHitSection").truthy());
  // The beat count is a double, yet it is traced as "4" without a fraction.
  EXPECT_EQ(lines, std::vector<std::string>{"test created section: 4"});
}

}  // namespace
