#pragma once
#include <string>
#include <vector>

namespace contentgen::audio {

// A chord symbol such as "Em9", "Cmaj7" or "B7sus4": a root pitch class and the
// intervals above it.
class Chord {
 public:
  static Chord parse(const std::string& symbol);
  // MIDI number of a note name such as "F#4" or "Bb3"; throws on anything else.
  static int noteNumber(const std::string& name);

  // The root in the octave that starts at `lowest` (lowest <= root < lowest + 12).
  int rootFrom(int lowest) const;
  // Close voicing: the root from `lowest` with every interval stacked above it.
  std::vector<int> voicing(int lowest) const;
  int third() const;
  const std::vector<int>& intervals() const { return intervals_; }

 private:
  int rootClass_ = 0;
  std::vector<int> intervals_;
};

}  // namespace contentgen::audio
