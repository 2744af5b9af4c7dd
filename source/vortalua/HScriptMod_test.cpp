// A mod whose interpreted and Lua scripts call each other, played by play-tool: the
// lines they print reach standard output in the order the song reaches them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;

class HScriptMod : public states::testing::PlayFixture {};

TEST_F(HScriptMod, ItsScriptsCallEachOtherThroughThePlayTool) {
  fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/hscript", gameFolder() / "mods/hxtest",
           fs::copy_options::recursive);
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
  FILE* pipe = popen((tool + " --game " + gameFolder().string() + " --song hx-song --botplay 2>&1").c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  ASSERT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
  size_t at = 0;
  for (const char* line :
       {"greeter ready on windows", "initialized sscript interp successfully: mods/hxtest/scripts/greeter.hx",
        "stage hxstage built, backdrop 3000x1800", "lua reads fromHx = 41", "hxDouble(21) = 42",
        "runHaxeCode gave: top level ran", "runHaxeFunction triple(5) = 15", "runHaxeCode scaled(7) with base 10 = 70",
        "mid(0, 8) after the import = 4", "boyfriend at 770, lerp 5", "wave to the left, 3 times",
        "greeter saw 4 hits, many beats; lua says hello from lua"}) {
    size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found;
  }
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ended\":true"), std::string::npos);
}

}  // namespace
