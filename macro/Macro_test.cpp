// The compile-defines file: where it lies, what its lines mean, and that reading it
// removes that one file and nothing else.
#include "macro/Macro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "runtime/Trace.h"

namespace macro {
namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string>;

// Points HOME at a temporary folder for each test, so the defines file in the real home folder is
// neither read nor deleted.
class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* h = std::getenv("HOME")) oldHome = h;
    // The process id and the test name keep runs that overlap in time out of each other's folders.
    home = fs::temp_directory_path() / ("macro-home-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("HOME", oldHome.c_str(), 1);
    std::error_code ec;
    // UndeletableFileIsReadAndTraced takes the write permission from the folder, and remove_all
    // needs it back. The error code keeps the clean-up from throwing.
    fs::permissions(home, fs::perms::owner_all, ec);
    fs::remove_all(home, ec);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // loadDefines opens it.
  void writeDefines(const std::string& text) { std::ofstream(home / "defines.thk", std::ios::binary) << text; }

  std::string oldHome;
  fs::path home;
};

TEST_F(MacroTest, NoFileGivesTheBuiltIns) {
  Table t;
  Macro::loadDefines(t);
  EXPECT_EQ(t, (Table{{"true", "1"}, {"haxe", "1"}, {"sys", "1"}, {"hscriptPos", "1"}}));
}

TEST_F(MacroTest, FileLinesReplaceTheBuiltInsAndTheFileIsGone) {
  // A neighbouring folder and file show that the deletion reaches no further than defines.thk.
  fs::create_directories(home / "keep");
  std::ofstream(home / "keep" / "other.txt") << "stays";
  writeDefines("debug|2\nmobile\n");
  Table t;
  Macro::loadDefines(t);
  // The text ends in a newline, so its empty last line adds the "" entry. None of the built-in
  // names appear, because a file replaces them.
  EXPECT_EQ(t, (Table{{"debug", "2"}, {"mobile", "1"}, {"", "1"}}));
  EXPECT_FALSE(fs::exists(home / "defines.thk"));
  EXPECT_TRUE(fs::exists(home / "keep" / "other.txt"));
}

TEST_F(MacroTest, LineRules) {
  struct Row {
    const char* text;
    Table expected;
  } rows[] = {
      {"a|b|c", {}},
      {"name|", {{"name", ""}}},
      {"", {{"", "1"}}},
      {"  x \t", {{"x", "1"}}},
      {"a|1\r\nb\r\n", {{"a", "1"}, {"b", "1"}, {"", "1"}}},
      {"k|1\nk|2", {{"k", "2"}}},
      {" n | v ", {{"n ", " v"}}},
  };
  // Each row is the text of a whole file, parsed into a fresh table so that no entry carries over.
  for (const Row& r : rows) {
    Table t;
    Macro::parseDefines(r.text, t);
    EXPECT_EQ(t, r.expected) << r.text;
  }
}

TEST_F(MacroTest, DefinePathHasOneSeparator) {
  EXPECT_EQ(Macro::get_definePath(), home.string() + "/defines.thk");
  ::setenv("HOME", (home.string() + "/").c_str(), 1);
  // A home that already ends in a slash must lead to the same path as one without.
  EXPECT_EQ(Macro::get_definePath(), home.string() + "/defines.thk");
  ::unsetenv("HOME");
  EXPECT_EQ(Macro::get_definePath(), "");
  Table t;
  Macro::loadDefines(t);  // no home: as if there were no file
  EXPECT_EQ(t.size(), 4u);
}

TEST_F(MacroTest, UndeletableFileIsReadAndTraced) {
  // Permission bits don't hold root back: the deletion would succeed and no line would be traced.
  if (::geteuid() == 0) GTEST_SKIP() << "root may delete anything";
  writeDefines("locked\n");
  // Deleting a file takes write permission on its folder, not on the file, while read and execute
  // are enough to open it.
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  Table t;
  Macro::loadDefines(t);
  // The sink holds a reference to lines, so it is taken out before lines goes out of scope.
  runtime::setTraceSink({});
  EXPECT_EQ(t.count("locked"), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Could not delete the defines file"), std::string::npos);
}

TEST_F(MacroTest, AFolderNamedLikeTheFileIsLeftAlone) {
  fs::create_directories(home / "defines.thk" / "inner");
  Table t;
  Macro::loadDefines(t);
  // A folder is not a regular file, so loadDefines stops at the four built-in names and never gets
  // to the deletion.
  EXPECT_EQ(t.size(), 4u);
  EXPECT_TRUE(fs::exists(home / "defines.thk" / "inner"));
}

// These tests already rely on POSIX calls such as setenv and geteuid, so the system name is not
// expected to start with "win".
TEST_F(MacroTest, SystemNameTest) { EXPECT_FALSE(Macro::isWindows()); }

}  // namespace
}  // namespace macro
