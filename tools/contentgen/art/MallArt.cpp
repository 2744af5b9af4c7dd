/*
 * Draws the layers of the two Christmas mall stages and writes them under the christmas image
 * folder, followed by a stage file for each. The tree, the snow floor and the bulb strings are
 * shared by both stages, with a flag that switches colours, and for some also size, seed or
 * details, to the dark version. Animated layers redraw the whole picture for each frame and shift
 * only a bob or a pose, so their fixed parts stay still. Within a picture, later shapes cover
 * earlier ones, which is how railings, ledges and snow come to lie in front.
 */
#include "art/MallArt.h"

#include <cmath>
#include <numbers>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/SpriteSheet.h"
#include "art/StageDraw.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x1E1628;

// A string of coloured bulbs hanging in swags between x0 and x1.
void bulbs(const Canvas& c, double x0, double x1, double y, double sag, bool lit) {
  const uint32_t colors[] = {0xE8403A, 0xFFC93C, 0x35B486, 0x3DB5E6};
  cairo_t* cr = c.cr();
  // Swags are always a full 300 pixels wide, so the last may run past x1: over 3800 pixels it
  // starts at 3600 and is cut off by the canvas edge.
  for (double x = x0; x < x1; x += 300) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 90, y + sag, x + 210, y + sag, x + 300, y);
    c.color(kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 1; k < 6; ++k) {
      // With both inner control points at y + sag, the curve drops by 3 * sag * t * (1 - t), which
      // is what this formula gives; the extra 8 hangs the bulb under the wire. For y 120 and sag
      // 70 the middle bulb sits at 120 + 52.5 + 8 = 180.5.
      const double t = k / 6.0, bx = x + 300 * t, by = y + sag * 0.75 * 4 * t * (1 - t) + 8;
      // Adding the swag's number moves the colour sequence on by one in each swag. The index
      // relies on x not being far below zero; the strings here start at 0.
      const uint32_t col = colors[(k + int(x / 300)) % 4];
      // The glow takes its colour as fractions from 0 to 1, so the packed value is split into red,
      // green and blue first.
      if (lit) c.glow(bx, by, 3, 28, ((col >> 16) & 255) / 255.0, ((col >> 8) & 255) / 255.0, (col & 255) / 255.0, 0.5);
      c.ellipse(bx, by, 7, 10);
      c.fillStroke(lit ? col : mixColor(col, 0x000000, 0.6), kInk, 2);
    }
  }
}

void walls(const OutputDir& out) {
  Canvas c(3800, 1600);
  cairo_t* cr = c.cr();
  StageDraw::sky(c, {0x5A2E4A, 0x8A4A5A, 0xC87A6A});
  // Shop fronts on two floors, each with a lit window and an awning.
  const uint32_t awnings[] = {0xE8403A, 0x35B486, 0x3DB5E6, 0xFFC93C};
  for (int floor = 0; floor < 2; ++floor)
    for (int i = 0; i < 10; ++i) {
      // Shops repeat every 370 pixels and the tenth ends at 3710, inside the 3800 canvas. The
      // floors start at y 250 and 810, which leaves room between them for the ledge at 660 and the
      // second string of bulbs.
      const double x = 60 + i * 370, y = 250 + floor * 560;
      c.roundRect(x, y, 320, 400, 10);
      c.fillStroke(0xF4E4C8, kInk, 6);
      cairo_rectangle(cr, x + 30, y + 120, 260, 240);
      c.fillStroke(0xFFE9A8, kInk, 5);
      for (int s = 0; s < 4; ++s) {
        cairo_rectangle(cr, x + s * 80, y + 40, 80, 60);
        // Adding the floor shifts the colours by one, so a shop never has the same awning as the
        // one directly above it.
        c.color(s % 2 ? 0xFFFFFF : awnings[(i + floor) % 4]);
        cairo_fill(cr);
      }
    }
  cairo_rectangle(cr, 0, 660, 3800, 40);
  c.fillStroke(0xB88A5A, kInk, 5);
  bulbs(c, 0, 3800, 120, 70, true);
  bulbs(c, 0, 3800, 720, 50, true);
  out.writeBytes("assets/images/christmas/bgWalls.png", c.png());
}

