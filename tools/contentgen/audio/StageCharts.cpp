/*
 * Turns a score into the chart JSON of a stage song. Both builders start from ChartBuilder's
 * chart, then replace each section's note list by section index, so that chart needs one section
 * for each section of the sheet, in the same order. Difficulty only thins or doubles the notes;
 * their times and lanes come from the full vocal line.
 */
#include "audio/StageCharts.h"

#include <cmath>

namespace contentgen::audio {
namespace {

double roundMs(double ms) { return std::round(ms * 100.0) / 100.0; }

}  // namespace

// With 4 units per beat, a note at unit 6 lasting 2 units stays on hard only, one at unit 4
// lasting 2 is kept on normal but not on easy, and a note of 8 units stays at every difficulty.
bool StageCharts::keeps(const Score& score, const ScoreNote& note, Difficulty difficulty) {
  const int beat = score.sheet().unitsPerBeat;
  if (difficulty == Difficulty::Hard) return true;
  if (difficulty == Difficulty::Normal) return note.unit % beat == 0 || note.units >= beat;
  return note.unit % (2 * beat) == 0 || note.units >= 2 * beat;
}

nlohmann::ordered_json StageCharts::build(const Score& score, const StageSongs::Entry& song, Difficulty difficulty) {
  // The sections, tempo and the generic events come from the shared builder; the notes
  // and the stage's own fields are this song's.
  nlohmann::ordered_json chart = ChartBuilder::build(score, difficulty);
  auto& body = chart["song"];
  const SongSheet& sheet = score.sheet();
  const auto lanes = ChartBuilder::lanes(score);
  const auto& notes = score.vocals();
  // Clearing every section first drops the shared builder's notes and leaves the unsung sections
  // with an empty array.
  for (auto& section : body["notes"]) section["sectionNotes"] = nlohmann::ordered_json::array();
  for (size_t i = 0; i < notes.size(); ++i) {
    const ScoreNote& n = notes[i];
    // lanes is indexed by position in the full vocal list, so a skipped note must still advance i.
    if (!keeps(score, n, difficulty)) continue;
    const double at = roundMs(n.start * 1000.0), hold = ChartBuilder::sustainMs(score, n);
    auto& list = body["notes"][size_t(n.section)]["sectionNotes"];
    list.push_back({at, lanes[i], hold, ""});
    const bool strongBeat = n.unit % (2 * sheet.unitsPerBeat) == 0;
    // The chord's second note sits two lanes away, wrapping round: lane 3 pairs with (3 + 2) % 4 =
    // 1, so the two never share a lane.
    if (difficulty == Difficulty::Hard && strongBeat && StageSongs::busy(sheet, n.section))
      list.push_back({at, (lanes[i] + 2) % 4, hold, ""});
  }
  for (const auto& e : song.events)
    body["events"].push_back({roundMs(score.sectionStart(e.section) * 1000.0), {{e.name, e.value1, e.value2}}});
  body["stage"] = song.stage;
  body["gfVersion"] = song.gf;
  body["player1"] = song.player;
  body["player2"] = song.opponent;
  return chart;
}

nlohmann::ordered_json StageCharts::speaker(const Score& score, const StageSongs::Entry& song) {
  nlohmann::ordered_json chart = ChartBuilder::build(score, Difficulty::Normal);
  auto& body = chart["song"];
  const SongSheet& sheet = score.sheet();
  // The count runs on across sections: with 4 beats each, the first sung section fires in lanes 0
  // and 1 and the next in 2 and 3.
  int shot = 0;
  for (int s = 0; s < score.sectionCount(); ++s) {
    auto list = nlohmann::ordered_json::array();
    if (sheet.sections[size_t(s)].singer != Singer::None)
      for (int beat = 0; beat < sheet.beatsPerSection; beat += 2)
        list.push_back({roundMs(score.unitTime(s, beat * sheet.unitsPerBeat) * 1000.0), shot++ % 4, 0, ""});
    body["notes"][size_t(s)]["sectionNotes"] = list;
  }
  body["events"] = nlohmann::ordered_json::array();
  body["song"] = song.sheet.title + " Speaker";
  body["stage"] = song.stage;
  return chart;
}

}  // namespace contentgen::audio
