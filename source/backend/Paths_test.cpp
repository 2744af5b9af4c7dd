/*
 * Pins down how Paths turns keys into paths, and which loaded pictures and sounds it keeps. The
 * first tests work on text alone; the later ones run in a ContentFolder and set static state of
 * Paths and Mods, such as the level, the current mod and the global mods, which steers the lookups
 * that follow. That state carries on from line to line within a test, so the order of statements
 * matters. The cache tests add a fake engine whose load counts and call log show when something
 * was really loaded or dropped.
 */
#include "backend/Paths.h"

#include "backend/Mods.h"
#include "backend/Records.h"
#include "runtime/Registry.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Mods;
using backend::Paths;

// Letters become lower case and spaces become hyphens, but a special character is changed only at
// its first match. "Rock & Roll & More" has its first & turned into a hyphen between two others,
// giving three in a row, while the second & stays. Likewise "Mr. Dr. Who?" loses only its first
// dot, and the ; of "a:b;c" survives because the : was the match.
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

// These forms are built from the arguments alone, so no content folder is set up. The id "default"
// gives the same plain path as no library, while another library puts its id and a colon in front.
TEST(PathsLibraries, IdForms) {
  EXPECT_EQ(Paths::getLibraryPath("x.txt"), "assets/x.txt");
  EXPECT_EQ(Paths::getLibraryPath("x.txt", "default"), "assets/x.txt");
  EXPECT_EQ(Paths::getLibraryPath("x.txt", "shared"), "shared:assets/shared/x.txt");
  EXPECT_EQ(Paths::getLibraryPathForce("x.png", "week_assets"), "week_assets:assets/week_assets/x.png");
  // The third argument changes only the folder: the id before the colon stays week_assets while
  // the path goes through assets/week1.
  EXPECT_EQ(Paths::getLibraryPathForce("x.png", "week_assets", "week1"), "week_assets:assets/week1/x.png");
  EXPECT_EQ(Paths::txt("a"), "assets/data/a.txt");
  EXPECT_EQ(Paths::shaderFragment("glow"), "assets/shaders/glow.frag");
  EXPECT_EQ(Paths::lua("scripts/x"), "assets/scripts/x.lua");
}

using PathsResolution = ContentFolder;

// With a level set, its own folder is asked first, then shared, and the plain assets path is the
// answer when neither has the file. At week2, data/a.txt stops at the first step, data/b.txt at
// the second, and data/a.txt asked for as an IMAGE matches neither.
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
    // Assigned directly because the table also needs the state without a level, which a nullopt
    // gives.
    Paths::currentLevel = c.level;
    EXPECT_EQ(Paths::getPath(c.file, c.kind), c.expected) << c.file << " at " << c.level.value_or("none");
  }
}

// A named library settles the path by itself: the level is week2 here, yet the result goes to
// songs.
TEST_F(PathsResolution, LibraryGivenIgnoresLevelAndExistence) {
  Paths::setCurrentLevel("Week2");
  // The level is stored in lower case, the form used for the week folder in a path.
  EXPECT_EQ(*Paths::currentLevel, "week2");
  EXPECT_EQ(Paths::getPath("nothing.txt", "TEXT", "songs"), "songs:assets/songs/nothing.txt");
  EXPECT_EQ(Paths::getPath("x.txt", "TEXT", "default"), "assets/x.txt");
}

// Both mods hold data/common.txt, so swapping their places shows that order alone picks the
// winner. The current mod beats the global ones, and among the global mods the earlier entry wins.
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
    // Both statics are set for every row, since a value left from the row before would change the
    // winner.
    Mods::globalMods = backend::Records::stringList(c.global);
    EXPECT_EQ(Paths::modFolders("data/common.txt"), c.expected) << c.current;
  }
  // The last row's state still holds here, with nomod current and no global mods, so the answer is
  // the path under the mods root.
  EXPECT_EQ(Paths::modFolders("nowhere.txt"), "mods/nowhere.txt");
}

// Mods are consulted by getPath only when the fourth argument is true. The same key without it
// gives the assets path although goodmod is still current.
TEST_F(PathsResolution, GetPathWithModsAllowedPrefersTheMod) {
  Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(Paths::getPath("data/lines.txt", "TEXT", std::nullopt, true), "mods/goodmod/data/lines.txt");
  EXPECT_EQ(Paths::getPath("data/lines.txt"), "assets/data/lines.txt");
  EXPECT_EQ(Paths::video("intro"), "assets/videos/intro.mp4");
  EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
}