void upperCrowd(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 6; ++f) {
    Canvas c(2600, 520);
    cairo_rectangle(c.cr(), 0, 400, 2600, 120);
    c.fillStroke(0xB88A5A, kInk, 6);
    // The bob value runs 0, 4, 8, 12, 8, 4, so frame 5 leads back into frame 0 without a jump.
    StageDraw::crowd(c, 41, 16, 100, 2500, 430, 0.5, f < 3 ? f * 4 : (6 - f) * 4, false);
    // The balcony's railing in front of their legs.
    cairo_rectangle(c.cr(), 0, 330, 2600, 16);
    c.fillStroke(0xF2B63D, kInk, 4);
    for (int x = 0; x < 2600; x += 60) {
      cairo_rectangle(c.cr(), x, 346, 10, 60);
      c.color(0xF2B63D);
      cairo_fill(c.cr());
    }
    sheet.addFrame("Upper Crowd Bob", c);
  }
  sheet.write(out, "assets/images/christmas/upperBop");
}

void escalator(const OutputDir& out) {
  Canvas c(2800, 1500);
  cairo_t* cr = c.cr();
  for (int side = 0; side < 2; ++side) {
    // Both escalators use the same outline, only shifted, so they lean the same way.
    const double x0 = side == 0 ? 300 : 1900;
    cairo_move_to(cr, x0, 1400);
    cairo_line_to(cr, x0 + 600, 500);
    cairo_line_to(cr, x0 + 700, 500);
    cairo_line_to(cr, x0 + 100, 1400);
    cairo_close_path(cr);
    c.fillStroke(0x8A8AA0, kInk, 6);
    for (int k = 0; k < 14; ++k) {
      const double t = k / 14.0;
      // The steps follow the band's slope of 600 across and 900 up: step 7 has t = 0.5 and lands
      // at x0 + 320, y 940.
      cairo_rectangle(cr, x0 + 600 * t + 20, 1400 - 900 * t - 10, 70, 8);
      c.color(0x5A5A70);
      cairo_fill(cr);
    }
  }
  out.writeBytes("assets/images/christmas/bgEscalator.png", c.png());
}

void tree(const OutputDir& out, const char* path, bool evil) {
  Canvas c(760, 1300);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 330, 1130, 100, 160);
  c.fillStroke(evil ? 0x2A1A1A : 0x6A3A20, kInk, 6);
  for (int tier = 0; tier < 5; ++tier) {
    // Tiers are 320 tall but start only 200 apart, so each covers the bottom 120 pixels of the one
    // above. The last reaches down to 1200 and hides the top of the trunk, which was drawn first.
    const double top = 80 + tier * 200, w = 160 + tier * 70;
    cairo_move_to(cr, 380, top);
    cairo_line_to(cr, 380 + w, top + 320);
    cairo_line_to(cr, 380 - w, top + 320);
    cairo_close_path(cr);
    c.fillStroke(evil ? 0x1A2A2A : 0x2E8A4A, kInk, 6);
  }
  Rng rng(evil ? 53 : 52);
  for (int i = 0; i < 30; ++i) {
    // The sideways range grows with y to follow the widening tree: a bauble at y 250 stays within
    // about 96 pixels of the trunk line, one at 1100 within about 334.
    const double y = rng.range(250, 1100), half = 60 + (y - 80) * 0.35;
    const double x = 380 + rng.range(-half * 0.8, half * 0.8);
    c.ellipse(x, y, 16, 16);
    c.fillStroke(evil ? 0x8A1A2A : (i % 2 ? 0xE8403A : 0xFFC93C), kInk, 3);
  }
  // The star, or for the evil tree a pair of eyes where the star was.
  if (evil) {
    c.ellipse(350, 120, 18, 12);
    c.ellipse(410, 120, 18, 12);
    c.color(0xFF3040);
    cairo_fill(cr);
  } else {
    for (int k = 0; k < 10; ++k) {
      // Ten points, 36 degrees apart, alternate between radius 64 and 28 to make five spikes.
      // Starting at minus a quarter turn points the first spike straight up, since y grows
      // downwards.
      const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5, r = k % 2 ? 28 : 64;
      if (k == 0)
        cairo_move_to(cr, 380 + r * std::cos(a), 80 + r * std::sin(a));
      else
        cairo_line_to(cr, 380 + r * std::cos(a), 80 + r * std::sin(a));
    }
    cairo_close_path(cr);
    c.fillStroke(0xFFE066, kInk, 5);
  }
  out.writeBytes(path, c.png());
}

