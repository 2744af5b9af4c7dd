// The revel mod's charts against their rendered music: every note must start where the
// voice track starts a sung note, on the side of the singer whose turn it is, and the
// sections must follow the tempo map the game builds from them.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kMod = fs::path(VORTA_GAME_DIR) / "mods/revel";
const std::vector<std::string> kSongs = {"gribble-jig", "plushmire"};

// Loudness of the voice track in steps of about 5 ms, per side.
struct VoiceEnvelope {
  double kHopMs = 5;  // exactly the step's whole number of samples, so times do not drift
  std::vector<float> left, right;

  float level(double ms) const {
    const auto i = static_cast<size_t>(std::max(0.0, ms / kHopMs));
    return i < left.size() ? std::max(left[i], right[i]) : 0.0f;
  }
  float maxIn(double fromMs, double toMs) const {
    float m = 0;
    for (double t = fromMs; t < toMs; t += kHopMs) m = std::max(m, level(t));
    return m;
  }
  float minIn(double fromMs, double toMs) const {
    float m = 1e9f;
    for (double t = fromMs; t < toMs; t += kHopMs) m = std::min(m, level(t));
    return m;
  }
  // Energy of each side just after a time.
  std::pair<double, double> sidesAfter(double ms) const {
    double l = 0, r = 0;
    for (double t = ms; t < ms + 60; t += kHopMs) {
      const auto i = static_cast<size_t>(t / kHopMs);
      if (i < left.size()) l += left[i], r += right[i];
    }
    return {l, r};
  }
  double lengthMs() const { return left.size() * kHopMs; }
};

VoiceEnvelope readVoices(const fs::path& file) {
  VoiceEnvelope env;
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return env;
  const vorbis_info* info = ov_info(&vf, -1);
  const size_t hop = static_cast<size_t>(info->rate / 200);
  env.kHopMs = 1000.0 * double(hop) / double(info->rate);
  double sumL = 0, sumR = 0;
  size_t inHop = 0;
  float** pcm = nullptr;
  int section = 0;
  long n;
  while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < n; ++i) {
      sumL += double(pcm[0][i]) * pcm[0][i];
      sumR += double(pcm[info->channels > 1 ? 1 : 0][i]) * pcm[info->channels > 1 ? 1 : 0][i];
      if (++inHop == hop) {
        env.left.push_back(float(std::sqrt(sumL / hop)));
        env.right.push_back(float(std::sqrt(sumR / hop)));
        sumL = sumR = 0;
        inHop = 0;
      }
    }
  }
  ov_clear(&vf);
  return env;
}

nlohmann::json readChart(const std::string& song, const std::string& suffix) {
  std::ifstream in(kMod / "data" / song / (song + suffix + ".json"));
  return nlohmann::json::parse(in, nullptr, false);
}

struct ChartNote {
  double time, sustain;
  int lane;
  bool playerTurn;
};

std::vector<ChartNote> notesOf(const nlohmann::json& chart) {
  std::vector<ChartNote> out;
  for (const auto& section : chart["song"]["notes"])
    for (const auto& n : section["sectionNotes"])
      out.push_back({n[0].get<double>(), n[2].get<double>(), n[1].get<int>(), section["mustHitSection"].get<bool>()});
  return out;
}

// A sung note starts at the time: the voice is quiet just before (singers breathe between
// notes) and loud just after.
bool startsASungNote(const VoiceEnvelope& env, double ms) {
  const float after = env.maxIn(ms, ms + 40);
  const float before = env.minIn(ms - 30, ms - 5);
  return after > 0.02f && after > 3 * before;
}

}  // namespace

