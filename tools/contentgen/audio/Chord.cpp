/*
 * Reads chord symbols and note names and turns them into semitone numbers. Both parsers share
 * readPitchClass, which consumes the root and leaves the position at the rest of the text: a chord
 * quality for parse, an octave for noteNumber. A parsed chord has no register of its own; rootFrom
 * places its root above a given note and voicing stacks the intervals on that.
 */
#include "audio/Chord.h"

#include <map>
#include <stdexcept>

namespace contentgen::audio {
namespace {

int pitchClass(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
  }
  return -1;
}

// Reads a letter and an optional sharp or flat; returns the pitch class and advances pos.
int readPitchClass(const std::string& text, std::size_t& pos) {
  if (pos >= text.size() || pitchClass(text[pos]) < 0) throw std::runtime_error("bad note name: " + text);
  int pc = pitchClass(text[pos++]);
  if (pos < text.size() && text[pos] == '#')
    ++pc, ++pos;
  else if (pos < text.size() && text[pos] == 'b')
    --pc, ++pos;
  // Wraps the accidentals at the ends of the octave: Cb goes from -1 to 11 and B# from 12 to 0.
  return (pc + 12) % 12;
}

const std::map<std::string, std::vector<int>>& qualities() {
  // Semitones above the root, keyed by the text after it. 14 is the ninth, an octave above the
  // second.
  static const std::map<std::string, std::vector<int>> table{
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},      {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
      {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},      {"7sus4", {0, 5, 7, 10}},  {"add9", {0, 4, 7, 14}},
      {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},     {"dim", {0, 3, 6}},
  };
  return table;
}

}  // namespace

Chord Chord::parse(const std::string& symbol) {
  std::size_t pos = 0;
  Chord chord;
  chord.rootClass_ = readPitchClass(symbol, pos);
  // The suffix must match a key exactly: "Em9" leaves "m9", which gives 0, 3, 7, 10, 14.
  const auto found = qualities().find(symbol.substr(pos));
  if (found == qualities().end()) throw std::runtime_error("unknown chord: " + symbol);
  chord.intervals_ = found->second;
  return chord;
}

int Chord::noteNumber(const std::string& name) {
  std::size_t pos = 0;
  const int pc = readPitchClass(name, pos);
  if (pos >= name.size()) throw std::runtime_error("note without octave: " + name);
  const int octave = std::stoi(name.substr(pos));
  // Octave -1 starts at 0, so C4 is 60 and F#4 is 12 * 5 + 6 = 66.
  return 12 * (octave + 1) + pc;
}

int Chord::rootFrom(int lowest) const {
  // Goes down to the C at or below lowest, then up to the root. For a C chord from 40 that gives
  // 36, which is too low, so 48 is returned. The double modulo keeps a negative lowest correct.
  int root = lowest - ((lowest % 12) + 12) % 12 + rootClass_;
  if (root < lowest) root += 12;
  return root;
}

std::vector<int> Chord::voicing(int lowest) const {
  const int root = rootFrom(lowest);
  std::vector<int> notes;
  for (int i : intervals_) notes.push_back(root + i);
  return notes;
}

// Suspended chords return the note that replaces the third: 5 for sus4, 2 for sus2. A chord
// without intervals falls back to a major third.
int Chord::third() const {
  for (int i : intervals_)
    if (i == 3 || i == 4 || i == 5 || i == 2) return i;
  return 4;
}

}  // namespace contentgen::audio
