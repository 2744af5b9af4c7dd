/*
 * Defines the voice clips and the looping music for cutscenes. The clips are played note by note
 * into a signal of fixed length and scaled to a set peak at the end, with reverb mixed in before
 * that for the speech and the scream. The music is only described here, as song sheets with
 * patches, a groove and four chord sections. effects() hands out functions, so a clip is
 * synthesized when its render is called, not when the list is made.
 */
#include "audio/CutsceneAudio.h"

#include <algorithm>

#include "audio/PatchBook.h"
#include "audio/Reverb.h"
#include "audio/Synth.h"
#include "common/Rng.h"

namespace contentgen::audio {
namespace {

using S = SectionSheet;

// A gruff sung phrase of the captain: `syllables` hops about a low note, lasting about
// `seconds`, then silence to the clip's end.
Signal speech(uint64_t seed, double seconds, int syllables, float base, double clipLength) {
  // The fixed seed makes a line come out the same on every run, as long as the order of the draws
  // below is kept.
  Rng rng(seed);
  Patch voice = PatchBook::voice(0.78f, 0.9f, 0.25f, 5, 0.25f);
  voice.consonant = 0.55f;
  Signal dry(Signal::framesFor(clipLength));
  const double step = seconds / syllables;
  const float hops[] = {0, 3, 5, -2, 7, 2, -5};
  for (int i = 0; i < syllables; ++i) {
    // A syllable fills only part of its step, which leaves a gap before the next. For 9 syllables
    // in 2.6 seconds the step is about 0.29 s and a syllable lasts 0.16 to 0.25 s.
    const double length = step * rng.range(0.55, 0.85);
    Patch p = voice;
    // Every fifth syllable (i = 4, 9, 14...) gets a pitch drop spread over its length. It is set
    // on a copy, so the following syllables start again from the plain voice.
    if (i % 5 == 4) {
      p.pitchDropSemitones = 3;
      p.pitchDropTime = float(length);
    }
    // Braces evaluate their items from left to right, so the hop is drawn before the loudness.
    // Adding i to the seed gives each syllable of a phrase its own.
    Synth::play(dry, p,
                {0.05 + i * step, length, base + hops[rng.intRange(0, 6)], float(rng.range(0.75, 1)), 0,
                 seed * 64 + uint64_t(i)});
  }
  Reverb room(0.4f, 0.45f);
  dry.mix(room.process(dry), 0.14f);
  // Scaling comes after the reverb, since the mix changes the peak. The test avoids dividing by
  // zero on a silent clip.
  if (const float peak = dry.peak(); peak > 0) dry.scale(0.8f / peak);
  return dry;
}

// In these four calls the clip is longer than the speech, here 3.2 s against 2.6 s, which leaves
// room for the last syllable and the reverb to ring out.
Signal wellWellWell() { return speech(0x7a1, 2.6, 9, 45, 3.2); }
Signal killYou() { return speech(0x7a2, 5.2, 16, 47, 6); }
Signal tankSong2() { return speech(0x7a3, 10.5, 34, 46, 11.5); }
Signal strainCutscene() { return speech(0x7a4, 33, 90, 45, 35.5); }

Signal bfBeep() {
  Patch p = PatchBook::voice(1.2f);
  Signal dry(Signal::framesFor(0.8));
  Synth::play(dry, p, {0.02, 0.25, 76, 1, 0, 1});
  // Starts at 0.3 s, just after the first note ends at 0.27 s, and five semitones higher.
  Synth::play(dry, p, {0.3, 0.35, 81, 1, 0, 2});
  if (const float peak = dry.peak(); peak > 0) dry.scale(0.8f / peak);
  return dry;
}

// The spirit's scream: a buzzing wail climbing and breaking over five seconds.
Signal scream() {
  Patch p = PatchBook::buzz();
  p.vibratoRate = 9;
  p.vibratoSemitones = 0.8f;
  p.envelope = Envelope(0.3f, 0.5f, 0.9f, 0.6f);
  Signal dry(Signal::framesFor(5.2));
  // The wails start 1.1 s apart and last 1.2 s, so each overlaps the next by 0.1 s. Their pitches
  // climb by three semitones: 58, 61, 64, 67. The last is held until 4.6 s, so the shriek at 4.2 s
  // breaks in over it.
  for (int k = 0; k < 4; ++k)
    Synth::play(dry, p, {0.1 + k * 1.1, 1.2, float(58 + k * 3), 1, k % 2 ? 0.3f : -0.3f, uint64_t(k)});
  Patch shriek = PatchBook::chipLead();
  shriek.pitchDropSemitones = -12;
  shriek.pitchDropTime = 0.8f;
  Synth::play(dry, shriek, {4.2, 0.8, 84, 0.8f, 0, 9});
  Reverb room(0.7f, 0.3f);
  dry.mix(room.process(dry), 0.35f);
  if (const float peak = dry.peak(); peak > 0) dry.scale(0.85f / peak);
  return dry;
}

// A track that loops seamlessly, as the intros' music must.
SongSheet loop(const char* title, double bpm) {
  SongSheet s;
  s.title = title;
  s.bpm = bpm;
  s.loop = true;
  s.tail = 0;
  return s;
}

SongSheet march() {
  SongSheet s = loop("War March", 100);
  s.style.lead = PatchBook::whistle();
  s.style.bass = PatchBook::pluckBass();
  s.style.comp = PatchBook::squareComp();
  s.style.arp = PatchBook::harp();
  s.style.drumLevel = 0.4f;
  s.grooves["a"] = {
      "X.......X...X...", "....X.......X.xx", "x.x.x.x.x.x.x.x.", "", "r---r---f---r---", "x...x...x...x...", ""};
  // The lengths in each melody add up to 16, matching the 16 characters of the groove's filled
  // rows. Keep both in step when editing.
  s.sections = {
      S::played("Cm", "a", "G4:4 C5:4 Eb5:4 D5:4"),
      S::played("Ab", "a", "C5:4 Ab4:4 Eb5:6 D5:2"),
      S::played("Fm", "a", "F4:4 Ab4:4 C5:4 Bb4:4"),
      S::played("G7", "a", "B4:8 D5:4 G4:4"),
  };
  return s;
}

SongSheet eerie() {
  SongSheet s = loop("Eerie School", 70);
  s.style.lead = PatchBook::chipLead();
  // Must follow the patch assignment, which would overwrite the gain.
  s.style.lead.gain = 0.18f;
  s.style.bass = PatchBook::chipBass();
  s.style.comp = PatchBook::chipComp();
  s.style.arp = PatchBook::chipComp();
  s.style.chip = true;
  s.style.drumLevel = 0.15f;
  s.style.reverbSend = 0.3f;
  s.grooves["a"] = {"X...............", "", "", "", "r-------r-------", "x-------x-------", "0...1...2...1..."};
  s.sections = {
      S::played("Am", "a", "E5:6 D#5:2 E5:8"),
      S::played("Fm", "a", "C5:6 B4:2 C5:8"),
      S::played("Am", "a", "A5:4 G#5:4 E5:8"),
      S::played("E7", "a", "G#4:8 B4:8"),
  };
  return s;
}

}  // namespace

std::vector<MusicBook::Track> CutsceneAudio::tracks() {
  return {{"assets/music/WARBLEX.ogg", march()}, {"assets/music/BentotinScary.ogg", eerie()}};
}

const std::vector<SoundEffects::Effect>& CutsceneAudio::effects() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<SoundEffects::Effect> all = {
      {"assets/sounds/wellWellWell.ogg", wellWellWell},
      {"assets/sounds/killYou.ogg", killYou},
      {"assets/sounds/bfBeep.ogg", bfBeep},
      {"assets/sounds/tankSong2.ogg", tankSong2},
      {"assets/sounds/strainCutscene.ogg", strainCutscene},
      {"assets/sounds/Dovrin_Dies.ogg", scream},
  };
  return all;
}

}  // namespace contentgen::audio
