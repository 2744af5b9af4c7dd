/*
 * Renders a song sheet into two tracks, the instrumental and the voices. For each section a
 * SectionPlayer turns the groove's text patterns into notes and drum hits and adds them to shared
 * stems; the lead melody joins them, and the stems are then summed and given reverb. The vocals go
 * straight to their own track. Both tracks are brought to a set peak at the end, and a looping
 * song is rendered twice over so that its start can carry the ringing of its end.
 */
#include "audio/Arranger.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "audio/Chord.h"
#include "audio/Drums.h"
#include "audio/Reverb.h"
#include "common/Rng.h"
#include "audio/Synth.h"

namespace contentgen::audio {
namespace {

constexpr float kVoiceGap = 0.045f;  // singers breathe between notes, so every note is heard anew

// Splits the text at white space, so an empty or blank one gives no chords, which the
// SectionPlayer constructor rejects.
std::vector<Chord> chordsOf(const SectionSheet& section) {
  std::istringstream in(section.chords);
  std::vector<Chord> chords;
  std::string symbol;
  while (in >> symbol) chords.push_back(Chord::parse(symbol));
  return chords;
}

// Loudness of a pattern character: 1 for X, O and c, 0.75 for x, 0.4 for o, and 0 for anything
// else.
float velocityOf(char c) {
  switch (c) {
    case 'X':
    case 'O':
    case 'c':
      return 1.0f;
    case 'x':
      return 0.75f;
    case 'o':
      return 0.4f;
  }
  return 0;
}

// Each instrument plays into a stem of its own; the stems are balanced and summed at the end.
struct Stems {
  explicit Stems(std::size_t frames)
      : drums(frames), bass(frames), comp(frames), arp(frames), lead(frames), send(frames) {}
  Signal drums, bass, comp, arp, lead, send;
};

// Plays one section into the stems. It keeps references to the score and the stems, so both must
// outlive it.
class SectionPlayer {
 public:
  // The generator's seed depends on the section number, so editing one section's patterns leaves
  // the random details of the others alone.
  SectionPlayer(const Score& score, int section, Stems& out)
      : score_(score),
        sheet_(score.sheet()),
        index_(section),
        section_(sheet_.sections[section]),
        chords_(chordsOf(section_)),
        out_(out),
        rng_(0xC0FFEEull + section) {
    const auto found = sheet_.grooves.find(section_.groove);
    if (found == sheet_.grooves.end()) throw std::runtime_error(sheet_.title + ": no groove " + section_.groove);
    groove_ = &found->second;
    if (chords_.empty()) throw std::runtime_error(sheet_.title + ": section without chords");
  }

  // The calls share one generator, so a changed order or an added hit alters the velocities and
  // seeds of whatever is played later in the section.
  void play() {
    drums(groove_->kick, Drum::Kick, 0.0f);
    drums(groove_->snare, Drum::Snare, 0.05f);
    drums(groove_->hat, Drum::HatClosed, 0.2f);
    drums(groove_->perc, sheet_.style.chip ? Drum::HatClosed : Drum::Shaker, -0.3f);
    tones(
        groove_->bass, [&](char c, int unit) { return bassPitch(c, unit); }, sheet_.style.bass, 0.0f, out_.bass);
    comp();
    tones(
        groove_->arp, [&](char c, int unit) { return arpPitch(c, unit); }, sheet_.style.arp, sheet_.style.arpPan,
        out_.arp);
  }

 private:
  // Spreads the chords evenly over the section by whole-number division. With 4 chords over 64
  // units, unit 15 gives 60 / 64 = 0 and unit 16 gives 1.
  const Chord& chordAt(int unit) const {
    const int per = score_.unitsPerSection();
    return chords_[std::min<std::size_t>(chords_.size() - 1, std::size_t(unit) * chords_.size() / per)];
  }

  // An empty pattern means the instrument is silent; any other needs exactly one character per
  // unit, or the notes would drift against the section.
  void checkLength(const std::string& pattern) const {
    if (!pattern.empty() && int(pattern.size()) != score_.unitsPerSection())
      throw std::runtime_error(sheet_.title + ": groove " + section_.groove + " pattern '" + pattern +
                               "' has the wrong length");
  }

  void drums(const std::string& pattern, Drum base, float pan) {
    checkLength(pattern);
    for (int u = 0; u < int(pattern.size()); ++u) {
      const char c = pattern[u];
      if (c == '.' || c == ' ') continue;
      Drum drum = base;
      // A capital O opens the hat in hat rows only, whereas c turns the hit into a crash in any
      // row.
      if (base == Drum::HatClosed && c == 'O') drum = Drum::HatOpen;
      if (c == 'c') drum = Drum::Crash;
      Drums::Hit hit;
      hit.drum = drum;
      hit.start = score_.unitTime(index_, u);
      hit.velocity = velocityOf(c) * (0.94f + 0.06f * float(rng_.uniform())) * sheet_.style.drumLevel;
      hit.pan = pan;
      hit.seed = rng_.next();
      Drums::play(out_.drums, hit, sheet_.style.chip);
    }
  }

