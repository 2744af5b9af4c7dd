/*
 * Tests the mod list against real files in a content folder holding a good mod and a broken one.
 * Most tests write a list or pack, run the update, parse or gather step, and then compare the
 * rewritten file, the statics or the trace lines. The flag that marks the list as updated is
 * shared by these calls, so tests clear it where they need a second rebuild, as a new screen
 * would. A second fixture covers a game without a mods folder.
 */
#include "backend/Mods.h"

#include <algorithm>

#include "backend/GameFiles.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "backend/WeekData.h"
#include "runtime/Anon.h"
#include "runtime/Registry.h"
#include "runtime/sys/AtomicFile.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Mods;
using Names = std::vector<std::string>;

// The mod folders of the fixture in the order the file system lists them.
Names listedMods() {
  // Appended mods follow the directory listing, whose order differs between systems, so the
  // expected order is taken from the same listing.
  Names names;
  for (const auto& n : backend::GameFiles::listDirectory("mods/"))
    if (n == "goodmod" || n == "brokenmod") names.push_back(n);
  return names;
}

std::string joinedEnabled(const Names& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : "\n") + n + "|1";
  return text;
}

using ModList = ContentFolder;

// The whole road of a mod dropped into mods/: listed, made current, its files resolved
// before the game's, while its broken neighbour is skipped with trace lines.
TEST_F(ModList, ADroppedInModIsListedAndResolvedFirst) {
  // Only the broken mod is listed at first, so the update must append the good one behind it. The
  // list is then rewritten with the good mod on top, which makes it the current mod.
  write("modsList.txt", "brokenmod|1");
  Mods::updateModList();
  EXPECT_EQ(read("modsList.txt"), "brokenmod|1\ngoodmod|1");
  write("modsList.txt", "goodmod|1\nbrokenmod|1");
  Mods::loadTopMod();
  Mods::pushGlobalMods();
  EXPECT_EQ(Mods::currentModDirectory, "goodmod");
  EXPECT_EQ(backend::Records::get(Mods::getPack(), "name").toString(), "Good Mod");

  runtime::Dynamic chart = backend::Song::loadFromJson("Mod Song", "Mod Song");
  EXPECT_EQ(chart.get("bpm").toInt(), 140);
  // The stage directory proves that the mod's file was taken, because the mod is searched before
  // the game's own content.
  EXPECT_EQ(backend::Records::text(backend::StageData::getStageFile("week2stage"), "directory"), "goodlevel");
  backend::WeekData::reloadWeekFiles(false);
  EXPECT_TRUE(backend::WeekData::weeksLoaded.count("modweek"));
  EXPECT_FALSE(backend::WeekData::weeksLoaded.count("broken"));
  EXPECT_TRUE(traced({"brokenmod", "JSON Data"}));
}

TEST_F(ModList, NewFoldersAreAppendedEnabledAndContentFoldersSkipped) {
  // The capital letter checks that ignored content folders are matched without regard to case.
  std::filesystem::create_directories("mods/Images");
  Mods::updateModList();
  EXPECT_EQ(read("modsList.txt"), joinedEnabled(listedMods()));
  EXPECT_TRUE(Mods::updatedOnState);
}

TEST_F(ModList, RewriteKeepsOrderAndFlagsAndDropsGoneFolders) {
  // A null "after" marks the case of blank lines, where the missing mod must come back enabled at
  // the end. The other cases cover a deleted folder, Windows line ends with a missing or wrong
  // flag, and a folder listed twice.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"brokenmod|0\ngoodmod|1\ndeleted|1", "brokenmod|0\ngoodmod|1"},
      {"goodmod\r\nbrokenmod|true\r\n", "goodmod|0\nbrokenmod|0"},
      {"goodmod|1|extra\ngoodmod|0\nbrokenmod|1", "goodmod|1\nbrokenmod|1"},
      {"\n\n  \ngoodmod|0\n", nullptr},  // brokenmod is appended after
  };
  for (const auto& c : cases) {
    write("modsList.txt", c.before);
    Mods::updateModList();
    if (c.after)
      EXPECT_EQ(read("modsList.txt"), c.after) << c.before;
    else
      EXPECT_EQ(read("modsList.txt"), "goodmod|0\nbrokenmod|1");
  }
}

