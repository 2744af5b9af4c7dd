#pragma once
#include "audio/Envelope.h"

namespace contentgen::audio {

// The sound of one synthesizer instrument: oscillator mix, filter, envelope and
// expression. Every tone in the game (leads, basses, chords, singers, blips) is a Patch.
struct Patch {
  float saw = 0, square = 0, sine = 1, triangle = 0, noise = 0;
  float pulseWidth = 0.5f;
  int unison = 1;
  float detuneCents = 0;
  float sub = 0;  // a sine one octave below
  // Phase modulation of the sine by a partial at fmRatio, fading with fmDecay (bells, keys).
  float fmRatio = 0, fmIndex = 0, fmDecay = 0.3f;
  float cutoff = 18000, resonance = 0.1f;
  float filterEnvOctaves = 0, filterDecay = 0.2f, keyTrack = 0;
  Envelope envelope{0.005f, 0.2f, 0.7f, 0.08f};
  float vibratoRate = 0, vibratoSemitones = 0, vibratoDelay = 0.2f;
  float scoopSemitones = 0, scoopTime = 0.05f;         // pitch slides up into the note
  float pitchDropSemitones = 0, pitchDropTime = 0.1f;  // pitch falls after the attack (blips)
  // Singing: the source goes through vowel formants and each note starts with a breathy
  // consonant, like a syllable.
  bool sung = false;
  float formantScale = 1, consonant = 0;
  float tremoloDepth = 0, tremoloRate = 5;
  int crushSteps = 0;  // amplitude quantisation for the handheld-console sound
  float gain = 0.3f;
};

}  // namespace contentgen::audio
