/*
 * Synthesizes the stage effects from layered notes and drum hits, plus one looping tune that goes
 * through Arranger instead. Each effect allocates a signal of fixed length, mixes its layers into
 * it and passes it to finish() for reverb and level. The table at the end pairs every output path
 * with its function, so nothing is rendered until a caller invokes an entry.
 */
#include "audio/StageSounds.h"

#include <cmath>

#include "audio/Arranger.h"
#include "audio/Drums.h"
#include "audio/PatchBook.h"
#include "audio/Reverb.h"
#include "audio/SongSheet.h"
#include "audio/Synth.h"

namespace contentgen::audio {
namespace {

// Filtered noise: the body of rumbles, whooshes and claps of thunder.
Patch noise(float cutoff, Envelope envelope, float gain = 0.5f) {
  // Noise has no pitch of its own, so the pitch in its note events can matter only through the
  // patch's key tracking of the cutoff.
  Patch p;
  p.sine = 0;
  p.noise = 1;
  p.cutoff = cutoff;
  p.resonance = 0.2f;
  p.envelope = envelope;
  p.gain = gain;
  return p;
}

Signal finish(Signal s, float peak, float room) {
  // Reverb is mixed in before the level is measured, so the target covers dry and wet sound
  // together: a measured peak of 1.6 with a target of 0.8 halves everything.
  if (room > 0) {
    Reverb reverb(0.5f, 0.4f);
    s.mix(reverb.process(s), room);
  }
  // A silent signal is left as it is, because its peak of 0 cannot be a divisor.
  if (const float p = s.peak(); p > 0) s.scale(peak / p);
  return s;
}

// A far rumble that grows for 4.7 seconds (with a horn), then the clatter of the cars
// going by, fading as the last one leaves.
Signal trainPasses() {
  // The length has to leave room for the last release, since Synth::play stops writing at the
  // final frame.
  Signal s(Signal::framesFor(8.5));
  Synth::play(s, noise(180, Envelope(4.2f, 0.5f, 1, 0.4f), 0.35f), {0, 4.6, 40, 1, 0, 3});
  Patch horn = PatchBook::buzz();
  horn.gain = 0.25f;
  Synth::play(s, horn, {3.6, 0.7, 55, 0.8f, -0.3f, 4});
  Synth::play(s, horn, {3.6, 0.7, 59, 0.8f, -0.3f, 5});
  Synth::play(s, noise(900, Envelope(0.05f, 0.5f, 0.9f, 1.2f), 0.6f), {4.7, 2.4, 50, 1, 0, 6});
  // The step gives 14 hits, the last at about 7.17 seconds. Their seeds come from the time and
  // grow by about 19 per step, so no two hits share one.
  for (double t = 4.7; t < 7.2; t += 0.19) {
    Drums::Hit h;
    h.drum = Drum::Tom;
    h.start = t;
    h.velocity = 0.7f;
    h.tune = 0.6f;
    h.seed = std::uint64_t(t * 100);
    Drums::play(s, h);
  }
  return finish(s, 0.8f, 0.15f);
}

// A higher tilt brightens the rush of air and raises the engine: 1.3 gives a cutoff of 1560 and a
// pitch of 50.2, against 1200 and 49 at 1.0.
Signal carPass(float tilt) {
  Signal s(Signal::framesFor(1.4));
  Synth::play(s, noise(1200 * tilt, Envelope(0.35f, 0.3f, 0.6f, 0.45f), 0.6f), {0, 0.5, 50, 1, -0.6f, 11});
  Patch engine = PatchBook::buzz();
  // The fall nears 9 semitones without reaching it; 0.6 seconds into the note it is about 4.4.
  engine.pitchDropSemitones = 9;
  engine.pitchDropTime = 0.9f;
  engine.gain = 0.3f;
  Synth::play(s, engine, {0.1, 0.6, 45 + 4 * tilt, 0.8f, 0.4f, 12});
  return finish(s, 0.75f, 0.1f);
}
// The sound table stores plain function pointers without arguments, so each variant needs its own
// wrapper.
Signal carPass0() { return carPass(1.0f); }
Signal carPass1() { return carPass(1.3f); }

Signal thunder(double crackAt, float cutoff) {
  Signal s(Signal::framesFor(3.2));
  Synth::play(s, noise(4000, Envelope(0.002f, 0.25f, 0, 0.1f), 0.7f), {crackAt, 0.05, 60, 1, 0.2f, 21});
  // The rumble is timed from the crack, so crackAt moves both together.
  Synth::play(s, noise(cutoff, Envelope(0.08f, 1.6f, 0.3f, 1.0f), 0.8f), {crackAt + 0.05, 1.4, 40, 1, 0, 22});
  return finish(s, 0.85f, 0.3f);
}
Signal thunder1() { return thunder(0, 260); }
Signal thunder2() { return thunder(0.08, 180); }

// A big switch thrown, then the hum of the lights (or only the switch and a fading hum).
Signal lights(bool on) {
  Signal s(Signal::framesFor(on ? 2.0 : 1.4));
  Drums::Hit clunk;
  clunk.drum = Drum::Kick;
  clunk.tune = 0.7f;
  Drums::play(s, clunk);
  // The same hit is used again with only drum and start changed, so the lower tune applies to both
  // halves of the switch.
  clunk.drum = Drum::Wood;
  clunk.start = 0.02;
  Drums::play(s, clunk);
  Patch hum = PatchBook::squareComp();
  hum.envelope = on ? Envelope(0.3f, 0.5f, 0.8f, 0.6f) : Envelope(0.01f, 0.6f, 0, 0.2f);
  hum.gain = 0.12f;
  // Pitches 33 and 45 are an octave apart, 55 and 110 Hz.
  Synth::play(s, hum, {0.05, on ? 1.2 : 0.3, 33, 0.7f, 0, 31});
  Synth::play(s, hum, {0.05, on ? 1.2 : 0.3, 45, 0.5f, 0, 32});
  return finish(s, 0.8f, 0.25f);
}
Signal lightsOn() { return lights(true); }
Signal lightsOff() { return lights(false); }

// A cartoon "bonk" and a falling whistle.
Signal dancerDeath() {
  Signal s(Signal::framesFor(1.2));
  Drums::Hit bonk;
  bonk.drum = Drum::Tom;
  bonk.tune = 1.6f;
  Drums::play(s, bonk);
  Patch slide = PatchBook::whistle();
  slide.pitchDropSemitones = 14;
  slide.pitchDropTime = 0.7f;
  Synth::play(s, slide, {0.05, 0.7, 88, 0.8f, 0, 41});
  return finish(s, 0.75f, 0.1f);
}

// The school's angry text box: a harsh handheld-console buzz; and its growl.
Signal angryTextBox() {
  Signal s(Signal::framesFor(0.6));
  Patch p = PatchBook::chipLead();
  p.square = 1;
  p.crushSteps = 6;
  // The beeps alternate between pitches 50 and 56, one every 0.1 seconds. With 6 crush steps, a
  // sample of 0.4 becomes 2 / 6.
  for (int i = 0; i < 4; ++i) Synth::play(s, p, {i * 0.1, 0.07, 50.0f + (i % 2) * 6, 1, 0, 51});
  return finish(s, 0.7f, 0);
}
Signal angry() {
  Signal s(Signal::framesFor(1.0));
  Patch p = PatchBook::chipBass();
  p.pitchDropSemitones = 7;
  p.pitchDropTime = 0.6f;
  Synth::play(s, p, {0, 0.7, 40, 1, 0, 61});
  return finish(s, 0.75f, 0);
}

// The schoolyard's tune: a cheerful handheld-console loop in C major.
Signal bentotin() {
  SongSheet s;
  s.title = "Bentotin";
  s.bpm = 100;
  s.loop = true;
  // With no tail and no reverb send, nothing is added after the last section that would hold up
  // the loop's return to the start.
  s.tail = 0;
  Style& st = s.style;
  st.chip = true;
  st.lead = PatchBook::chipLead();
  st.bass = PatchBook::chipBass();
  st.comp = PatchBook::chipComp();
  st.arp = PatchBook::chipComp();
  st.drumLevel = 0.3f;
  st.reverbSend = 0;
  s.grooves["yard"] = {
      "X.......X.......", "....X.......X...", "x.x.x.x.x.x.x.x.", "", "r---f---r---f---", "..x...x...x...x.", ""};
  s.sections = {
      SectionSheet::played("C Am", "yard", "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4"),
      SectionSheet::played("F G", "yard", "A5:2 F5:2 A5:4 G5:2 D5:2 G5:4"),
      SectionSheet::played("C Am", "yard", "E5:2 G5:2 C6:4 D6:2 C6:2 A5:4"),
      SectionSheet::played("F G", "yard", "F5:2 A5:2 G5:4 C5:8"),
  };
  // This goes out at the arranger's own level, without finish().
  return Arranger::render(s).instrumental;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept.
const std::vector<StageSounds::Sound>& StageSounds::all() {
  static const std::vector<Sound> sounds = {
      {"assets/sounds/train_passes.ogg", trainPasses},
      {"assets/sounds/carPass0.ogg", carPass0},
      {"assets/sounds/carPass1.ogg", carPass1},
      {"assets/sounds/thunder_1.ogg", thunder1},
      {"assets/sounds/thunder_2.ogg", thunder2},
      {"assets/sounds/Lights_Turn_On.ogg", lightsOn},
      {"assets/sounds/Lights_Shut_off.ogg", lightsOff},
      {"assets/sounds/dancerdeath.ogg", dancerDeath},
      {"assets/sounds/ANGRY_TEXT_BOX.ogg", angryTextBox},
      {"assets/sounds/ANGRY.ogg", angry},
      {"assets/music/Bentotin.ogg", bentotin},
  };
  return sounds;
}

}  // namespace contentgen::audio
