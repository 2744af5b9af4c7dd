/*
 * Writes each tune as a SongSheet: a tempo, a Style of four patches and mix levels, named grooves,
 * and a list of sections that each give chords, a groove name and a melody. Most tunes start from
 * loop with the band or lounge style and then adjust the sheet. chipVersion re-voices a finished
 * sheet, and tracks pairs every sheet with its output path. A section's groove name has to match a
 * key put into grooves.
 */
#include "audio/MusicBook.h"

#include "audio/PatchBook.h"
#include "common/MenuTempo.h"

namespace contentgen::audio {
namespace {

using S = SectionSheet;

Style band() {
  Style st;
  st.lead = PatchBook::whistle();
  st.bass = PatchBook::pluckBass();
  st.comp = PatchBook::squareComp();
  st.arp = PatchBook::harp();
  st.drumLevel = 0.34f;
  st.reverbSend = 0.22f;
  st.roomSize = 0.5f;
  st.bassLowest = 36;
  st.compLowest = 55;
  return st;
}

// Softer counterpart of band: drums at 0.26 against 0.34, more reverb send and a larger room, with
// the comp allowed three semitones lower.
Style lounge() {
  Style st;
  st.lead = PatchBook::vibes();
  st.bass = PatchBook::roundBass();
  st.comp = PatchBook::electricKeys();
  st.arp = PatchBook::bell();
  st.drumLevel = 0.26f;
  st.reverbSend = 0.32f;
  st.roomSize = 0.72f;
  st.bassLowest = 36;
  st.compLowest = 52;
  return st;
}

// A zero tail makes Score::length equal musicEnd, so the repeat follows the last bar with no added
// silence.
SongSheet loop(const char* title, double bpm, Style style) {
  SongSheet s;
  s.title = title;
  s.bpm = bpm;
  s.loop = true;
  s.tail = 0;
  s.style = style;
  return s;
}

// The grooves of 4/4 bars in sixteenths. Order: kick, snare, hat, perc, bass, comp, arp.
const Groove kBounce{
    "X...x...X..x.x..", "....X.......X...", "x.x.x.x.x.xOx.x.", "", "r--.r-f-o--.f-r-", ".x-..x-..x-..x-.", ""};
// Keeps the kick, hat, bass and comp rows of kBounce, so a tune can move between the two without a
// change of pulse; the snare gains a pickup on the last sixteenth.
const Groove kBounceArp{"X...x...X..x.x..", "....X.......X..x", "x.x.x.x.x.xOx.x.", "..o...o...o...o.",
                        "r--.r-f-o--.f-r-", ".x-..x-..x-..x-.", "0.1.2.3.4.3.2.1."};
const Groove kBrush{"X.......x.......", "........o.......", "", "x.o.x.o.x.o.x.o.",
                    "r-------f---r---", "x-------x-------", ""};
// Same drums, bass and comp as kBrush under an arp figure that moves once per beat.
const Groove kBrushArp{"X.......x.......", "........o.......", "", "x.o.x.o.x.o.x.o.", "r-------f---r---",
                       "x-------x-------", "0...2...1...3..."};

}  // namespace

// Bright and bouncy in F; the title screen's logo bumps on its beats.
SongSheet MusicBook::menuTheme() {
  // The tempo comes from the shared MenuTempo constant, so changing it there moves the music along
  // with other code that reads it.
  SongSheet s = loop("Murkle Fest", MenuTempo::bpm, band());
  s.grooves["a"] = kBounce;
  s.grooves["b"] = kBounceArp;
  // Note lengths are in sixteenths and each melody fills its bar: 2+2+3+1+4+4 is 16 in the first.
  // Score throws on a lead that comes out short or long. The first eight bars use groove a, the
  // last eight the fuller b.
  s.sections = {
      S::played("F", "a", "C5:2 F5:2 A5:3 G5:1 F5:4 C5:4"),
      S::played("Dm7", "a", "D5:2 F5:2 A5:4 G5:2 F5:2 E5:4"),
      S::played("Bbmaj7", "a", "D5:2 F5:2 A5:3 Bb5:1 A5:4 F5:4"),
      S::played("C7sus4 C7", "a", "G5:4 F5:2 E5:2 C5:8"),
      S::played("F", "a", "C5:2 F5:2 A5:3 G5:1 F5:4 A5:4"),
      S::played("Am7", "a", "C6:3 A5:1 G5:4 E5:4 C5:4"),
      S::played("Bb Gm7", "a", "D5:2 F5:2 Bb5:4 A5:2 G5:2 F5:4"),
      S::played("C", "a", "E5:4 G5:4 C6:8"),
      S::played("Dm7", "b", "A5:4 F5:2 A5:2 C6:4 A5:4"),
      S::played("Bbmaj7", "b", "Bb5:3 A5:1 F5:4 D5:8"),
      S::played("F", "b", "C5:2 F5:2 A5:2 C6:2 A5:4 F5:4"),
      S::played("C", "b", "G5:6 E5:2 C5:8"),
      S::played("Gm7", "b", "Bb5:2 A5:2 G5:2 F5:2 D5:4 G5:4"),
      S::played("Am7", "b", "C6:2 Bb5:2 A5:2 G5:2 E5:4 A5:4"),
      S::played("Bbmaj7", "b", "D6:3 C6:1 Bb5:2 A5:2 F5:8"),
      S::played("C7", "b", "G5:4 A5:2 Bb5:2 C6:4 r:4"),
  };
  return s;
}

// The pause tunes: slow keys and brushes, quiet enough to talk over.
SongSheet MusicBook::breakfast() {
  // Eight bars of four beats at 80 bpm last 24 seconds.
  SongSheet s = loop("Breakfast", 80, lounge());
  s.grooves["a"] = kBrush;
  s.grooves["b"] = kBrushArp;
  s.sections = {
      S::played("Gmaj7", "a", "r:4 B4:4 D5:4 F#5:4"),     S::played("Em7", "a", "E5:6 D5:2 B4:8"),
      S::played("Cmaj7", "a", "r:4 G4:4 B4:4 E5:4"),      S::played("D7sus4 D7", "a", "D5:8 A4:8"),
      S::played("Gmaj7", "b", "r:4 B4:4 D5:4 G5:4"),      S::played("Bm7", "b", "F#5:6 D5:2 B4:8"),
      S::played("Cmaj7 Am7", "b", "C5:4 E5:4 A5:4 G5:4"), S::played("D7", "b", "F#5:8 r:8"),
  };
  return s;
}

SongSheet MusicBook::teaTime() {
  SongSheet s = loop("Tea Time", 86, lounge());
  // Score::unitTime delays odd sixteenths by this share of a unit: at 86 bpm a sixteenth is about
  // 0.174 seconds, so they come about 0.026 late.
  s.swing = 0.15;
  s.style.lead = PatchBook::whistle();
  // Set after the patch is assigned, because assigning a whole Patch replaces its gain too.
  s.style.lead.gain = 0.22f;
  s.grooves["a"] = kBrush;
  s.grooves["b"] = kBrushArp;
  s.sections = {
      S::played("Dmaj7", "a", "F#5:3 E5:1 D5:4 A4:4 F#4:4"), S::played("Bm7", "a", "B4:4 D5:4 F#5:6 E5:2"),
      S::played("Em7", "a", "G5:3 F#5:1 E5:4 B4:8"),         S::played("A7", "a", "C#5:4 E5:4 A5:4 G5:4"),
      S::played("Dmaj7", "b", "F#5:3 A5:1 F#5:4 D5:8"),      S::played("F#m7", "b", "C#5:4 E5:4 A5:6 G#5:2"),
      S::played("Gmaj7", "b", "B5:3 A5:1 G5:4 D5:4 B4:4"),   S::played("A7sus4 A7", "b", "A4:4 C#5:4 E5:4 G5:4"),
  };
  return s;
}

SongSheet MusicBook::murklePause() {
  // Of the band style, the drum level, room size and lowest comp note survive; chipVersion at the
  // end replaces the four patches, the reverb send and the lowest bass note.
  SongSheet s = loop("Murkle Pause", 96, band());
  s.grooves["a"] = {"X.......X.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "", "r---f---r---o---", "",
                    "0.1.2.1.0.1.2.1."};
  s.sections = {
      S::played("Am", "a", "A4:2 C5:2 E5:2 A5:2 G5:2 E5:2 C5:4"), S::played("F", "a", "F5:2 A5:2 C6:4 A5:4 F5:4"),
      S::played("C", "a", "E5:2 G5:2 C6:2 G5:2 E5:4 C5:4"),       S::played("G", "a", "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4"),
      S::played("Am", "a", "A5:4 E5:2 A5:2 C6:4 B5:4"),           S::played("F", "a", "A5:2 F5:2 C5:2 F5:2 A5:4 C6:4"),
      S::played("G7", "a", "B5:2 A5:2 G5:2 F5:2 D5:4 B4:4"),      S::played("E7", "a", "G#5:4 E5:4 B4:4 G#4:4"),
  };
  return chipVersion(s);
}

// A slow minor lament that loops while the player lies defeated.
SongSheet MusicBook::gameOver() {
  SongSheet s = loop("Game Over", 100, lounge());
  s.style.lead = PatchBook::whistle();
  s.style.lead.gain = 0.24f;
  s.grooves["a"] = {"X.......X.......", "........x.......", "x...x...x...x...", "",
                    "r-------f-------", "x-------x-------", "0.1.2.1.0.1.2.1."};
  // The closing A7 is the dominant of D minor, so the last bar pulls back into the first when the
  // loop repeats.
  s.sections = {
      S::played("Dm", "a", "A4:4 D5:4 F5:6 E5:2"),  S::played("Bb", "a", "D5:8 Bb4:8"),
      S::played("Gm", "a", "G4:4 Bb4:4 D5:4 C5:4"), S::played("A7", "a", "C#5:8 A4:8"),
      S::played("Dm", "a", "F5:4 E5:4 D5:4 A4:4"),  S::played("Bb", "a", "Bb4:6 C5:2 D5:8"),
      S::played("Gm6", "a", "G5:4 F5:4 E5:4 D5:4"), S::played("A7", "a", "E5:8 C#5:8"),
  };
  return s;
}

// The retry: a rising run into a bright, ringing chord.
SongSheet MusicBook::gameOverEnd() {
  // Built without loop, since this plays out to an end: two bars at 100 bpm take 4.8 seconds, and
  // the tail leaves 2.5 more for the chord to ring.
  SongSheet s;
  s.title = "Game Over End";
  s.bpm = 100;
  s.tail = 2.5;
  s.style = lounge();
  s.style.lead = PatchBook::whistle();
  s.style.arp = PatchBook::harp();
  // The arp climbs through the first eight sixteenths while the lead rests for r:8; the lead then
  // carries the rise on to the D6 of the final bar.
  s.grooves["run"] = {"X.....X.X.......", "..........X.X.XX", "", "", "r.....r.r-------",
                      "X.....X.X-------", "01234567........"};
  s.grooves["end"] = {"X...............", "", "c...............", "", "r---------------", "X---------------", ""};
  s.sections = {
      S::played("D", "run", "r:8 D5:2 F#5:2 A5:4"),
      S::played("D", "end", "D6:12 r:4"),
  };
  return s;
}

// The options music: a breezy loop in C. Track 1 is the full band; 2 is keys and bells,
// 3 the console version, 4 a half-time groove with a plucked lead.
SongSheet MusicBook::settings(int variant) {
  // Variants differ in sound and groove but share the tempo, the eight bars and the zero tail,
  // about 17.45 seconds each. Changing any of these for one variant would break swapping between
  // them in mid-play. A number outside 1 to 4 gives the same result as 1.
  SongSheet s = loop("Settings", 110, variant == 2 ? lounge() : band());
  s.grooves["a"] = variant == 4   ? Groove{"X.......X.....x.", "........X.......", "x...x...x...x...", "",
                                         "r-----r-f-----o-", "x--.....x--.....", "0.2.1.3.0.2.1.3."}
                   : variant == 2 ? kBrushArp
                                  : kBounceArp;
  if (variant == 4) s.style.lead = PatchBook::harp();
  if (variant == 4) s.style.lead.gain = 0.28f;
  const char* lead[8] = {
      "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4", "C6:3 A5:1 E5:4 G5:8", "A5:2 C6:2 E6:4 D6:2 C6:2 A5:4", "G5:4 F5:2 D5:2 B4:8",
      "E5:2 G5:2 C6:4 D6:2 C6:2 G5:4", "B5:3 G5:1 E5:4 B4:8", "A5:2 G5:2 F5:4 D5:4 F5:4",      "D6:4 B5:4 G5:4 F5:4"};
  const char* chords[8] = {"Cmaj7", "Am7", "Fmaj7", "G7sus4 G7", "C", "Em7", "Fmaj7 Dm7", "G7"};
  // Variant 2 has no lead; a rest of 16 units fills the bar, so the melody still passes Score's
  // length check.
  for (int i = 0; i < 8; ++i) s.sections.push_back(S::played(chords[i], "a", variant == 2 ? "r:16" : lead[i]));
  // The conversion comes last because it overwrites the patches chosen above.
  return variant == 3 ? chipVersion(s) : s;
}

// The calibration beat: a plain kick on every beat, so a delay is easy to hear.
SongSheet MusicBook::offsetBeat() {
  SongSheet s = loop("Offset", 128, band());
  s.style.drumLevel = 0.45f;
  s.grooves["a"] = {
      "X...X...X...X...", "....x.......x...", "..x...x...x...x.", "", "r.r.r.r.r.r.r.r.", "x...x...x...x...", ""};
  const char* chords[4] = {"Am", "F", "C", "G"};
  // The four chords go round twice, giving eight bars, or 15 seconds at 128 bpm.
  for (int i = 0; i < 8; ++i) s.sections.push_back(S::played(chords[i % 4], "a", ""));
  return s;
}

// Takes the sheet by value, so the caller's copy keeps its own style. Sections, grooves, tempo and
// tail are untouched, which gives the pixel tracks the same timing as the ones they are made from.
SongSheet MusicBook::chipVersion(SongSheet sheet) {
  sheet.style.chip = true;
  sheet.style.lead = PatchBook::chipLead();
  sheet.style.bass = PatchBook::chipBass();
  sheet.style.comp = PatchBook::chipComp();
  sheet.style.arp = PatchBook::chipComp();
  // The arp borrows the comp patch and is raised from its gain of 0.05 to sit slightly above it.
  sheet.style.arp.gain = 0.06f;
  sheet.style.reverbSend = 0.08f;
  sheet.style.bassLowest = 33;
  return sheet;
}

std::vector<MusicBook::Track> MusicBook::tracks() {
  std::vector<Track> out = {
      {"assets/music/freakyMenu.ogg", menuTheme()},
      {"assets/shared/music/breakfast.ogg", breakfast()},
      {"assets/shared/music/tea-time.ogg", teaTime()},
      {"assets/music/murkle-pause.ogg", murklePause()},
      {"assets/music/gameOver.ogg", gameOver()},
      {"assets/music/gameOverEnd.ogg", gameOverEnd()},
      {"assets/music/gameOver-pixel.ogg", chipVersion(gameOver())},
      {"assets/music/gameOverEnd-pixel.ogg", chipVersion(gameOverEnd())},
      {"assets/music/offsetSong.ogg", offsetBeat()},
  };
  // The number in the file name is the variant passed to settings, so both run from 1 to 4.
  for (int v = 1; v <= 4; ++v) out.push_back({"assets/music/murkleSettings" + std::to_string(v) + ".ogg", settings(v)});
  return out;
}

}  // namespace contentgen::audio
