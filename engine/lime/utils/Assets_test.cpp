#include "lime/utils/Assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/ClassValue.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

namespace fs = std::filesystem;
using lime::utils::Assets;
using runtime::Dynamic;

TEST(LowLevelAssetsTest, TextByIdIsReadOnceAndCachedUntilItsPrefixIsCleared) {
  const fs::path dir = fs::temp_directory_path() / ("vorta-assets-" + std::to_string(::getpid()));
  fs::create_directories(dir / "assets/shared/data");
  const std::string file = (dir / "assets/shared/data/lines.txt").string();
  std::ofstream(file) << "first";
  const std::string id = "shared:" + file;
  EXPECT_EQ(Assets::pathOf(id), file);
  EXPECT_EQ(Assets::pathOf("assets/plain.txt"), "assets/plain.txt");
  EXPECT_EQ(Assets::getText(id).value(), "first");
  std::ofstream(file) << "second";
  EXPECT_EQ(Assets::getText(id).value(), "first");  // from the cache
  // The game clears the cache by prefix, as scripts do by name.
  runtime::testing::callOn(runtime::ClassValue::find("lime.utils.Assets")->getField("cache"), "clear",
                           {Dynamic("songs:")});
  EXPECT_EQ(Assets::getText(id).value(), "first");
  runtime::testing::callOn(runtime::ClassValue::find("lime.utils.Assets")->getField("cache"), "clear",
                           {Dynamic("shared:")});
  EXPECT_EQ(Assets::getText(id).value(), "second");
  EXPECT_FALSE(Assets::getText("shared:/no/such/file").has_value());
  EXPECT_TRUE(runtime::testing::callStatic("lime.utils.Assets", "getText", {Dynamic("nothing:here")}).isNull());
  fs::remove_all(dir);
}

}  // namespace
