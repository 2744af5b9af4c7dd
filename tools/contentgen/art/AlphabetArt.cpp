#include "art/AlphabetArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/Canvas.h"
#include "art/SpriteSheet.h"

namespace contentgen {

namespace {

struct Glyph {
  const char* lower;  // the table key
  const char* upper;  // its capital form (the key itself for signs and digits)
  const char* anim;   // glyph name when it is not the key
  bool letter;        // has separate capital and small forms in the normal face
};

// The letter table, in its order.
const std::vector<Glyph>& glyphs() {
  static const std::vector<Glyph> table = [] {
    std::vector<Glyph> t;
    static const char* az[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                               "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* AZ[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) t.push_back({az[i], AZ[i], nullptr, true});
    static const char* accents[][2] = {
        {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"à", "À"}, {"è", "È"}, {"ì", "Ì"},
        {"ò", "Ò"}, {"ù", "Ù"}, {"â", "Â"}, {"ê", "Ê"}, {"î", "Î"}, {"ô", "Ô"}, {"û", "Û"}, {"ã", "Ã"},
        {"ë", "Ë"}, {"ï", "Ï"}, {"õ", "Õ"}, {"ü", "Ü"}, {"ä", "Ä"}, {"ö", "Ö"}, {"å", "Å"}, {"ø", "Ø"},
        {"æ", "Æ"}, {"ñ", "Ñ"}, {"ç", "Ç"}, {"š", "Š"}, {"ž", "Ž"}, {"ý", "Ý"}, {"ÿ", "Ÿ"}, {"ß", "ß"}};
    for (const auto& a : accents) {
      // š and ž lie beyond the first 256 codes, so the normal face has one form of each.
      const bool twoForms = std::string(a[0]) != "š" && std::string(a[0]) != "ž";
      t.push_back({a[0], a[1], nullptr, twoForms});
    }
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const char* d : digits) t.push_back({d, d, nullptr, false});
    static const Glyph signs[] = {{"&", "&", nullptr, false},
                                  {"(", "(", nullptr, false},
                                  {")", ")", nullptr, false},
                                  {"[", "[", nullptr, false},
                                  {"]", "]", nullptr, false},
                                  {"*", "*", nullptr, false},
                                  {"+", "+", nullptr, false},
                                  {"-", "-", nullptr, false},
                                  {"<", "<", nullptr, false},
                                  {">", ">", nullptr, false},
                                  {"'", "'", "apostrophe", false},
                                  {"\"", "\"", "quote", false},
                                  {"!", "!", "exclamation", false},
                                  {"?", "?", "question", false},
                                  {".", ".", "period", false},
                                  {"❝", "❝", "start quote", false},
                                  {"❞", "❞", "end quote", false},
                                  {"_", "_", nullptr, false},
                                  {"#", "#", nullptr, false},
                                  {"$", "$", nullptr, false},
                                  {"%", "%", nullptr, false},
                                  {":", ":", nullptr, false},
                                  {";", ";", nullptr, false},
                                  {"@", "@", nullptr, false},
                                  {"^", "^", nullptr, false},
                                  {",", ",", "comma", false},
                                  {"\\", "\\", "back slash", false},
                                  {"/", "/", "forward slash", false},
                                  {"|", "|", nullptr, false},
                                  {"~", "~", nullptr, false},
                                  {"¡", "¡", "inverted exclamation", false},
                                  {"¿", "¿", "inverted question", false},
                                  {"{", "{", nullptr, false},
                                  {"}", "}", nullptr, false},
                                  {"•", "•", "bullet", false}};
    for (const Glyph& g : signs) t.push_back(g);
    return t;
  }();
  return table;
}

struct Face {
  const char* family;
  double size, outline;
  uint32_t top, bottom, ink;
};

// The game lifts (positive) or drops (negative) these signs against the line their frame
// bottoms stand on; the values are the game's, per face.
struct Nudge {
  const char* name;
  double normal, bold;
};
constexpr Nudge kNudges[] = {
    {"ç", 0, -11},          {"&", 0, 2},           {"]", -1, 0},          {"*", 28, 40},
    {"+", 7, 12},           {"-", 16, 16},         {"<", 0, -2},          {">", 0, -2},
    {"apostrophe", 32, 40}, {"quote", 32, 40},     {"start quote", 24, 40}, {"end quote", 24, 40},
    {":", 2, 8},            {";", -2, 4},          {"^", 28, 38},         {"comma", -6, -4},
    {"~", 16, 20},          {"inverted exclamation", -20, -20}, {"inverted question", -20, -20},
    {"bullet", 18, 20}};

double nudgeOf(const std::string& glyph, bool bold) {
  for (const Nudge& n : kNudges)
    if (glyph == n.name) return bold ? n.bold : n.normal;
  return 0;
}

// One glyph to draw: its text, frame prefix and the game's nudge for it.
struct Job {
  std::string text, prefix;
  double nudge;
  const Face* face;
};

cairo_text_extents_t inkOf(const std::string& text, const Face& face) {
  Canvas probe(4, 4);
  cairo_t* pc = probe.cr();
  cairo_select_font_face(pc, face.family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(pc, face.size);
  cairo_text_extents_t ext;
  cairo_text_extents(pc, text.c_str(), &ext);
  return ext;
}

// The game stands every frame's bottom on one line, less the glyph's nudge. So each frame
// reaches `depth` - nudge below the font's baseline: then every glyph's own baseline lands
// on the same row line, with descenders inside the frame.
void addGlyph(SpriteSheet& sheet, const Job& job, double depth) {
  const Face& face = *job.face;
  const cairo_text_extents_t ext = inkOf(job.text, face);
  // Letters follow each other by their frame widths, so the sides keep only the outline and
  // the wobble's room; top and bottom keep a little more.
  const double pad = face.outline + 3, side = face.outline + 2;
  const double inkTop = ext.y_bearing;
  const double bottom = depth - job.nudge;
  const int w = static_cast<int>(std::ceil(ext.width + side * 2));
  // Whole pixels from the baseline down, so the rounding is the same for every frame.
  const int below = static_cast<int>(std::ceil(bottom + pad));
  const int above = static_cast<int>(std::ceil(pad - inkTop));
  const int h = std::max(above + below, 1);
  const double ox = side - ext.x_bearing, oy = above;
  const double inkBottom = ext.y_bearing + ext.height;
  for (int f = 0; f < 3; ++f) {
    Canvas c(std::max(w, 1), h);
    cairo_t* cr = c.cr();
    // A small hand-drawn wobble from frame to frame.
    const double wob[3][3] = {{0, 0, 0}, {0.5, -0.6, 0.012}, {-0.4, 0.5, -0.01}};
    cairo_translate(cr, c.width() / 2.0, c.height() / 2.0);
    cairo_rotate(cr, wob[f][2]);
    cairo_translate(cr, -c.width() / 2.0 + wob[f][0], -c.height() / 2.0 + wob[f][1]);
    c.textPath(job.text, face.size, ox, oy, 0.0, true, face.family);
    c.color(face.ink);
    cairo_set_line_width(cr, face.outline * 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, oy + inkTop, 0, oy + inkBottom);
    addColorStop(g, 0, face.top);
    addColorStop(g, 1, face.bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    sheet.addFrame(job.prefix, c);
  }
}

// Draws the glyphs of one face on one line: deep enough for the lowest ink of any glyph.
void addFace(SpriteSheet& sheet, const std::vector<Job>& jobs) {
  double depth = 0;
  for (const Job& j : jobs) {
    const cairo_text_extents_t ext = inkOf(j.text, *j.face);
    depth = std::max(depth, ext.y_bearing + ext.height + j.nudge);
  }
  depth = std::ceil(depth);
  for (const Job& j : jobs) addGlyph(sheet, j, depth);
}

}  // namespace

void AlphabetArt::generate(const OutputDir& out) {
  const Face bold{"Comic Neue", 72, 6, 0xFFFFFF, 0xFFE9B8, 0x1E1628};
  const Face normal{"DejaVu Sans", 50, 3, 0xFFFFFF, 0xF0ECF8, 0x1E1628};
  const Face quotes{"DejaVu Sans", 72, 6, 0xFFFFFF, 0xFFE9B8, 0x1E1628};
  std::vector<Job> boldJobs, normalJobs;
  for (const Glyph& g : glyphs()) {
    const std::string name = g.anim ? g.anim : g.lower;
    // The rounded face lacks the curly quote marks; those come from the plain face.
    const bool plain = name == "start quote" || name == "end quote";
    boldJobs.push_back({g.upper, name + " bold", nudgeOf(name, true), plain ? &quotes : &bold});
    if (g.letter) {
      normalJobs.push_back({g.upper, name + " uppercase", nudgeOf(name, false), &normal});
      normalJobs.push_back({g.lower, name + " lowercase", nudgeOf(name, false), &normal});
    } else {
      normalJobs.push_back({g.lower, name + " normal", nudgeOf(name, false), &normal});
    }
  }
  SpriteSheet sheet;
  addFace(sheet, boldJobs);
  addFace(sheet, normalJobs);
  sheet.write(out, "assets/images/alphabet");
}

}  // namespace contentgen