TEST(ChartMusic, EveryNoteStartsOnASungNoteOfTheSingerWhoseTurnItIs) {
  for (const std::string& song : kSongs) {
    SCOPED_TRACE(song);
    const VoiceEnvelope env = readVoices(kMod / "songs" / song / "Voices.ogg");
    ASSERT_FALSE(env.left.empty());
    const auto notes = notesOf(readChart(song, "-hard"));
    ASSERT_GT(notes.size(), 100u);
    size_t shiftedHits = 0;
    for (const ChartNote& n : notes) {
      SCOPED_TRACE("note at " + std::to_string(n.time) + " ms");
      EXPECT_TRUE(startsASungNote(env, n.time));
      // The player sings on the right, the opponent on the left.
      const auto [l, r] = env.sidesAfter(n.time);
      EXPECT_EQ(r > l, n.playerTurn) << "left " << l << " right " << r;
      EXPECT_LT(n.time + n.sustain, env.lengthMs());
      if (n.sustain > 0) {
        EXPECT_GT(env.level(n.time + n.sustain * 0.5), 0.02f) << "held note goes quiet";
      }
      shiftedHits += startsASungNote(env, n.time + 120);
    }
    // The check has teeth: the same notes a little late mostly miss the onsets.
    EXPECT_LT(shiftedHits, notes.size() / 4);
  }
}

// Singers sing every note out: no note of the voice track may drown far below the others
// (narrow vowel formants once left high notes between their harmonics nearly silent).
TEST(ChartMusic, SungNotesComeOutAtAnEvenLoudness) {
  for (const std::string& song : kSongs) {
    SCOPED_TRACE(song);
    const VoiceEnvelope env = readVoices(kMod / "songs" / song / "Voices.ogg");
    std::vector<std::pair<float, double>> levels;
    for (const ChartNote& n : notesOf(readChart(song, "-hard")))
      levels.push_back({env.maxIn(n.time, n.time + 80), n.time});
    ASSERT_FALSE(levels.empty());
    std::sort(levels.begin(), levels.end());
    const float median = levels[levels.size() / 2].first;
    EXPECT_GT(levels.front().first, median / 3) << "the quietest note, at " << levels.front().second << " ms";
  }
}

TEST(ChartMusic, SectionsFollowTheTempoMapAndTurns) {
  for (const std::string& song : kSongs) {
    SCOPED_TRACE(song);
    const auto chart = readChart(song, "")["song"];
    ASSERT_TRUE(chart.is_object());
    double bpm = chart["bpm"].get<double>();
    double start = 0;
    bool sawPlayer = false, sawOpponent = false;
    for (const auto& section : chart["notes"]) {
      if (section["changeBPM"].get<bool>()) {
        EXPECT_NE(section["bpm"].get<double>(), bpm);
        bpm = section["bpm"].get<double>();
      } else {
        EXPECT_EQ(section["bpm"].get<double>(), bpm) << "tempo changes must be marked";
      }
      const double end = start + section["sectionBeats"].get<double>() * 60000.0 / bpm;
      for (const auto& n : section["sectionNotes"]) {
        EXPECT_GE(n[0].get<double>(), start - 0.01);
        EXPECT_LT(n[0].get<double>(), end);
        EXPECT_GE(n[1].get<int>(), 0);
        EXPECT_LE(n[1].get<int>(), 3) << "only the singer whose turn it is has notes";
        EXPECT_GE(n[2].get<double>(), 0);
      }
      if (!section["sectionNotes"].empty()) (section["mustHitSection"].get<bool>() ? sawPlayer : sawOpponent) = true;
      start = end;
    }
    EXPECT_TRUE(sawPlayer && sawOpponent);
  }
  // The jig speeds up for its chase.
  // The chart is held in a variable: a loop over a member of a temporary would read freed memory.
  const auto jig = readChart("gribble-jig", "");
  int changes = 0;
  for (const auto& section : jig["song"]["notes"]) changes += section["changeBPM"].get<bool>();
  EXPECT_EQ(changes, 1);
}

