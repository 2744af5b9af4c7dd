/*
 * Each function starts from a default Patch and overrides the fields that shape its instrument.
 * The default has sine at 1, so a sound built from other waves has to set it to 0 or a plain sine
 * would be mixed in. Patches are returned by value, so callers can adjust their copy, as MusicBook
 * does with gain.
 */
#include "audio/PatchBook.h"

namespace contentgen::audio {

Patch PatchBook::whistle() {
  Patch p;
  p.sine = 0.6f;
  p.saw = 0.3f;
  p.cutoff = 4200;
  p.vibratoRate = 5.6f;
  p.vibratoSemitones = 0.15f;
  // Vibrato waits this many seconds, so quick notes stay straight and held ones begin to waver.
  p.vibratoDelay = 0.12f;
  p.scoopSemitones = 0.6f;
  p.scoopTime = 0.025f;
  p.envelope = Envelope(0.012f, 0.2f, 0.8f, 0.06f);
  p.gain = 0.3f;
  return p;
}

// The low cutoff keeps the held note dark, while the short filter envelope brightens its start,
// which gives the pluck.
Patch PatchBook::pluckBass() {
  Patch p;
  p.sine = 0;
  p.triangle = 0.9f;
  p.saw = 0.25f;
  p.cutoff = 420;
  p.filterEnvOctaves = 2.2f;
  p.filterDecay = 0.1f;
  p.envelope = Envelope(0.003f, 0.28f, 0.35f, 0.06f);
  p.gain = 0.24f;
  return p;
}

Patch PatchBook::roundBass() {
  Patch p;
  p.sine = 0.9f;
  p.saw = 0.15f;
  p.cutoff = 650;
  p.envelope = Envelope(0.006f, 0.5f, 0.7f, 0.08f);
  p.gain = 0.22f;
  return p;
}

// The modulating partial fades with fmDecay, so a note starts bright and mellows towards a plain
// sine.
Patch PatchBook::electricKeys() {
  Patch p;
  p.sine = 1;
  p.fmRatio = 1;
  p.fmIndex = 1.3f;
  p.fmDecay = 0.35f;
  p.tremoloDepth = 0.25f;
  p.tremoloRate = 4.2f;
  p.envelope = Envelope(0.003f, 1.1f, 0.35f, 0.3f);
  p.gain = 0.08f;
  return p;
}

Patch PatchBook::squareComp() {
  Patch p;
  p.sine = 0;
  p.square = 0.45f;
  p.saw = 0.3f;
  p.pulseWidth = 0.35f;
  // Two copies 14 cents apart beat slowly against each other and thicken the chord.
  p.unison = 2;
  p.detuneCents = 14;
  p.cutoff = 2000;
  p.envelope = Envelope(0.012f, 0.12f, 0.7f, 0.05f);
  p.gain = 0.09f;
  return p;
}

Patch PatchBook::bell() {
  Patch p;
  p.sine = 1;
  // A ratio that is not a whole number puts the overtones out of tune with the note, hence the
  // metallic ring.
  p.fmRatio = 3.5f;
  p.fmIndex = 0.9f;
  p.fmDecay = 0.12f;
  p.envelope = Envelope(0.002f, 0.45f, 0.0f, 0.25f);
  p.gain = 0.11f;
  return p;
}

Patch PatchBook::harp() {
  Patch p;
  p.sine = 0;
  p.triangle = 0.7f;
  p.saw = 0.3f;
  p.cutoff = 1500;
  p.filterEnvOctaves = 2;
  p.filterDecay = 0.08f;
  // With zero sustain the note dies away after its 0.16 second decay, however long it is held.
  p.envelope = Envelope(0.002f, 0.16f, 0.0f, 0.12f);
  p.gain = 0.13f;
  return p;
}

Patch PatchBook::vibes() {
  Patch p;
  p.sine = 1;
  p.fmRatio = 4;
  p.fmIndex = 0.5f;
  p.fmDecay = 0.08f;
  p.tremoloDepth = 0.3f;
  p.tremoloRate = 5.5f;
  p.envelope = Envelope(0.002f, 0.7f, 0.2f, 0.35f);
  p.gain = 0.26f;
  return p;
}

Patch PatchBook::blip() {
  Patch p;
  p.sine = 0;
  p.square = 1;
  p.pulseWidth = 0.25f;
  p.cutoff = 6000;
  p.pitchDropSemitones = 5;
  p.pitchDropTime = 0.03f;
  p.envelope = Envelope(0.001f, 0.05f, 0.0f, 0.02f);
  p.gain = 0.4f;
  return p;
}

Patch PatchBook::buzz() {
  Patch p;
  p.sine = 0;
  p.saw = 1;
  p.square = 0.4f;
  p.cutoff = 900;
  p.resonance = 0.3f;
  p.pitchDropSemitones = 7;
  p.pitchDropTime = 0.12f;
  p.envelope = Envelope(0.004f, 0.2f, 0.3f, 0.08f);
  p.gain = 0.45f;
  return p;
}

// Leaves the cutoff at its default of 18000, so the square keeps its harsh edge; crushSteps adds
// the stepped amplitude.
Patch PatchBook::chipLead() {
  Patch p;
  p.sine = 0;
  p.square = 1;
  p.pulseWidth = 0.25f;
  p.vibratoRate = 6;
  p.vibratoSemitones = 0.2f;
  p.vibratoDelay = 0.2f;
  p.envelope = Envelope(0.001f, 0.12f, 0.6f, 0.03f);
  p.crushSteps = 24;
  p.gain = 0.2f;
  return p;
}

Patch PatchBook::chipBass() {
  Patch p;
  p.sine = 0;
  p.triangle = 1;
  p.envelope = Envelope(0.001f, 0.2f, 0.7f, 0.02f);
  // Fewer steps than the 24 of the other chip patches, so the amplitude steps are coarser.
  p.crushSteps = 16;
  p.gain = 0.3f;
  return p;
}

Patch PatchBook::chipComp() {
  Patch p;
  p.sine = 0;
  p.square = 1;
  p.pulseWidth = 0.5f;
  p.envelope = Envelope(0.001f, 0.08f, 0.3f, 0.02f);
  p.crushSteps = 24;
  p.gain = 0.05f;
  return p;
}

Patch PatchBook::voice(float formantScale, float saw, float square, float vibratoRate, float vibratoDepth) {
  Patch p;
  p.sine = 0;
  p.saw = saw;
  p.square = square;
  p.pulseWidth = 0.3f;
  p.sung = true;
  p.formantScale = formantScale;
  // A starting value that callers may change on the returned patch; the game-over taunts lower it
  // to 0.5.
  p.consonant = 0.6f;
  p.vibratoRate = vibratoRate;
  p.vibratoSemitones = vibratoDepth;
  p.vibratoDelay = 0.16f;
  p.scoopSemitones = 0.7f;
  p.scoopTime = 0.035f;
  p.envelope = Envelope(0.008f, 0.18f, 0.85f, 0.03f);
  p.gain = 0.55f;
  return p;
}

}  // namespace contentgen::audio
