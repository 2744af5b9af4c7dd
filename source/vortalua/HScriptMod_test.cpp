// A mod whose interpreted and Lua scripts call each other, played by play-tool: the
// lines they print reach standard output in the order the song reaches them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/PlayFixture.h"

namespace {

class HScriptMod : public states::testing::PlayFixture {};

TEST_F(HScriptMod, ItsScriptsCallEachOtherThroughThePlayTool) {
  const std::string out = playToolRun("hscript", "hxtest", "hx-song");
  if (HasFailure()) return;
  expectInOrder(
      out, {"greeter ready on windows", "initialized sscript interp successfully: mods/hxtest/scripts/greeter.hx",
            "stage hxstage built, backdrop 3000x1800", "lua reads fromHx = 41", "hxDouble(21) = 42",
            "runHaxeCode gave: top level ran", "runHaxeFunction triple(5) = 15",
            "runHaxeCode scaled(7) with base 10 = 70", "mid(0, 8) after the import = 4", "boyfriend at 770, lerp 5",
            "wave to the left, 3 times", "greeter saw 4 hits, many beats; lua says hello from lua"});
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ended\":true"), std::string::npos);
}

}  // namespace
