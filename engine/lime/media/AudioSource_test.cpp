#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lime/media/AudioBuffer.h"
#include "lime/media/AudioSource.h"
#include "lime/media/ClockAudioSource.h"
#include "tests/fixtures/textsound/ToneFile.h"

namespace {

namespace fs = std::filesystem;

const std::string& toneFile() {
  static std::string path = textsound::toneFile(2);
  return path;
}

TEST(AudioBuffer, DecodesWholeFile) {
  ASSERT_FALSE(toneFile().empty()) << "ffmpeg could not make the test tone";
  auto buf = lime::media::AudioBuffer::fromFile(toneFile());
  ASSERT_TRUE(buf);
  EXPECT_EQ(buf->sampleRate, 44100);
  EXPECT_EQ(buf->channels, 2);
  EXPECT_NEAR(buf->lengthMs(), 2000, 30);
  // Held for as long as the sound is used: in its own size, not in the room of a last
  // read that asked past the end.
  EXPECT_EQ(buf->samples.capacity(), buf->samples.size());
  int peak = 0;
  for (auto s : buf->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 1000);  // a real tone, not silence
}

TEST(AudioBuffer, MissingOrCorruptFileGivesNull) {
  EXPECT_FALSE(lime::media::AudioBuffer::fromFile("/nonexistent/file.ogg"));
  fs::path bad = fs::temp_directory_path() / "vorta-corrupt.ogg";
  std::ofstream(bad) << "OggS but not really a vorbis stream";
  EXPECT_FALSE(lime::media::AudioBuffer::fromFile(bad.string()));
  auto s = lime::media::AudioSource::create();
  EXPECT_FALSE(s->openStream(bad.string()));
  EXPECT_FALSE(s->error().empty());
  // A sound that failed to load reports completion instead of hanging a song.
  s->play();
  EXPECT_TRUE(s->ended());
  EXPECT_FALSE(s->playing());
}

// Without a device the voice's clock follows update().
TEST(AudioSource, SimulatedClockFollowsPitchSeekAndEnd) {
  lime::media::ClockAudioSource s;
  ASSERT_TRUE(s.openStream(toneFile()));
  EXPECT_NEAR(s.lengthMs(), 2000, 30);
  s.play();
  s.update(100);
  EXPECT_DOUBLE_EQ(s.positionMs(), 100);
  s.setPitch(1.5);
  s.update(100);
  EXPECT_DOUBLE_EQ(s.positionMs(), 250);
  s.pause();
  s.update(100);
  EXPECT_DOUBLE_EQ(s.positionMs(), 250);
  s.seekMs(1900);
  s.play();
  s.update(100);
  EXPECT_TRUE(s.ended());
  EXPECT_FALSE(s.playing());
  EXPECT_NEAR(s.positionMs(), s.lengthMs(), 1e-9);
}

TEST(AudioSource, SimulatedLoopWrapsToLoopStart) {
  lime::media::ClockAudioSource s;
  ASSERT_TRUE(s.openStream(toneFile()));
  s.setLooping(true, 500);
  s.seekMs(1900);
  s.play();
  s.update(200);  // 2100 -> wraps past the end by ~100 ms
  EXPECT_TRUE(s.playing());
  EXPECT_FALSE(s.ended());
  EXPECT_NEAR(s.positionMs(), 500 + (2100 - s.lengthMs()), 1e-6);
}

}  // namespace
