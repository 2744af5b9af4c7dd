/*
 * Builds the short sounds as small lists of notes and drum hits and renders them on demand. Simple
 * effects hand their tones straight to clip, which synthesises, adds room and sets the level;
 * jingles are written in beats and go through jingle, which converts them to seconds, calls clip
 * and fades the end. The table at the bottom pairs each output path with a function that takes no
 * arguments. Event seeds are fixed, so they do not vary from one run to the next.
 */
#include "audio/SoundEffects.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "audio/Drums.h"
#include "audio/PatchBook.h"
#include "audio/Reverb.h"
#include "audio/Synth.h"

namespace contentgen::audio {
namespace {

// Times are in seconds and pitch is in semitones, where 60 is a C and 12 more is an octave up.
// Tones are filled by position, so new fields belong at the end.
struct Tone {
  double start, length;
  float pitch;
  Patch patch;
  float velocity = 1, pan = 0;
};

// Renders tones and drum hits into a clip of the given length, with a touch of room, and
// brings its peak to the given level so effects sit together at equal volume.
Signal clip(double seconds, const std::vector<Tone>& tones, const std::vector<Drums::Hit>& hits = {}, float peak = 0.8f,
            float room = 0.12f, bool chip = false) {
  Signal dry(Signal::framesFor(seconds));
  // Seeds count up from 7, first through the tones and then through the hits, so no two events in
  // a clip share one. Adding a tone shifts the seeds of all the hits, which can change their sound
  // slightly.
  std::uint64_t seed = 7;
  for (const Tone& t : tones) Synth::play(dry, t.patch, {t.start, t.length, t.pitch, t.velocity, t.pan, seed++});
  // Taken by value because the list is const and the seed has to be set; any seed the caller put
  // in the hit is replaced.
  for (Drums::Hit h : hits) {
    h.seed = seed++;
    // The chip flag reaches only the drums. Callers choose console patches for the tones
    // themselves.
    Drums::play(dry, h, chip);
  }
  if (room > 0) {
    Reverb reverb(0.35f, 0.5f);
    // The reverb is computed from the complete dry clip before mix adds it back, so the room never
    // feeds on itself. A room of 0 skips this step altogether.
    dry.mix(reverb.process(dry), room);
  }
  // Levelling comes last so that it also covers the reverb: a peak of 1.6 with a target of 0.8
  // scales everything by 0.5. Velocities and gains in a clip therefore set the balance between its
  // parts, not the final loudness. A silent clip is left alone, since its peak of 0 would be a
  // divisor.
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
  // The caller passes 69, 73 and 76 for the three counts, the notes of an A major chord. A bass
  // tone an octave below and a wood hit sound with each.
  Patch p = chip ? PatchBook::chipLead() : PatchBook::voice(1.05f);
  p.vibratoSemitones = 0;
  return clip(0.5,
              {{0, 0.22, pitch, p}, {0, 0.22, pitch - 12, chip ? PatchBook::chipBass() : PatchBook::roundBass(), 0.6f}},
              {hit(Drum::Wood, 0, 0.5f)}, 0.75f, chip ? 0.0f : 0.12f, chip);
}

Signal countdownGo(bool chip) {
  Patch p = chip ? PatchBook::chipLead() : PatchBook::voice(1.05f);
  const Patch under = chip ? PatchBook::chipComp() : PatchBook::squareComp();
  // The lead lands on 81, an octave above the first count, while the under part plays 69, 73 and
  // 76 together, so the final call gathers up the three counts before it.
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
  // Four notes step down a semitone at a time, starting 0.35 seconds apart and lasting 0.28, which
  // leaves a short gap between them. The last is held from 1.1 to 2.0 seconds with a tom under its
  // start, and the clip runs on to 2.3 for the tail.
  return clip(2.3, {{0.05, 0.28, 55, p}, {0.4, 0.28, 54, p}, {0.75, 0.28, 53, p}, {1.1, 0.9, 52, p}},
              {hit(Drum::Kick, 0, 1, 0.8f), hit(Drum::Tom, 1.1, 0.6f, 0.7f)}, 0.8f, chip ? 0.0f : 0.15f, chip);
}

// The second buzz lies 0.3 semitones above the first, so the pair is sour on purpose. The tune
// argument changes only the kick, which lets the three variants differ in both pitch and thump.
Signal miss(float pitch, float tune) {
  return clip(0.45, {{0, 0.12, pitch, PatchBook::buzz()}, {0, 0.1, pitch + 0.3f, PatchBook::buzz(), 0.6f}},
              {hit(Drum::Kick, 0, 0.5f, tune)}, 0.7f, 0.05f);
}

Signal scroll() { return clip(0.14, {{0, 0.035, 84, PatchBook::blip()}}, {}, 0.6f, 0.08f); }

Signal confirm() {
  // Four bells 0.06 seconds apart climb G, C, E, G; the last rings longest and shares its start
  // with the open hat.
  return clip(1.3,
              {{0, 0.2, 79, sparkle()},
               {0.06, 0.2, 84, sparkle()},
               {0.12, 0.2, 88, sparkle()},
               {0.18, 0.5, 91, sparkle()},
               {0, 0.1, 72, PatchBook::blip(), 0.7f}},
              {hit(Drum::HatOpen, 0.18, 0.3f)}, 0.8f, 0.2f);
}

Signal cancel() {
  return clip(0.4, {{0, 0.06, 76, PatchBook::blip()}, {0.08, 0.1, 69, PatchBook::blip()}}, {}, 0.6f, 0.1f);
}

Signal hitTick() {
  Patch tick = PatchBook::bell();
  tick.envelope = Envelope(0.001f, 0.04f, 0, 0.02f);
  tick.gain = 0.5f;
  // No room is added, and both the bell and the wood start at time 0, so the tick is short and
  // dry.
  return clip(0.12, {{0, 0.02, 96, tick}}, {hit(Drum::Wood, 0, 1, 1.3f)}, 0.7f, 0);
}

Signal metronome() { return clip(0.08, {}, {hit(Drum::Wood, 0, 1, 1.6f)}, 0.7f, 0); }

Signal pop() {
  // PatchBook returns a patch by value here, so swapping the square wave for a sine affects this
  // sound alone.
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

Signal click() {
  return clip(0.1, {{0, 0.02, 88, PatchBook::blip(), 0.6f}}, {hit(Drum::Wood, 0, 0.7f, 1.2f)}, 0.6f, 0);
}

Signal typeBlip() { return clip(0.07, {{0, 0.03, 72, PatchBook::chipLead()}}, {}, 0.45f, 0, true); }

// The title screen's jingles, each a little tune written in beats: a lead over a chord
// part and a bass line, with a few drum hits.
struct Step {
  // Start and length in beats; jingle turns both into seconds. Steps need not be sorted, because
  // each carries its own start.
  double beat, beats;
  float pitch;
};
struct Beat {
  Drum drum;
  double beat;
  float velocity = 1;
};
struct Tune {
  // The clip length is in seconds while the parts below are in beats. A slower bpm pushes the
  // notes later but does not lengthen the clip, so check that the last note still fits.
  double seconds, bpm;
  Patch lead, chords, bass;
  std::vector<Step> melody, harmony, bassLine;
  std::vector<Beat> drums;
  bool chip = false;
};

Signal jingle(const Tune& tune) {
  // At 150 beats a minute a beat is 0.4 seconds, so a step at beat 3 lasting 1.8 beats starts at
  // 1.2 seconds and ends at 1.92.
  const double beat = 60.0 / tune.bpm;
  std::vector<Tone> tones;
  auto voice = [&](const Patch& patch, const std::vector<Step>& steps, float velocity) {
    for (const Step& s : steps) tones.push_back({s.beat * beat, s.beats * beat, s.pitch, patch, velocity});
  };
  voice(tune.lead, tune.melody, 1);
  voice(tune.chords, tune.harmony, 0.8f);
  voice(tune.bass, tune.bassLine, 0.9f);
  std::vector<Drums::Hit> hits;
  for (const Beat& d : tune.drums) hits.push_back(hit(d.drum, d.beat * beat, d.velocity));
  Signal out = clip(tune.seconds, tones, hits, 0.8f, tune.chip ? 0.0f : 0.15f, tune.chip);
  // The room's tail is cut where the clip ends: fade it so the cut does not click.
  const std::size_t fade = std::min(out.frames(), Signal::framesFor(0.08));
  // Walks backwards from the final frame, which gets gain 0. Halfway in, at i = 1764, the gain is
  // 0.5, and by the start of the fade it is almost 1.
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = float(i) / float(fade);
    const std::size_t f = out.frames() - 1 - i;
    out.left()[f] *= g;
    out.right()[f] *= g;
  }
  return out;
}

// A chord of the given pitches, all starting on one beat.
std::vector<Step> chord(double beat, double beats, std::initializer_list<float> pitches) {
  std::vector<Step> steps;
  for (float p : pitches) steps.push_back({beat, beats, p});
  return steps;
}

// Appends the parts in the order given. That order affects only the seeds, since timing comes from
// each step.
std::vector<Step> join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A whistled run up the C major chord that lands an octave up.
Signal jingleMurkle() {
  // The values fill Tune by position: seconds, bpm, the lead, chord and bass patches, then melody,
  // harmony, bass line and drums. Lead and bass patches play single lines, while the harmony is
  // joined from chords.
  return jingle(
      {2.5,
       150,
       PatchBook::whistle(),
       PatchBook::squareComp(),
       PatchBook::roundBass(),
       {{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 84}, {2, 0.5, 83}, {2.5, 0.5, 79}, {3, 1.8, 84}},
       join({chord(0, 1, {64, 67, 72}), chord(2, 0.9, {62, 67, 71}), chord(3, 1.8, {64, 67, 72})}),
       {{0, 0.9, 48}, {1.5, 0.4, 43}, {2, 0.9, 43}, {3, 1.8, 48}},
       {{Drum::Kick, 0}, {Drum::Clap, 1, 0.7f}, {Drum::Kick, 2}, {Drum::Clap, 2.5f, 0.5f}, {Drum::Crash, 3, 0.5f}}});
}

// Bouncy off-beat mallets in G over a plucked bass.
Signal jingleBopkin() {
  return jingle(
      {2.5,
       132,
       PatchBook::vibes(),
       PatchBook::electricKeys(),
       PatchBook::pluckBass(),
       {{0, 0.25, 67}, {0.5, 0.25, 67}, {0.75, 0.5, 71}, {1.5, 0.25, 74}, {2, 0.5, 76}, {2.5, 0.25, 74}, {3, 1.4, 79}},
       join({chord(0.5, 1, {59, 62, 67}), chord(2, 0.9, {60, 64, 67}), chord(3, 1.4, {62, 67, 71})}),
       {{0, 0.4, 43}, {1, 0.4, 50}, {2, 0.4, 48}, {2.5, 0.4, 50}, {3, 1.2, 43}},
       {{Drum::Kick, 0},
        {Drum::HatClosed, 0.5f, 0.5f},
        {Drum::Snare, 1, 0.7f},
        {Drum::HatClosed, 1.5f, 0.5f},
        {Drum::Kick, 2},
        {Drum::HatClosed, 2.5f, 0.5f},
        {Drum::Snare, 3, 0.7f},
        {Drum::HatOpen, 3, 0.4f}}});
}

// A bell fanfare in F with a snare pickup into the last chord.
Signal jingleRevel() {
  Patch lead = PatchBook::bell();
  lead.envelope = Envelope(0.002f, 0.7f, 0.15f, 0.3f);
  // The pickup is the two snares at beats 2.5 and 2.75, growing from 0.4 to 0.6 into the crash and
  // kick at beat 3, or 1.5 seconds.
  return jingle({2.9,
                 120,
                 lead,
                 PatchBook::harp(),
                 PatchBook::roundBass(),
                 {{0, 0.5, 77}, {0.5, 0.5, 81}, {1, 0.5, 84}, {1.5, 1, 89}, {2.5, 0.5, 88}, {3, 1.6, 89}},
                 join({chord(0, 1.4, {65, 69, 72}), chord(1.5, 1, {65, 70, 74}), chord(3, 1.6, {69, 72, 77})}),
                 {{0, 1.4, 41}, {1.5, 1, 46}, {3, 1.6, 41}},
                 {{Drum::Kick, 0},
                  {Drum::Tom, 1.5f, 0.6f},
                  {Drum::Snare, 2.5f, 0.4f},
                  {Drum::Snare, 2.75f, 0.6f},
                  {Drum::Crash, 3, 0.6f},
                  {Drum::Kick, 3}}});
}

// A wiggling console tune that climbs to its end just before the title shows.
Signal jingleGribble() {
  // The melody rests between beats 4.5 and 5, and the louder second snare fills that gap before
  // the top note at about 2.08 seconds. The closing true selects chip drums and switches the room
  // off.
  return jingle({3.0,
                 144,
                 PatchBook::chipLead(),
                 PatchBook::chipComp(),
                 PatchBook::chipBass(),
                 {{0, 0.5, 64},
                  {0.5, 0.5, 63},
                  {1, 0.5, 64},
                  {1.5, 0.5, 67},
                  {2, 0.5, 66},
                  {2.5, 0.5, 67},
                  {3, 0.5, 71},
                  {3.5, 0.5, 72},
                  {4, 0.5, 76},
                  {5, 1.3, 84}},
                 join({chord(0, 0.4, {60, 64}), chord(1, 0.4, {60, 64}), chord(2, 0.4, {59, 62}),
                       chord(3, 0.4, {59, 62}), chord(5, 1.3, {64, 67, 72})}),
                 {{0, 0.4, 48}, {1, 0.4, 55}, {2, 0.4, 43}, {3, 0.4, 55}, {4, 0.4, 43}, {5, 1.3, 48}},
                 {{Drum::Kick, 0},
                  {Drum::Snare, 1, 0.6f},
                  {Drum::Kick, 2},
                  {Drum::Snare, 3, 0.6f},
                  {Drum::Snare, 4, 0.5f},
                  {Drum::Snare, 4.5f, 0.7f},
                  {Drum::Crash, 5, 0.6f},
                  {Drum::Kick, 5}},
                 true});
}

}  // namespace

const std::vector<SoundEffects::Effect>& SoundEffects::all() {
  // Built on the first call and shared afterwards, so the returned reference stays valid until the
  // program ends. Filling the table renders nothing; a sound is made each time its render pointer
  // is called. The lambdas must not capture, because only then do they convert to plain function
  // pointers, which is why pitches and the chip flag are written inside them.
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
      {"assets/sounds/jingleMurkle.ogg", jingleMurkle},
      {"assets/sounds/jingleBopkin.ogg", jingleBopkin},
      {"assets/sounds/jingleRevel.ogg", jingleRevel},
      {"assets/sounds/jingleGribble.ogg", jingleGribble},
  };
  return effects;
}

}  // namespace contentgen::audio
