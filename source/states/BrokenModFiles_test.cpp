// A mod whose files are broken in the ways players' downloads are: a sprite sheet's
// frame list that is a folder or a named pipe, events cut short or without their
// record, wrong-typed charts, events, character and stage files, a picture that is no
// PNG, frames outside their picture, a song script that is a folder. Each song plays to its end
// through play-tool with a line naming the file and what is wrong with it.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/PlayFixture.h"

namespace states::testing {
namespace {

namespace fs = std::filesystem;

class BrokenModFiles : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    if (IsSkipped()) return;
    mod_ = gameFolder() / "mods/broken";
    fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests/fixtures/broken", mod_, fs::copy_options::recursive);
    // The pictures are the game's own; the pipe cannot be kept in the repository.
    const fs::path picture = gameFolder() / "assets/images/characters/dad.png";
    for (const char* name : {"xmldir", "xmlpipe", "farframes"})
      fs::copy_file(picture, mod_ / "images/characters" / (std::string(name) + ".png"));
    ASSERT_EQ(::mkfifo((mod_ / "images/characters/xmlpipe.xml").c_str(), 0600), 0);
    elsewhere_ = gameFolder().parent_path() / (gameFolder().filename().string() + "-elsewhere");
    fs::create_directories(elsewhere_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(elsewhere_, ec);
    PlayFixture::TearDown();
  }
  // Plays a song of the mod with the bot, the tool started from another folder.
  std::string playTool(const std::string& song) {
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
    const std::string command = "cd " + elsewhere_.string() + " && timeout 120 " + tool + " --game " +
                                gameFolder().string() + " --song " + song + " --botplay 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << song << "\n" << out;
    return out;
  }
  fs::path mod_, elsewhere_;
};

TEST_F(BrokenModFiles, EachIsToldAndTheSongPlaysToItsEnd) {
  struct Case {
    const char* song;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"xmldir", {"mods/broken/images/characters/xmldir.xml", "not a regular file"}},
      {"xmlpipe", {"mods/broken/images/characters/xmlpipe.xml", "not a regular file"}},
      {"cutevents", {"mods/broken/data/cutevents/events.json", "the song plays without them"}},
      {"songless", {"mods/broken/data/songless/events.json", "expected an object with \"song\""}},
      {"wrongchar",
       {"Character file mods/broken/characters/wrongchar.json has wrong fields", "image (a text)", "scale (a number)",
        "animations (a list)"}},
      {"wrongstage",
       {"Stage file mods/broken/stages/wrongstage.json has wrong fields", "defaultZoom (a number)",
        "boyfriend (two numbers)"}},
      {"badpng",
       {"mods/broken/images/characters/badpng.png (",
        "oh no its returning null NOOOO (mods/broken/images/characters/badpng.png)"}},
      {"farframes", {"mods/broken/images/characters/farframes.png: frame \"", "lies outside its"}},
      {"hxfolder", {"mods/broken/data/hxfolder/folder.hx", "not a regular file"}},
      {"wrongchart",
       {"Chart mods/broken/data/wrongchart/wrongchart.json has wrong fields", "speed (a number)",
        "needsVoices (true or false)"}},
      {"typedevents", {"mods/broken/data/typedevents/events.json has wrong fields: events (a list)"}},
  };
  for (const Case& c : cases) {
    const std::string out = playTool(c.song);
    for (const char* line : c.lines)
      EXPECT_NE(out.find(line), std::string::npos) << c.song << ": " << line << "\n" << out;
    EXPECT_NE(out.find("\"ended\":true"), std::string::npos) << c.song << "\n" << out;
    EXPECT_EQ(out.find("Unknown variable"), std::string::npos) << c.song << "\n" << out;
  }
}

// The scripts' folder is the game the tool plays, wherever the tool was started.
TEST_F(BrokenModFiles, ScriptsWriteIntoTheirModWhenPlayToolRunsElsewhere) {
  const std::string out = playTool("writes");
  EXPECT_NE(out.find("\"ended\":true"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(mod_ / "lua-wrote.txt")) << out;
  EXPECT_TRUE(fs::exists(mod_ / "hx-wrote.txt")) << out;
  EXPECT_TRUE(fs::is_empty(elsewhere_));
}

}  // namespace
}  // namespace states::testing
