/*
 * Composes the stage songs from short text phrases. Each tune passes through entry() to sheetOf(),
 * which spreads its six chord and phrase slots over one fixed layout of 30 sections, with
 * instruments from styleFor() and patterns from grooves(). Stage events are placed by section
 * index in that layout, so the index constants and the order of the calls in sheetOf() have to
 * change together. busy() later reads a finished sheet back, by groove name and singer, to find
 * the sections with quick phrases.
 */
#include "audio/StageSongs.h"

#include <sstream>

#include "audio/PatchBook.h"

namespace contentgen::audio {
namespace {

using S = SectionSheet;
constexpr Singer kOpp = Singer::Opponent;
constexpr Singer kPlayer = Singer::Player;

// A song's material: chords and one-section phrases (16 grid units each) for the verse
// (a, b), the quick chorus (c, d) and the band's own bridge (e, f).
struct Tune {
  const char* title;
  double bpm;
  // Slot i of the chords goes under slot i of the phrases, except in the outro, which plays phrase
  // 2 over chords 0.
  const char* chords[6];
  const char* phrases[6];
};

// A phrase an octave (or any number of semitones) away: "C5:2" becomes "C6:2".
std::string transpose(const std::string& phrase, int semitones) {
  // Only sharps are listed, so flats come back respelled: "Bb3:2" raised by 12 has pitch class 11
  // - 1 = 10 and note number 70, which is written as "A#4:2".
  static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  std::istringstream in(phrase);
  std::string token, out;
  while (in >> token) {
    if (!out.empty()) out += ' ';
    const size_t colon = token.find(':');
    // Rests, and tokens without a length, have no pitch to move and are copied as they are.
    if (colon == std::string::npos || token[0] == 'r') {
      out += token;
      continue;
    }
    const std::string note = token.substr(0, colon);
    // The position in this string is the number of semitones above C, with blanks for the black
    // keys: D is 2, F is 5, B is 11. The letter has to be an upper-case A to G.
    int pc = std::string("C D EF G A B").find(note[0]);
    size_t pos = 1;
    if (pos < note.size() && note[pos] == '#')
      ++pc, ++pos;
    else if (pos < note.size() && note[pos] == 'b')
      --pc, ++pos;
    // Going through one note number carries the octave along: "B4:2" raised by 1 is 5 * 12 + 11 +
    // 1 = 72, written as "C5:2". The sum must not be negative, or the split into name and octave
    // fails. std::stoi throws when no octave number follows the letter.
    const int midi = (std::stoi(note.substr(pos)) + 1) * 12 + pc + semitones;
    out += names[midi % 12] + std::to_string(midi / 12 - 1) + token.substr(colon);
  }
  return out;
}

// A kind that matches no name, "band" among them, takes the last branch. The branches pick the
// instruments and the reverb; where one does not set roomSize, the default of Style stays. The
// singers' voices, the drum level and the lowest notes are set after the branches and are the same
// for every song.
Style styleFor(const char* kind) {
  Style st;
  const std::string k = kind;
  if (k == "chip") {
    st.chip = true;
    st.lead = PatchBook::chipLead();
    st.bass = PatchBook::chipBass();
    st.comp = PatchBook::chipComp();
    st.arp = PatchBook::chipComp();
    st.reverbSend = 0.05f;
  } else if (k == "lounge") {
    st.lead = PatchBook::vibes();
    st.bass = PatchBook::roundBass();
    st.comp = PatchBook::electricKeys();
    st.arp = PatchBook::bell();
    st.reverbSend = 0.3f;
    st.roomSize = 0.7f;
  } else if (k == "dark") {
    st.lead = PatchBook::buzz();
    // This has to follow the assignment of the patch, which would overwrite the gain.
    st.lead.gain = 0.18f;
    st.bass = PatchBook::pluckBass();
    st.comp = PatchBook::squareComp();
    st.arp = PatchBook::bell();
    st.reverbSend = 0.35f;
    st.roomSize = 0.8f;
  } else {
    st.lead = PatchBook::whistle();
    st.bass = PatchBook::pluckBass();
    st.comp = PatchBook::squareComp();
    st.arp = PatchBook::harp();
    st.reverbSend = 0.2f;
  }
  st.opponent = PatchBook::voice(0.86f, 0.65f, 0.35f, 5.2f, 0.22f);
  st.player = PatchBook::voice(1.12f, 1.0f, 0.0f, 5.9f, 0.18f);
  st.drumLevel = 0.34f;
  st.bassLowest = 36;
  st.compLowest = 55;
  return st;
}

// Every filled row holds 16 characters, one for each of the 4 * 4 grid units that sheetOf() gives
// a section. Sections refer to a groove by its key, and busy() compares with the word "busy"
// itself, so renaming that key alone would also take the chords out of the hard charts.
void grooves(SongSheet& s) {
  s.grooves["intro"] = {"X.......X.......", "", "..x...x...x...x.", "", "r-------f-------", "x-------x-------", ""};
  s.grooves["verse"] = {
      "X.....x.X.......", "....X.......X...", "x.x.x.x.x.x.x.x.", "", "r---r-f-r---o-f-", "..x-..x-..x-..x-", ""};
  s.grooves["verse2"] = {"X.....x.X..x....", "....X.......X..o", "xxx.xxx.xxx.xxx.", "..o...o...o...o.",
                         "r-r-f-r-r-o-f-r-", "..x-..x-..x-..x-", "0.1.2.3.4.3.2.1."};
  s.grooves["busy"] = {"X...X...X...X...", "....X.......X.x.", "xxxxxxxxxxxxxxxx", "o.o.o.o.o.o.o.o.",
                       "rorfrorfrorfrorf", "x.x.x.x.x.x.x.x.", "0123012301230123"};
  s.grooves["fill"] = {
      "X.......X.......", "....X.x.xxxxXXXX", "x.x.x.x.c.......", "", "r-------r---r---", "x-------x-------", ""};
  s.grooves["end"] = {"X...............", "", "c...............", "", "r---------------", "X---------------", ""};
}

// The shared layout: intro, a verse traded between the singers, two quick choruses, the
// band's bridge, a second verse, two more choruses and the outro.
SongSheet sheetOf(const Tune& t, const char* style) {
  SongSheet s;
  s.title = t.title;
  s.bpm = t.bpm;
  s.unitsPerBeat = 4;
  s.beatsPerSection = 4;
  s.tail = 2.5;
  // These two lists do not decide which notes a stage chart keeps: StageCharts empties the shared
  // builder's note lists and filters the sung notes with keeps().
  s.normalUnits = {0};
  s.easyUnits = {0};
  s.speedEasy = 1.9;
  s.speedNormal = 2.2;
  s.speedHard = 2.6;
  s.style = styleFor(style);
  grooves(s);
  // The player answers every phrase an octave above the opponent, and the band's lead plays at the
  // raised pitch too. The array must exist before the lambdas below, which read it by reference.
  const std::string up[6] = {transpose(t.phrases[0], 12), transpose(t.phrases[1], 12), transpose(t.phrases[2], 12),
                             transpose(t.phrases[3], 12), transpose(t.phrases[4], 12), transpose(t.phrases[5], 12)};
  // A section carries its phrase either as the band's lead or as a singer's voice: this helper
  // leaves the voice empty and names no singer, while the next one leaves the lead empty.
  auto played = [&](int chord, const char* groove, const std::string& lead) {
    s.sections.push_back({t.chords[chord], groove, Singer::None, "", lead, 0});
  };
  auto sung = [&](Singer who, int chord, const char* groove, const std::string& voice) {
    s.sections.push_back({t.chords[chord], groove, who, voice, "", 0});
  };
  // Four sections: the opponent sings both phrases, then the player repeats both, so the player
  // enters at offset 2.
  auto verse = [&](const char* groove) {
    sung(kOpp, 0, groove, t.phrases[0]);
    sung(kOpp, 1, groove, t.phrases[1]);
    sung(kPlayer, 0, groove, up[0]);
    sung(kPlayer, 1, groove, up[1]);
  };
  // Eight sections in which the singers swap after each one, so even offsets are the opponent's
  // and odd offsets the player's. The very last uses "fill" to lead into the next part; busy() is
  // therefore false for sections 13 and 27, and hard charts add no chords there.
  auto chorus = [&] {
    for (int twice = 0; twice < 2; ++twice) {
      sung(kOpp, 2, "busy", t.phrases[2]);
      sung(kPlayer, 2, "busy", up[2]);
      sung(kOpp, 3, "busy", t.phrases[3]);
      sung(kPlayer, 3, twice ? "fill" : "busy", up[3]);
    }
  };
  // The calls from here on fix the section numbers: 0-1 intro, 2-5 verse, 6-13 choruses, 14-15
  // bridge, 16-19 second verse, 20-27 choruses, 28-29 outro. Adding or removing a section shifts
  // all that follow, and the index constants below would then point events at the wrong parts.
  played(4, "intro", up[4]);
  played(5, "intro", up[5]);
  verse("verse");
  chorus();
  played(4, "fill", up[4]);
  played(5, "verse2", up[5]);
  verse("verse2");
  chorus();
  // Section 28 borrows the "busy" groove with nobody singing, which is why busy() checks the
  // singer as well as the groove.
  played(0, "busy", up[2]);
  played(0, "end", "r:16");
  return s;
}

// Section indices of the layout, for the stages' events.
constexpr int kVerse1 = 2, kChorus1 = 6, kBridge = 14, kVerse2 = 16, kChorus2 = 20, kOutro = 28;

// The singers stay at the defaults of Entry here; pixelCast() replaces them afterwards. The events
// are taken by value so that they can be moved into the entry, and a song without stage effects
// simply omits them.
StageSongs::Entry entry(const char* folder, const char* stage, const char* gf, const Tune& tune, const char* style,
                        std::vector<StageSongs::Event> events = {}) {
  StageSongs::Entry e;
  e.folder = folder;
  e.stage = stage;
  e.gf = gf;
  e.sheet = sheetOf(tune, style);
  e.events = std::move(events);
  return e;
}

// The pixel stages' songs are sung by the pixel cast; the stage picks the pixel third
// character itself when the chart names none.
StageSongs::Entry pixelCast(StageSongs::Entry e, const char* opponent) {
  // Only the two singers change; the folder, stage, sheet and events pass through as entry() made
  // them.
  e.player = "bf-pixel";
  e.opponent = opponent;
  return e;
}

}  // namespace

// On a sheet from sheetOf() this holds for sections 6 to 12 and 20 to 26. The range test has to
// come first: a negative or too large index then gives false instead of reading outside the
// vector.
bool StageSongs::busy(const SongSheet& sheet, int section) {
  return section >= 0 && section < int(sheet.sections.size()) && sheet.sections[section].groove == "busy" &&
         sheet.sections[section].singer != Singer::None;
}

// Every call composes all the sheets again and returns them by value, so a caller should keep the
// result rather than call this repeatedly.
std::vector<StageSongs::Entry> StageSongs::songs() {
  // Events are placed at the first section of a part plus an offset. In "overpass", kVerse1 + 2 is
  // section 4, where the player takes over the verse; in "lanternwick", kChorus1 + 3 is section 9,
  // the player's second reply. When an event fires also depends on the tempo: at 160 bpm a section
  // of 4 beats lasts 4 * 60 / 160 = 1.5 seconds.
  std::vector<Entry> out;
  // The festival stage: a bright marching tune; the spotlight finds the singers in turn.
  out.push_back(
      entry("lanternwick", "stage", "gf",
            {"Lanternwick",
             150,
             {"C G", "Am F", "F G", "Em Am", "C", "G"},
             {"C4:4 E4:2 G4:2 A4:4 G4:4", "F4:2 E4:2 D4:2 C4:2 D4:8", "C4:2 D4:2 E4:2 G4:2 A4:2 G4:2 E4:2 D4:2",
              "E4:2 G4:2 A4:2 B4:2 C5:2 B4:2 A4:2 G4:2", "G4:4 C5:4 B4:4 G4:4", "A4:4 B4:4 D5:8"}},
            "band",
            {{kChorus1, "Skirmel Spotlight", "1", ""},
             {kChorus1 + 1, "Skirmel Spotlight", "3", ""},
             {kChorus1 + 2, "Skirmel Spotlight", "2", ""},
             {kChorus1 + 3, "Skirmel Spotlight", "3", ""},
             {kBridge, "Skirmel Spotlight", "0", ""},
             {kChorus2, "Skirmel Spotlight", "1", ""},
             {kChorus2 + 5, "Skirmel Spotlight", "3", ""},
             {kOutro, "Skirmel Spotlight", "0", ""}}));
  // The city at night: a smooth groove; the chorus glows.
  out.push_back(
      entry("neon-nettle", "uptown", "gf",
            {"Neon Nettle",
             140,
             {"Am7 Dm7", "G7 Cmaj7", "Fmaj7 E7", "Am7 G", "Am7", "Dm7 E7"},
             {"A3:4 C4:2 E4:2 G4:4 E4:4", "D4:2 E4:2 F4:2 D4:2 B3:8", "A3:2 C4:2 E4:2 A4:2 G4:2 E4:2 D4:2 C4:2",
              "E4:2 D4:2 C4:2 A3:2 C4:2 D4:2 E4:2 G4:2", "E4:4 G4:4 A4:8", "F4:4 E4:4 G#4:8"}},
            "lounge",
            {{kChorus1, "Uptown Glow", "1", ""},
             {kChorus1 + 2, "Uptown Glow", "2", ""},
             {kChorus1 + 4, "Uptown Glow", "1", ""},
             {kChorus1 + 6, "Uptown Glow", "2", ""},
             {kBridge, "Uptown Glow", "0", ""},
             {kChorus2, "Uptown Glow", "1", ""},
             {kChorus2 + 3, "Uptown Glow", "2", ""},
             {kChorus2 + 6, "Uptown Glow", "2", ""},
             {kOutro, "Uptown Glow", "0", ""}}));
  // The highway at sunset: a driving tune; the pole comes twice.
  out.push_back(
      entry("overpass", "limo", "gf",
            {"Overpass",
             160,
             {"D A", "Bm G", "G A", "Bm A", "D", "A"},
             {"D4:4 F#4:2 A4:2 B4:4 A4:4", "B3:2 D4:2 F#4:2 E4:2 D4:8", "D4:2 E4:2 F#4:2 A4:2 B4:2 A4:2 F#4:2 E4:2",
              "F#4:2 A4:2 B4:2 C#5:2 D5:2 C#5:2 B4:2 A4:2", "A4:4 D5:4 C#5:4 A4:4", "B4:4 C#5:4 E5:8"}},
            "band", {{kVerse1 + 2, "Kill Henchmen", "", ""}, {kVerse2 + 2, "Kill Henchmen", "", ""}}));
  // The mall: a bouncy seasonal tune; the crowd cheers in the chorus.
  out.push_back(
      entry("toffee", "mall", "gf",
            {"Toffee",
             145,
             {"G Em", "C D", "C D", "Em D", "G", "D"},
             {"G3:4 B3:2 D4:2 E4:4 D4:4", "C4:2 B3:2 A3:2 B3:2 G3:8", "G3:2 A3:2 B3:2 D4:2 E4:2 D4:2 B3:2 A3:2",
              "B3:2 D4:2 E4:2 F#4:2 G4:2 F#4:2 E4:2 D4:2", "D4:4 G4:4 F#4:4 D4:4", "E4:4 F#4:4 A4:8"}},
            "band",
            {{kChorus1, "Hey!", "gf", "1"},
             {kChorus1 + 4, "Hey!", "", "0.8"},
             {kChorus2, "Hey!", "gf", "1.5"},
             {kOutro, "Hey!", "bf", "1"}}));
  // The mall after dark: the same place gone cold, in a minor key.
  out.push_back(
      entry("frost-grimvale", "mallEvil", "gf",
            {"Frost Grimvale",
             135,
             {"Em C", "Am B7", "C B7", "Em D", "Em", "B7"},
             {"E3:4 G3:2 B3:2 C4:4 B3:4", "A3:2 B3:2 C4:2 B3:2 D#3:8", "E3:2 F#3:2 G3:2 B3:2 C4:2 B3:2 G3:2 F#3:2",
              "G3:2 B3:2 C4:2 D4:2 E4:2 D4:2 B3:2 A3:2", "B3:4 E4:4 D#4:4 B3:4", "C4:4 B3:4 F#4:8"}},
            "dark"));
  // The pixel schoolyard: a handheld-console tune; the fans turn scared in the bridge.
  out.push_back(pixelCast(
      entry("dovrin", "school", "",
            {"Dovrin",
             150,
             {"C Am", "F G", "F G", "Am G", "C", "G"},
             {"E4:4 G4:2 C5:2 B4:4 G4:4", "A4:2 G4:2 F4:2 E4:2 D4:8", "C4:2 E4:2 G4:2 C5:2 B4:2 G4:2 E4:2 D4:2",
              "E4:2 G4:2 A4:2 B4:2 C5:2 B4:2 A4:2 G4:2", "G4:4 C5:4 E5:8", "D5:4 B4:4 G4:8"}},
            "chip", {{kBridge, "BG Freaks Expression", "", ""}, {kVerse2, "BG Freaks Expression", "", ""}}),
      "dovrin"));
  // The evil school: the same console gone wrong; ghouls rise in the choruses.
  out.push_back(pixelCast(
      entry("briarwood", "schoolEvil", "",
            {"Briarwood",
             155,
             {"Am F", "Dm E", "F E", "Am G", "Am", "E"},
             {"A3:4 C4:2 E4:2 F4:4 E4:4", "D4:2 C4:2 B3:2 C4:2 G#3:8", "A3:2 B3:2 C4:2 E4:2 F4:2 E4:2 C4:2 B3:2",
              "C4:2 E4:2 F4:2 G4:2 A4:2 G4:2 F4:2 E4:2", "E4:4 A4:4 G#4:8", "F4:4 E4:4 B3:8"}},
            "chip",
            {{kChorus1, "Trigger BG Ghouls", "", ""},
             {kChorus1 + 4, "Trigger BG Ghouls", "", ""},
             {kChorus2, "Trigger BG Ghouls", "", ""},
             {kChorus2 + 4, "Trigger BG Ghouls", "", ""}}),
      "dovrin-evil"));
  // The battlefield: a heavy march; the speaker's shots follow the kick drum.
  Entry strain =
      entry("strain", "tank", "",
            {"Strain",
             130,
             {"Dm Bb", "Gm A", "Bb A", "Dm C", "Dm", "A"},
             {"D3:4 F3:2 A3:2 Bb3:4 A3:4", "G3:2 A3:2 Bb3:2 A3:2 C#3:8", "D3:2 E3:2 F3:2 A3:2 Bb3:2 A3:2 F3:2 E3:2",
              "F3:2 A3:2 Bb3:2 C4:2 D4:2 C4:2 Bb3:2 A3:2", "A3:4 D4:4 C#4:8", "Bb3:4 A3:4 E4:8"}},
            "dark");
  // entry() has no argument for this flag, so the song is held in a local first. It must be set
  // before the move into the list, after which strain no longer holds the song.
  strain.speakerChart = true;
  out.push_back(std::move(strain));
  // The haunted house: a spooky shuffle under the storm.
  out.push_back(
      entry("ghoulie", "murkle", "gf",
            {"Ghoulie",
             140,
             {"Cm Ab", "Fm G", "Ab G", "Cm Bb", "Cm", "G"},
             {"C4:4 Eb4:2 G4:2 Ab4:4 G4:4", "F4:2 Eb4:2 D4:2 Eb4:2 B3:8", "C4:2 D4:2 Eb4:2 G4:2 Ab4:2 G4:2 Eb4:2 D4:2",
              "Eb4:2 G4:2 Ab4:2 Bb4:2 C5:2 Bb4:2 Ab4:2 G4:2", "G4:4 C5:4 B4:8", "Ab4:4 G4:4 D5:8"}},
            "dark"));
  return out;
}

}  // namespace contentgen::audio
