#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/DiskQuota.h"

#include "tests/runtime/PipeWatch.h"
#include "tests/runtime/SandboxFolder.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callOn;
using runtime::testing::callStatic;
using runtime::testing::scriptErrorOf;

class File : public runtime::testing::SandboxFolder {
 protected:
  std::string read(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static ino_t inodeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  }
};

TEST_F(File, SaveReadAppendAndCopyKeepEveryByte) {
  std::string bytes("line one\r\n\0binary\xFF\n", 19);
  callStatic("sys.io.File", "saveContent", {at("mods/a.txt"), Dynamic(bytes)});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/a.txt")}).toString(), bytes);

  Dynamic out = callStatic("sys.io.File", "append", {at("mods/a.txt")});
  callOn(out, "writeString", {"tail"});
  callOn(out, "close");
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/a.txt")}).toString(), bytes + "tail");

  callStatic("sys.io.File", "copy", {at("mods/a.txt"), at("mods/b.txt")});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/b.txt")}).toString(), bytes + "tail");

  // Saving again replaces the whole file.
  callStatic("sys.io.File", "saveContent", {at("mods/a.txt"), "short"});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/a.txt")}).toString(), "short");
}

TEST_F(File, MissingFilesAndFoldersAreCatchableErrors) {
  std::filesystem::create_directories(root_ / "folder");
  struct Case {
    const char* fn;
    std::vector<std::string> args;
    const char* contains;
  } cases[] = {
      {"getContent", {at("nope.txt")}, "No such file"},
      {"getContent", {at("folder")}, "it is a folder"},
      {"getContent", {""}, "empty path"},
      {"copy", {at("nope.txt"), at("mods/b.txt")}, "no such file"},
      {"saveContent", {at("mods/missing/dir/a.txt"), "x"}, "cannot use"},
  };
  for (const auto& c : cases) {
    std::string msg = scriptErrorOf([&] {
      std::vector<Dynamic> a(c.args.begin(), c.args.end());
      runtime::ClassValue::find("sys.io.File")->callMethod(c.fn, a);
    });
    EXPECT_NE(msg.find(c.contains), std::string::npos) << c.fn << ": " << msg;
  }
}

// Scripts come from mods: they read inside the game folder and change files only in its
// mods folder, whatever "..", absolute paths or links they use.
TEST_F(File, WritesOutsideTheModsFolderAreRefused) {
  namespace fs = std::filesystem;
  fs::path outside = root_.parent_path() / (root_.filename().string() + "-outside");
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, root_ / "mods/link");
  fs::create_symlink(outside / "new.txt", root_ / "mods/dangling");
  fs::create_directory_symlink(outside / "nowhere", root_ / "mods/danglingDir");
  write("mods/source.txt", "x");
  fs::create_symlink(root_ / "mods/source.txt", root_ / "mods/alias");
  const std::string refused[] = {
      (outside / "x.txt").string(),
      at("../" + outside.filename().string() + "/x.txt"),
      at("mods/../../" + outside.filename().string() + "/x.txt"),
      at("mods/link/x.txt"),
      at("mods/dangling"),           // would create its target outside
      at("mods/danglingDir/x.txt"),  // likewise
      at("mods/alias"),              // a link as the final name, even one that stays inside
      at("next-to-the-program.txt"),
      at("assets/x.txt"),
      at("mods"),
      root_.string(),
  };
  for (const std::string& path : refused) {
    for (const char* fn : {"saveContent", "append"}) {
      std::string msg = scriptErrorOf([&] {
        std::vector<Dynamic> args{Dynamic(path), Dynamic("x")};
        runtime::ClassValue::find("sys.io.File")->callMethod(fn, args);
      });
      EXPECT_NE(msg.find("refused"), std::string::npos) << fn << " " << path << ": " << msg;
    }
    std::string msg = scriptErrorOf([&] { callStatic("sys.io.File", "copy", {at("mods/source.txt"), path}); });
    EXPECT_NE(msg.find("refused"), std::string::npos) << path << ": " << msg;
  }
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(root_ / "next-to-the-program.txt"));
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/source.txt")}).toString(), "x");
  // ".." that stays inside, and a link to a folder inside, are fine; so is a relative path.
  fs::create_directories(root_ / "mods/sub");
  fs::create_directory_symlink(root_ / "mods/sub", root_ / "mods/subLink");
  callStatic("sys.io.File", "saveContent", {at("mods/sub/../inside.txt"), "ok"});
  callStatic("sys.io.File", "saveContent", {at("mods/subLink/deep.txt"), "deep"});
  callStatic("sys.io.File", "saveContent", {"mods/relative.txt", "rel"});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/inside.txt")}).toString(), "ok");
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {"mods/sub/deep.txt"}).toString(), "deep");
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("mods/relative.txt")}).toString(), "rel");
  fs::remove_all(outside);
}

