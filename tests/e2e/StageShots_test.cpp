// Every built-in stage's own song drawn by the real renderer through play-tool --shot
// (under Xvfb): each frame shows a place, not a black screen, and no two stages look
// alike; a story intro is drawn while it holds the countdown back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "openfl/render/PngCodec.h"
#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;
using openfl::render::PngCodec;

class StageShots : public states::testing::PlayFixture {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for the renderer";
    PlayFixture::SetUp();
  }
  // Runs play-tool with a shot and reads the picture back.
  PngCodec::Image shoot(const std::string& args, const std::string& name) {
    const std::string file = (gameFolder() / (name + ".png")).string();
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "play-tool").string();
    std::string line = tool + " --game " + gameFolder().string() + " " + args + " " + file + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    PngCodec::Image image;
    std::string error;
    EXPECT_TRUE(PngCodec::decodeFile(file, image, error)) << name << ": " << error;
    return image;
  }
  // How much of the picture is lit and how many colours it holds (in coarse steps).
  static void measure(const PngCodec::Image& image, double& lit, size_t& colours) {
    std::set<uint32_t> seen;
    size_t bright = 0;
    for (uint32_t p : image.pixels) {
      const int r = p & 0xFF, g = p >> 8 & 0xFF, b = p >> 16 & 0xFF;
      bright += r + g + b > 90;
      seen.insert((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    }
    lit = image.pixels.empty() ? 0 : double(bright) / image.pixels.size();
    colours = seen.size();
  }
};

TEST_F(StageShots, EveryStageLooksLikeAPlace) {
  const char* songs[] = {"lanternwick", "neon-nettle", "overpass", "toffee", "frost-grimvale",
                         "dovrin",      "briarwood",   "strain",   "ghoulie"};
  std::vector<PngCodec::Image> shots;
  for (const char* song : songs) {
    SCOPED_TRACE(song);
    shots.push_back(shoot(std::string("--song ") + song + " --botplay --shot 4000", song));
    double lit = 0;
    size_t colours = 0;
    measure(shots.back(), lit, colours);
    EXPECT_GT(lit, 0.3);
    EXPECT_GT(colours, 60u);
  }
  // Stages differ: the same pixels in two pictures are rare.
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j) {
      size_t same = 0;
      for (size_t k = 0; k < shots[i].pixels.size() && k < shots[j].pixels.size(); ++k)
        same += shots[i].pixels[k] == shots[j].pixels[k];
      EXPECT_LT(same, shots[i].pixels.size() / 3) << songs[i] << " and " << songs[j];
    }
}

TEST_F(StageShots, TheEvilMallsIntroStartsBehindBlackAndOpensUp) {
  const auto start = shoot("--song frost-grimvale --story --shot intro+50", "intro-start");
  const auto later = shoot("--song frost-grimvale --story --shot 3000", "intro-later");
  double litStart = 0, litLater = 0;
  size_t colours = 0;
  measure(start, litStart, colours);
  measure(later, litLater, colours);
  EXPECT_LT(litStart, 0.05);
  EXPECT_GT(litLater, litStart + 0.1);
}

}  // namespace
