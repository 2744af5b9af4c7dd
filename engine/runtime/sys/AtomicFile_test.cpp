#include "runtime/sys/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

// A running process that waits until it is killed; with `held`, it has that file open.
class Waiting {
 public:
  explicit Waiting(const fs::path& held = {}) {
    const int fd = held.empty() ? -1 : ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::pause();
      ::_exit(0);
    }
    if (fd >= 0) ::close(fd);
  }
  ~Waiting() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::string id() const { return std::to_string(pid_); }

 private:
  pid_t pid_;
};

TEST_F(AtomicFileTest, RemovesTheTemporaryFilesNoRunningProcessIsWriting) {
  const std::string dead = std::to_string(deadProcess());
  touch("bopkin.json." + dead + ".tmp");
  touch("modsList.txt." + dead + ".tmp");
  touch("notes.tmp");  // not of the writer's form
  touch("bopkin.json");
  // The one a running copy holds open is being written now; a running process that
  // does not hold its file (its number reused by another program) is no writer.
  touch("held.json.tmp");
  Waiting writer(dir_ / "held.json.tmp");
  fs::rename(dir_ / "held.json.tmp", dir_ / ("bopkin.json." + writer.id() + ".tmp"));
  Waiting stranger;
  touch("controls_v3.json." + stranger.id() + ".tmp");
  AtomicFile::removeStale(dir_);
  EXPECT_FALSE(fs::exists(dir_ / ("bopkin.json." + dead + ".tmp")));
  EXPECT_FALSE(fs::exists(dir_ / ("modsList.txt." + dead + ".tmp")));
  EXPECT_FALSE(fs::exists(dir_ / ("controls_v3.json." + stranger.id() + ".tmp")));
  EXPECT_TRUE(fs::exists(dir_ / ("bopkin.json." + writer.id() + ".tmp")));
  EXPECT_TRUE(fs::exists(dir_ / "notes.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "bopkin.json"));
  AtomicFile::removeStale(dir_ / "missing");  // a folder not made yet is no error
}

TEST_F(AtomicFileTest, SweepsTheFoldersBelowWithoutFollowingLinks) {
  const std::string dead = std::to_string(deadProcess());
  const fs::path outside = dir_.string() + "-outside";
  fs::create_directories(outside);
  std::ofstream(outside / ("kept.txt." + dead + ".tmp")) << "not ours";
  fs::create_directories(dir_ / "mods/a/data");
  fs::create_directory_symlink(outside, dir_ / "mods/link");
  touch("mods/a/data/chart.json." + dead + ".tmp");
  touch("mods/top.txt." + dead + ".tmp");
  AtomicFile::removeStale(dir_ / "mods");
  EXPECT_FALSE(fs::exists(dir_ / ("mods/top.txt." + dead + ".tmp")));
  EXPECT_TRUE(fs::exists(dir_ / ("mods/a/data/chart.json." + dead + ".tmp")));  // only the folder itself
  AtomicFile::removeStale(dir_ / "mods", true);
  EXPECT_FALSE(fs::exists(dir_ / ("mods/a/data/chart.json." + dead + ".tmp")));
  EXPECT_TRUE(fs::exists(outside / ("kept.txt." + dead + ".tmp")));
  fs::remove_all(outside);
}

// Whatever a mod left under the temporary file's name (a link, a hard link to a file
// elsewhere) is not written through.
TEST_F(AtomicFileTest, NeverWritesThroughWhatHoldsTheTemporaryName) {
  const fs::path outside = dir_.string() + "-outside";
  fs::create_directories(outside);
  std::ofstream(outside / "linked") << "outside";
  std::ofstream(outside / "hard") << "outside";
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  fs::create_symlink(outside / "linked", AtomicFile::temporaryFor(dir_ / "a/save.json"));
  fs::create_hard_link(outside / "hard", AtomicFile::temporaryFor(dir_ / "b/save.json"));
  for (const char* target : {"a/save.json", "b/save.json"}) {
    std::string error;
    ASSERT_TRUE(AtomicFile::write(dir_ / target, "mine", error)) << target << ": " << error;
    std::ifstream in(dir_ / target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "mine") << target;
  }
  for (const char* name : {"linked", "hard"}) {
    std::ifstream in(outside / name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "outside") << name;
  }
  fs::remove_all(outside);
}

}  // namespace