// Reads too stay in the game folder: an absolute path or a link out of it is refused.
TEST_F(File, ReadsOutsideTheGameFolderAreRefused) {
  namespace fs = std::filesystem;
  fs::path outside = root_.parent_path() / (root_.filename().string() + "-secret");
  fs::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  fs::create_symlink(outside / "secret.txt", root_ / "mods/leak.txt");
  fs::create_directory_symlink(outside, root_ / "mods/leakDir");
  write("game.txt", "mine");
  for (const std::string& path : {(outside / "secret.txt").string(), at("mods/leak.txt"), at("mods/leakDir/secret.txt"),
                                  at("../" + outside.filename().string() + "/secret.txt")}) {
    std::string msg = scriptErrorOf([&] { callStatic("sys.io.File", "getContent", {path}); });
    EXPECT_NE(msg.find("refused"), std::string::npos) << path << ": " << msg;
    msg = scriptErrorOf([&] { callStatic("sys.io.File", "copy", {path, at("mods/copy.txt")}); });
    EXPECT_NE(msg.find("refused"), std::string::npos) << path << ": " << msg;
  }
  EXPECT_FALSE(fs::exists(root_ / "mods/copy.txt"));
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("game.txt")}).toString(), "mine");
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {"mods/../game.txt"}).toString(), "mine");
  fs::remove_all(outside);
}

// A mod may ship a hard link to a file elsewhere, or a named pipe, under a name it
// writes: a whole-file write gives the mod's name a file of its own and leaves the other
// file as it was; a write in place refuses a shared file; a pipe is refused at once.
TEST_F(File, HardLinksAndPipesInTheModAreNeverWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path outside = root_.parent_path() / (root_.filename().string() + "-linked");
  fs::create_directories(outside);
  write("mods/source.txt", "copied");
  struct Case {
    const char* what;
    std::function<void(const std::string&)> call;
    bool appends;
  } cases[] = {
      {"saveContent", [](const std::string& p) { callStatic("sys.io.File", "saveContent", {p, "new"}); }, false},
      {"copy", [this](const std::string& p) { callStatic("sys.io.File", "copy", {at("mods/source.txt"), p}); }, false},
      {"append", [](const std::string& p) { callOn(callStatic("sys.io.File", "append", {p}), "writeString", {"new"}); },
       true},
  };
  for (const Case& c : cases) {
    const fs::path shared = outside / (std::string(c.what) + ".txt");
    std::ofstream(shared) << "outside";
    const fs::path link = root_ / "mods" / (std::string(c.what) + "-link.txt");
    fs::create_hard_link(shared, link);
    const std::string error = scriptErrorOf([&] { c.call(link.string()); });
    EXPECT_EQ(read(shared), "outside") << c.what;
    if (c.appends) {
      EXPECT_NE(error.find("refused"), std::string::npos) << c.what << ": " << error;
      EXPECT_NE(error.find("hard link"), std::string::npos) << c.what << ": " << error;
    } else {
      EXPECT_EQ(error, "") << c.what;
      EXPECT_NE(inodeOf(link), inodeOf(shared)) << c.what;
      EXPECT_NE(read(link), "outside") << c.what;
    }
    const fs::path fifo = root_ / "mods" / (std::string(c.what) + ".pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    runtime::testing::PipeWatch watch(fifo);
    const std::string refused = scriptErrorOf([&] { c.call(fifo.string()); });
    EXPECT_FALSE(watch.fired()) << c.what << " waited on the pipe";
    EXPECT_NE(refused.find("not a regular file"), std::string::npos) << c.what << ": " << refused;
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo) << c.what;
  }
  // A file of the mod's own with one name is appended to in place.
  write("mods/log.txt", "one");
  const ino_t before = inodeOf(root_ / "mods/log.txt");
  Dynamic out = callStatic("sys.io.File", "append", {at("mods/log.txt")});
  callOn(out, "writeString", {"two"});
  callOn(out, "close");
  EXPECT_EQ(read(root_ / "mods/log.txt"), "onetwo");
  EXPECT_EQ(inodeOf(root_ / "mods/log.txt"), before);
  fs::remove_all(outside);
}

