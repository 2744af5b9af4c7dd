/*
 * Checks how init builds paths and splits the libraries between its two lists, then runs a whole
 * preload on the game's folder. The root, the lists and the library registry are static and
 * outlive a test, so each test ends with a plain init, after unregistering the libraries it
 * brought in.
 */
#include "ManifestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ApplicationMain.h"
#include "lime/text/Font.h"
#include "lime/utils/Assets.h"
#include "runtime/Anon.h"

namespace {

std::string manifestOf(const char* library) {
  return lime::utils::Assets::libraryPaths->get(runtime::Dynamic(library)).toString();
}

TEST(ManifestResources, LibrariesAndFontsUnderTheRootFolder) {
  ManifestResources::init();
  EXPECT_EQ(ManifestResources::rootPath.toString(), "./");
  // No library is registered at this point, so all five come by name, in the order init declares
  // them.
  EXPECT_EQ(ManifestResources::preloadLibraryNames,
            (std::vector<std::string>{"videos", "songs", "shared", "week_assets", "default"}));
  EXPECT_EQ(manifestOf("shared"), "./manifest/shared.json");
  EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
  const auto names = lime::text::Font::registeredNames();
  for (const char* family : {"Komika Hand", "Pixel Arial 11 Bold", "VCR OSD Mono"})
    EXPECT_NE(std::find(names.begin(), names.end(), family), names.end()) << family;

  auto config = runtime::make<runtime::Anon>();
  // The folder is given without a slash to show that init adds it.
  config->setField("rootPath", runtime::Dynamic("data"));
  ManifestResources::init(runtime::Dynamic(config));
  EXPECT_EQ(ManifestResources::rootPath.toString(), "data/");
  EXPECT_EQ(manifestOf("videos"), "data/manifest/videos.json");
  // Five and not ten, because the second init cleared the names left by the first.
  EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 5u);
  ManifestResources::init();
}

TEST(ManifestResources, ALibraryRegisteredBeforeIsHandedOverAsItIs) {
  auto songs = runtime::make<lime::utils::AssetLibrary>();
  lime::utils::Assets::registerLibrary("songs", songs);
  ManifestResources::init();
  // An ASSERT, since the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
  EXPECT_EQ(ManifestResources::preloadLibraries[0].get(), songs.get());
  EXPECT_EQ(ManifestResources::preloadLibraryNames,
            (std::vector<std::string>{"videos", "shared", "week_assets", "default"}));
  // Registering null takes the library's place, so the init that follows no longer finds "songs"
  // and lists it by name for later tests.
  lime::utils::Assets::registerLibrary("songs", nullptr);
  ManifestResources::init();
}

}  // namespace

namespace {

// At start-up every library is opened from the game's generated manifests and loaded.
TEST(ManifestResources, ThePreloaderOpensEveryLibraryOfTheGame) {
  auto config = runtime::make<runtime::Anon>();
  config->setField("rootPath", runtime::Dynamic(VORTA_GAME_DIR));
  // init has to come before preload, as it fills the lists and manifest paths that describe what
  // to load.
  ManifestResources::init(runtime::Dynamic(config));
  ApplicationMain::preload();
  for (const char* name : {"videos", "songs", "shared", "week_assets", "default"}) {
    auto library = lime::utils::Assets::getLibrary(name);
    ASSERT_TRUE(library) << name;
    EXPECT_TRUE(library->loaded) << name;
  }
  auto shared = lime::utils::Assets::getLibrary("shared");
  EXPECT_TRUE(shared->exists("assets/shared/music/breakfast.ogg", "SOUND"));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VORTA_GAME_DIR) + "/" +
                                               shared->getPath("assets/shared/music/breakfast.ogg")));
  // The libraries opened here would otherwise turn up in preloadLibraries in any test that runs
  // afterwards.
  for (const char* name : {"videos", "songs", "shared", "week_assets", "default"})
    lime::utils::Assets::registerLibrary(name, nullptr);
  ManifestResources::init();
}

}  // namespace
