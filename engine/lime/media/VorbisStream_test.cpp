// Damaged sound files: a file cut short opens and plays as far as it goes, saying so; junk
// after a whole sound is left undecoded and told; a file with no whole page is refused.
#include "lime/media/VorbisStream.h"

#include <gtest/gtest.h>

#include <string>

#include "lime/media/AudioBuffer.h"
#include "tests/fixtures/textsound/ToneFile.h"

namespace {

using lime::media::VorbisStream;

TEST(VorbisStream, DamagedFilesOpenAsFarAsTheyGoAndSaySo) {
  const std::string tone = textsound::toneFile(8);
  ASSERT_FALSE(tone.empty()) << "ffmpeg could not make the test tone";
  const auto size = static_cast<long long>(std::filesystem::file_size(tone));
  struct Case {
    const char* name;
    long long keep;
    std::uintmax_t junk;
    bool cutShort;
    double minMs, maxMs;  // the length the sound plays
    const char* damage;   // in the line; "" for a whole file
  } cases[] = {
      {"whole.ogg", -1, 0, false, 7990, 8010, ""},
      {"half.ogg", size / 2, 0, true, 2500, 5500, "is cut short"},
      // The last page goes: its sound with it.
      {"ends-inside-a-page.ogg", size - 10, 0, true, 6000, 7990, "is cut short"},
      {"junk-tail.ogg", -1, 100 << 20, false, 7990, 8010, "104857600 bytes after the end of the sound are ignored"},
      {"half-and-junk.ogg", size / 2, 4096, true, 2500, 5500, "is cut short"},
  };
  for (const Case& c : cases) {
    const std::string file = textsound::damagedCopy(tone, c.name, c.keep, c.junk);
    ASSERT_FALSE(file.empty()) << c.name;
    VorbisStream s;
    ASSERT_TRUE(s.open(file)) << c.name << ": " << s.error();
    const double ms = s.totalFrames() * 1000.0 / s.sampleRate();
    EXPECT_GE(ms, c.minMs) << c.name;
    EXPECT_LE(ms, c.maxMs) << c.name;
    EXPECT_EQ(s.cutShort(), c.cutShort) << c.name;
    if (*c.damage) {
      EXPECT_NE(s.damage().find(file), std::string::npos) << c.name << ": " << s.damage();
      EXPECT_NE(s.damage().find(c.damage), std::string::npos) << c.name << ": " << s.damage();
    } else {
      EXPECT_EQ(s.damage(), "") << c.name;
    }
    // Decoding goes to the end the length promised, and stops there.
    std::vector<int16_t> pcm;
    while (s.read(pcm, 1 << 16) > 0) {
    }
    EXPECT_NEAR(static_cast<double>(pcm.size()) / s.channels(), static_cast<double>(s.totalFrames()), 1) << c.name;
    std::filesystem::remove(file);
  }
}

TEST(VorbisStream, AFileWithoutAWholeSoundHeaderIsRefused) {
  const std::string tone = textsound::toneFile(2);
  ASSERT_FALSE(tone.empty());
  for (long long keep : {0LL, 20LL, 100LL}) {
    const std::string file = textsound::damagedCopy(tone, "stub.ogg", keep, 1 << 20);
    VorbisStream s;
    EXPECT_FALSE(s.open(file)) << keep << " bytes";
    EXPECT_NE(s.error().find(file), std::string::npos) << s.error();
    EXPECT_FALSE(lime::media::AudioBuffer::fromFile(file)) << keep << " bytes";
    std::filesystem::remove(file);
  }
}

}  // namespace
