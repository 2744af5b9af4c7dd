#include "backend/Paths.h"

#include "backend/Mods.h"
#include "backend/Records.h"
#include "runtime/Registry.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Mods;
using backend::Paths;

TEST(PathsSongNames, FileNameForm) {
  struct Case {
    const char* name;
    const char* form;
  } cases[] = {
      {"Night Walk", "night-walk"},
      {"Don't Stop!", "dont-stop!"},
      {"Rock & Roll & More", "rock---roll-&-more"},
      {"Mr. Dr. Who?", "mr-dr.-who?"},
      {"100%", "100"},
      {"a:b;c", "a-b;c"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Paths::formatToSongPath(c.name), c.form) << c.name;
}

TEST(PathsLibraries, IdForms) {
  EXPECT_EQ(Paths::getLibraryPath("x.txt"), "assets/x.txt");
  EXPECT_EQ(Paths::getLibraryPath("x.txt", "default"), "assets/x.txt");
  EXPECT_EQ(Paths::getLibraryPath("x.txt", "shared"), "shared:assets/shared/x.txt");
  EXPECT_EQ(Paths::getLibraryPathForce("x.png", "week_assets"), "week_assets:assets/week_assets/x.png");
  EXPECT_EQ(Paths::getLibraryPathForce("x.png", "week_assets", "week1"), "week_assets:assets/week1/x.png");
  EXPECT_EQ(Paths::txt("a"), "assets/data/a.txt");
  EXPECT_EQ(Paths::shaderFragment("glow"), "assets/shaders/glow.frag");
  EXPECT_EQ(Paths::lua("scripts/x"), "assets/scripts/x.lua");
}

using PathsResolution = ContentFolder;

TEST_F(PathsResolution, LevelThenSharedThenPlainAssets) {
  struct Case {
    std::optional<std::string> level;
    const char* file;
    const char* kind;
    const char* expected;
  } cases[] = {
      {std::nullopt, "images/a.png", "IMAGE", "assets/images/a.png"},  // no level: libraries never asked
      {"week2", "data/a.txt", "TEXT", "week_assets:assets/week2/data/a.txt"},
      {"week2", "data/b.txt", "TEXT", "shared:assets/shared/data/b.txt"},
      {"shared", "data/a.txt", "TEXT", "shared:assets/shared/data/a.txt"},  // week library skipped
      {"week2", "images/a.png", "IMAGE", "shared:assets/shared/images/a.png"},
      {"week2", "data/a.txt", "IMAGE", "assets/data/a.txt"},  // kind must match
      {"week2", "data/missing.txt", "TEXT", "assets/data/missing.txt"},
  };
  for (const auto& c : cases) {
    Paths::currentLevel = c.level;
    EXPECT_EQ(Paths::getPath(c.file, c.kind), c.expected) << c.file << " at " << c.level.value_or("none");
  }
}

TEST_F(PathsResolution, LibraryGivenIgnoresLevelAndExistence) {
  Paths::setCurrentLevel("Week2");
  EXPECT_EQ(*Paths::currentLevel, "week2");
  EXPECT_EQ(Paths::getPath("nothing.txt", "TEXT", "songs"), "songs:assets/songs/nothing.txt");
  EXPECT_EQ(Paths::getPath("x.txt", "TEXT", "default"), "assets/x.txt");
}

TEST_F(PathsResolution, ModOrderCurrentThenGlobalThenModsRoot) {
  struct Case {
    const char* current;
    std::vector<std::string> global;
    const char* expected;
  } cases[] = {
      {"goodmod", {"brokenmod"}, "mods/goodmod/data/common.txt"},
      {"brokenmod", {"goodmod"}, "mods/brokenmod/data/common.txt"},
      {"", {"brokenmod", "goodmod"}, "mods/brokenmod/data/common.txt"},
      {"", {"goodmod", "brokenmod"}, "mods/goodmod/data/common.txt"},
      {"nomod", {}, "mods/data/common.txt"},  // untested fall-back
  };
  for (const auto& c : cases) {
    Mods::currentModDirectory = c.current;
    Mods::globalMods = backend::Records::stringList(c.global);
    EXPECT_EQ(Paths::modFolders("data/common.txt"), c.expected) << c.current;
  }
  EXPECT_EQ(Paths::modFolders("nowhere.txt"), "mods/nowhere.txt");
}

TEST_F(PathsResolution, GetPathWithModsAllowedPrefersTheMod) {
  Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(Paths::getPath("data/lines.txt", "TEXT", std::nullopt, true), "mods/goodmod/data/lines.txt");
  EXPECT_EQ(Paths::getPath("data/lines.txt"), "assets/data/lines.txt");
  EXPECT_EQ(Paths::video("intro"), "assets/videos/intro.mp4");
  EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
}

TEST_F(PathsResolution, TextFromFileAndExistence) {
  Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(Paths::getTextFromFile("data/lines.txt").value(), "shared line\ngamma\n");
  EXPECT_EQ(Paths::getTextFromFile("data/lines.txt", true).value(), "alpha\nshared line\n\nbeta\n");
  EXPECT_FALSE(Paths::getTextFromFile("data/nowhere.txt").has_value());
  Paths::setCurrentLevel("week2");
  EXPECT_EQ(Paths::getTextFromFile("data/b.txt").value(), "shared only\n");

  EXPECT_TRUE(Paths::fileExists("data/common.txt"));
  Mods::currentModDirectory.clear();
  EXPECT_TRUE(Paths::fileExists("data/common.txt"));  // as mods/data/common.txt
  EXPECT_FALSE(Paths::fileExists("data/common.txt", "TEXT", true));
  EXPECT_TRUE(Paths::fileExists("data/b.txt", "TEXT", true));
}

TEST_F(PathsResolution, RefusesPathsThatLeaveTheGameFolders) {
  write("../outside-secret.txt", "secret");
  Mods::currentModDirectory = "..";
  EXPECT_EQ(Paths::modFolders("data/common.txt"), "mods/data/common.txt");
  EXPECT_TRUE(traced({"..", "current mod"}));
  Mods::currentModDirectory.clear();

  for (std::string_view key : {"../outside-secret.txt", "/etc/hostname", "C:/boot.ini"}) {
    traces.clear();
    EXPECT_FALSE(Paths::getTextFromFile(key).has_value()) << key;
    EXPECT_FALSE(Paths::fileExists(key)) << key;
    EXPECT_EQ(Paths::getPath(key), "") << key;
    EXPECT_EQ(Paths::modFolders(key), "") << key;
    EXPECT_TRUE(traced({"Refused unsafe", key})) << key;
  }
  Paths::setCurrentLevel("week2");
  Paths::setCurrentLevel("../..");
  EXPECT_EQ(*Paths::currentLevel, "week2");
  std::filesystem::remove("../outside-secret.txt");
}

TEST_F(PathsResolution, ScriptsReachTheHolderByName) {
  const auto* cls = runtime::Registry::instance().findClass("backend.Paths");
  ASSERT_NE(cls, nullptr);
  runtime::Dynamic args[] = {runtime::Dynamic("Don't Stop!")};
  EXPECT_EQ(cls->findStatic("formatToSongPath")->call(nullptr, args).toString(), "dont-stop!");
  EXPECT_TRUE(cls->findStatic("currentLevel")->get(nullptr).isNull());
  cls->findStatic("currentLevel")->set(nullptr, runtime::Dynamic("week2"));
  runtime::Dynamic getPathArgs[] = {runtime::Dynamic("data/a.txt")};
  EXPECT_EQ(cls->findStatic("getPath")->call(nullptr, getPathArgs).toString(), "week_assets:assets/week2/data/a.txt");
}

}  // namespace
