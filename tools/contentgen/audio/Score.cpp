/*
 * Lays the sections out in seconds first, then reads their melodies, because unitTime needs the
 * start and tempo of the section it is asked about.
 */
#include "audio/Score.h"

#include <sstream>
#include <stdexcept>

#include "audio/Chord.h"

namespace contentgen::audio {

Score::Score(const SongSheet& sheet) : sheet_(sheet) {
  if (sheet.sections.empty()) throw std::runtime_error(sheet.title + ": no sections");
  double bpm = sheet.bpm;
  double t = 0;
  for (const SectionSheet& s : sheet.sections) {
    // A section without its own tempo keeps the one before it.
    if (s.bpm > 0) bpm = s.bpm;
    starts_.push_back(t);
    bpms_.push_back(bpm);
    t += sheet.beatsPerSection * 60.0 / bpm;
  }
  starts_.push_back(t);

  int phrase = -1;
  Singer previous = Singer::None;
  for (int i = 0; i < int(sheet.sections.size()); ++i) {
    const SectionSheet& s = sheet.sections[i];
    // A section without a singer ends the phrase: the same singer before and after such a gap gets
    // two phrase numbers.
    if (s.singer != Singer::None && s.singer != previous) ++phrase;
    previous = s.singer;
    if (!s.voice.empty()) {
      if (s.singer == Singer::None) throw std::runtime_error(sheet.title + ": a sung section needs a singer");
      readMelody(i, s.voice, s.singer, phrase, vocals_);
    }
    if (!s.lead.empty()) readMelody(i, s.lead, Singer::None, -1, leads_);
  }
}

double Score::unitTime(int section, int unit) const {
  const double unitBeats = 1.0 / sheet_.unitsPerBeat;
  double beats = unit * unitBeats;
  // The bound keeps swing off the section's end, which must equal the next start even when the
  // unit count is odd.
  if (unit % 2 == 1 && unit < unitsPerSection()) beats += sheet_.swing * unitBeats;
  return starts_[section] + beats * 60.0 / bpms_[section];
}

void Score::readMelody(int section, const std::string& text, Singer singer, int phrase, std::vector<ScoreNote>& out) {
  std::istringstream in(text);
  std::string token;
  int unit = 0;
  while (in >> token) {
    if (token == "|") continue;
    const auto colon = token.find(':');
    if (colon == std::string::npos) throw std::runtime_error(sheet_.title + ": bad melody token " + token);
    const int units = std::stoi(token.substr(colon + 1));
    const std::string name = token.substr(0, colon);
    if (name != "r") {
      ScoreNote n;
      n.section = section;
      n.unit = unit;
      n.units = units;
      n.start = unitTime(section, unit);
      // Measured between two swung times, so a note ends exactly where the next begins.
      n.length = unitTime(section, unit + units) - n.start;
      n.pitch = Chord::noteNumber(name);
      n.singer = singer;
      n.phrase = phrase;
      out.push_back(n);
    }
    // Rests advance the position too, though they add no note.
    unit += units;
  }
  // A miscounted melody stops here with the section's index, counted from zero, instead of
  // drifting against the bar.
  if (unit != unitsPerSection())
    throw std::runtime_error(sheet_.title + ": section " + std::to_string(section) + " melody has " +
                             std::to_string(unit) + " units, not " + std::to_string(unitsPerSection()));
}

}  // namespace contentgen::audio