  // Turns a step letter into a pitch above the root. The third comes from the chord, but f, s and
  // o are fixed at 7, 10 and 12 semitones. Other letters throw.
  int bassPitch(char c, int unit) const {
    const Chord& chord = chordAt(unit);
    const int root = chord.rootFrom(sheet_.style.bassLowest);
    switch (c) {
      case 'r':
        return root;
      case 't':
        return root + chord.third();
      case 'f':
        return root + 7;
      case 's':
        return root + 10;
      case 'o':
        return root + 12;
    }
    throw std::runtime_error(sheet_.title + ": bad bass step");
  }

  // Digits 0 to 3 pick a chord tone and 4 to 7 the same tones an octave up: 5 is tone 1 plus 12.
  // The second modulo wraps short chords, so with three tones a 3 gives tone 0 again.
  int arpPitch(char c, int unit) const {
    const auto tones = chordAt(unit).voicing(sheet_.style.compLowest + 12);
    const int n = c - '0';
    if (n < 0 || n > 7) throw std::runtime_error(sheet_.title + ": bad arpeggio step");
    return tones[n % 4 % tones.size()] + 12 * (n / 4);
  }

  // Walks a pattern: a unit where starts(c) holds begins a note, each '-' after it holds
  // the note on, and play(c, unit, endUnit) gets each note.
  template <typename Starts, typename Play>
  void eachNote(const std::string& pattern, Starts starts, Play play) {
    checkLength(pattern);
    const int n = int(pattern.size());
    for (int u = 0; u < n; ++u) {
      const char c = pattern[u];
      if (!starts(c)) continue;
      // end is one past the last held unit: in "x--." the note at 0 ends at 3. It can equal the
      // pattern length, and then the note lasts to the section's end.
      int end = u + 1;
      while (end < n && pattern[end] == '-') ++end;
      play(c, u, end);
    }
  }

  // A note letter starts a note, '-' holds it, anything else ends it.
  template <typename PitchOf>
  void tones(const std::string& pattern, PitchOf pitchOf, const Patch& patch, float pan, Signal& stem) {
    eachNote(
        pattern, [](char c) { return c != '-' && c != '.' && c != ' '; },
        [&](char c, int u, int end) {
          NoteEvent note;
          note.start = score_.unitTime(index_, u);
          // Shortening the note to 92 percent separates it from the next one.
          note.length = (score_.unitTime(index_, end) - note.start) * 0.92;
          note.pitch = float(pitchOf(c, u));
          note.velocity = 0.9f + 0.1f * float(rng_.uniform());
          note.pan = pan;
          note.seed = rng_.next();
          Synth::play(stem, patch, note);
        });
  }

  void comp() {
    eachNote(
        groove_->comp, [](char c) { return c == 'x' || c == 'X'; },
        [&](char c, int u, int end) {
          const double start = score_.unitTime(index_, u);
          const double length = (score_.unitTime(index_, end) - start) * 0.9;
          // The chord is read where the note starts and kept while it is held, even if the
          // section's chord changes meanwhile.
          const auto notes = chordAt(u).voicing(sheet_.style.compLowest);
          for (std::size_t k = 0; k < notes.size(); ++k) {
            NoteEvent note;
            note.start = start + 0.004 * k;  // a slight strum
            note.length = length;
            note.pitch = float(notes[k]);
            note.velocity = velocityOf(c) * (0.85f + 0.1f * float(rng_.uniform()));
            note.pan = (k % 2 ? 0.2f : -0.2f);
            note.seed = rng_.next();
            Synth::play(out_.comp, sheet_.style.comp, note);
          }
        });
  }

