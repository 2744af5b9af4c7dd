/*
 * Renders one note of a patch and adds it to a signal that may already hold others. For each
 * sample, play() works out the pitch, sums the oscillators and noise, runs the low-pass filter,
 * shapes sung patches with three vowel formants, and applies level and crushing last. All
 * randomness comes from the note's seed, so the same patch and note give the same samples again.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "audio/Filter.h"
#include "audio/Oscillator.h"
#include "common/Rng.h"

namespace contentgen::audio {
namespace {

// f holds the formant centres in Hz and g the level of each, both in the same order.
struct Vowel {
  float f[3];
  float g[3];
};

// Formant centres of a few open vowels; singers cycle through them syllable by syllable.
constexpr std::array<Vowel, 5> kVowels{{
    {{730, 1090, 2440}, {1.0f, 0.5f, 0.25f}},   // "ah"
    {{570, 840, 2410}, {1.0f, 0.45f, 0.2f}},    // "aw"
    {{530, 1840, 2480}, {1.0f, 0.4f, 0.25f}},   // "eh"
    {{440, 1020, 2240}, {1.0f, 0.35f, 0.15f}},  // "oh"
    {{660, 1720, 2410}, {1.0f, 0.45f, 0.25f}},  // "a" as in cat
}};

constexpr int kControlRate = 16;  // samples between filter coefficient updates
// Used twice over, to tune the filters and as 2 - 2 * 0.93 = 0.14 to scale their band output.
// Measurement and rendering must share it, or the levelling gain would be wrong.
constexpr float kFormantResonance = 0.93f;

// The formants are narrow, so a note whose harmonics fall between them comes out far
// quieter than its neighbours. Measure the vowel's steady loudness at the note's pitch and
// return the gain that brings every sung note to the same level.
double vowelLevelGain(const Patch& p, const Filter (&tuned)[3], const Vowel& vowel, double freq) {
  constexpr int kSettle = 1024, kMeasure = 2048;
  constexpr double kFormantK = 2.0 - 2.0 * kFormantResonance;
  // Works on copies, so the test tone leaves no trace in the filters that will sing the note.
  Filter formants[3] = {tuned[0], tuned[1], tuned[2]};
  Oscillator saw, square, tri, sine;
  double sourceEnergy = 0, voicedEnergy = 0;
  for (int i = 0; i < kSettle + kMeasure; ++i) {
    double source = 0;
    if (p.saw > 0) source += p.saw * saw.next(Wave::Saw, freq);
    if (p.square > 0) source += p.square * square.next(Wave::Square, freq, p.pulseWidth);
    if (p.triangle > 0) source += p.triangle * tri.next(Wave::Triangle, freq);
    if (p.sine > 0) source += p.sine * sine.next(Wave::Sine, freq);
    double voiced = 0;
    for (int k = 0; k < 3; ++k)
      voiced += vowel.g[k] * formants[k].process(float(source), Filter::Mode::Band) * kFormantK;
    // The first 1024 samples are run but not counted, giving the narrow filters time to ring up.
    if (i >= kSettle) sourceEnergy += source * source, voicedEnergy += voiced * voiced;
  }
  // Reached when the patch has none of the four waves, such as a voice of pure noise.
  if (voicedEnergy <= 0) return 1;
  // A typical note passes a little under half of the source's level; that is the norm.
  const double gain = 0.45 * std::sqrt(sourceEnergy / voicedEnergy);
  // A vowel passing 0.3 of the source's level gets 0.45 / 0.3 = 1.5; one passing 0.05 would get 9
  // and is held at 6.
  return std::clamp(gain, 0.25, 6.0);
}

}  // namespace

// Pitch 69 is 440 Hz and 81 is 880. Fractions are valid, and vibrato and slides rely on that.
double Synth::frequencyOf(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Synth::play(Signal& out, const Patch& p, const NoteEvent& note) {
  const double total = note.length + p.envelope.release();
  const std::size_t first = Signal::framesFor(note.start);
  const std::size_t count = Signal::framesFor(total);
  if (first >= out.frames() || count == 0) return;

  Rng rng(note.seed);
  const int voices = std::max(1, p.unison);
  std::vector<Oscillator> saws, squares, tris;
  std::vector<double> detunes;
  for (int v = 0; v < voices; ++v) {
    // The three waves of a voice share one starting phase. These draws come before any noise, so
    // changing their number or order changes the sound of every seed.
    const double phase = rng.uniform();
    saws.emplace_back(phase);
    squares.emplace_back(phase);
    tris.emplace_back(phase);
    // Spreads the voices evenly from -1 to 1: three voices at 10 cents get -10, 0 and +10. A
    // single voice is handled apart to avoid dividing by zero.
    const double spread = voices == 1 ? 0.0 : (double(v) / (voices - 1) * 2.0 - 1.0);
    detunes.push_back(std::pow(2.0, spread * p.detuneCents / 1200.0));
  }
  Oscillator sine, sub, modulator;
  Filter lowpass;
  Filter formants[3];
  Filter consonantFilter;
  consonantFilter.set(3500, 0.2);
  // The seed also picks the vowel: seed 7 gives 7 % 5 = 2, the "eh".
  const Vowel& vowel = kVowels[note.seed % kVowels.size()];
  const float formantK = 2.0f - 2.0f * kFormantResonance;
  const double baseFreq = frequencyOf(note.pitch);
  double vowelGain = 1;
  if (p.sung) {
    // Like a singer on a high note, the first formant rises to sit on the fundamental.
    formants[0].set(std::max(double(vowel.f[0] * p.formantScale), baseFreq * 1.08), kFormantResonance);
    for (int k = 1; k < 3; ++k) formants[k].set(vowel.f[k] * p.formantScale, kFormantResonance);
    vowelGain = vowelLevelGain(p, formants, vowel, baseFreq);
  }

  // At pitch 60 the factor is 1; with a keyTrack of 1 it doubles for each octave above.
  const double keyFactor = std::pow(2.0, p.keyTrack * (note.pitch - 60.0) / 12.0);
  for (std::size_t i = 0; i < count && first + i < out.frames(); ++i) {
    const double t = double(i) / kSampleRate;
    const float env = p.envelope.at(t, note.length);
    // The second test matters because the envelope may also be zero at the start of the attack,
    // where the note must go on.
    if (env <= 0 && t > note.length) break;

    double pitch = note.pitch;
    if (p.vibratoSemitones > 0) {
      // Vibrato fades in over a quarter of a second after its delay, reaching half depth 0.125
      // seconds in.
      const double depth = p.vibratoSemitones * std::fmin(1.0, std::fmax(0.0, (t - p.vibratoDelay) / 0.25));
      pitch += depth * std::sin(2.0 * M_PI * p.vibratoRate * t);
    }
    // Starts the note below its pitch and lets it rise; after one scoopTime about 37% of the gap
    // is left.
    if (p.scoopSemitones > 0) pitch -= p.scoopSemitones * std::exp(-t / p.scoopTime);
    if (p.pitchDropSemitones != 0) pitch -= p.pitchDropSemitones * (1.0 - std::exp(-t / p.pitchDropTime));
    const double freq = frequencyOf(pitch);

    double source = 0;
    for (int v = 0; v < voices; ++v) {
      const double f = freq * detunes[v];
      if (p.saw > 0) source += p.saw * saws[v].next(Wave::Saw, f);
      if (p.square > 0) source += p.square * squares[v].next(Wave::Square, f, p.pulseWidth);
      if (p.triangle > 0) source += p.triangle * tris[v].next(Wave::Triangle, f);
    }
    // Keeps the level roughly steady as voices are added: four are halved. The sine, sub and noise
    // are single layers added later, so they are not scaled.
    source /= std::sqrt(double(voices));
    if (p.sine > 0) {
      double mod = 0;
      if (p.fmIndex > 0) mod = p.fmIndex * std::exp(-t / p.fmDecay) * modulator.next(Wave::Sine, freq * p.fmRatio);
      // Phase modulation: offset the carrier by the modulator, expressed as a frequency nudge.
      source += p.sine * sine.next(Wave::Sine, freq * (1.0 + mod * 0.5));
    }
    if (p.sub > 0) source += p.sub * sub.next(Wave::Sine, freq * 0.5);
    if (p.noise > 0) source += p.noise * float(rng.uniform() * 2.0 - 1.0);

    if (p.cutoff < 17000 || p.filterEnvOctaves != 0) {
      // Sample 0 passes this test, so the filter is tuned before it first runs.
      if (i % kControlRate == 0) {
        // With 2 filter octaves the cutoff starts at four times its value and falls back towards
        // it.
        const double cutoff = p.cutoff * keyFactor * std::pow(2.0, p.filterEnvOctaves * std::exp(-t / p.filterDecay));
        lowpass.set(cutoff, p.resonance);
      }
      source = lowpass.process(float(source), Filter::Mode::Low);
    }

    if (p.sung) {
      double voiced = 0;
      for (int k = 0; k < 3; ++k)
        voiced += vowel.g[k] * formants[k].process(float(source), Filter::Mode::Band) * formantK;
      // The formants replace the source rather than add to it, so none of the raw wave is left in
      // a sung note.
      source = voiced * 2.5 * vowelGain;
      if (p.consonant > 0 && t < 0.03) {
        // By the 0.03 second limit the burst is down to about 2%, so stopping it there leaves
        // hardly any step.
        const double burst = std::exp(-t / 0.008);
        source += p.consonant * burst * consonantFilter.process(float(rng.uniform() * 2.0 - 1.0), Filter::Mode::High);
      }
    }

    double amp = env * note.velocity * p.gain;
    if (p.tremoloDepth > 0) amp *= 1.0 - p.tremoloDepth * (0.5 + 0.5 * std::sin(2.0 * M_PI * p.tremoloRate * t));
    double value = source * amp;
    // Crushing follows the level, so quiet parts lose more: with 6 steps, anything below 1 / 12
    // becomes silence.
    if (p.crushSteps > 0) value = std::round(value * p.crushSteps) / p.crushSteps;
    out.addPanned(first + i, float(value), note.pan);
  }
}

}  // namespace contentgen::audio
