// Every kind of file the game reads, damaged the ways careless downloads and hostile
// mods damage them: a folder or a named pipe where the file should be, or a file of
// more than a gigabyte (sparse, so the test costs nothing). Each read is told in a line
// naming the file, comes back at once (a pipe is never waited on, a huge file never
// reaches memory) and the reader goes on with its default.
#include "backend/GameFiles.h"

#include <sys/stat.h>

#include <functional>

#include "backend/CoolUtil.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "runtime/ScriptError.h"
#include "tests/support/ContentFolder.h"

namespace {

namespace fs = std::filesystem;

class DamagedGameFiles : public ContentFolder {
 protected:
  std::string fixture() const override { return ""; }
};

TEST_F(DamagedGameFiles, EachReaderTellsTheFileAndUsesItsDefault) {
  struct Kind {
    const char* name;
    const char* file;
    std::function<bool(const std::string&)> readsDefault;
  };
  const Kind kinds[] = {
      {"text", "data/weekList.txt", [](const std::string& p) { return backend::CoolUtil::coolTextFile(p).empty(); }},
      {"JSON", "weeks/week1.json", [](const std::string& p) { return backend::WeekData::getWeekFile(p).isNull(); }},
      {"XML", "images/sheet.xml",
       [](const std::string& p) { return flixel::graphics::frames::FlxAtlasFrames::readDescription(p).empty(); }},
      {"TXT sprite sheet", "images/packed.txt",
       [](const std::string& p) { return flixel::graphics::frames::FlxAtlasFrames::readDescription(p).empty(); }},
      {"PNG", "images/sheet.png", [](const std::string& p) { return !openfl::display::BitmapData::fromFile(p); }},
      {"OGG", "songs/Inst.ogg",
       [](const std::string& p) {
         auto sound = openfl::media::Sound::fromFile(p);
         return !sound || !sound->valid();
       }},
  };
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Damage damages[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"huge sparse file",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "x";
         fs::resize_file(p, 1200ull << 20);
       }},
  };
  for (const Damage& damage : damages)
    for (const Kind& kind : kinds) {
      const std::string path = std::string("mods/m/") + damage.name + "/" + kind.file;
      fs::create_directories(fs::path(path).parent_path());
      damage.make(path);
      traces.clear();
      EXPECT_TRUE(kind.readsDefault(path)) << kind.name << " as a " << damage.name;
      EXPECT_TRUE(traced({path})) << kind.name << " as a " << damage.name << ": no line names " << path;
    }
}

TEST_F(DamagedGameFiles, TheReasonIsInTheLineAndAGoodFileStillReads) {
  write("data/good.txt", "one\ntwo");
  fs::create_directories("data/folder.txt");
  ASSERT_EQ(::mkfifo("data/pipe.txt", 0600), 0);
  std::ofstream("data/huge.txt") << "x";
  fs::resize_file("data/huge.txt", 100ull << 20);
  const std::pair<const char*, const char*> refused[] = {
      {"data/folder.txt", "it is a folder"},
      {"data/pipe.txt", "it is a named pipe"},
      {"data/huge.txt", "too large"},
  };
  for (const auto& [path, why] : refused) {
    traces.clear();
    EXPECT_FALSE(backend::GameFiles::tryReadText(path)) << path;
    EXPECT_TRUE(traced({path, why})) << path;
    // The throwing form keeps the error text callers recognise.
    try {
      backend::GameFiles::readText(path);
      ADD_FAILURE() << path << " was read";
    } catch (const runtime::ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("[file_contents,") + path + "]");
    }
  }
  EXPECT_EQ(backend::GameFiles::tryReadText("data/good.txt"), "one\ntwo");
  EXPECT_EQ(backend::CoolUtil::coolTextFile("data/good.txt"), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
