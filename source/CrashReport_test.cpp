/*
 * Checks the report's file name, text and writing, and the recorded stack, each through
 * CrashReport's public functions. Only the writing test touches the disk, in a temporary folder it
 * removes at the end.
 */
#include "CrashReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(CrashReport, FileNameFromTheLocalTime) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 21;
  t.tm_min = 7;
  t.tm_sec = 33;
  const std::string name = CrashReport::fileName(t);
  EXPECT_EQ(name, "./crash/VortaEngine_2024-03-05_21'07'33.txt");
  EXPECT_EQ(CrashReport::normalise(name), "crash/VortaEngine_2024-03-05_21'07'33.txt");
}

TEST(CrashReport, PositionedFramesThenTheError) {
  std::vector<CrashReport::Frame> stack = {
      {"source/states/PlayState.cpp", 120, "PlayState::update"},
      {"", 0, "libc.so.6(+0x2724a)"},
      {"engine/flixel/FlxGame.cpp", 88, "FlxGame::tick"},
  };
  EXPECT_EQ(CrashReport::build(stack, "Null Object Reference"),
            "source/states/PlayState.cpp (line 120)\nengine/flixel/FlxGame.cpp (line 88)\n\n"
            "Uncaught Error: Null Object Reference");
  // With no frames the blank line before the error still stands, so the text begins with a
  // newline.
  EXPECT_EQ(CrashReport::build({}, "null"), "\nUncaught Error: null");
}

TEST(CrashReport, WritesTheReportAndCreatesTheFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("vorta-crash-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string path = (root / "crash" / "report.txt").string();
  ASSERT_TRUE(CrashReport::write(path, "line\n\nUncaught Error: x"));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "line\n\nUncaught Error: x\n");
  // A folder that cannot be made is reported, not thrown.
  std::ofstream(root / "file") << "x";
  // "file" is a regular file, so no folder can be created beneath it and write must return false.
  EXPECT_FALSE(CrashReport::write((root / "file" / "crash" / "r.txt").string(), "r"));
  fs::remove_all(root);
}

TEST(CrashReport, StackOfTheLastThrowNamesThisFile) {
  try {
    // Recording by hand puts this function on the stack even where no throw hook is linked in.
    CrashReport::recordThrow();
    throw 1;
  } catch (int) {
  }
  bool here = false, positioned = false;
  for (const auto& frame : CrashReport::lastThrowStack()) {
    positioned = positioned || !frame.file.empty();
    if (frame.file.find("CrashReport_test.cpp") != std::string::npos) here = true;
  }
  // Without positions no frame can name this source file, so the test is skipped, not failed.
  if (!positioned) GTEST_SKIP() << "this compiler has no libbacktrace: frames carry no source positions";
  EXPECT_TRUE(here);
}

}  // namespace