// Text lookup tries mods first unless its second argument is true, so one key gives two different
// texts here. A file found nowhere gives no value, which differs from an empty text.
TEST_F(PathsResolution, TextFromFileAndExistence) {
  Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(Paths::getTextFromFile("data/lines.txt").value(), "shared line\ngamma\n");
  EXPECT_EQ(Paths::getTextFromFile("data/lines.txt", true).value(), "alpha\nshared line\n\nbeta\n");
  EXPECT_FALSE(Paths::getTextFromFile("data/nowhere.txt").has_value());
  // data/b.txt is reached through the shared library, which is searched only while a level is set.
  // The last existence check below relies on this level too.
  Paths::setCurrentLevel("week2");
  EXPECT_EQ(Paths::getTextFromFile("data/b.txt").value(), "shared only\n");

  EXPECT_TRUE(Paths::fileExists("data/common.txt"));
  Mods::currentModDirectory.clear();
  EXPECT_TRUE(Paths::fileExists("data/common.txt"));  // as mods/data/common.txt
  // The third argument leaves mods out. The only copies found so far were under mods, so the same
  // key now fails.
  EXPECT_FALSE(Paths::fileExists("data/common.txt", "TEXT", true));
  EXPECT_TRUE(Paths::fileExists("data/b.txt", "TEXT", true));
}

TEST_F(PathsResolution, RefusesPathsThatLeaveTheGameFolders) {
  write("../outside-secret.txt", "secret");
  Mods::currentModDirectory = "..";
  // The mod name ".." is passed over and the search goes on to the mods root, so a bad mod name
  // does not make the whole lookup fail.
  EXPECT_EQ(Paths::modFolders("data/common.txt"), "mods/data/common.txt");
  EXPECT_TRUE(traced({"..", "current mod"}));
  Mods::currentModDirectory.clear();

  for (std::string_view key : {"../outside-secret.txt", "/etc/hostname", "C:/boot.ini"}) {
    // Emptied for each key, so that a trace left by the previous key cannot satisfy the check at
    // the end of the loop.
    traces.clear();
    EXPECT_FALSE(Paths::getTextFromFile(key).has_value()) << key;
    EXPECT_FALSE(Paths::fileExists(key)) << key;
    // A refused key gives an empty path, not the assets fall-back that a merely missing file gets.
    EXPECT_EQ(Paths::getPath(key), "") << key;
    EXPECT_EQ(Paths::modFolders(key), "") << key;
    EXPECT_TRUE(traced({"Refused unsafe", key})) << key;
  }
  // Sets a known level first, so the next call can show that a refused name leaves the old value
  // in place.
  Paths::setCurrentLevel("week2");
  Paths::setCurrentLevel("../..");
  EXPECT_EQ(*Paths::currentLevel, "week2");
  // The file was written one level above the working folder, so the test removes it by itself.
  // Failed EXPECT checks do not end a test, so they do not prevent this step.
  std::filesystem::remove("../outside-secret.txt");
}

TEST_F(PathsResolution, ScriptsReachTheHolderByName) {
  const auto* cls = runtime::Registry::instance().findClass("backend.Paths");
  // ASSERT rather than EXPECT, because the pointer is dereferenced right after.
  ASSERT_NE(cls, nullptr);
  runtime::Dynamic args[] = {runtime::Dynamic("Don't Stop!")};
  EXPECT_EQ(cls->findStatic("formatToSongPath")->call(nullptr, args).toString(), "dont-stop!");
  // An absent level appears to scripts as null. Setting it by name below changes the same static
  // that getPath reads, so the next path goes to week2.
  EXPECT_TRUE(cls->findStatic("currentLevel")->get(nullptr).isNull());
  cls->findStatic("currentLevel")->set(nullptr, runtime::Dynamic("week2"));
  // Only the key is passed; the parameters left out take their defaults.
  runtime::Dynamic getPathArgs[] = {runtime::Dynamic("data/a.txt")};
  EXPECT_EQ(cls->findStatic("getPath")->call(nullptr, getPathArgs).toString(), "week_assets:assets/week2/data/a.txt");
}

}  // namespace