void bottomCrowd(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 6; ++f) {
    Canvas c(2600, 620);
    StageDraw::crowd(c, 61, 11, 140, 2460, 600, 0.85, f < 3 ? f * 6 : (6 - f) * 6, false);
    sheet.addFrame("Bottom Level Boppers Idle", c);
  }
  // This second animation keeps the idle crowd's placement arguments, so the same layout carries
  // over when the game switches between them. It jumps between 0 and 10 on alternate frames
  // instead of easing.
  for (int f = 0; f < 8; ++f) {
    Canvas c(2600, 620);
    StageDraw::crowd(c, 61, 11, 140, 2460, 600, 0.85, f % 2 ? 10 : 0, true);
    sheet.addFrame("Bottom Level Boppers HEY", c);
  }
  sheet.write(out, "assets/images/christmas/bottomBop");
}

void snowFloor(const OutputDir& out, const char* path, bool evil) {
  // The canvas size differs with the flag as well as the colours, so the two floors are not
  // interchangeable in a stage layout.
  Canvas c(evil ? 2600 : 3000, evil ? 700 : 520);
  Rng rng(evil ? 71 : 70);
  StageDraw::snowBank(c, rng, 40, evil ? 0xB8C0D8 : 0xFFFFFF, evil ? 0x5A6080 : 0xC8D8F0);
  out.writeBytes(path, c.png());
}

// Santa in a red suit, trembling from frame to frame.
void santa(const OutputDir& out) {
  SpriteSheet sheet;
  FigureLook look = Cast::jollyBloke();
  look.top = 0xD8302A;
  look.bottom = 0xD8302A;
  look.hat = false;
  look.mic = false;
  for (int f = 0; f < 8; ++f) {
    Canvas c(520, 720);
    FigurePose p = Cast::rest(look);
    // Bob and lean flip together on every frame, and the even frame count keeps the tremble
    // alternating across the loop.
    p.bob = f % 2 ? 3 : 0;
    p.lean = f % 2 ? -3 : 3;
    p.sweat = true;
    p.mouth = FigurePose::Mouth::Grit;
    p.brow = 1;
    p.frontShoulder = 70;
    p.backShoulder = 60;
    cairo_save(c.cr());
    cairo_translate(c.cr(), 260, 700);
    Figure::draw(c, look, p, 0, 0, 1);
    // From here on coordinates are the canvas's again, so the beard is measured up from the feet
    // at y 700 and stays put while the body trembles.
    cairo_restore(c.cr());
    // The white beard and the pompom hat.
    c.ellipse(280, 700 - 470, 70, 50);
    c.fillStroke(0xFFFFFF, kInk, 4);
    sheet.addFrame("santa idle in fear", c);
  }
  sheet.write(out, "assets/images/christmas/santa");
}

void evilBackground(const OutputDir& out) {
  Canvas c(3000, 2000);
  StageDraw::sky(c, {0x05040C, 0x140A20, 0x2A0A1A, 0x400A14});
  Rng rng(72);
  StageDraw::stars(c, rng, 120, 900, 0xFF9AA0);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 8; ++i) {
    // These fronts repeat the size, spacing and window position used in walls, but in a single row
    // and without awnings.
    const double x = 60 + i * 370, y = 900;
    cairo_rectangle(cr, x, y, 320, 400);
    c.fillStroke(0x1A1424, 0x05040C, 6);
    cairo_rectangle(cr, x + 30, y + 120, 260, 240);
    c.color(0x2A0A14);
    cairo_fill(cr);
  }
  // Unlit bulbs get darkened colours and no glow. The 3000 pixels hold exactly ten swags, so the
  // string ends at the edge.
  bulbs(c, 0, 3000, 820, 70, false);
  // Snow comes last so that it falls in front of the shops and the bulbs.
  StageDraw::snow(c, rng, 300, 0, 0.5);
  out.writeBytes("assets/images/christmas/evilBG.png", c.png());
}

}  // namespace

void MallArt::generate(const OutputDir& out) {
  walls(out);
  upperCrowd(out);
  escalator(out);
  tree(out, "assets/images/christmas/christmasTree.png", false);
  bottomCrowd(out);
  snowFloor(out, "assets/images/christmas/fgSnow.png", false);
  santa(out);
  evilBackground(out);
  tree(out, "assets/images/christmas/evilTree.png", true);
  snowFloor(out, "assets/images/christmas/evilSnow.png", true);
  StageDraw::stageFile(out, "mall", 0.8, {970, 100}, {400, 130}, {100, 100});
  StageDraw::stageFile(out, "mallEvil", 1.05, {1090, 100}, {400, 130}, {100, 150});
}

}  // namespace contentgen
