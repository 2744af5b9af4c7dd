// A damaged sound file loads as far as it goes with one line naming it and what is wrong,
// for a short sound (decoded at load) and a long one (streamed).
#include "openfl/media/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Trace.h"
#include "tests/fixtures/textsound/ToneFile.h"

namespace {

TEST(Sound, ADamagedFileIsToldOnceAndPlaysWhatItHas) {
  struct Case {
    double seconds;
    long long keepPercent;
    std::uintmax_t junk;
    bool cutShort;
    const char* told;
  } cases[] = {
      {8, 50, 0, true, "is cut short"},
      {12, 50, 0, true, "is cut short"},
      {12, 100, 100 << 20, false, "bytes after the end of the sound are ignored"},
  };
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  for (const Case& c : cases) {
    const std::string tone = textsound::toneFile(c.seconds);
    ASSERT_FALSE(tone.empty()) << "ffmpeg could not make the test tone";
    const auto keep = static_cast<long long>(std::filesystem::file_size(tone)) * c.keepPercent / 100;
    const std::string file = textsound::damagedCopy(tone, "damaged.ogg", keep, c.junk);
    lines.clear();
    auto sound = openfl::media::Sound::fromFile(file);
    ASSERT_EQ(lines.size(), 1u) << c.seconds << " s";
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
    EXPECT_EQ(sound->cutShort(), c.cutShort) << lines[0];
    EXPECT_TRUE(sound->valid());
    const double whole = c.seconds * 1000;
    if (c.cutShort) {
      EXPECT_LT(sound->length(), whole * 0.75) << lines[0];
      EXPECT_GT(sound->length(), whole * 0.25) << lines[0];
    } else {
      EXPECT_NEAR(sound->length(), whole, 10) << lines[0];
    }
    // The samples of a streamed sound, asked for later, are not told again.
    lines.clear();
    ASSERT_TRUE(sound->buffer());
    EXPECT_NEAR(sound->buffer()->lengthMs(), sound->length(), 1);
    EXPECT_TRUE(lines.empty()) << lines[0];
    std::filesystem::remove(file);
  }
  runtime::setTraceSink({});
}

}  // namespace