TEST_F(ModList, ParseEnableAndTopMod) {
  // The flag is still unset here, so parseList rebuilds the list first and the deleted mod is gone
  // from the result.
  write("modsList.txt", "brokenmod|0\ngoodmod|1\ndeleted|1");
  backend::ParsedModList list = Mods::parseList();
  EXPECT_EQ(list.enabled, Names{"goodmod"});
  EXPECT_EQ(list.disabled, Names{"brokenmod"});
  EXPECT_EQ(list.all, (Names{"brokenmod", "goodmod"}));
  // Once per screen: a second read does not rewrite the file.
  write("modsList.txt", "brokenmod|1\ngone|1");
  // The missing folder "gone" is still returned, which shows that the file was read as it stood
  // and not rebuilt.
  EXPECT_EQ(Mods::parseList().all, (Names{"brokenmod", "gone"}));
  // Clearing the flag stands for entering a new screen: the rebuild now drops "gone" and brokenmod
  // is the first enabled mod.
  Mods::updatedOnState = false;
  Mods::loadTopMod();
  EXPECT_EQ(Mods::currentModDirectory, "brokenmod");
}

TEST_F(ModList, GlobalModsNeedAnEnabledModWithANumericOrTrueFlag) {
  write("modsList.txt", "brokenmod|1\ngoodmod|1");
  auto global = Mods::pushGlobalMods();
  EXPECT_EQ(backend::Records::strings(global.get()), Names{"goodmod"});
  // The returned array and the static are the same object, not two equal copies.
  EXPECT_EQ(Mods::getGlobalMods().get(), global.get());
  // The broken pack is skipped with a trace naming the file and the reader's error.
  EXPECT_TRUE(traced({"mods/brokenmod/pack.json", "line"}));

  // The text "true" does not count as a set flag; a real boolean or number is needed.
  write("mods/goodmod/pack.json", "{\"runsGlobally\": \"true\"}");
  Mods::updatedOnState = false;
  EXPECT_EQ(Mods::pushGlobalMods()->length(), 0);
  write("mods/goodmod/pack.json", "{\"runsGlobally\": true}");
  // The pack now asks to run globally, but the mod is disabled, so the result is still empty.
  write("modsList.txt", "goodmod|0");
  Mods::updatedOnState = false;
  EXPECT_EQ(Mods::pushGlobalMods()->length(), 0);
}

// Every screen that lists the global mods reads the packs again: a damaged pack is told
// once, a new damage in it once more, and a mended pack damaged again is told again.
TEST_F(ModList, ADamagedPackIsToldOnceForEachDamage) {
  write("modsList.txt", "brokenmod|1\ngoodmod|1");
  // Counts the reports so far, so each expected number below is a running total and not the number
  // since the last check.
  auto told = [&] {
    return std::count_if(traces.begin(), traces.end(), [](const std::string& line) {
      return line.starts_with("Damaged file mods/brokenmod/pack.json: ");
    });
  };
  for (int visit = 0; visit < 3; ++visit) Mods::pushGlobalMods();
  Mods::currentModDirectory = "brokenmod";
  // Reading the pack as the current mod's goes through the same path, so it adds no second report.
  EXPECT_TRUE(Mods::getPack().isNull());
  EXPECT_EQ(told(), 1);
  write("mods/brokenmod/pack.json", "[1, 2]");
  Mods::pushGlobalMods();
  Mods::pushGlobalMods();
  EXPECT_EQ(told(), 2);
  EXPECT_TRUE(traced({"mods/brokenmod/pack.json: expected an object, got a list"}));
  write("mods/brokenmod/pack.json", "{\"runsGlobally\": true}");
  EXPECT_EQ(backend::Records::strings(Mods::pushGlobalMods().get()), (Names{"brokenmod", "goodmod"}));
  // This is the same damage as before the mending. It is told again because the good read in
  // between cleared the memory of it.
  write("mods/brokenmod/pack.json", "[1, 2]");
  Mods::pushGlobalMods();
  EXPECT_EQ(told(), 3);
  // A fresh launch tells it again.
  resetContentState();
  Mods::pushGlobalMods();
  EXPECT_EQ(told(), 4);
}

TEST_F(ModList, PackOfTheCurrentMod) {
  Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(backend::Records::text(Mods::getPack(), "name"), "Good Mod");
  // A folder without a pack gives null, just as a broken pack does.
  EXPECT_TRUE(Mods::getPack("nomod").isNull());
  Mods::currentModDirectory.clear();
  write("mods/pack.json", "{\"name\": \"root\"}");  // "mods/" + "" + "/pack.json"
  EXPECT_EQ(backend::Records::text(Mods::getPack(), "name"), "root");
}

