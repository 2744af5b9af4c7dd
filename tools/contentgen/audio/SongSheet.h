#pragma once
#include <map>
#include <string>
#include <vector>

#include "audio/Patch.h"

namespace contentgen::audio {

enum class Singer { None, Opponent, Player };

// One section's accompaniment, one character per grid unit of the section:
// drums use 'X' (accent), 'x', 'o' (ghost), '.'; the hat lane also takes 'O' (open) and
// 'c' (crash); bass uses 'r' root, 't' third, 'f' fifth, 's' seventh, 'o' octave, '-' hold,
// '.' rest; comp uses 'x'/'X' for a chord hit, '-' hold, '.' rest; arp uses chord-tone
// digits '0'..'7' (4 and up an octave higher), '-' and '.'.
struct Groove {
  std::string kick, snare, hat, perc, bass, comp, arp;
};

// One section of a song: 'beatsPerSection' beats. Melodies are "NOTE:UNITS" tokens
// ("F#4:2", "r:1" for a rest, "|" is only a visual bar line) filling the section exactly.
struct SectionSheet {
  std::string chords;  // chord symbols spread evenly over the section
  std::string groove;
  Singer singer = Singer::None;
  std::string voice;  // sung by the singer of the section
  std::string lead;   // played by the lead instrument
  double bpm = 0;     // above 0: the tempo changes at the start of this section

  static SectionSheet sung(Singer who, const char* chords, const char* groove, const char* voice, double bpm = 0) {
    return {chords, groove, who, voice, "", bpm};
  }
  static SectionSheet played(const char* chords, const char* groove, const char* lead) {
    return {chords, groove, Singer::None, "", lead, 0};
  }
};

struct Style {
  Patch lead, bass, comp, arp, opponent, player;
  bool chip = false;
  float drumLevel = 0.5f;
  float reverbSend = 0.2f, voiceReverbSend = 0.06f;
  float roomSize = 0.6f, damping = 0.4f;
  int bassLowest = 36;  // the bass root is placed in [bassLowest, bassLowest + 12)
  int compLowest = 55;
  float opponentPan = -0.35f, playerPan = 0.35f;
  float leadPan = 0.15f, arpPan = -0.25f;
};

struct SongSheet {
  std::string title;
  double bpm = 120;
  int beatsPerSection = 4;
  int unitsPerBeat = 4;
  double swing = 0;   // odd grid units come this fraction of a unit late
  double tail = 2.5;  // seconds of ring-out after the last section
  bool loop = false;  // render as a seamless loop of exactly the sections' length
  Style style;
  std::map<std::string, Groove> grooves;
  std::vector<SectionSheet> sections;
  // Chart difficulty: the grid units within a beat where easier charts keep notes (notes a
  // beat long or longer are always kept), and the scroll speeds.
  std::vector<int> normalUnits, easyUnits;
  double speedEasy = 1.8, speedNormal = 2.1, speedHard = 2.4;
};

}  // namespace contentgen::audio
