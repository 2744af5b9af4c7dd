// A mod folder with global, stage, note-type and event scripts played by play-tool: the
// scripts' print lines reach standard output in the order the song reaches them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;

class LuaMod : public states::testing::PlayFixture {};

TEST_F(LuaMod, ItsScriptsPlayThroughThePlayTool) {
  fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/lua", gameFolder() / "mods/luatest",
           fs::copy_options::recursive);
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
  FILE* pipe = popen((tool + " --game " + gameFolder().string() + " --song lua-song --botplay 2>&1").c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  ASSERT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
  size_t at = 0;
  for (const char* line :
       {"hello from mods/luatest/scripts/hello.lua", "stage luastage ready", "boyfriend is at 770", "timer tick 1 0",
        "flash note hit in lane 1", "shout: hello world", "flash note hit in lane 3", "song ended after"}) {
    size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found;
  }
  EXPECT_NE(out.find("tween slide done, square at 600"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ended\":true"), std::string::npos);
}

}  // namespace
