/*
 * Writes out two songs as plain data: each function fills a fresh SongSheet with timing,
 * instrument patches, named grooves and an ordered list of sections, and returns it by value. A
 * section refers to its groove by name, so the name must match a key in the same sheet's groove
 * map. The grid ties everything together: beats per section times units per beat gives the length
 * of the groove patterns and the total that the units of a melody must reach. Nothing is rendered
 * here.
 */
#include "audio/SongBook.h"

#include "audio/PatchBook.h"

namespace contentgen::audio {
namespace {

constexpr Singer kOpp = Singer::Opponent;
constexpr Singer kPlayer = Singer::Player;

}  // namespace

// A quick jig in D major, in 6/8: each beat is a dotted quarter of three eighths, a
// section two bars. The singers trade four-bar phrases, then two-bar ones when the band
// speeds up for the chase.
SongSheet SongBook::gribbleJig() {
  SongSheet s;
  s.title = "Gribble Jig";
  s.bpm = 112;
  // beatsPerSection keeps its default of 4, so a section has 4 * 3 = 12 units. The groove patterns
  // below are 12 characters long and the melodies add up to 12; changing this number means
  // rewriting them all. At 112 beats a minute a unit lasts about 0.18 seconds and a section about
  // 2.14.
  s.unitsPerBeat = 3;
  // Positions count from the start of each beat, here 0 to 2. In "A4:1 B4:1 A4:1 F#4:2 E4:1" the
  // notes start at units 0, 1, 2, 3 and 5, which are positions 0, 1, 2, 0 and 2. The normal chart
  // therefore loses only the B4, and the easy chart keeps just the first A4 and the F#4.
  s.normalUnits = {0, 2};
  s.easyUnits = {0};
  s.speedEasy = 2.0;
  s.speedNormal = 2.4;
  s.speedHard = 2.8;
  s.tail = 2.5;

  // A reference into the sheet, so the assignments below change s itself. Fields that are not
  // assigned keep the defaults of Patch and Style.
  Style& st = s.style;
  st.lead.sine = 0.6f;
  st.lead.saw = 0.3f;
  st.lead.cutoff = 4200;
  st.lead.vibratoRate = 5.6f;
  st.lead.vibratoSemitones = 0.15f;
  st.lead.vibratoDelay = 0.12f;
  st.lead.scoopSemitones = 0.6f;
  st.lead.scoopTime = 0.025f;
  st.lead.envelope = Envelope(0.012f, 0.2f, 0.8f, 0.06f);
  st.lead.gain = 0.32f;

  st.bass.sine = 0;
  st.bass.triangle = 0.9f;
  st.bass.saw = 0.25f;
  st.bass.cutoff = 420;
  st.bass.filterEnvOctaves = 2.2f;
  st.bass.filterDecay = 0.1f;
  st.bass.envelope = Envelope(0.003f, 0.28f, 0.35f, 0.06f);
  st.bass.gain = 0.24f;
  // Bass roots fall in 38 to 49. Counting semitones with 60 as C, 38 is a D, so the home chord
  // gets the lowest root the bass can play, while A lands on 45 and G on 43.
  st.bassLowest = 38;

  st.comp.sine = 0;
  st.comp.square = 0.45f;
  st.comp.saw = 0.3f;
  st.comp.pulseWidth = 0.35f;
  st.comp.unison = 2;
  st.comp.detuneCents = 14;
  st.comp.cutoff = 2000;
  st.comp.envelope = Envelope(0.012f, 0.12f, 0.7f, 0.05f);
  st.comp.gain = 0.1f;
  st.compLowest = 57;

  // Only the jig2 and chase grooves carry an arp pattern, so this patch is heard in the first
  // three sections of the break, in the chase and in the first outro section.
  st.arp.sine = 0;
  st.arp.triangle = 0.7f;
  st.arp.saw = 0.3f;
  st.arp.cutoff = 1500;
  st.arp.filterEnvOctaves = 2;
  st.arp.filterDecay = 0.08f;
  st.arp.envelope = Envelope(0.002f, 0.16f, 0.0f, 0.12f);
  st.arp.gain = 0.13f;

  st.opponent = PatchBook::voice(0.86f, 0.65f, 0.35f, 5.2f, 0.22f);
  st.player = PatchBook::voice(1.12f, 1.0f, 0.0f, 5.9f, 0.18f);
  st.drumLevel = 0.32f;
  st.reverbSend = 0.22f;
  st.roomSize = 0.5f;

  // The strings fill Groove by position: kick, snare, hat, perc, bass, comp, arp. A lane without a
  // pattern still needs its empty string, because leaving one out in the middle would move every
  // later pattern to the wrong instrument and still compile.
  s.grooves["intro"] = {"X.....x.....", "", "..x..x..x..x", "", "r--f--r--f--", "x-----x-----", ""};
  // With two chords in a section, the second takes over at unit 6. Over "D G" the bass line
  // "r--f--r--f--" therefore plays D, A, G, D, one note a beat. The comp rests on each beat,
  // strikes on the second eighth and holds through the third.
  s.grooves["jig"] = {"X.....X..o..", "...X.....X.o", "XoxXoxXoxXox", "", "r--f--r--f--", ".x-.x-.x-.x-", ""};
  // Keeps the drums and comp of "jig", ends the bass on the octave instead of the fifth, and adds
  // an arp. Its "012421" climbs the chord tones to the root an octave up and comes back down, once
  // per bar, so it follows a chord change at mid-section.
  s.grooves["jig2"] = {"X.....X..o..", "...X.....X.o", "XoxXoxXoxXox", "",
                       "r--f--r--o--", ".x-.x-.x-.x-", "012421012421"};
  s.grooves["fill"] = {"X.....X.....", "...x.xxoxxXX", "XoxXox......", "", "r--f--r--r--", ".x-.x-x-----", ""};
  s.grooves["chase"] = {"X..x..X..x..", "...X.....X.x", "XxxXxxXxxXxx", "",
                        "r--f--r--o--", ".x-.x-.x-.x-", "012421012421"};
  s.grooves["end"] = {"X...........", "", "c...........", "", "r-----------", "X-----------", ""};

  // Sections play in list order. Every melody must total 12 units, with rests written out: "D5:3
  // r:3" holds for one beat and leaves one free before the next singer. The opponent stays between
  // C#4 and E5 and the player between A4 and B5, so answers mostly lie higher; the first chase
  // answer is the opponent's line exactly an octave up. Only the first chase section gives a
  // tempo, 126, and the later ones pass 0, which asks for no change, so the outro runs at the
  // faster speed too.
  s.sections = {
      // Intro: the whistle plays the tune over a light band.
      SectionSheet::played("D G", "intro", "A5:2 F#5:1 A5:2 D6:1 | B5:2 G5:1 B5:2 D6:1"),
      SectionSheet::played("D A", "intro", "A5:1 B5:1 A5:1 F#5:2 E5:1 | E5:2 F#5:1 E5:3"),
      SectionSheet::played("D G", "jig", "D5:2 F#5:1 A5:2 F#5:1 | G5:2 B5:1 G5:2 D5:1"),
      SectionSheet::played("A D", "fill", "E5:1 F#5:1 E5:1 C#5:2 A4:1 | D5:3 r:3"),
      // First verse: call and answer.
      SectionSheet::sung(kOpp, "D G", "jig", "A4:2 F#4:1 A4:2 D5:1 | B4:2 G4:1 B4:2 D5:1"),
      SectionSheet::sung(kOpp, "D A", "jig", "A4:1 B4:1 A4:1 F#4:2 E4:1 | E4:2 F#4:1 E4:3"),
      SectionSheet::sung(kPlayer, "D G", "jig", "D5:2 F#5:1 A5:2 F#5:1 | G5:2 B5:1 G5:2 D5:1"),
      SectionSheet::sung(kPlayer, "A D", "jig", "E5:1 F#5:1 E5:1 C#5:2 A4:1 | D5:6"),
      SectionSheet::sung(kOpp, "Bm G", "jig", "F#4:1 G4:1 A4:1 B4:2 A4:1 | G4:2 B4:1 D5:3"),
      SectionSheet::sung(kOpp, "Em A", "jig", "E5:2 D5:1 B4:2 G4:1 | A4:3 E4:2 C#4:1"),
      SectionSheet::sung(kPlayer, "Bm G", "jig", "B4:1 C#5:1 D5:1 F#5:2 E5:1 | D5:2 B4:1 G5:3"),
      SectionSheet::sung(kPlayer, "A D", "jig", "F#5:1 G5:1 F#5:1 E5:2 C#5:1 | D5:3 r:3"),
      // Break: the second strain on the whistle, harp under it.
      SectionSheet::played("Em A", "jig2", "B5:2 A5:1 G5:2 E5:1 | C#5:1 D5:1 E5:1 A5:3"),
      SectionSheet::played("D Bm", "jig2", "F#5:2 E5:1 D5:2 A4:1 | B4:1 C#5:1 D5:1 F#5:3"),
      SectionSheet::played("G A", "jig2", "G5:2 F#5:1 E5:2 D5:1 | E5:1 F#5:1 G5:1 A5:2 G5:1"),
      SectionSheet::played("D D", "fill", "F#5:3 D5:2 A4:1 | D5:6"),
      // Second verse.
      SectionSheet::sung(kOpp, "G D", "jig", "D5:3 B4:2 G4:1 | A4:3 F#4:2 D4:1"),
      SectionSheet::sung(kOpp, "Em A", "jig", "E4:1 G4:1 B4:1 E5:2 D5:1 | C#5:3 A4:3"),
      SectionSheet::sung(kPlayer, "G D", "jig", "G5:3 D5:2 B4:1 | A5:3 F#5:2 D5:1"),
      SectionSheet::sung(kPlayer, "A D", "jig", "E5:1 F#5:1 G5:1 A5:2 G5:1 | F#5:6"),
      SectionSheet::sung(kOpp, "Bm F#m", "jig", "B4:2 A4:1 B4:2 D5:1 | C#5:2 A4:1 F#4:3"),
      SectionSheet::sung(kOpp, "G A", "jig", "G4:1 A4:1 B4:1 D5:1 B4:1 G4:1 | A4:6"),
      SectionSheet::sung(kPlayer, "Bm G", "jig", "F#5:2 E5:1 F#5:2 A5:1 | G5:2 F#5:1 D5:3"),
      SectionSheet::sung(kPlayer, "A D", "fill", "E5:1 F#5:1 G5:1 E5:2 C#5:1 | D5:6"),
      // The chase: faster, two-bar turns.
      SectionSheet::sung(kOpp, "D A", "chase", "A4:1 B4:1 A4:1 F#4:1 E4:1 D4:1 | E4:1 F#4:1 G4:1 A4:3", 126),
      SectionSheet::sung(kPlayer, "D A", "chase", "A5:1 B5:1 A5:1 F#5:1 E5:1 D5:1 | E5:1 F#5:1 G5:1 A5:3"),
      SectionSheet::sung(kOpp, "G D", "chase", "B4:2 D5:1 B4:2 G4:1 | A4:2 F#4:1 D4:3"),
      SectionSheet::sung(kPlayer, "G A", "chase", "B5:2 G5:1 D5:2 B4:1 | C#5:2 E5:1 A5:3"),
      SectionSheet::sung(kOpp, "Bm G", "chase", "F#4:1 A4:1 D5:1 F#4:1 A4:1 D5:1 | G4:1 B4:1 D5:1 B4:3"),
      SectionSheet::sung(kPlayer, "Em A", "chase", "E5:1 G5:1 B5:1 E5:1 G5:1 B5:1 | A5:2 G5:1 E5:3"),
      SectionSheet::sung(kOpp, "D G", "chase", "D5:2 C#5:1 D5:2 A4:1 | B4:2 A4:1 G4:3"),
      SectionSheet::sung(kPlayer, "A D", "chase", "E5:1 F#5:1 G5:1 E5:1 C#5:1 A4:1 | D5:6"),
      // Outro and the last chord.
      SectionSheet::played("D G", "chase", "A5:1 F#5:1 D5:1 A5:1 F#5:1 D5:1 | B5:2 G5:1 D5:3"),
      SectionSheet::played("A D", "fill", "C#5:1 E5:1 A5:1 E5:1 C#5:1 A4:1 | D5:6"),
      SectionSheet::played("D", "end", "D6:9 r:3"),
  };
  return s;
}

// A slow, swung groove in E minor with warm keys and a round bass; the singers take
// two-bar turns with long held notes, ornamenting them with quick turns in the second
// verse, then one-bar turns before the outro.
SongSheet SongBook::plushmire() {
  SongSheet s;
  s.title = "Plushmire";
  s.bpm = 92;
  // Four units to a beat and four beats to a section make 16 units, the length of each pattern and
  // melody in this song. A unit lasts about 0.163 seconds and a section about 2.6.
  s.unitsPerBeat = 4;
  s.beatsPerSection = 4;
  // Odd units come 0.12 of a unit late, roughly 20 milliseconds at this tempo. Notes on even units
  // stay on the grid, so the swing shows mainly in the one-unit ornaments.
  s.swing = 0.12;
  // In a beat of four units these are the first and third, so the normal chart drops short notes
  // on the odd units and the easy chart keeps only those on the beat.
  s.normalUnits = {0, 2};
  s.easyUnits = {0};
  s.speedEasy = 1.8;
  s.speedNormal = 2.1;
  s.speedHard = 2.4;
  s.tail = 3.0;

  Style& st = s.style;
  st.lead.sine = 0.55f;
  st.lead.square = 0.35f;
  st.lead.cutoff = 2400;
  st.lead.vibratoRate = 5.0f;
  st.lead.vibratoSemitones = 0.12f;
  st.lead.vibratoDelay = 0.25f;
  st.lead.envelope = Envelope(0.02f, 0.35f, 0.7f, 0.25f);
  st.lead.gain = 0.3f;

  st.bass.sine = 0.9f;
  st.bass.saw = 0.15f;
  st.bass.cutoff = 650;
  st.bass.envelope = Envelope(0.006f, 0.5f, 0.7f, 0.08f);
  st.bass.gain = 0.2f;
  // Places roots in 36 to 47: C takes the bottom at 36, E lands on 40 and B on 47, the top of the
  // range.
  st.bassLowest = 36;

  st.comp.sine = 1;
  st.comp.fmRatio = 1;
  st.comp.fmIndex = 1.3f;
  st.comp.fmDecay = 0.35f;
  st.comp.tremoloDepth = 0.25f;
  st.comp.tremoloRate = 4.2f;
  st.comp.envelope = Envelope(0.003f, 1.1f, 0.35f, 0.3f);
  st.comp.gain = 0.075f;
  st.compLowest = 52;

  // Only mire2 has an arp pattern, so this patch is silent in sections with any other groove.
  st.arp.sine = 1;
  st.arp.fmRatio = 3.5f;
  st.arp.fmIndex = 0.9f;
  st.arp.fmDecay = 0.12f;
  st.arp.envelope = Envelope(0.002f, 0.45f, 0.0f, 0.25f);
  st.arp.gain = 0.1f;

  st.opponent = PatchBook::voice(0.8f, 0.4f, 0.6f, 4.8f, 0.28f);
  st.player = PatchBook::voice(1.16f, 1.0f, 0.0f, 5.5f, 0.22f);
  st.drumLevel = 0.36f;
  st.reverbSend = 0.3f;
  st.roomSize = 0.7f;
  // The voices have their own send, well under the 0.3 used for reverbSend.
  st.voiceReverbSend = 0.08f;

  s.grooves["mireIntro"] = {"X.........x.....", "", "..x...x...x...x.", "x.o.x.o.x.o.x.o.", "r---------------",
                            "x---------------", ""};
  s.grooves["mire"] = {"X......x..x.....",
                       "........X.......",
                       "x.x.x.xOx.x.x.x.",
                       "..o...o...o...o.",
                       "r-----r-..r-f-o-",
                       "x------.x-----..",
                       ""};
  // The arp steps on every second unit and reaches digit 3, the fourth chord tone, which the
  // seventh and ninth chords supply.
  s.grooves["mire2"] = {"X......x..x...x.", "........X.....o.", "x.xOx.x.x.xOx.x.", "o.o.o.o.o.o.o.o.",
                        "r-----r-..r-f-o-", "x------.x-----..", "0.1.2.3.4.3.2.1."};
  s.grooves["mireFill"] = {
      "X.........x.....", "........X.x.xxXX", "x.x.x.x.c.......", "", "r-------r---r---", "x-------x-------", ""};
  s.grooves["mireEnd"] = {"X...............", "", "c...............", "", "r---------------", "X---------------", ""};

  // Each melody totals 16 units, so a section where the lead is silent still needs "r:16", and a
  // phrase that enters late starts with a rest such as "r:2". Two chords split a section at unit
  // 8, and the tunes rely on that: over "B7sus4 B7" the D#5, the third of B7, starts exactly when
  // the plain B7 arrives. Moving either the chord or the note would make them clash.
  s.sections = {
      SectionSheet::played("Em9", "mireIntro", "r:4 E5:4 G5:4 B5:4"),
      SectionSheet::played("Cmaj7", "mireIntro", "A5:6 G5:2 E5:8"),
      SectionSheet::played("Am9", "mire", "r:4 C5:4 E5:4 A5:4"),
      SectionSheet::played("B7sus4 B7", "mireFill", "F#5:8 D#5:8"),
      SectionSheet::sung(kOpp, "Em9", "mire", "r:2 B3:2 D4:2 E4:4 D4:2 G4:4"),
      SectionSheet::sung(kOpp, "Cmaj7", "mire", "E4:3 D4:3 B3:2 E4:8"),
      SectionSheet::sung(kPlayer, "Am9", "mire", "r:2 E5:2 G5:2 A5:4 G5:2 E5:4"),
      SectionSheet::sung(kPlayer, "B7", "mire", "F#5:3 E5:3 D#5:2 B4:8"),
      SectionSheet::sung(kOpp, "Em9", "mire", "r:2 G4:2 F#4:2 E4:2 D4:2 E4:2 G4:4"),
      SectionSheet::sung(kOpp, "Cmaj7", "mire", "A4:6 G4:2 E4:8"),
      SectionSheet::sung(kPlayer, "Am7", "mire", "r:2 C5:2 D5:2 E5:2 G5:4 E5:4"),
      SectionSheet::sung(kPlayer, "D", "mire", "F#5:4 E5:2 D5:2 E5:8"),
      SectionSheet::played("Cmaj7", "mire2", "G5:3 A5:3 B5:2 D6:4 B5:4"),
      SectionSheet::played("D", "mire2", "A5:3 F#5:3 D5:2 A5:8"),
      SectionSheet::played("Em9", "mire2", "G5:2 F#5:2 E5:2 D5:2 E5:8"),
      SectionSheet::played("Em9", "mireFill", "r:16"),
      SectionSheet::sung(kOpp, "Cmaj7", "mire2", "E4:2 D4:1 E4:1 G4:4 B4:4 A4:1 G4:1 A4:2"),
      SectionSheet::sung(kOpp, "D", "mire2", "F#4:2 E4:1 F#4:1 A4:4 D4:8"),
      SectionSheet::sung(kPlayer, "Em9", "mire2", "B5:2 A5:1 B5:1 A5:2 G5:2 E5:4 D5:1 E5:1 D5:2"),
      SectionSheet::sung(kPlayer, "Em9", "mire2", "E5:12 r:4"),
      SectionSheet::sung(kOpp, "Am9", "mire2", "C4:1 D4:1 E4:2 A4:4 G4:1 A4:1 G4:1 E4:1 D4:4"),
      SectionSheet::sung(kOpp, "B7", "mire2", "D#4:6 F#4:2 B3:8"),
      SectionSheet::sung(kPlayer, "Cmaj7", "mire2", "G5:1 A5:1 G5:1 A5:1 B5:4 A5:2 G5:1 A5:1 E5:4"),
      SectionSheet::sung(kPlayer, "B7", "mireFill", "F#5:6 D#5:2 B4:8"),
      SectionSheet::sung(kOpp, "Em9", "mire", "E4:2 G4:1 A4:1 B4:2 D5:2 B4:2 A4:1 B4:1 G4:4"),
      SectionSheet::sung(kPlayer, "Em9", "mire", "E5:2 G5:1 A5:1 B5:2 A5:2 G5:2 F#5:1 G5:1 E5:4"),
      SectionSheet::sung(kOpp, "Cmaj7", "mire", "E4:1 F#4:1 G4:2 C5:4 B4:8"),
      SectionSheet::sung(kPlayer, "Cmaj7 B7", "mireFill", "G5:1 A5:1 G5:1 F#5:1 E5:4 D#5:8"),
      SectionSheet::played("Am9", "mire2", "E5:4 A5:4 C6:4 B5:4"),
      SectionSheet::played("B7", "mire2", "A5:4 F#5:4 D#5:8"),
      SectionSheet::played("Em9", "mire", "E5:16"),
      SectionSheet::played("Em9", "mireEnd", "r:16"),
  };
  return s;
}

// Both sheets are built anew on each call, so a caller may change its copy freely. The folder
// string becomes part of file paths and is kept apart from the displayed title.
std::vector<SongBook::Entry> SongBook::songs() { return {{"gribble-jig", gribbleJig()}, {"plushmire", plushmire()}}; }

}  // namespace contentgen::audio
