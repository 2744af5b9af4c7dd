/*
 * Checks which mod a script's path is charged to, and how that mod's total is raised, refunded,
 * refused and capped. The limit and the totals are static, so the fixture keeps the limit and
 * clears the totals around each test. Within a test the order of calls matters, as each charge
 * builds on the total the last one left.
 */
#include "runtime/sys/DiskQuota.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/WorkBudget.h"
#include "tests/runtime/SandboxFolder.h"

namespace {

namespace fs = std::filesystem;
using runtime::sys::DiskQuota;

class DiskQuotaTest : public runtime::testing::SandboxFolder {
 protected:
  void SetUp() override {
    SandboxFolder::SetUp();
    // A test may lower the limit for the whole process; without the value kept here, later tests
    // would run under the lowered one.
    limit_ = DiskQuota::limit;
    DiskQuota::reset();
  }
  void TearDown() override {
    DiskQuota::limit = limit_;
    DiskQuota::reset();
    SandboxFolder::TearDown();
  }
  std::uint64_t limit_ = 0;
};

TEST_F(DiskQuotaTest, AScriptsWritesCountToTheModItLivesIn) {
  const std::string mod = (root_ / "mods/funky").string();
  // Dots are resolved before the mod's name is taken: `mods/other/../funky` counts to funky, and
  // `mods/../assets` to no mod. A folder called mods counts only under the game's own root.
  const std::pair<std::string, std::string> cases[] = {
      {"mods/funky/scripts/a.lua", mod},
      {at("mods/funky/data/song/b.hx"), mod},
      {"mods/other/../funky/c.lua", mod},
      {"./mods/funky/d.lua", mod},
      {"mods/e.lua", ""},  // a file of the mods folder itself
      {"assets/shared/scripts/f.lua", ""},
      {"scripts/g.lua", ""},
      {"mods/../assets/h.lua", ""},
      {"/elsewhere/mods/funky/i.lua", ""},
      {"", ""},
  };
  for (const auto& [script, owner] : cases) EXPECT_EQ(DiskQuota::ownerOf(script), owner) << script;
  const std::string script = "mods/funky/scripts/a.lua", hook = "onUpdate";
  EXPECT_EQ(DiskQuota::owner(), "");  // no script runs
  // Marks the script as running while it lives, which is what owner() goes by.
  runtime::WorkBudget::Call call(script, hook);
  EXPECT_EQ(DiskQuota::owner(), mod);
}

TEST_F(DiskQuotaTest, AModCountsWhatItsScriptsWriteNotWhatItShips) {
  DiskQuota::limit = std::uint64_t(1) << 20;
  write("mods/big/music.ogg", std::string(1200 << 10, 'o'));  // shipped content, past the limit
  const std::string mod = (root_ / "mods/big").string();
  EXPECT_EQ(DiskQuota::used(mod), 0);
  std::string error;
  // The limit is 1024 KiB: 1000 and 24 fill it exactly and are granted, and a single byte more is
  // refused.
  EXPECT_TRUE(DiskQuota::take(mod, 1000 << 10, "mods/big/a.txt", error));
  EXPECT_TRUE(DiskQuota::take(mod, 24 << 10, "mods/big/a.txt", error));
  EXPECT_FALSE(DiskQuota::take(mod, 1, "mods/big/b.txt", error));
  EXPECT_EQ(error, mod + ": the mod's disk quota of 1 MB is spent; mods/big/b.txt not written");
  EXPECT_EQ(DiskQuota::used(mod), 1 << 20);
  // Freeing 24 KiB brings the total to 1000 KiB, so another file of the same mod can take them.
  EXPECT_TRUE(DiskQuota::take(mod, -(24 << 10), "mods/big/a.txt", error));
  EXPECT_TRUE(DiskQuota::take(mod, 24 << 10, "mods/big/b.txt", error));
  // Shrinking a shipped file gives no credit beyond what was charged.
  EXPECT_TRUE(DiskQuota::take(mod, -(2000 << 10), "mods/big/music.ogg", error));
  // The total was 1024 KiB and 2000 were handed back, yet it stops at 0. At -976 KiB the next
  // request, one byte over the limit, would be granted.
  EXPECT_EQ(DiskQuota::used(mod), 0);
  EXPECT_FALSE(DiskQuota::take(mod, (1 << 20) + 1, "mods/big/c.txt", error));
  // Another mod, and the scripts outside any mod, each have a quota of their own.
  EXPECT_TRUE(DiskQuota::take((root_ / "mods/small").string(), 1 << 20, "mods/small/x", error));
  EXPECT_TRUE(DiskQuota::take("", 1 << 20, "mods/y", error));
  EXPECT_FALSE(DiskQuota::take("", 1, "mods/z", error));
  EXPECT_NE(error.find("the scripts' shared disk quota of 1 MB is spent; mods/z not written"), std::string::npos);
  // A save the mod opened counts once, however often it is opened.
  write("saves/mine.json", std::string(1000, 'j'));
  const std::string other = (root_ / "mods/saver").string();
  DiskQuota::adopt(other, at("saves/mine.json"));
  DiskQuota::adopt(other, at("saves/mine.json"));
  EXPECT_EQ(DiskQuota::used(other), 1000);
}

}  // namespace
