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
  fs("createDirectory", {at("a/b/c")});  // makes every missing level
  fs("createDirectory", {at("a/b/c")});  // and is fine when it exists
  EXPECT_TRUE(fs("isDirectory", {at("a/b/c")}).asBool());
  write("a/z.txt", "12345");
  write("a/m.txt", "");
  EXPECT_EQ(fs("readDirectory", {at("a")}).toString(), "[b,m.txt,z.txt]");
  EXPECT_TRUE(fs("exists", {at("a/z.txt")}).asBool());
  EXPECT_FALSE(fs("isDirectory", {at("a/z.txt")}).asBool());
  EXPECT_FALSE(fs("exists", {""}).asBool());
  EXPECT_EQ(fs("stat", {at("a/z.txt")}).get("size").asInt(), 5);

  fs("rename", {at("a/z.txt"), at("a/y.txt")});
  EXPECT_FALSE(fs("exists", {at("a/z.txt")}).asBool());
  fs("deleteFile", {at("a/y.txt")});
  EXPECT_FALSE(fs("exists", {at("a/y.txt")}).asBool());
  fs("deleteDirectory", {at("a/b/c")});
  EXPECT_FALSE(fs("exists", {at("a/b/c")}).asBool());

  EXPECT_EQ(fs("fullPath", {at("a/b/../m.txt")}).toString(), at("a/m.txt"));
  EXPECT_TRUE(fs("fullPath", {at("none")}).isNull());
  EXPECT_EQ(fs("absolutePath", {"/x/y"}).toString(), "/x/y");
}

TEST_F(FileSystem, WrongTargetsAreCatchableErrors) {
  write("full/file.txt", "x");
  struct Case {
    const char* fn;
    std::vector<std::string> args;
    const char* contains;
  } cases[] = {
      {"readDirectory", {at("none")}, "readDirectory"},  {"readDirectory", {at("full/file.txt")}, "readDirectory"},
      {"deleteFile", {at("none.txt")}, "no such file"},  {"deleteFile", {at("full")}, "it is a folder"},
      {"deleteDirectory", {at("full")}, "not empty"},    {"deleteDirectory", {at("full/file.txt")}, "no such folder"},
      {"rename", {at("none"), at("b")}, "no such file"}, {"stat", {at("none")}, "stat"},
      {"deleteFile", {"/etc/hostname"}, "refused"},      {"createDirectory", {"../escape"}, "refused"},
  };
  for (const auto& c : cases) {
    std::vector<Dynamic> a(c.args.begin(), c.args.end());
    std::string msg = scriptErrorOf([&] { runtime::ClassValue::find("sys.FileSystem")->callMethod(c.fn, a); });
    EXPECT_NE(msg.find(c.contains), std::string::npos) << c.fn << ": " << msg;
  }
  EXPECT_TRUE(std::filesystem::exists(root_ / "full/file.txt"));
}

}  // namespace
