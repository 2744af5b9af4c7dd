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
  // Texts stay cached by id for the process: every run reads a file of its own.
  static int run = 0;
  const fs::path dir =
      fs::temp_directory_path() / ("vorta-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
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

// A library is opened once from the manifest registered for its name, or from the name
// itself; each way it cannot be opened fails the future with its own message.
TEST(LowLevelAssetsTest, LibrariesOpenFromTheirManifestsOrFailWithTheirName) {
  const fs::path dir = fs::temp_directory_path() / ("vorta-libraries-" + std::to_string(::getpid()));
  fs::create_directories(dir / "pack.bundle");
  auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
  write(dir / "good.json",
        R"({"name": "good", "assets": [{"id": "assets/good/tune.ogg", "path": "files/tune.ogg", "type": "MUSIC"},)"
        R"( {"id": "assets/good/face.png", "type": "IMAGE"}]})");
  write(dir / "broken.json", R"({"name": "broken", "assets": [)");
  write(dir / "pack.bundle/library.json", R"({"rootPath": "./", "assets": []})");
  Assets::libraryPaths->set(Dynamic("good"), Dynamic((dir / "good.json").string()));
  Assets::libraryPaths->set(Dynamic("broken"), Dynamic((dir / "broken.json").string()));
  Assets::libraryPaths->set(Dynamic("gone"), Dynamic((dir / "gone.json").string()));

  auto good = Assets::loadLibrary("good");
  ASSERT_TRUE(good->isComplete);
  auto* library = good->value.as<lime::utils::AssetLibrary>();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->loaded);
  EXPECT_EQ(Assets::getLibrary("good").get(), library);
  EXPECT_EQ(Assets::loadLibrary("good")->value.as<lime::utils::AssetLibrary>(), library);  // not opened again
  // Paths lie under the manifest's folder; music is a sound too, but no picture.
  EXPECT_EQ(library->getPath("assets/good/tune.ogg"), (dir / "files/tune.ogg").string());
  EXPECT_EQ(library->getPath("assets/good/face.png"), (dir / "assets/good/face.png").string());
  EXPECT_EQ(library->getPath("assets/good/none.png"), "");
  EXPECT_TRUE(library->exists("assets/good/tune.ogg", "SOUND"));
  EXPECT_FALSE(library->exists("assets/good/tune.ogg", "IMAGE"));
  EXPECT_EQ(library->list("IMAGE"), std::vector<std::string>{"assets/good/face.png"});

  // A ".bundle" folder holds its manifest; opened without loading, under its own name.
  const std::string bundle = (dir / "pack.bundle").string();
  auto opened = Assets::openLibrary(bundle);
  ASSERT_TRUE(opened->isComplete);
  EXPECT_FALSE(opened->value.as<lime::utils::AssetLibrary>()->loaded);
  EXPECT_EQ(opened->value.as<lime::utils::AssetLibrary>()->name, bundle);

  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"broken", "Cannot parse asset manifest for library \"broken\""},
                        Case{"gone", "There is no asset library with an ID of \"gone\""},
                        Case{"nowhere", "There is no asset library with an ID of \"nowhere\""}}) {
    auto failed = Assets::loadLibrary(c.name);
    EXPECT_TRUE(failed->isError) << c.name;
    EXPECT_EQ(failed->error.toString(), c.message);
    EXPECT_FALSE(Assets::hasLibrary(c.name));
  }
  for (const char* name : {"good", "broken", "gone"}) {
    Assets::libraryPaths->remove(Dynamic(name));
    Assets::registerLibrary(name, nullptr);
  }
  Assets::registerLibrary(bundle, nullptr);
  fs::remove_all(dir);
}
