#include <gtest/gtest.h>

#include <filesystem>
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
  callStatic("sys.io.File", "saveContent", {at("a.txt"), Dynamic(bytes)});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("a.txt")}).toString(), bytes);

  Dynamic out = callStatic("sys.io.File", "append", {at("a.txt")});
  callOn(out, "writeString", {"tail"});
  callOn(out, "close");
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("a.txt")}).toString(), bytes + "tail");

  callStatic("sys.io.File", "copy", {at("a.txt"), at("b.txt")});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("b.txt")}).toString(), bytes + "tail");

  // Saving again replaces the whole file.
  callStatic("sys.io.File", "saveContent", {at("a.txt"), "short"});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("a.txt")}).toString(), "short");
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
      {"getContent", {""}, "cannot use"},
      {"copy", {at("nope.txt"), at("b.txt")}, "no such file"},
      {"saveContent", {at("missing/dir/a.txt"), "x"}, "cannot use"},
  };
  for (const auto& c : cases) {
    std::string msg = scriptErrorOf([&] {
      std::vector<Dynamic> a(c.args.begin(), c.args.end());
      runtime::ClassValue::find("sys.io.File")->callMethod(c.fn, a);
    });
    EXPECT_NE(msg.find(c.contains), std::string::npos) << c.fn << ": " << msg;
  }
}

// Scripts come from mods: they may read anywhere but change files only inside the
// game folder, whatever "..", absolute paths or symbolic links they use.
TEST_F(File, WritesOutsideTheGameFolderAreRefused) {
  std::filesystem::path outside = root_.parent_path() / (root_.filename().string() + "-outside");
  std::filesystem::create_directories(outside);
  std::filesystem::create_directory_symlink(outside, root_ / "link");
  const std::string refused[] = {
      (outside / "x.txt").string(),
      at("../" + outside.filename().string() + "/x.txt"),
      at("link/x.txt"),
      root_.string(),
  };
  for (const std::string& path : refused) {
    std::string msg = scriptErrorOf([&] { callStatic("sys.io.File", "saveContent", {path, "x"}); });
    EXPECT_NE(msg.find("refused"), std::string::npos) << path << ": " << msg;
    msg = scriptErrorOf([&] { callStatic("sys.io.File", "append", {path}); });
    EXPECT_NE(msg.find("refused"), std::string::npos) << path << ": " << msg;
  }
  EXPECT_FALSE(std::filesystem::exists(outside / "x.txt"));
  // ".." that stays inside is fine, and reading outside is allowed.
  std::filesystem::create_directories(root_ / "sub");
  callStatic("sys.io.File", "saveContent", {at("sub/../inside.txt"), "ok"});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("inside.txt")}).toString(), "ok");
  std::filesystem::remove_all(outside);
}

// A link to a missing file outside: resolving leaves it as it is, and opening it would
// create the file outside. Every write through it is refused.
TEST_F(File, WritesThroughALinkToAMissingFileAreRefused) {
  namespace fs = std::filesystem;
  fs::path outside = root_.parent_path() / (root_.filename().string() + "-away");
  fs::create_directories(outside);
  fs::create_symlink(outside / "new.txt", root_ / "dangling");
  fs::create_directory_symlink(outside / "nowhere", root_ / "danglingDir");
  write("source.txt", "x");
  const std::function<void()> writes[] = {
      [&] {
        callStatic("sys.io.File", "saveContent", {at("dangling"), "x"});
      },
      [&] { callStatic("sys.io.File", "append", {at("dangling")}); },
      [&] {
        callStatic("sys.io.File", "copy", {at("source.txt"), at("dangling")});
      },
      [&] {
        callStatic("sys.io.File", "saveContent", {at("danglingDir/x.txt"), "x"});
      },
      [&] { callStatic("sys.FileSystem", "createDirectory", {at("danglingDir/sub")}); },
  };
  for (const auto& write : writes) {
    std::string msg = scriptErrorOf(write);
    EXPECT_NE(msg.find("refused"), std::string::npos) << msg;
  }
  EXPECT_FALSE(fs::exists(outside / "new.txt"));
  EXPECT_FALSE(fs::exists(outside / "nowhere"));
  // A link to a file that exists inside the folder still writes that file.
  fs::create_symlink(root_ / "source.txt", root_ / "alias");
  callStatic("sys.io.File", "saveContent", {at("alias"), "through"});
  EXPECT_EQ(callStatic("sys.io.File", "getContent", {at("source.txt")}).toString(), "through");
  fs::remove_all(outside);
}

}  // namespace
