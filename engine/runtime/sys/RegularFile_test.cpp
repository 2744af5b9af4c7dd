/*
 * Checks what RegularFile accepts, how its size limits work, and that reads stay with the file
 * that was opened. No test here starts a script call, so the refusals come from the checks on
 * kind, link and size and not from Sandbox. Several tests change a file on disk between opening
 * and reading it, so the order of those lines is what they test.
 */
#include "runtime/sys/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/runtime/SandboxFolder.h"

namespace {

namespace fs = std::filesystem;
using runtime::sys::RegularFile;

using RegularFileRead = runtime::testing::SandboxFolder;

TEST_F(RegularFileRead, OnlyARegularFileWithinTheBoundIsRead) {
  write("text.txt", "hello");
  write("empty.txt", "");
  fs::create_directories(at("folder"));
  // Nothing ever writes to this pipe, so an open that waited for a writer would hang the test.
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  // Sparse: a seek past the end makes it huge on paper without using the disk.
  write("huge.txt", "x");
  // 1200 MiB is well over the 64 MiB that readAll allows by default.
  fs::resize_file(at("huge.txt"), 1200ull << 20);
  fs::create_symlink(at("text.txt"), at("link.txt"));
  struct Case {
    std::string path;
    RegularFile::Follow follow;
    const char* text;  // null: refused with `why`
    const char* why;
  };
  // link.txt appears twice with only the follow mode changed: followed it gives the text, not
  // followed it is refused. The empty file must give an empty text, which is a success and differs
  // from no text.
  const Case cases[] = {
      {at("text.txt"), RegularFile::Follow::Links, "hello", ""},
      {at("empty.txt"), RegularFile::Follow::Links, "", ""},
      {at("link.txt"), RegularFile::Follow::Links, "hello", ""},
      {at("link.txt"), RegularFile::Follow::NoFinalLink, nullptr, "it is a link"},
      {at("folder"), RegularFile::Follow::Links, nullptr, "it is a folder"},
      {at("pipe"), RegularFile::Follow::Links, nullptr, "it is a named pipe"},
      {"/dev/zero", RegularFile::Follow::Links, nullptr, "it is a device"},
      {at("huge.txt"), RegularFile::Follow::Links, nullptr, "too large to read"},
      {at("missing.txt"), RegularFile::Follow::Links, nullptr, "No such file"},
  };
  for (const Case& c : cases) {
    RegularFile file(c.path, c.follow);
    const std::optional<std::string> text = file.readAll();
    if (c.text) {
      EXPECT_EQ(text, c.text) << c.path << ": " << file.error();
      continue;
    }
    EXPECT_FALSE(text) << c.path;
    EXPECT_NE(file.error().find(c.why), std::string::npos) << c.path << ": " << file.error();
    EXPECT_NE(file.error().find(c.path), std::string::npos) << "the line names the file: " << file.error();
  }
}

TEST_F(RegularFileRead, TheBoundIsTheCallersAndTheSizeAndNamesAreKnownBeforeReading) {
  write("ten.txt", "0123456789");
  // A second name for the same file raises its link count to 2.
  fs::create_hard_link(at("ten.txt"), at("second-name.txt"));
  RegularFile file(at("ten.txt"));
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.size(), 10u);
  EXPECT_EQ(file.links(), 2u);
  // The limit is inclusive: 10 bytes are refused at 9 and read at 10.
  EXPECT_FALSE(RegularFile(at("ten.txt")).readAll(9));
  EXPECT_EQ(RegularFile(at("ten.txt")).readAll(10), "0123456789");
  std::string error;
  EXPECT_EQ(RegularFile::read(at("ten.txt"), error), "0123456789");
  EXPECT_FALSE(RegularFile::check(at("nope"), error));
  EXPECT_NE(error.find("nope"), std::string::npos);
}

// A file read whole is held in its own size (a picture's bytes are kept until it is
// drawn); one that grew since it was opened is read on, up to the bound.
TEST_F(RegularFileRead, AWholeFileIsHeldInItsSizeAndAGrownOneIsReadOn) {
  write("big.bin", std::string(300000, 'b'));
  std::optional<std::string> big = RegularFile(at("big.bin")).readAll();
  ASSERT_TRUE(big);
  EXPECT_EQ(big->size(), 300000u);
  // Content that outgrew its first allocation would normally leave spare capacity, so equality
  // shows that the string was sized once.
  EXPECT_EQ(big->capacity(), big->size());

  write("grows.txt", "start");
  // Opened before the append, so its size stays 5 while the file grows to 40005. The added 40000
  // bytes need three rounds of the small buffer: 16384, 16384 and 7232.
  RegularFile grows(at("grows.txt"));
  ASSERT_EQ(grows.size(), 5u);
  std::ofstream(at("grows.txt"), std::ios::app) << std::string(40000, 'g');
  EXPECT_EQ(grows.readAll(), "start" + std::string(40000, 'g'));
  // Opened at 40005 bytes; "more" makes 40009, still under the limit of 40010, so everything is
  // read.
  RegularFile bounded(at("grows.txt"));
  std::ofstream(at("grows.txt"), std::ios::app) << "more";
  EXPECT_EQ(bounded.readAll(40010), "start" + std::string(40000, 'g') + "more");
  // Opened at 40009 bytes, which leaves room for one more: only the "t" of "tail" gets in.
  RegularFile cut(at("grows.txt"));
  std::ofstream(at("grows.txt"), std::ios::app) << "tail";
  EXPECT_EQ(cut.readAll(40010), ("start" + std::string(40000, 'g') + "moretail").substr(0, 40010));
}

TEST_F(RegularFileRead, ADecoderGetsTheFileThatWasJudged) {
  write("bytes.bin", "abc");
  RegularFile file(at("bytes.bin"));
  // From here the stream owns the descriptor, so the test has to close it and `file` closes
  // nothing.
  std::FILE* stream = file.release();
  ASSERT_TRUE(stream);
  // The file can go by name: the stream still reads what was opened.
  fs::remove(at("bytes.bin"));
  // Three bytes are read into four zeroed ones, which leaves the terminator the string comparison
  // needs.
  char buffer[4] = {};
  EXPECT_EQ(std::fread(buffer, 1, 3, stream), 3u);
  EXPECT_STREQ(buffer, "abc");
  std::fclose(stream);
  // The name is gone by now, so a new open fails and there is no stream to hand out.
  EXPECT_FALSE(RegularFile(at("bytes.bin")).release());
}

}  // namespace