TEST_F(ModList, NamesThatCannotBeStoredFaithfullyAreSkipped) {
  // Stored in the list, this name would read back as folder "bar" with flag 1, so it must be
  // refused and traced. On Windows, "|" is not allowed in file names.
  std::filesystem::create_directories("mods/bar|1");
  write("modsList.txt", "../../escape|1\ngoodmod|1");
  // The folder really exists at the place the listed name leads to, so the line is refused for its
  // name and not because nothing is there.
  std::filesystem::create_directories("../escape");
  Mods::updateModList();
  std::string list = read("modsList.txt");
  EXPECT_EQ(list.find("escape"), std::string::npos);
  EXPECT_EQ(list.find("bar"), std::string::npos);
  EXPECT_TRUE(traced({"bar|1"}));
  EXPECT_TRUE(traced({"../../escape"}));
  // The folder lies outside the working folder of the test, so it is removed by hand.
  std::filesystem::remove("../escape");
}

// A folder with content sits where the temporary file should go, so the write cannot start. The
// old list must survive unchanged, although a rebuild would have added brokenmod.
TEST_F(ModList, AFailedWriteIsReportedAndLeavesTheOldFile) {
  write("modsList.txt", "goodmod|0");
  // The list is written as the saves are: through a temporary file named for the process.
  std::filesystem::create_directories(runtime::sys::AtomicFile::temporaryFor("modsList.txt") / "blocker");
  Mods::updateModList();
  EXPECT_EQ(read("modsList.txt"), "goodmod|0");
  EXPECT_TRUE(traced({"Could not write modsList.txt"}));
}

TEST_F(ModList, GatherersListGameThenGlobalThenRootThenCurrent) {
  Mods::currentModDirectory = "goodmod";
  Mods::globalMods = backend::Records::stringList({"goodmod", "brokenmod"});
  // No path under "assets/" appears because the game has no such file. Goodmod is listed twice,
  // once as a global mod and once as the current one.
  EXPECT_EQ(Mods::directoriesWithFile("assets/", "data/common.txt"),
            (Names{"mods/goodmod/data/common.txt", "mods/brokenmod/data/common.txt", "mods/data/common.txt",
                   "mods/goodmod/data/common.txt"}));
  // With mods left out, the game's file is the whole answer even though a current mod and global
  // mods are set.
  EXPECT_EQ(Mods::directoriesWithFile("assets/", "data/lines.txt", false), Names{"assets/data/lines.txt"});

  Mods::globalMods = backend::Records::stringList({});
  // The second file repeats "shared line", which is dropped here and kept in the next check, where
  // duplicates are allowed.
  EXPECT_EQ(Mods::mergeAllTextsNamed("data/lines.txt"), (Names{"alpha", "shared line", "beta", "gamma"}));
  EXPECT_EQ(Mods::mergeAllTextsNamed("data/lines.txt", std::nullopt, true),
            (Names{"alpha", "shared line", "beta", "shared line", "gamma"}));
  // The asset folder is completed to "assets/<folder>/"; mods still use the bare name.
  write("assets/shared/lines.txt", "from shared");
  write("mods/goodmod/lines.txt", "from the mod");
  // The leading space is trimmed before the folder is completed, and the game's line comes before
  // the mod's.
  EXPECT_EQ(Mods::mergeAllTextsNamed("lines.txt", " shared"), (Names{"from shared", "from the mod"}));
}

using NoModsFolder = EmptyFolder;

// Without a mods folder the list file is still created, empty, and the other calls return empty
// results and do not fail.
TEST_F(NoModsFolder, EmptyListAndNoTopMod) {
  Mods::updateModList();
  EXPECT_TRUE(std::filesystem::exists("modsList.txt"));
  EXPECT_EQ(read("modsList.txt"), "");
  backend::ParsedModList list = Mods::parseList();
  EXPECT_TRUE(list.all.empty() && list.enabled.empty() && list.disabled.empty());
  Mods::loadTopMod();
  EXPECT_EQ(Mods::currentModDirectory, "");
  EXPECT_TRUE(Mods::getModDirectories().empty());
}

TEST_F(ModList, ScriptsSeeTheParsedListAsRecord) {
  write("modsList.txt", "goodmod|1\nbrokenmod|0");
  const auto* cls = runtime::Registry::instance().findClass("backend.Mods");
  ASSERT_NE(cls, nullptr);
  // Calls through the registry as a script would, so the conversion of the lists to a record is
  // tested too.
  runtime::Dynamic parsed = cls->findStatic("parseList")->call(nullptr, {});
  EXPECT_EQ(parsed.get("enabled").toString(), "[goodmod]");
  EXPECT_EQ(parsed.get("all").get("length").toInt(), 2);
}

}  // namespace
