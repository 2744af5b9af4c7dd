/*
 * Draws each achievement icon in code and writes it out as a PNG. A fixed table pairs an output
 * name with an emblem and a colour, and one drawing routine turns each row into a square picture.
 * The same routine, switched to greys, makes the single shared locked picture.
 */
#include "art/AchievementArt.h"

#include <array>
#include <cmath>
#include <string>

#include "art/Canvas.h"
#include "art/Lettering.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x2A1638;
constexpr int kSize = 150;

struct Medal {
  const char* tag;
  const char* emblem;  // the short mark on the medal's face
  uint32_t colour;
};

// One medal: two ribbon tails, a star-edged disc in the medal's colour and its emblem.
Canvas medal(const std::string& emblem, uint32_t colour, bool locked) {
  // Painting runs back to front: the ribbons come first so that the rim and disc hide their upper
  // ends, and the emblem comes last.
  Canvas c(kSize, kSize);
  cairo_t* cr = c.cr();
  const double cx = 75, cy = 68;
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 14, cy + 30);
    cairo_line_to(cr, cx + side * 40, cy + 76);
    cairo_line_to(cr, cx + side * 24, cy + 72);
    cairo_line_to(cr, cx + side * 16, cy + 84);
    cairo_line_to(cr, cx + side * 2, cy + 40);
    cairo_close_path(cr);
    c.fillStroke(locked ? 0x6A6478 : mixColor(colour, 0x2A1638, 0.35), kInk, 5);
  }
  // A scalloped rim.
  constexpr int kPoints = 14;
  // Radii alternate between 58 and 50 in half-point steps, starting at the top. With 14 points, i
  // runs to 28, a full turn that lands on the first vertex again.
  for (int i = 0; i <= kPoints * 2; ++i) {
    const double a = i * M_PI / kPoints - M_PI / 2;
    const double r = i % 2 ? 50 : 58;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  c.fillStroke(locked ? 0x8A849A : mixColor(colour, 0xFFFFFF, 0.25), kInk, 6);
  c.ellipse(cx, cy, 40, 40);
  c.fillStroke(locked ? 0x5A546A : colour, kInk, 5);
  c.ellipse(cx - 12, cy - 16, 16, 9);
  c.color(0xFFFFFF, 0.35);
  cairo_fill(cr);
  LetterStyle s;
  // The length is counted in bytes, so "W1" gets size 44 and "100%" gets 30 to stay within the
  // disc.
  s.size = emblem.size() > 2 ? 30 : 44;
  s.outlineWidth = 6;
  s.shadow = 2;
  if (locked) {
    s.top = 0xD8D4E6;
    s.bottom = 0xA8A2B8;
  }
  // The y given is below the centre by a share of the letter size: 68 + 44 * 0.36 = 83.84 for
  // short emblems.
  Lettering::draw(c, emblem, cx, cy + s.size * 0.36, s);
  return c;
}

}  // namespace

void AchievementArt::generate(const OutputDir& out) {
  // Keep the array size equal to the rows: a spare entry would have a null tag, which must not
  // reach the string concatenation below.
  const std::array<Medal, 16> medals = {{
      {"quintern_night_play", "Boo", 0xF2913C},
      {"week1_nomiss", "W1", 0xF25C9A},
      {"week2_nomiss", "W2", 0x9A7AD8},
      {"week3_nomiss", "W3", 0x3DB5E6},
      {"week4_nomiss", "W4", 0xF23C8C},
      {"week5_nomiss", "W5", 0x35B486},
      {"week6_nomiss", "W6", 0xFF9A3C},
      {"week7_nomiss", "W7", 0x7A8A4A},
      {"ur_bad", "20%", 0x8A6A5A},
      {"ur_good", "100%", 0xFFC93C},
      {"roadkill_enthusiast", "x50", 0xD84040},
      {"oversinging", "10s", 0x3FB37A},
      {"hype", "!!", 0xF25C9A},
      {"two_keys", "2", 0x3D7BE6},
      {"toastie", "Lo", 0xC08A4A},
      {"debugger", "{ }", 0x5B3588},
  }};
  for (const Medal& m : medals)
    out.writeBytes(std::string("assets/images/achievements/") + m.tag + ".png", medal(m.emblem, m.colour, false).png());
  out.writeBytes("assets/images/achievements/lockedachievement.png", medal("?", 0, true).png());
}

}  // namespace contentgen
