/*
 * Checks the song record both as scripts build it and as C++ code does: a filled one takes the
 * current mod folder, a blank one doesn't. The cases share the global mod directory, which the
 * fixture empties after each of them.
 */
#include "states/SongMetadata.h"

#include <gtest/gtest.h>

#include "backend/Mods.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using states::SongMetadata;

class SongEntry : public ::testing::Test {
 protected:
  void TearDown() override { backend::Mods::currentModDirectory.clear(); }
};

TEST_F(SongEntry, MadeByNameItCopiesItsValuesAndTakesTheCurrentModFolder) {
  backend::Mods::currentModDirectory = "tiny";
  // Built by its registered class name, so the argument order and the field names are tested along
  // with the values.
  Dynamic made = runtime::testing::construct(
      "states.SongMetadata", {Dynamic("Lost Song"), Dynamic(3), Dynamic("dad"), Dynamic(static_cast<int>(0xFF112233))});
  ASSERT_TRUE(made.as<SongMetadata>());
  auto field = [&](const char* name) { return made.asObject()->getField(name); };
  EXPECT_EQ(field("songName").toString(), "Lost Song");
  EXPECT_EQ(field("week").toInt(), 3);
  EXPECT_EQ(field("songCharacter").toString(), "dad");
  EXPECT_EQ(field("color").toInt(), static_cast<int>(0xFF112233));
  EXPECT_EQ(field("folder").toString(), "tiny");
  EXPECT_TRUE(field("lastDifficulty").isNull());

  backend::Mods::currentModDirectory.clear();  // the game's own weeks
  EXPECT_EQ(SongMetadata("Song", 0, "bf", 0).folder, "");
}

TEST_F(SongEntry, MadeEmptyEveryValueIsZeroOrNothing) {
  // Set so that the empty folder expected below shows the blank record ignoring the current mod,
  // rather than there being none to take.
  backend::Mods::currentModDirectory = "tiny";
  Dynamic made = runtime::testing::construct("states.SongMetadata");
  ASSERT_TRUE(made.as<SongMetadata>());
  for (const char* name : {"week", "color"}) EXPECT_EQ(made.asObject()->getField(name).toInt(), 0) << name;
  for (const char* name : {"songName", "songCharacter", "folder"})
    EXPECT_EQ(made.asObject()->getField(name).toString(), "") << name;
  EXPECT_TRUE(made.asObject()->getField("lastDifficulty").isNull());
  // Made in code, it starts from the declared colour instead.
  EXPECT_EQ(SongMetadata().color, static_cast<int>(0xFF9271FD));
}

}  // namespace
