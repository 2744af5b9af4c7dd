/*
 * Calls the file functions the way a script does, by registered name and with Dynamic arguments,
 * so the registration and the conversions are tested along with the work on disk. One test walks
 * through a folder's life, each step using what the last one left; the other collects the failures
 * and checks their messages.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/runtime/SandboxFolder.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callStatic;
using runtime::testing::scriptErrorOf;

class FileSystem : public runtime::testing::SandboxFolder {
 protected:
  Dynamic fs(const char* fn, std::initializer_list<Dynamic> args) { return callStatic("sys.FileSystem", fn, args); }
};

TEST_F(FileSystem, FoldersAndFiles) {
  fs("createDirectory", {at("mods/a/b/c")});  // makes every missing level
  fs("createDirectory", {at("mods/a/b/c")});  // and is fine when it exists
  EXPECT_TRUE(fs("isDirectory", {at("mods/a/b/c")}).asBool());
  write("mods/a/z.txt", "12345");
  write("mods/a/m.txt", "");
  // z.txt was written before m.txt, so this order shows the sorting; folders are listed among the
  // files.
  EXPECT_EQ(fs("readDirectory", {at("mods/a")}).toString(), "[b,m.txt,z.txt]");
  EXPECT_TRUE(fs("exists", {at("mods/a/z.txt")}).asBool());
  EXPECT_FALSE(fs("isDirectory", {at("mods/a/z.txt")}).asBool());
  EXPECT_FALSE(fs("exists", {""}).asBool());
  EXPECT_EQ(fs("stat", {at("mods/a/z.txt")}).get("size").asInt(), 5);

  // From here the steps depend on each other: the file gets its new name, is deleted under it, and
  // m.txt stays for the fullPath check.
  fs("rename", {at("mods/a/z.txt"), at("mods/a/y.txt")});
  EXPECT_FALSE(fs("exists", {at("mods/a/z.txt")}).asBool());
  fs("deleteFile", {at("mods/a/y.txt")});
  EXPECT_FALSE(fs("exists", {at("mods/a/y.txt")}).asBool());
  // Only the last folder goes; its parents stay.
  fs("deleteDirectory", {at("mods/a/b/c")});
  EXPECT_FALSE(fs("exists", {at("mods/a/b/c")}).asBool());

  EXPECT_EQ(fs("fullPath", {at("mods/a/b/../m.txt")}).toString(), at("mods/a/m.txt"));
  EXPECT_TRUE(fs("fullPath", {at("mods/none")}).isNull());
  // Comes back as given although it lies outside the game folder, as no file is looked up.
  EXPECT_EQ(fs("absolutePath", {"/x/y"}).toString(), "/x/y");
}

TEST_F(FileSystem, WrongTargetsAreCatchableErrors) {
  // Serves several rows: it makes the folder non-empty, stands in for a folder where one is
  // expected, and is the source of the refused rename.
  write("mods/full/file.txt", "x");
  // Rows expecting "refused" fail in Sandbox by where the path leads; the others pass it and fail
  // on what is on the disk. `mods/../..` starts in an allowed folder but ends above the game
  // folder, and `assets/x` may be read but not written.
  struct Case {
    const char* fn;
    std::vector<std::string> args;
    const char* contains;
  } cases[] = {
      {"readDirectory", {at("none")}, "readDirectory"},
      {"readDirectory", {at("mods/full/file.txt")}, "readDirectory"},
      {"deleteFile", {at("mods/none.txt")}, "no such file"},
      {"deleteFile", {at("mods/full")}, "it is a folder"},
      {"deleteDirectory", {at("mods/full")}, "not empty"},
      {"deleteDirectory", {at("mods/full/file.txt")}, "no such folder"},
      {"rename", {at("mods/none"), at("mods/b")}, "no such file"},
      {"stat", {at("none")}, "stat"},
      {"deleteFile", {"/etc/hostname"}, "refused"},
      {"createDirectory", {"../escape"}, "refused"},
      {"createDirectory", {"assets/x"}, "refused"},
      {"rename", {at("mods/full/file.txt"), at("file.txt")}, "refused"},
      {"readDirectory", {"/etc"}, "refused"},
      {"readDirectory", {"mods/../.."}, "refused"},
      {"stat", {"/etc/hostname"}, "refused"},
  };
  for (const auto& c : cases) {
    std::vector<Dynamic> a(c.args.begin(), c.args.end());
    // Calls the class directly because fs() takes an initializer list, which cannot be made from a
    // vector.
    std::string msg = scriptErrorOf([&] { runtime::ClassValue::find("sys.FileSystem")->callMethod(c.fn, a); });
    EXPECT_NE(msg.find(c.contains), std::string::npos) << c.fn << ": " << msg;
  }
  // The failed deletes and the refused rename must have left the file where it was.
  EXPECT_TRUE(std::filesystem::exists(root_ / "mods/full/file.txt"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "file.txt"));
  // Queries of a place scripts may not read answer no.
  EXPECT_FALSE(fs("exists", {"/etc/hostname"}).asBool());
  EXPECT_FALSE(fs("isDirectory", {"/etc"}).asBool());
  EXPECT_TRUE(fs("fullPath", {"/etc/hostname"}).isNull());
  // An allowed folder still answers yes, so the answers above come from the place and not from a
  // query that always says no.
  EXPECT_TRUE(fs("isDirectory", {"mods"}).asBool());
}

}  // namespace
