/*
 * Turns a score into a song chart in JSON. build first gets a lane for each vocal note from lanes,
 * then drops notes with keeps, gives the rest a hold length from sustainMs and files them under
 * their section. A second pass over the sections writes their records and compares each tempo with
 * the one before, and a third adds the timed events. No state is kept between calls, so the
 * difficulties of a song can be built in any order.
 */
#include "audio/ChartBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace contentgen::audio {
namespace {

// Receptor columns from low to high pitch: down, left, right, up.
constexpr int kLaneByHeight[4] = {1, 0, 3, 2};

// Rounds to hundredths of a millisecond, so 1234.5678 becomes 1234.57.
double roundMs(double ms) { return std::round(ms * 100.0) / 100.0; }

}  // namespace

std::string ChartBuilder::fileName(const std::string& songFolder, Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return songFolder + "-easy.json";
    case Difficulty::Hard:
      return songFolder + "-hard.json";
    // Normal leaves the switch for the plain name below, which also serves a value outside the
    // enum.
    case Difficulty::Normal:
      break;
  }
  return songFolder + ".json";
}

// The result runs parallel to score.vocals(). Within a phrase equal pitches share a lane, and
// higher pitches never get a lower height.
std::vector<int> ChartBuilder::lanes(const Score& score) {
  const auto& notes = score.vocals();
  std::map<int, std::vector<int>> pitchesByPhrase;
  for (const auto& n : notes) pitchesByPhrase[n.phrase].push_back(n.pitch);
  for (auto& [phrase, pitches] : pitchesByPhrase) {
    std::sort(pitches.begin(), pitches.end());
    pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
  }
  std::vector<int> out;
  for (const auto& n : notes) {
    const auto& pitches = pitchesByPhrase[n.phrase];
    const int count = int(pitches.size());
    // The list is sorted, has no duplicates and contains this pitch, so the rank runs from 0 to
    // count - 1. With pitches 60, 64 and 67 the ranks 0, 1, 2 give heights 0, 2, 3 and lanes 1, 3,
    // 2. Six pitches give heights 0, 0, 1, 2, 2, 3, and a lone pitch gets height 1, lane 0.
    const int rank = int(std::lower_bound(pitches.begin(), pitches.end(), n.pitch) - pitches.begin());
    // Spread the phrase's distinct pitches over the four heights.
    const int height = count <= 1 ? 1 : count <= 4 ? int(std::lround(rank * 3.0 / (count - 1))) : rank * 4 / count;
    out.push_back(kLaneByHeight[height]);
  }
  return out;
}

// Notes shorter than a beat are plain taps. Longer ones lose a quarter of a beat and 45 ms: at 120
// bpm a one-second note gives 1000 - 125 - 45 = 830 ms. The max keeps a fast, short hold from
// going negative.
double ChartBuilder::sustainMs(const Score& score, const ScoreNote& note) {
  if (note.units < score.sheet().unitsPerBeat) return 0;
  const double stepMs = 60000.0 / score.sectionBpm(note.section) / 4.0;
  return roundMs(std::max(0.0, note.length * 1000.0 - stepMs - 45.0));
}

bool ChartBuilder::keeps(const Score& score, const ScoreNote& note, Difficulty difficulty) {
  if (difficulty == Difficulty::Hard || note.units >= score.sheet().unitsPerBeat) return true;
  const auto& grid = difficulty == Difficulty::Easy ? score.sheet().easyUnits : score.sheet().normalUnits;
  // The position inside the beat decides: with 4 units per beat, unit 6 sits at 2 and stays only
  // if the grid lists 2. An empty grid drops every note shorter than a beat.
  return std::find(grid.begin(), grid.end(), note.unit % score.sheet().unitsPerBeat) != grid.end();
}

nlohmann::ordered_json ChartBuilder::build(const Score& score, Difficulty difficulty) {
  const SongSheet& sheet = score.sheet();
  // Lanes come from the full note list, before any are dropped, so a note keeps its lane at every
  // difficulty. They must be indexed with i, not with the count of kept notes.
  const auto laneOf = lanes(score);
  std::vector<nlohmann::ordered_json> sectionNotes(score.sectionCount(), nlohmann::ordered_json::array());
  const auto& notes = score.vocals();
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const ScoreNote& n = notes[i];
    if (!keeps(score, n, difficulty)) continue;
    sectionNotes[n.section].push_back({roundMs(n.start * 1000.0), laneOf[i], sustainMs(score, n), ""});
  }

  auto sections = nlohmann::ordered_json::array();
  // Starts at the song's tempo, so the first section is marked as a change only if its own tempo
  // differs.
  double bpm = sheet.bpm;
  for (int s = 0; s < score.sectionCount(); ++s) {
    const bool change = score.sectionBpm(s) != bpm;
    bpm = score.sectionBpm(s);
    sections.push_back({{"sectionNotes", sectionNotes[s]},
                        {"sectionBeats", sheet.beatsPerSection},
                        {"mustHitSection", sheet.sections[s].singer == Singer::Player},
                        {"gfSection", false},
                        {"typeOfSection", 0},
                        {"bpm", bpm},
                        {"changeBPM", change},
                        {"altAnim", false}});
  }
  // A camera kick where the band changes tempo, and both singers cheer as the outro
  // begins after the last sung phrase.
  auto events = nlohmann::ordered_json::array();
  // If nothing is sung this stays -1, and lastSung + 1 is section 0, which the event loop skips.
  // If the last section is sung, no section follows it, so there is no cheer either.
  int lastSung = -1;
  for (int s = 0; s < score.sectionCount(); ++s)
    if (sheet.sections[s].singer != Singer::None) lastSung = s;
  for (int s = 1; s < score.sectionCount(); ++s) {
    const double at = roundMs(score.sectionStart(s) * 1000.0);
    if (sheet.sections[s].bpm > 0) events.push_back({at, {{"Add Camera Zoom", "0.05", "0.04"}}});
    if (s == lastSung + 1) events.push_back({at, {{"Hey!", "", "0.8"}}});
  }
  const double speed = difficulty == Difficulty::Easy   ? sheet.speedEasy
                       : difficulty == Difficulty::Hard ? sheet.speedHard
                                                        : sheet.speedNormal;
  nlohmann::ordered_json song{{"song", sheet.title}, {"notes", sections}, {"events", events}, {"bpm", sheet.bpm},
                              {"needsVoices", true}, {"speed", speed},    {"player1", "bf"},  {"player2", "dad"},
                              {"gfVersion", "gf"},   {"stage", "stage"},  {"arrowSkin", ""},  {"splashSkin", ""}};
  // A list of string-keyed pairs becomes an object, so the whole song sits under one "song" key.
  return {{"song", song}};
}

}  // namespace contentgen::audio