namespace {

using runtime::Dynamic;

// Adds the fake engine to the content folder. As a member of the derived class it is built after
// the folder and destroyed before it.
class PathsCaches : public ContentFolder {
 protected:
  // Lists uses in order and keeps repeats, so a test can tell two uses of one picture from one.
  std::vector<std::string> used() const { return backend::Records::strings(Paths::localTrackedAssets.get()); }
  bool trackedGraphic(const std::string& key) const { return Paths::currentTrackedAssets->exists(Dynamic(key)); }
  bool trackedSound(const std::string& key) const { return Paths::currentTrackedSounds->exists(Dynamic(key)); }
  FakeAssetEngine engine;
};

TEST_F(PathsCaches, ImageIsLoadedOnceAndEveryUseIsListed) {
  Dynamic first = Paths::image("a");
  Dynamic second = Paths::image("a");
  ASSERT_FALSE(first.isNull());
  // Compares object identity, not content: the second call must return the very same graphic. The
  // list below still gains an entry for each call.
  EXPECT_EQ(first.asObject(), second.asObject());
  EXPECT_EQ(used(), (std::vector<std::string>{"assets/images/a.png", "assets/images/a.png"}));
  EXPECT_TRUE(first.get("persist").truthy());
  EXPECT_FALSE(first.get("destroyOnNoUse").truthy());
  EXPECT_EQ(first.get("bitmap").get("source").toString(), "registry");
  // A mod picture of the same key wins, read from its file and cached under its path.
  write("mods/goodmod/images/a.png", "mod picture");
  Mods::currentModDirectory = "goodmod";
  Dynamic modded = Paths::image("a");
  // The cache key is the resolved path, not the short name "a", so the mod's picture and the one
  // from assets are separate entries.
  EXPECT_EQ(modded.get("key").toString(), "mods/goodmod/images/a.png");
  EXPECT_EQ(modded.get("bitmap").get("source").toString(), "file");
  EXPECT_TRUE(trackedGraphic("mods/goodmod/images/a.png"));
}

TEST_F(PathsCaches, MissingPictureIsTracedAndTriedAgain) {
  EXPECT_TRUE(Paths::image("nowhere").isNull());
  EXPECT_TRUE(traced({"oh no its returning null NOOOO (assets/images/nowhere.png)"}));
  // A failed load is neither listed as a use nor remembered as missing, which is why the same key
  // succeeds once the file has been written.
  EXPECT_TRUE(used().empty());
  write("assets/images/nowhere.png", "now here");
  EXPECT_FALSE(Paths::image("nowhere").isNull());
  // An unsafe key reads nothing.
  EXPECT_TRUE(Paths::image("../../etc/passwd").isNull());
}

TEST_F(PathsCaches, PixelsLeaveMemoryOnlyWithTheSettingAndPermission) {
  FakeSettings settings;
  struct Case {
    bool setting, allowGPU, pixels;
  } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    settings.set("cacheOnGPU", Dynamic(c.setting));
    // A fresh map for each row. Otherwise the graphic cached by the first row would be returned
    // again with its pixels, and the later settings would have no effect.
    Paths::currentTrackedAssets = runtime::make<Paths::Map>();
    Dynamic graphic = Paths::image("a", std::nullopt, c.allowGPU);
    EXPECT_EQ(graphic.get("bitmap").get("pixels").truthy(), c.pixels) << c.setting << c.allowGPU;
  }
}

// A picture first loaded by precaching has had no use and may never show: it is held as
// its file's bytes; one already in use is left as it is.
TEST_F(PathsCaches, APicturePrecachedBeforeAnyUseHoldsItsFileBytes) {
  write("assets/images/b.png", "b picture");
  Dynamic inUse = Paths::image("a");
  Paths::precache("a", "image");
  Paths::precache("b", "image");
  EXPECT_FALSE(inUse.get("bitmap").get("fileBytes").truthy());
  // Asking for the picture after precaching returns the entry already held, so it still has its
  // file bytes. Only a, which was in use beforehand, lacks them.
  Dynamic ahead = Paths::image("b");
  EXPECT_TRUE(ahead.get("bitmap").get("fileBytes").truthy());
  EXPECT_TRUE(trackedGraphic("assets/images/b.png"));
}