TEST(ChartMusic, EasierChartsKeepASubsetWithHeldNotes) {
  for (const std::string& song : kSongs) {
    SCOPED_TRACE(song);
    std::vector<std::set<std::pair<double, int>>> byDifficulty;
    for (const char* suffix : {"-easy", "", "-hard"}) {
      std::set<std::pair<double, int>> set;
      int held = 0;
      std::set<int> lanes;
      for (const ChartNote& n : notesOf(readChart(song, suffix))) {
        set.insert({n.time, n.lane});
        held += n.sustain > 0;
        lanes.insert(n.lane);
      }
      EXPECT_GT(held, 5) << suffix;
      EXPECT_EQ(lanes.size(), 4u) << suffix;
      byDifficulty.push_back(set);
    }
    EXPECT_LT(byDifficulty[0].size(), byDifficulty[1].size());
    EXPECT_LT(byDifficulty[1].size(), byDifficulty[2].size());
    for (size_t d = 0; d + 1 < byDifficulty.size(); ++d)
      EXPECT_TRUE(std::includes(byDifficulty[d + 1].begin(), byDifficulty[d + 1].end(), byDifficulty[d].begin(),
                                byDifficulty[d].end()));
  }
}

TEST(ChartMusic, SongsAreFullLengthWithBothTracksAligned) {
  for (const std::string& song : kSongs) {
    SCOPED_TRACE(song);
    double seconds[2];
    int i = 0;
    for (const char* track : {"Inst.ogg", "Voices.ogg"}) {
      OggVorbis_File vf;
      ASSERT_EQ(ov_fopen((kMod / "songs" / song / track).c_str(), &vf), 0) << track;
      seconds[i++] = ov_time_total(&vf, -1);
      ov_clear(&vf);
    }
    EXPECT_GE(seconds[0], 60.0);
    EXPECT_LE(seconds[0], 120.0);
    EXPECT_DOUBLE_EQ(seconds[0], seconds[1]);
  }
}

// Events fall on the music's own landmarks: the camera kicks exactly where a section
// changes tempo, and the cheer comes after the last charted note, at a section start.
TEST(ChartMusic, EventsFallOnTempoChangesAndTheOutro) {
  for (const std::string& song : kSongs) {
    SCOPED_TRACE(song);
    const auto chart = readChart(song, "-hard")["song"];
    std::vector<double> sectionStarts, tempoChanges;
    double bpm = chart["bpm"].get<double>(), start = 0, lastNote = 0;
    for (const auto& section : chart["notes"]) {
      if (section["changeBPM"].get<bool>()) {
        bpm = section["bpm"].get<double>();
        tempoChanges.push_back(start);
      }
      sectionStarts.push_back(start);
      for (const auto& n : section["sectionNotes"]) lastNote = std::max(lastNote, n[0].get<double>());
      start += section["sectionBeats"].get<double>() * 60000.0 / bpm;
    }
    std::vector<double> zooms;
    int cheers = 0;
    double previous = -1;
    for (const auto& e : chart["events"]) {
      const double at = e[0].get<double>();
      EXPECT_GE(at, previous) << "events in time order";
      previous = at;
      const bool onSection =
          std::any_of(sectionStarts.begin(), sectionStarts.end(), [&](double s) { return std::abs(s - at) < 0.01; });
      EXPECT_TRUE(onSection) << at;
      for (const auto& triple : e[1]) {
        ASSERT_EQ(triple.size(), 3u);
        const std::string name = triple[0];
        if (name == "Add Camera Zoom") {
          zooms.push_back(at);
        } else if (name == "Hey!") {
          ++cheers;
          EXPECT_GT(at, lastNote);
        } else {
          ADD_FAILURE() << "unexpected event " << name;
        }
      }
    }
    ASSERT_EQ(zooms.size(), tempoChanges.size());
    for (size_t i = 0; i < zooms.size(); ++i) EXPECT_NEAR(zooms[i], tempoChanges[i], 0.01);
    EXPECT_EQ(cheers, 1);
  }
}
