// A mod folder with global, stage, note-type and event scripts played by play-tool: the
// scripts' print lines reach standard output in the order the song reaches them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/PlayFixture.h"

namespace {

class LuaMod : public states::testing::PlayFixture {};

TEST_F(LuaMod, ItsScriptsPlayThroughThePlayTool) {
  const std::string out = playToolRun("lua", "luatest", "lua-song");
  if (HasFailure()) return;
  expectInOrder(out, {"hello from mods/luatest/scripts/hello.lua", "stage luastage ready", "boyfriend is at 770",
                      "timer tick 1 0", "flash note hit in lane 1", "shout: hello world", "flash note hit in lane 3",
                      "song ended after"});
  EXPECT_NE(out.find("tween slide done, square at 600"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ended\":true"), std::string::npos);
}

}  // namespace
