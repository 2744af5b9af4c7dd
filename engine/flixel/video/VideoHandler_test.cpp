#include "flixel/video/VideoHandler.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/GLWindow.h"
#include "tests/support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;
using flixel::FlxG;
using flixel::video::VideoHandler;
using runtime::Dynamic;
using runtime::Ref;

constexpr int kSdlReturn = 13;

// An H.264/AAC video from an ffmpeg test source, with a tone.
void makeVideo(const std::string& source, const std::string& out) {
  const std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i '" + source +
                          "' -f lavfi -i sine=frequency=440:duration=2 -c:v libx264 -pix_fmt yuv420p -c:a aac "
                          "-shortest '" +
                          out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Steps `frame` while libvlc works in real time, until `done` or a generous limit (a
// guard against a hang, not a speed check).
template <class Frame, class Done>
bool runUntil(Frame frame, Done done, double seconds = 20) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Videos made once for the suite with ffmpeg: a moving test pattern with a tone, and a
// plain red picture (for the colour order of the decoded pixels).
class VideoTest : public flixel::testing::HeadlessGameTest {
 protected:
  static void SetUpTestSuite() {
    folder = fs::temp_directory_path() / ("vorta-video-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    pattern = (folder / "pattern.mp4").string();
    red = (folder / "red.mp4").string();
    makeVideo("testsrc=size=160x120:rate=25:duration=2", pattern);
    makeVideo("color=c=red:size=64x48:rate=25:duration=1", red);
    std::ofstream(folder / "broken.mp4") << "this is no video at all, only text pretending to be one\n";
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  void SetUp() override {
    HeadlessGameTest::SetUp();
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    state = startRecording("A");
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
    runtime::setTraceSink({});
  }

  // A handler drawn by the state, counting its call-backs.
  Ref<VideoHandler> added() {
    auto v = runtime::make<VideoHandler>();
    state->add(v.get());
    watch(*v);
    return v;
  }
  void watch(VideoHandler& v) {
    v.finishCallback = Dynamic(runtime::makeFunction([this](runtime::Args) {
      ++finishes;
      return Dynamic();
    }));
    v.errorCallback = Dynamic(runtime::makeFunction([this](runtime::Args a) {
      errors.push_back(a.size() ? a[0].toString() : "");
      return Dynamic();
    }));
  }
  template <class F>
  bool stepUntil(F done, double seconds = 20) {
    return runUntil([this] { step(); }, done, seconds);
  }
  static uint64_t checksum(const VideoHandler& v) {
    const openfl::display::BitmapData* b = v.getPixels();
    uint64_t sum = 0;
    for (int i = 0, n = b->width() * b->height(); i < n; ++i) sum = sum * 31 + b->pixelData()[i];
    return sum;
  }
  bool traced(const std::string& part) const {
    for (const auto& t : traces)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }

  static inline fs::path folder;
  static inline std::string pattern, red;
  Ref<flixel::testing::RecordingState> state;
  std::vector<std::string> traces;
  std::vector<std::string> errors;
  int finishes = 0;
};

TEST_F(VideoTest, PlaysEveryPictureToTheEndThenCallsFinishOnce) {
  auto v = added();
  ASSERT_TRUE(v->playVideo(pattern));
  ASSERT_TRUE(stepUntil([&] { return v->getFrameCount() > 0; }));
  const uint64_t first = checksum(*v);
  // The pattern moves, so a later picture differs from the first.
  ASSERT_TRUE(stepUntil([&] { return checksum(*v) != first || finishes > 0; }));
  EXPECT_NE(checksum(*v), first);
  ASSERT_TRUE(stepUntil([&] { return finishes > 0; }));
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(errors.empty());
  // 2 seconds at 25 pictures a second; a busy machine may drop some, never most.
  EXPECT_GT(v->getFrameCount(), 5);
  EXPECT_FALSE(v->getIsPlaying());
  EXPECT_FALSE(v->visible);
  step(10);
  EXPECT_EQ(finishes, 1);
}

TEST_F(VideoTest, PicturesKeepTheirColoursAndFitTheGameArea) {
  auto v = added();
  ASSERT_TRUE(v->playVideo(red));
  ASSERT_TRUE(stepUntil([&] { return v->getFrameCount() > 0; }));
  ASSERT_EQ(v->getPixels()->width(), 64);
  ASSERT_EQ(v->getPixels()->height(), 48);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{32, 24}, std::pair{63, 47}}) {
    const uint32_t argb = v->getPixels()->getPixel32(x, y);
    EXPECT_EQ(argb >> 24, 0xFFu);
    EXPECT_GT(argb >> 16 & 0xFF, 200u) << std::hex << argb;
    EXPECT_LT(argb >> 8 & 0xFF, 40u) << std::hex << argb;
    EXPECT_LT(argb & 0xFF, 40u) << std::hex << argb;
  }
  // 64x48 in a 1280x720 game: scaled 15 times to 960x720, centred across.
  EXPECT_DOUBLE_EQ(v->getWidth(), 960);
  EXPECT_DOUBLE_EQ(v->getHeight(), 720);
  EXPECT_DOUBLE_EQ(v->x, 160);
  EXPECT_DOUBLE_EQ(v->y, 0);
}

// A missing file, and one that is no video: each ends through the error and finish
// call-backs with a trace line, never in the frame that asked (the caller sets its
// call-backs after playing), and without anyone keeping or updating the handler.
TEST_F(VideoTest, FilesThatCannotPlayFinishThroughTheErrorPath) {
  for (const std::string& name : {std::string("missing.mp4"), std::string("broken.mp4")}) {
    SCOPED_TRACE(name);
    finishes = 0;
    errors.clear();
    traces.clear();
    {
      auto v = runtime::make<VideoHandler>();
      v->playVideo((folder / name).string());
      watch(*v);
    }
    if (name == "missing.mp4") {
      EXPECT_EQ(finishes, 0);
      step();
    } else {
      ASSERT_TRUE(stepUntil([&] { return finishes > 0; }, 10));
    }
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(traced("Video error")) << (traces.empty() ? "" : traces.back());
    step(3);
    EXPECT_EQ(finishes, 1);
  }
}

TEST_F(VideoTest, EnterSkipsOnlyWhenSkippingIsAllowed) {
  auto v = added();
  v->canSkip = false;
  ASSERT_TRUE(v->playVideo(pattern));
  ASSERT_TRUE(stepUntil([&] { return v->getFrameCount() > 0; }));
  keyDown(kSdlReturn);
  step();
  keyUp(kSdlReturn);
  step();
  EXPECT_EQ(finishes, 0);
  v->canSkip = true;
  keyDown(kSdlReturn);
  step();
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(v->getIsPlaying());
  EXPECT_TRUE(errors.empty());
}

// Leaving the state ends the video, and no call-back reaches the state that is gone.
TEST_F(VideoTest, AStateSwitchStopsTheVideoWithoutCallingBack) {
  auto v = added();
  ASSERT_TRUE(v->playVideo(pattern));
  ASSERT_TRUE(stepUntil([&] { return v->getFrameCount() > 0; }));
  FlxG::switchState(runtime::make<flixel::testing::RecordingState>("B"));
  step(3);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  step(3);
  EXPECT_EQ(finishes, 0);
  EXPECT_FALSE(v->getIsPlaying());
}

// Out of focus the game stands still, and so does the video: it does not run to its
// end unseen.
TEST_F(VideoTest, LosingFocusPausesTheVideoUntilFocusReturns) {
  auto v = added();
  ASSERT_TRUE(v->playVideo(pattern));
  ASSERT_TRUE(stepUntil([&] { return v->getFrameCount() > 0; }));
  push(lime::app::InputEvent::Type::FocusLost);
  step();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  push(lime::app::InputEvent::Type::FocusGained);
  step(2);
  EXPECT_EQ(finishes, 0);
  ASSERT_TRUE(stepUntil([&] { return finishes > 0; }));
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoTest, ScriptsMakeAndPlayItByName) {
  using namespace runtime::testing;
  Dynamic v = construct("flixel.video.VideoHandler");
  ASSERT_NE(v.as<VideoHandler>(), nullptr);
  int calls = 0;
  v.set("finishCallback", Dynamic(runtime::makeFunction([&](runtime::Args) {
          ++calls;
          return Dynamic();
        })));
  v.set("volume", Dynamic(0.5));
  EXPECT_DOUBLE_EQ(v.get("volume").toFloat(), 0.5);
  EXPECT_FALSE(callOn(v, "playVideo", {Dynamic((folder / "missing.mp4").string())}).truthy());
  step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(v.get("isPlaying").truthy());
}

// The real window: each new picture reaches the texture the camera draws, so the screen
// follows the video from red to blue.
TEST(VideoPixelTest, TheScreenShowsEachNewPicture) {
  VORTA_NEED_GL_WINDOW();
  const fs::path folder = fs::temp_directory_path() / ("vorta-video-gl-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "red-blue.mp4").string();
  makeVideo("color=c=red:s=64x48:r=25:d=1[r];color=c=blue:s=64x48:r=25:d=1[b];[r][b]concat=n=2:v=1:a=0[out0]", path);
  flixel::FlxG::cameras().reset();
  auto v = runtime::make<VideoHandler>();
  ASSERT_TRUE(v->playVideo(path));
  uint32_t centre = 0;
  auto frame = [&] {
    v->update(1.0 / 60);
    flixel::FlxG::cameras().beginDraw();
    v->draw();
    flixel::FlxG::cameras().endDraw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    centre = vorta::testing::screenRGB(int(v->x + v->getWidth() / 2), int(v->y + v->getHeight() / 2));
  };
  using vorta::testing::nearRGB;
  EXPECT_TRUE(runUntil(frame, [&] { return nearRGB(centre, 0xFF0000, 40); })) << std::hex << centre;
  EXPECT_TRUE(runUntil(frame, [&] { return nearRGB(centre, 0x0000FF, 40); })) << std::hex << centre;
  v->destroy();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
