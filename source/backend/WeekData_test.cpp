/*
 * Exercises week loading against the content folder fixture: order between folders, filtering by
 * mode, mod ownership, the current week and the script-facing members. Tests rewrite modsList.txt
 * and add week files before calling reloadWeekFiles, then inspect the two shared statics. The
 * later tests run scripts to confirm that the registered names read and replace live data, for
 * note types as well as weeks.
 */
#include "backend/WeekData.h"

#include "backend/Difficulty.h"
#include "backend/Mods.h"
#include "backend/NoteTypesConfig.h"
#include "runtime/Json.h"
#include "runtime/Registry.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/ReachableNames.h"

namespace {

using backend::Records;
using backend::WeekData;
using Names = std::vector<std::string>;

using Weeks = ContentFolder;

TEST_F(Weeks, GameListFirstThenEachFolderStoryAndFreePlay) {
  // Both mods must be enabled before the reload, because the loader reads the enabled list while
  // collecting its sources.
  write("modsList.txt", "goodmod|1\nbrokenmod|1");
  WeekData::reloadWeekFiles(true);
  Names story = Records::strings(WeekData::weeksList.get());
  // The game's list first; "shared-week" comes from "mods/weeks/" (first base folder).
  ASSERT_GE(story.size(), 4u);
  EXPECT_EQ(story[0], "week1");
  EXPECT_EQ(story[1], "shared-week");
  // An empty folder shows that a week found directly under "mods/" counts as a base week, unlike
  // one under "mods/goodmod/".
  EXPECT_EQ(WeekData::weeksLoaded.at("shared-week")->folder, "");
  EXPECT_EQ(WeekData::weeksLoaded.at("modweek")->folder, "goodmod");
  EXPECT_EQ(WeekData::weeksLoaded.at("fine")->folder, "brokenmod");
  // The folder pass filters by the play state's story flag, not by the argument; with
  // no play state that flag reads false, so this pass keeps free-play weeks only.
  EXPECT_FALSE(WeekData::weeksLoaded.count("storyonly"));
  EXPECT_TRUE(WeekData::weeksLoaded.count("freeonly"));
  // The broken week of one mod is skipped with its file and error; its sibling loads.
  EXPECT_FALSE(WeekData::weeksLoaded.count("broken"));
  EXPECT_TRUE(traced({"mods/brokenmod/weeks/broken.json", "JSON Data on line"}));
  auto position = [&](const std::string& n) { return std::find(story.begin(), story.end(), n) - story.begin(); };
  // Both weeks come from the folder pass, so their order reflects the order of the sources.
  EXPECT_LT(position("freeonly"), position("modweek"));  // "assets/" before the mods
}

TEST_F(Weeks, FreePlayDropsHiddenWeeksAndFallsBackToTheNextFolder) {
  Records::classStatic("states.PlayState", "isStoryMode");  // absent here: counts as false
  WeekData::reloadWeekFiles();
  // In story mode this name came from "mods/weeks/". In free play that copy is dropped, its name
  // stays free, and the "assets/" copy is taken.
  EXPECT_EQ(WeekData::weeksLoaded.at("shared-week")->storyName.toString(), "From assets");
  EXPECT_FALSE(WeekData::weeksLoaded.count("storyonly"));
  EXPECT_TRUE(WeekData::weeksLoaded.count("freeonly"));
  // A disabled mod gives no weeks.
  write("modsList.txt", "goodmod|0\nbrokenmod|0");
  backend::Mods::updatedOnState = false;
  WeekData::reloadWeekFiles(false);
  EXPECT_FALSE(WeekData::weeksLoaded.count("modweek"));
}

TEST_F(Weeks, SameNameInTwoModsTheEarlierWins) {
  write("mods/goodmod/weeks/twin.json", R"({"storyName": "good"})");
  write("mods/brokenmod/weeks/twin.json", R"({"storyName": "broken"})");
  // The mods are listed against alphabetical order, so the result shows that the list's order
  // decides which twin is kept.
  write("modsList.txt", "brokenmod|1\ngoodmod|1");
  WeekData::reloadWeekFiles(false);
  EXPECT_EQ(WeekData::weeksLoaded.at("twin")->folder, "brokenmod");
}

TEST_F(Weeks, ModListOrderAndFileNames) {
  // "zeta" stands before "alpha" so that the list's order cannot be confused with a sorted
  // directory listing. The third name leaves the weeks folder and must be refused with a trace.
  write("mods/goodmod/weeks/weekList.txt", "zeta\nalpha\n../../escape");
  write("mods/goodmod/weeks/alpha.json", R"({"storyName": "a"})");
  write("mods/goodmod/weeks/zeta.json", R"({"storyName": "z"})");
  write("mods/goodmod/weeks/v1.2.json", R"({"storyName": "dotted"})");
  // A directory whose name ends in ".json" must not be taken for a week file.
  std::filesystem::create_directories("mods/goodmod/weeks/folder.json");
  write("modsList.txt", "goodmod|1");
  WeekData::reloadWeekFiles(false);
  Names names = Records::strings(WeekData::weeksList.get());
  auto zeta = std::find(names.begin(), names.end(), "zeta");
  ASSERT_NE(zeta, names.end());
  // Being adjacent shows that no unlisted week was put between the two listed ones.
  EXPECT_EQ(*(zeta + 1), "alpha");
  // Only the final ".json" is removed, so a dot inside the name survives.
  EXPECT_TRUE(WeekData::weeksLoaded.count("v1.2"));
  EXPECT_FALSE(WeekData::weeksLoaded.count("folder"));
  EXPECT_TRUE(traced({"../../escape"}));
}

TEST_F(Weeks, FieldsAreCopiedWithoutDefaults) {
  // Built directly from a record, without the loader, so no kind check runs and the constructor's
  // own conversions are seen.
  auto week = runtime::make<WeekData>(
      runtime::Json::parse(R"({"startUnlocked": "true", "hideFreeplay": 2.5, "songs": []})"), "w");
  EXPECT_FALSE(week->startUnlocked);
  EXPECT_TRUE(week->hideFreeplay);
  EXPECT_TRUE(week->difficulties.isNull());
  EXPECT_TRUE(week->storyName.isNull());
  // The constructor does not know the source, so the folder stays empty until the loader sets it.
  EXPECT_EQ(week->folder, "");
  EXPECT_EQ(week->fileName, "w");
  // A week without difficulties offers the defaults.
  backend::Difficulty::loadFromWeek(runtime::Dynamic(week));
  EXPECT_EQ(backend::Difficulty::list->length(), 3);
}

TEST_F(Weeks, CurrentWeekOutOfRangeIsNone) {
  WeekData::reloadWeekFiles(false);
  // Without a play state, storyWeek reads as 0.
  EXPECT_EQ(WeekData::getWeekFileName().value(), "week1");
  EXPECT_EQ(WeekData::getCurrentWeek()->fileName, "week1");
  // Replaces just the order list. The map still holds its weeks, yet the current week becomes null
  // because its name can no longer be found.
  WeekData::weeksList = Records::stringList({});
  EXPECT_FALSE(WeekData::getWeekFileName().has_value());
  EXPECT_EQ(WeekData::getCurrentWeek(), nullptr);
}

TEST_F(Weeks, DirectoryFromWeek) {
  // The week is a local object passed by raw pointer; setDirectoryFromWeek copies its folder text
  // and does not keep the pointer.
  WeekData week(runtime::Json::parse("{}"), "w");
  week.folder = "goodmod";
  WeekData::setDirectoryFromWeek(&week);
  EXPECT_EQ(backend::Mods::currentModDirectory, "goodmod");
  // The default argument is null, which must clear the mod set by the call before it.
  WeekData::setDirectoryFromWeek();
  EXPECT_EQ(backend::Mods::currentModDirectory, "");
}

TEST(WeekFiles, NewWeekDefaults) {
  runtime::Dynamic week = WeekData::createWeekFile();
  // Compared as text to fix the shape of a song entry: name, character, then a colour of three
  // numbers.
  EXPECT_EQ(
      runtime::Json::stringify(week.get("songs")),
      R"([["Tumblewick","dad",[146,113,253]],["Fresh","dad",[146,113,253]],["Skirmel Feud","dad",[146,113,253]]])");
  EXPECT_EQ(week.get("weekBefore").toString(), "tutorial");
  EXPECT_TRUE(week.get("startUnlocked").truthy());
  EXPECT_EQ(week.get("difficulties").toString(), "");
}

TEST(ContentNames, EveryMemberTheWeekAndNoteTypeHoldersNameIsReachable) {
  // Scripts reach members by their registered text, so a member missing from the registration
  // block would still compile. Listing the names here catches that.
  EXPECT_EQ(tests::unreachableNames({
                {"backend.WeekData",
                 {"folder", "songs", "weekCharacters", "weekBackground", "weekBefore", "storyName", "weekName",
                  "freeplayColor", "startUnlocked", "hiddenUntilUnlocked", "hideStoryMode", "hideFreeplay",
                  "difficulties", "fileName"},
                 {"weeksLoaded", "weeksList", "createWeekFile", "reloadWeekFiles", "addWeek", "getWeekFile",
                  "getWeekFileName", "getCurrentWeek", "setDirectoryFromWeek"}},
                {"backend.NoteTypesConfig",
                 {},
                 {"noteTypesData", "loadNoteTypeData", "applyNoteTypeData", "clearNoteTypesData", "_interpretValue",
                  "_propCheckArray"}},
            }),
            "");
}

// The loaded weeks a script reads are the weeks the loader keeps; a map written back
// replaces them.
TEST_F(Weeks, LoadedWeeksAreReadAndReplacedByName) {
  write("modsList.txt", "goodmod|1");
  // The script writes back a map with a real week under a new key and a number under "junk". The
  // new key "only" survives, the number is dropped, and assigning null then leaves no keys, hence
  // "goodmod only 0".
  EXPECT_EQ(tests::runScript(R"S(
    var W = Type.resolveClass("backend.WeekData");
    W.reloadWeekFiles(true);
    var loaded = W.weeksLoaded;
    var mod = loaded.get("modweek").folder;
    var kept = ["only" => loaded.get("modweek"), "junk" => 5];
    W.weeksLoaded = kept;
    var after = [for (k in W.weeksLoaded.keys()) k].join(",");
    W.weeksLoaded = null;
    mod + " " + after + " " + [for (k in W.weeksLoaded.keys()) k].length;
  )S"),
            "goodmod only 0");
  // Confirms on the C++ side that the script's assignment reached the loader's own map and not
  // just a copy.
  EXPECT_EQ(WeekData::weeksLoaded.size(), 0u);
}

TEST(ContentNames, NoteTypeCacheIsReadAndReplacedByName) {
  // The cache is static and this test has no fixture, so it is cleared before and after to keep
  // other tests' entries out and its own from leaking.
  backend::NoteTypesConfig::clearNoteTypesData();
  // Loading an unknown type still leaves its name as a key in the cache, which gives the first
  // half of the expected text. The assignment then replaces the whole cache, so only "mine"
  // remains.
  EXPECT_EQ(tests::runScript(R"S(
    var N = Type.resolveClass("backend.NoteTypesConfig");
    N.loadNoteTypeData("no such type");
    var before = [for (k in N.noteTypesData.keys()) k].join(",");
    N.noteTypesData = ["mine" => []];
    before + " | " + [for (k in N.noteTypesData.keys()) k].join(",") + " " + N.noteTypesData.get("mine").length;
  )S"),
            "no such type | mine 0");
  EXPECT_EQ(backend::NoteTypesConfig::noteTypesData.count("mine"), 1u);
  backend::NoteTypesConfig::clearNoteTypesData();
}

}  // namespace
