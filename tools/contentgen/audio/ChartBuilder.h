#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "audio/Score.h"

namespace contentgen::audio {

enum class Difficulty { Easy, Normal, Hard };

// Writes a chart from the score that also renders the voices: one note per sung note of
// the singer whose section it is, lanes from the phrase's pitch contour, sustains on held
// notes, a section record per score section with the tempo changes, and events: a camera
// kick at each tempo change and a cheer when the outro follows the last sung phrase.
class ChartBuilder {
 public:
  static nlohmann::ordered_json build(const Score& score, Difficulty difficulty);
  // The chart file name for a song folder: "song.json" for Normal, "song-easy.json"...
  static std::string fileName(const std::string& songFolder, Difficulty difficulty);
  // Lane of each vocal note (index into score.vocals()).
  static std::vector<int> lanes(const Score& score);
  // Sustain length in milliseconds for a note that is held long enough, else 0.
  static double sustainMs(const Score& score, const ScoreNote& note);
  static bool keeps(const Score& score, const ScoreNote& note, Difficulty difficulty);
};

}  // namespace contentgen::audio
