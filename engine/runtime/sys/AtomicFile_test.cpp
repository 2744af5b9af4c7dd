#include "runtime/sys/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using runtime::sys::AtomicFile;

// The id of a process that has ended.
pid_t deadProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorta-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void touch(const std::string& name) const { std::ofstream(dir_ / name) << "partial"; }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesTheWholeTextAndLeavesNoTemporaryFile) {
  std::string error;
  ASSERT_TRUE(AtomicFile::write(dir_ / "sub/save.json", "{\"a\":1}", error)) << error;
  std::ifstream in(dir_ / "sub/save.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "{\"a\":1}");
  EXPECT_FALSE(fs::exists(AtomicFile::temporaryFor(dir_ / "sub/save.json")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, RemovesOnlyTheTemporaryFilesOfEndedProcesses) {
  const std::string dead = std::to_string(deadProcess());
  const std::string alive = std::to_string(::getppid());
  touch("bopkin.json." + dead + ".tmp");
  touch("modsList.txt." + dead + ".tmp");
  touch("bopkin.json." + alive + ".tmp");  // still running: maybe writing it now
  touch("notes.tmp");                      // not of the writer's form
  touch("bopkin.json");
  AtomicFile::removeStale(dir_);
  EXPECT_FALSE(fs::exists(dir_ / ("bopkin.json." + dead + ".tmp")));
  EXPECT_FALSE(fs::exists(dir_ / ("modsList.txt." + dead + ".tmp")));
  EXPECT_TRUE(fs::exists(dir_ / ("bopkin.json." + alive + ".tmp")));
  EXPECT_TRUE(fs::exists(dir_ / "notes.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "bopkin.json"));
  AtomicFile::removeStale(dir_ / "missing");  // a folder not made yet is no error
}

}  // namespace
