#include "ManifestResources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lime/text/Font.h"
#include "runtime/Anon.h"

namespace {

TEST(ManifestResources, LibrariesAndFontsUnderTheRootFolder) {
  ManifestResources::init();
  EXPECT_EQ(ManifestResources::rootPath.toString(), "./");
  EXPECT_EQ(ManifestResources::preloadLibraryNames,
            (std::vector<std::string>{"videos", "songs", "shared", "week_assets", "default"}));
  EXPECT_EQ(ManifestResources::libraryPaths["shared"], "./manifest/shared.json");
  const auto names = lime::text::Font::registeredNames();
  for (const char* family : {"Komika Hand", "Pixel Arial 11 Bold", "VCR OSD Mono"})
    EXPECT_NE(std::find(names.begin(), names.end(), family), names.end()) << family;

  auto config = runtime::make<runtime::Anon>();
  config->setField("rootPath", runtime::Dynamic("data"));
  ManifestResources::init(runtime::Dynamic(config));
  EXPECT_EQ(ManifestResources::rootPath.toString(), "data/");
  EXPECT_EQ(ManifestResources::libraryPaths["videos"], "data/manifest/videos.json");
  EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 5u);
  ManifestResources::init();
}

}  // namespace
