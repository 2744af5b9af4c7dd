#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/runtime/SandboxFolder.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callOn;
using runtime::testing::callStatic;
using runtime::testing::scriptErrorOf;

class File : public runtime::testing::SandboxFolder {};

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

}  // namespace
