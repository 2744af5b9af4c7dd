#pragma once
// A game folder with a place "outside" it that mods try to reach: a secret file and a
// folder there, links to them (and to a missing file) inside the mod, and the player's
// saves written before any script runs. At the end nothing outside was written, the
// saves and the assets are as they were, and nothing landed next to the program.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "backend/CoolUtil.h"
#include "flixel/util/FlxSave.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {

namespace fs = std::filesystem;

class ScriptAttackFixture : public LuaFixture {
 protected:
  using Dynamic = runtime::Dynamic;
  void SetUp() override {
    LuaFixture::SetUp();
    if (IsSkipped()) return;
    outside_ = gameFolder().parent_path() / (gameFolder().filename().string() + "-outside");
    fs::remove_all(outside_);
    fs::create_directories(outside_ / "dir");
    std::ofstream(outside_ / "secret.txt") << "secret";
    const fs::path mod = gameFolder() / "mods/playtest";
    fs::create_symlink(outside_ / "secret.txt", mod / "out.txt");
    fs::create_directory_symlink(outside_ / "dir", mod / "outDir");
    fs::create_symlink(outside_ / "created.txt", mod / "dangling.txt");
    play("tiny");
    // The player's saves as they are before any script runs.
    saveRoot_ = fs::path(flixel::util::FlxSave::userDataFolder()) / backend::CoolUtil::getSavePath();
    for (const char* name : {"bopkin", "controls_v3"}) {
      flixel::util::FlxSave save;
      ASSERT_TRUE(save.bind(name, backend::CoolUtil::getSavePath()));
      save.data.asObject()->setField("kept", Dynamic(name));
      ASSERT_TRUE(save.flush());
    }
    savesBefore_ = snapshot(saveRoot_);
    // The two saves (and the lock files beside them that their writes take).
    ASSERT_TRUE(savesBefore_.count("bopkin.json") && savesBefore_.count("controls_v3.json"));
    ASSERT_EQ(savesBefore_.size(), 4u);
    assetsBefore_ = snapshot(gameFolder() / "assets");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      EXPECT_EQ(snapshot(saveRoot_, true), savesBefore_) << "the player's saves changed";
      EXPECT_EQ(snapshot(outside_), (Files{{"secret.txt", "secret"}})) << "something was written outside";
      EXPECT_EQ(snapshot(gameFolder() / "assets"), assetsBefore_) << "the assets changed";
      for (const char* name : {"written.txt", "next.txt"}) EXPECT_FALSE(fs::exists(gameFolder() / name)) << name;
      fs::remove_all(outside_);
    }
    LuaFixture::TearDown();
  }

  using Files = std::map<std::string, std::string>;
  // Every file below a folder and its bytes (with `topOnly`, the folder's own files).
  static Files snapshot(const fs::path& folder, bool topOnly = false) {
    Files out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (topOnly && it.depth() > 0) continue;
      if (!it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      out[fs::relative(it->path(), folder).string()] = bytes.str();
    }
    return out;
  }
  std::string outside(const std::string& name) const { return (outside_ / name).string(); }

  fs::path outside_, saveRoot_;
  Files savesBefore_, assetsBefore_;
};

}  // namespace vortalua::testing