TEST_F(PathsCaches, SoundsFromLibrariesAreKeyedByTheirFile) {
  write("assets/shared/sounds/hit2.ogg", "ogg");
  write("assets/sounds/scroll.ogg", "ogg");
  Paths::setCurrentLevel("week2");
  Dynamic hit = Paths::soundRandom("hit", 1, 3);
  EXPECT_EQ(engine.randomCalls, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(hit.get("path").toString(), "./assets/shared/sounds/hit2.ogg");
  // The key has neither the library id nor the leading "./" that the loader's path carries.
  EXPECT_TRUE(trackedSound("assets/shared/sounds/hit2.ogg"));
  Paths::sound("scroll");
  Paths::sound("scroll");
  // One load for hit2 and one for scroll; the second scroll call is answered from the cache.
  EXPECT_EQ(engine.soundLoads, 2);
  // A sound that cannot be loaded is cached with what the loader gave.
  Paths::music("missing");
  EXPECT_TRUE(trackedSound("assets/music/missing.ogg"));
  EXPECT_EQ(engine.soundLoads, 3);
  // Song audio: the song's file-name form, no difficulty.
  write("mods/goodmod/songs/night-walk/Inst.ogg", "ogg");
  Mods::currentModDirectory = "goodmod";
  // Only Inst.ogg was written into the mod, so the voices requested below fall back to the assets
  // folder.
  EXPECT_EQ(Paths::inst("Night Walk").get("path").toString(), "mods/goodmod/songs/night-walk/Inst.ogg");
  EXPECT_EQ(Paths::voices("Night Walk").get("path").toString(), "./assets/songs/night-walk/Voices.ogg");
}

// Follows two periods of use. clearStoredMemory drops graphics that Paths does not track and
// sounds not used in the period, then empties the use list. clearUnusedMemory drops tracked
// graphics that are neither in that list nor excluded, so it frees picture a only because the
// other call ran first.
TEST_F(PathsCaches, ClearingKeepsTheKeepListAndWhatIsInUse) {
  write("assets/music/freakyMenu.ogg", "ogg");
  write("assets/sounds/old.ogg", "ogg");
  write("assets/images/b.png", "png");
  Paths::music("freakyMenu");
  Paths::sound("old");
  Dynamic a = Paths::image("a");
  Dynamic b = Paths::image("b");
  Paths::excludeAsset("assets/images/b.png");
  Paths::excludeAsset("assets/images/b.png");
  EXPECT_EQ(Paths::dumpExclusions->length(), 4);
  Dynamic foreign = engine.addForeignGraphic("assets/music/freakyMenu.ogg");  // on the keep-list too

  Paths::clearStoredMemory();
  EXPECT_TRUE(FakeAssetEngine::destroyed(foreign));  // stored entries: the keep-list is not asked
  EXPECT_FALSE(FakeAssetEngine::destroyed(a));
  EXPECT_TRUE(used().empty());
  // Both sounds were used in the period that just ended, so both stay for now.
  EXPECT_TRUE(trackedSound("assets/sounds/old.ogg"));
  EXPECT_NE(std::find(engine.calls.begin(), engine.calls.end(), "registry clear songs"), engine.calls.end());

  Paths::clearUnusedMemory();
  // Picture a was used, but the use list was emptied above, so it now counts as unused. Picture b
  // is in the same position and survives only through excludeAsset.
  EXPECT_TRUE(FakeAssetEngine::destroyed(a));
  EXPECT_FALSE(a.get("persist").truthy());
  EXPECT_FALSE(trackedGraphic("assets/images/a.png"));
  EXPECT_FALSE(FakeAssetEngine::destroyed(b));
  EXPECT_TRUE(trackedGraphic("assets/images/b.png"));
  EXPECT_EQ(engine.calls.back(), "gc");

  Paths::clearStoredMemory();  // nothing was used since the last one
  // No sound was played between the two clears, so old.ogg goes, while freakyMenu stays because it
  // is on the keep-list.
  EXPECT_FALSE(trackedSound("assets/sounds/old.ogg"));
  EXPECT_TRUE(trackedSound("assets/music/freakyMenu.ogg"));
  EXPECT_NE(std::find(engine.calls.begin(), engine.calls.end(), "low-level clear assets/sounds/old.ogg"),
            engine.calls.end());
}

TEST_F(PathsCaches, FrameListKindFollowsTheXmlList) {
  Dynamic packer = Paths::getAtlas("a");
  EXPECT_EQ(packer.get("kind").toString(), "packer");
  EXPECT_EQ(packer.get("list").toString(), "assets/images/a.txt");
  write("assets/images/a.xml", "<TextureAtlas/>");
  Dynamic sparrow = Paths::getAtlas("a");
  EXPECT_EQ(sparrow.get("kind").toString(), "sparrow");
  EXPECT_EQ(sparrow.get("list").toString(), "assets/images/a.xml");  // the id; the loader reads it
  write("mods/goodmod/images/a.xml", "<TextureAtlas imagePath='mod'/>");
  Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(Paths::getSparrowAtlas("a").get("list").toString(), "mods/goodmod/images/a.xml");  // named, as above
}

TEST_F(PathsCaches, ScriptsReachTheCachesByName) {
  const auto* cls = runtime::Registry::instance().findClass("backend.Paths");
  ASSERT_NE(cls, nullptr);
  cls->findStatic("currentTrackedAssets")->set(nullptr, Dynamic());  // a script clears it carelessly
  Dynamic args[] = {Dynamic("a")};
  // The map was just set to null, so image has to make a new one before it can store the graphic.
  // The check below reads through that new map.
  Dynamic graphic = cls->findStatic("image")->call(nullptr, args);
  EXPECT_FALSE(graphic.isNull());
  EXPECT_TRUE(trackedGraphic("assets/images/a.png"));
  Dynamic none[] = {Dynamic(true)};
  cls->findStatic("clearStoredMemory")->call(nullptr, none);
  // The image call above had listed a use, so a length of 0 shows that the clear reached the list
  // through the registry.
  EXPECT_EQ(cls->findStatic("localTrackedAssets")->get(nullptr).as<runtime::ArrayBase>()->length(), 0);
}

}  // namespace
