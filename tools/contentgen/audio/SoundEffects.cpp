#include "audio/SoundEffects.h"

#include <initializer_list>

#include "audio/Drums.h"
#include "audio/PatchBook.h"
#include "audio/Reverb.h"
#include "audio/Synth.h"

namespace contentgen::audio {
namespace {

struct Tone {
  double start, length;
  float pitch;
  Patch patch;
  float velocity = 1, pan = 0;
};

// Renders tones and drum hits into a clip of the given length, with a touch of room, and
// brings its peak to the given level so effects sit together at equal volume.
Signal clip(double seconds, std::initializer_list<Tone> tones, std::initializer_list<Drums::Hit> hits = {},
            float peak = 0.8f, float room = 0.12f, bool chip = false) {
  Signal dry(Signal::framesFor(seconds));
  std::uint64_t seed = 7;
  for (const Tone& t : tones) Synth::play(dry, t.patch, {t.start, t.length, t.pitch, t.velocity, t.pan, seed++});
  for (Drums::Hit h : hits) {
    h.seed = seed++;
    Drums::play(dry, h, chip);
  }
  if (room > 0) {
    Reverb reverb(0.35f, 0.5f);
    dry.mix(reverb.process(dry), room);
  }
  if (const float p = dry.peak(); p > 0) dry.scale(peak / p);
  return dry;
}

Drums::Hit hit(Drum drum, double start, float velocity = 1, float tune = 1) {
  Drums::Hit h;
  h.drum = drum;
  h.start = start;
  h.velocity = velocity;
  h.tune = tune;
  return h;
}

Patch sparkle() {
  Patch p = PatchBook::bell();
  p.gain = 0.3f;
  return p;
}

// The countdown calls: a sung "ah" climbing a chord, then a bright shout on "go".
Signal countdown(float pitch, bool chip) {
  Patch p = chip ? PatchBook::chipLead() : PatchBook::voice(1.05f);
  p.vibratoSemitones = 0;
  return clip(0.5, {{0, 0.22, pitch, p}, {0, 0.22, pitch - 12, chip ? PatchBook::chipBass() : PatchBook::roundBass(), 0.6f}},
              {hit(Drum::Wood, 0, 0.5f)}, 0.75f, chip ? 0.0f : 0.12f, chip);
}

Signal countdownGo(bool chip) {
  Patch p = chip ? PatchBook::chipLead() : PatchBook::voice(1.05f);
  const Patch under = chip ? PatchBook::chipComp() : PatchBook::squareComp();
  return clip(1.0,
              {{0, 0.4, 81, p}, {0, 0.35, 69, under, 1.5f}, {0, 0.35, 73, under, 1.5f}, {0, 0.35, 76, under, 1.5f}},
              {hit(Drum::Clap, 0, 0.8f), hit(Drum::Crash, 0, 0.5f)}, 0.85f, chip ? 0.0f : 0.15f, chip);
}

// A deflating "wah wah": a trombone-like buzz sliding down, with a thump.
Signal defeat(bool chip) {
  Patch p = chip ? PatchBook::chipLead() : PatchBook::buzz();
  p.pitchDropSemitones = 0;
  p.vibratoRate = 6;
  p.vibratoSemitones = 0.35f;
  p.vibratoDelay = 0.05f;
  p.envelope = Envelope(0.02f, 0.3f, 0.8f, 0.12f);
  return clip(2.3, {{0.05, 0.28, 55, p}, {0.4, 0.28, 54, p}, {0.75, 0.28, 53, p}, {1.1, 0.9, 52, p}},
              {hit(Drum::Kick, 0, 1, 0.8f), hit(Drum::Tom, 1.1, 0.6f, 0.7f)}, 0.8f, chip ? 0.0f : 0.15f, chip);
}

Signal miss(float pitch, float tune) {
  return clip(0.45, {{0, 0.12, pitch, PatchBook::buzz()}, {0, 0.1, pitch + 0.3f, PatchBook::buzz(), 0.6f}},
              {hit(Drum::Kick, 0, 0.5f, tune)}, 0.7f, 0.05f);
}

Signal scroll() { return clip(0.14, {{0, 0.035, 84, PatchBook::blip()}}, {}, 0.6f, 0.08f); }

Signal confirm() {
  return clip(1.3, {{0, 0.2, 79, sparkle()}, {0.06, 0.2, 84, sparkle()}, {0.12, 0.2, 88, sparkle()},
                    {0.18, 0.5, 91, sparkle()}, {0, 0.1, 72, PatchBook::blip(), 0.7f}},
              {hit(Drum::HatOpen, 0.18, 0.3f)}, 0.8f, 0.2f);
}

Signal cancel() {
  return clip(0.4, {{0, 0.06, 76, PatchBook::blip()}, {0.08, 0.1, 69, PatchBook::blip()}}, {}, 0.6f, 0.1f);
}

Signal hitTick() {
  Patch tick = PatchBook::bell();
  tick.envelope = Envelope(0.001f, 0.04f, 0, 0.02f);
  tick.gain = 0.5f;
  return clip(0.12, {{0, 0.02, 96, tick}}, {hit(Drum::Wood, 0, 1, 1.3f)}, 0.7f, 0);
}

Signal metronome() { return clip(0.08, {}, {hit(Drum::Wood, 0, 1, 1.6f)}, 0.7f, 0); }

Signal pop() {
  Patch p = PatchBook::blip();
  p.square = 0;
  p.sine = 1;
  p.pitchDropSemitones = -4;  // rises: a soft bubble
  return clip(0.12, {{0, 0.05, 76, p}}, {}, 0.5f, 0.05f);
}

Signal close() {
  Patch p = PatchBook::blip();
  p.square = 0;
  p.sine = 1;
  return clip(0.3, {{0, 0.06, 79, p}, {0.07, 0.1, 72, p}}, {}, 0.55f, 0.08f);
}

Signal click() { return clip(0.1, {{0, 0.02, 88, PatchBook::blip(), 0.6f}}, {hit(Drum::Wood, 0, 0.7f, 1.2f)}, 0.6f, 0); }

Signal typeBlip() { return clip(0.07, {{0, 0.03, 72, PatchBook::chipLead()}}, {}, 0.45f, 0, true); }

}  // namespace

const std::vector<SoundEffects::Effect>& SoundEffects::all() {
  static const std::vector<Effect> effects = {
      {"assets/sounds/scrollMenu.ogg", scroll},
      {"assets/sounds/confirmMenu.ogg", confirm},
      {"assets/sounds/cancelMenu.ogg", cancel},
      {"assets/sounds/intro3.ogg", [] { return countdown(69, false); }},
      {"assets/sounds/intro2.ogg", [] { return countdown(73, false); }},
      {"assets/sounds/intro1.ogg", [] { return countdown(76, false); }},
      {"assets/sounds/introGo.ogg", [] { return countdownGo(false); }},
      {"assets/sounds/intro3-pixel.ogg", [] { return countdown(69, true); }},
      {"assets/sounds/intro2-pixel.ogg", [] { return countdown(73, true); }},
      {"assets/sounds/intro1-pixel.ogg", [] { return countdown(76, true); }},
      {"assets/sounds/introGo-pixel.ogg", [] { return countdownGo(true); }},
      {"assets/sounds/missnote1.ogg", [] { return miss(50, 0.8f); }},
      {"assets/sounds/missnote2.ogg", [] { return miss(47, 0.7f); }},
      {"assets/sounds/missnote3.ogg", [] { return miss(52, 0.9f); }},
      {"assets/sounds/hitsound.ogg", hitTick},
      {"assets/sounds/Metronome_Tick.ogg", metronome},
      {"assets/sounds/bkn_loss_sfx.ogg", [] { return defeat(false); }},
      {"assets/sounds/bkn_loss_sfx-pixel.ogg", [] { return defeat(true); }},
      {"assets/sounds/dialogue.ogg", pop},
      {"assets/sounds/dialogueClose.ogg", close},
      {"assets/sounds/clickText.ogg", click},
      {"assets/sounds/pixelText.ogg", typeBlip},
  };
  return effects;
}

}  // namespace contentgen::audio
