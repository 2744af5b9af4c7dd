// Files the engine decodes are opened only when they are regular files: a named pipe
// where a picture or a song should be gives the usual "could not load" result at once
// instead of blocking the game in its open.
#include "openfl/utils/Assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "lime/utils/Assets.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "runtime/Trace.h"

namespace {

namespace fs = std::filesystem;

TEST(Assets, APipeNamedLikeAPictureOrASongIsNotOpened) {
  const fs::path dir = fs::temp_directory_path() / ("vorta-pipe-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"Inst.ogg", "picture.png", "chart.json"})
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
  // In a child: a hang there is a failure here, not a test run that never ends.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    runtime::setTraceSink([](std::string_view) {});
    auto sound = openfl::media::Sound::fromFile((dir / "Inst.ogg").string());
    auto picture = openfl::display::BitmapData::fromFile((dir / "picture.png").string());
    auto text = lime::utils::Assets::getText((dir / "chart.json").string());
    ::_exit(sound && !sound->valid() && !picture && !text ? 0 : 1);
  }
  int status = -1;
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  fs::remove_all(dir);
  ASSERT_TRUE(ended) << "loading from a named pipe blocked";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