  // Fields are initialised in the order declared here: section_ needs sheet_, and chords_ needs
  // section_, so keep them in this order.
  const Score& score_;
  const SongSheet& sheet_;
  int index_;
  const SectionSheet& section_;
  std::vector<Chord> chords_;
  const Groove* groove_ = nullptr;
  Stems& out_;
  Rng rng_;
};

// Renders a finished note list, for the leads as well as the vocals; a note's singer selects its
// patch and pan.
void playMelody(const std::vector<ScoreNote>& notes, const Style& style, Signal& out) {
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const ScoreNote& n = notes[i];
    const bool sung = n.singer != Singer::None;
    const Patch& patch = n.singer == Singer::Opponent ? style.opponent
                         : n.singer == Singer::Player ? style.player
                                                      : style.lead;
    NoteEvent e;
    e.start = n.start;
    // The gap is 45 milliseconds, or 30 percent of a note shorter than 150. A note of 0.5 seconds
    // sounds for 0.455 and one of 0.1 for 0.07; nothing goes below 0.03.
    e.length = std::max(0.03, n.length - std::min<double>(kVoiceGap, n.length * 0.3));
    e.pitch = float(n.pitch);
    // Varies the loudness in a fixed cycle of five notes, with remainders 0, 2, 4, 1, 3, between
    // 0.92 and 1, without a random generator.
    e.velocity = 0.92f + 0.08f * float((i * 7) % 5) / 4.0f;
    e.pan = n.singer == Singer::Opponent ? style.opponentPan
            : n.singer == Singer::Player ? style.playerPan
                                         : style.leadPan;
    e.seed = sung ? std::uint64_t(i * 3 + n.pitch) : std::uint64_t(i + 1);
    Synth::play(out, patch, e);
  }
}

}  // namespace

Arranger::Result Arranger::renderOnce(const Score& score) {
  const SongSheet& sheet = score.sheet();
  const std::size_t frames = Signal::framesFor(score.length());
  Result out{Signal(frames), Signal(frames)};
  Stems stems(frames);
  // Sections add to the same full-length stems, so a note's ringing is not cut off at a section
  // border.
  for (int s = 0; s < score.sectionCount(); ++s) SectionPlayer(score, s, stems).play();
  playMelody(score.leads(), sheet.style, stems.lead);

  const Style& st = sheet.style;
  const std::pair<const Signal*, float> mix[] = {
      {&stems.drums, 1.0f}, {&stems.bass, 1.0f}, {&stems.comp, 1.0f}, {&stems.arp, 1.0f}, {&stems.lead, 1.0f}};
  for (const auto& [stem, gain] : mix) out.instrumental.mix(*stem, gain);
  // The reverb is fed with comp, arpeggio and lead in full and the drums at 0.3. The bass is left
  // out and stays dry.
  stems.send.mix(stems.comp, 1.0f);
  stems.send.mix(stems.arp, 1.0f);
  stems.send.mix(stems.lead, 1.0f);
  stems.send.mix(stems.drums, 0.3f);
  playMelody(score.vocals(), sheet.style, out.voices);
  // Setting this variable, even to an empty value, prints the levels to stderr and does not alter
  // the sound. The names must keep the order of mix.
  if (std::getenv("CONTENTGEN_STEMS")) {
    const char* names[] = {"drums", "bass", "comp", "arp", "lead"};
    std::fprintf(stderr, "%s voices rms %.4f\n", sheet.title.c_str(), out.voices.rms());
    for (int i = 0; i < 5; ++i)
      std::fprintf(stderr, "%s %s rms %.4f peak %.3f\n", sheet.title.c_str(), names[i], mix[i].first->rms(),
                   mix[i].first->peak());
  }
  Reverb room(st.roomSize, st.damping);
  out.instrumental.mix(room.process(stems.send), st.reverbSend);

  if (sheet.style.voiceReverbSend > 0) {
    Reverb vocalRoom(sheet.style.roomSize * 0.6f, 0.5f);
    out.voices.mix(vocalRoom.process(out.voices), sheet.style.voiceReverbSend);
  }
  // Both tracks are mastered to fixed peaks so every song plays at the same loudness.
  for (auto [track, target] : {std::pair{&out.instrumental, 0.82f}, std::pair{&out.voices, 0.72f}}) {
    // A silent track, such as the voices of a song without vocals, has a peak of 0 and is skipped
    // to avoid dividing by it. A peak of 1.64 in the instrumental gives a factor of 0.5.
    if (const float peak = track->peak(); peak > 0) track->scale(target / peak);
    track->softClip(0.98f);
  }
  return out;
}

Arranger::Result Arranger::render(const SongSheet& sheet) {
  if (!sheet.loop) return renderOnce(Score(sheet));
  // Play the loop twice and keep the second pass: it starts with the first pass's tails.
  SongSheet twice = sheet;
  // The range comes from the untouched sheet, because a vector must not insert a range of its own
  // elements.
  twice.sections.insert(twice.sections.end(), sheet.sections.begin(), sheet.sections.end());
  twice.tail = 0;
  const Score once(sheet);
  // Measured on the single pass up to the end of the music, without the tail, so the cut falls
  // exactly where the second pass begins.
  const std::size_t loopFrames = Signal::framesFor(once.musicEnd());
  Result full = renderOnce(Score(twice));
  return {full.instrumental.slice(loopFrames, loopFrames), full.voices.slice(loopFrames, loopFrames)};
}

}  // namespace contentgen::audio