// Each mod's scripts may fill only so much disk: past it every write route is refused
// with one line naming the script, and the files stay as they were.
TEST_F(File, AModsScriptsWriteOnlyUpToItsDiskQuota) {
  namespace fs = std::filesystem;
  using runtime::sys::DiskQuota;
  const auto limit = DiskQuota::limit;
  DiskQuota::reset();
  DiskQuota::limit = 100;
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  write("mods/greedy/shipped.bin", std::string(400, 's'));  // what the mod came with does not count
  write("mods/greedy/kept.txt", "kept");
  const std::string script = "mods/greedy/scripts/fill.hx", hook = "onCreate";
  {
    runtime::WorkBudget::Call call(script, hook);
    callStatic("sys.io.File", "saveContent", {at("mods/greedy/big.txt"), std::string(100, 'b')});
    // The scripts have written 100 bytes: a write that adds is refused, one that frees is not.
    struct Case {
      const char* what;
      std::function<void()> call;
    } refused[] = {
        {"saveContent", [&] { callStatic("sys.io.File", "saveContent", {at("mods/greedy/kept.txt"), "kept+"}); }},
        {"copy", [&] { callStatic("sys.io.File", "copy", {at("mods/greedy/kept.txt"), at("mods/greedy/copy.txt")}); }},
        {"append", [&] { callOn(callStatic("sys.io.File", "append", {at("mods/greedy/kept.txt")}), "writeString", {"+"}); }},
    };
    for (const Case& c : refused) {
      lines.clear();
      const std::string error = scriptErrorOf(c.call);
      EXPECT_NE(error.find(script + ": the mod's disk quota of 100 bytes is spent;"), std::string::npos)
          << c.what << ": " << error;
      ASSERT_EQ(lines.size(), 1u) << c.what;
      EXPECT_NE(lines[0].find("not written"), std::string::npos) << lines[0];
    }
    EXPECT_EQ(read(root_ / "mods/greedy/kept.txt"), "kept");
    EXPECT_FALSE(fs::exists(root_ / "mods/greedy/copy.txt"));
    callStatic("sys.io.File", "saveContent", {at("mods/greedy/big.txt"), "small"});
    // 95 bytes freed: room again, up to the limit and not past it.
    callStatic("sys.io.File", "saveContent", {at("mods/greedy/more.txt"), std::string(95, 'm')});
    EXPECT_NE(scriptErrorOf([&] { callStatic("sys.io.File", "saveContent", {at("mods/greedy/one.txt"), "x"}); })
                  .find("disk quota"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "mods/greedy/one.txt"));
  }
  // Another mod has its own quota; scripts outside any mod share one.
  const std::pair<std::string, const char*> others[] = {{"mods/other/scripts/a.lua", "mods/a.txt"},
                                                       {"assets/shared/scripts/b.lua", "mods/b.txt"}};
  for (const auto& [other, file] : others) {
    runtime::WorkBudget::Call call(other, hook);
    EXPECT_EQ(scriptErrorOf([&] { callStatic("sys.io.File", "saveContent", {at(file), std::string(90, 'x')}); }), "")
        << other;
  }
  runtime::setTraceSink({});
  DiskQuota::limit = limit;
  DiskQuota::reset();
}

}  // namespace
