#pragma once
#include <nlohmann/json.hpp>

#include "audio/ChartBuilder.h"
#include "audio/StageSongs.h"

namespace contentgen::audio {

// The charts of the stage songs. Every chart note is a sung note, so the notes follow
// the music: hard keeps them all and doubles the strong beats of the quick choruses into
// chords, normal keeps the notes on the beat, easy those on every other beat; held notes
// are sustains at every difficulty. The stage's own events come with the chart.
class StageCharts {
 public:
  static nlohmann::ordered_json build(const Score& score, const StageSongs::Entry& song, Difficulty difficulty);
  // The speaker's chart of the war stage: a shot on every other beat while someone sings.
  static nlohmann::ordered_json speaker(const Score& score, const StageSongs::Entry& song);
  static bool keeps(const Score& score, const ScoreNote& note, Difficulty difficulty);
};

}  // namespace contentgen::audio
