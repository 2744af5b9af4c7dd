/*
 * Paints the war stage: still layers as PNG files, moving props as sprite sheets, and last the
 * stage file with the places of the three characters. Still layers are built from back to front on
 * one canvas, so the order of the drawing calls decides what covers what. Sheets redraw the prop
 * for each frame from the frame number. Where a prop also uses random numbers, its generator is
 * seeded again inside the frame loop, so that the random details stay put while the prop moves.
 */
#include "art/WarStageArt.h"

#include <cmath>
#include <string>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/SpriteSheet.h"
#include "art/StageFile.h"
#include "common/Rng.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x1E1628;

// Fills the whole canvas, not a path, so it has to come before anything else is drawn. Stops are
// fractions of the way from y0 to y1: on the 1400 high sky, 0.45 lies at y 630.
void verticalGradient(const Canvas& c, double y0, double y1, std::initializer_list<std::pair<double, uint32_t>> stops) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  for (const auto& [at, rgb] : stops) addColorStop(g, at, rgb);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
}

void sky(const OutputDir& out) {
  const int w = 2400, h = 1400;
  Canvas c(w, h);
  // A smoky dusk over the battlefield: violet above, burning orange at the horizon.
  verticalGradient(c, 0, h, {{0, 0x2B1E4A}, {0.45, 0x7A3B5E}, {0.75, 0xE2734A}, {1, 0xF6C061}});
  // The glow goes down first so that the solid disc of the sun stays crisp on top of it.
  c.glow(1650, 820, 40, 420, 1, 0.78, 0.45, 0.55);
  c.ellipse(1650, 820, 90, 90);
  c.color(0xFFD88A);
  cairo_fill(c.cr());
  Rng rng(71);
  for (int i = 0; i < 60; ++i) {
    // Stars keep to the top 35 percent, down to y 490, where the sky is still dark.
    c.ellipse(rng.range(0, w), rng.range(0, h * 0.35), 1.5, 1.5);
    c.color(0xFFF1D6, rng.range(0.2, 0.7));
    cairo_fill(c.cr());
  }
  out.writeBytes("assets/images/tankSky.png", c.png());
}

// Builds a cloud from seven overlapping puffs scattered around x, y. All distances grow with size,
// so a larger cloud keeps its proportions.
void cloudPuff(const Canvas& c, Rng& rng, double x, double y, double size, uint32_t body, uint32_t shade) {
  for (int k = 0; k < 7; ++k) {
    const double dx = rng.range(-size, size), dy = rng.range(-size * 0.25, size * 0.2),
                 r = rng.range(size * 0.4, size * 0.8);
    // The shade ellipse sits lower than the body by 0.15 of r and is drawn first, so it shows as a
    // darker rim under the puff.
    c.ellipse(x + dx, y + dy + r * 0.15, r * 1.2, r * 0.7);
    c.color(shade, 0.8);
    cairo_fill(c.cr());
    c.ellipse(x + dx, y + dy, r * 1.2, r * 0.7);
    c.color(body, 0.9);
    cairo_fill(c.cr());
  }
}

void clouds(const OutputDir& out) {
  Canvas c(2600, 500);
  Rng rng(72);
  for (int i = 0; i < 9; ++i)
    cloudPuff(c, rng, 150 + i * 290 + rng.range(-60, 60), rng.range(120, 330), rng.range(70, 120), 0xE8A0A0, 0x8C5478);
  out.writeBytes("assets/images/tankClouds.png", c.png());
}

// Fills the area between a wavy crest and the canvas bottom. The two sines move the crest between
// 0.1 and 1 times height above base: base 520 and height 330 keep it between y 190 and 487.
void ridge(const Canvas& c, double base, double height, double freq, double phase, uint32_t col, int w, int h) {
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, h);
  // Both limits are included, and a width divisible by 20, such as 1800, puts the last crest point
  // exactly on the right edge.
  for (int x = 0; x <= w; x += 20) {
    const double y =
        base - height * (0.55 + 0.3 * std::sin(x * freq + phase) + 0.15 * std::sin(x * freq * 3.1 + phase * 2));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  c.color(col);
  cairo_fill(cr);
}

void mountains(const OutputDir& out) {
  const int w = 1800, h = 700;
  Canvas c(w, h);
  // The far, lighter ridge comes first and the nearer one covers its foot.
  ridge(c, 520, 330, 0.004, 0.5, 0x6A4067, w, h);
  ridge(c, 600, 240, 0.007, 2.1, 0x523354, w, h);
  out.writeBytes("assets/images/tankMountains.png", c.png());
}

// A town skyline; broken marks the ruined front row (jagged tops, no lit windows).
void skyline(const Canvas& c, Rng& rng, double base, double minH, double maxH, uint32_t wall, bool broken, int w) {
  cairo_t* cr = c.cr();
  // Starting left of the canvas and going on until x passes w leaves no bare strip at either edge.
  double x = -20;
  while (x < w) {
    const double bw = rng.range(80, 190), bh = rng.range(minH, maxH);
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - bh);
    if (broken) {
      // Four points at a fifth of the width apart break the roof line, from 10 pixels above the
      // wall top to 60 below it. The lowest ruin is 60 high, so the breaks do not sink under the
      // base.
      for (double t = 0.2; t < 1; t += 0.2) cairo_line_to(cr, x + bw * t, base - bh + rng.range(-10, 60));
    } else if (rng.uniform() < 0.3) {
      // About three in ten houses get a pointed roof, 50 pixels high.
      cairo_line_to(cr, x + bw / 2, base - bh - 50);
    }
    cairo_line_to(cr, x + bw, base - bh);
    cairo_line_to(cr, x + bw, base);
    cairo_close_path(cr);
    c.fillStroke(wall, kInk, 4);
    // Windows start 14 pixels in and stop when fewer than 22 remain, so a 12 wide window keeps at
    // least 10 to the right wall. A house 80 wide gets two columns, at 14 and 44.
    if (!broken)
      for (double wy = base - bh + 24; wy < base - 30; wy += 38)
        for (double wx = x + 14; wx < x + bw - 22; wx += 30) {
          cairo_rectangle(cr, wx, wy, 12, 18);
          c.color(rng.uniform() < 0.3 ? 0xFFC861 : 0x3A2440, 0.9);
          cairo_fill(cr);
        }
    // The step varies from 10 less than the width to 30 more, so neighbours overlap a little or
    // leave a gap.
    x += bw + rng.range(-10, 30);
  }
}

void buildings(const OutputDir& out) {
  const int w = 1900, h = 800;
  Canvas c(w, h);
  Rng rng(73);
  skyline(c, rng, 640, 160, 380, 0x4A3050, false, w);
  out.writeBytes("assets/images/tankBuildings.png", c.png());
}

void ruins(const OutputDir& out) {
  const int w = 1900, h = 800;
  Canvas c(w, h);
  Rng rng(74);
  skyline(c, rng, 700, 60, 220, 0x5E3A44, true, w);
  // Rubble heaps along the foot of the ruins.
  for (int i = 0; i < 26; ++i) {
    // The heaps are centred between y 690 and 730 and drawn after the walls, so they hide the
    // straight base line at 700.
    c.ellipse(rng.range(0, w), rng.range(690, 730), rng.range(40, 110), rng.range(18, 40));
    c.fillStroke(0x6E4A48, kInk, 3);
  }
  out.writeBytes("assets/images/tankRuins.png", c.png());
}

// Draws a column of 16 puffs over eight frames. The direction flag only mirrors the sideways
// drift.
void smoke(const OutputDir& out, const char* rel, const char* prefix, uint64_t seed, bool leftward) {
  SpriteSheet sheet;
  for (int f = 0; f < 8; ++f) {
    Canvas c(700, 900);
    // Seeding again in each frame gives puff i the same sideways offset throughout; one generator
    // kept across frames would make the puffs jump.
    Rng rng(seed);
    // Puffs rise from the ground and drift; each frame moves them along their paths.
    for (int i = 0; i < 16; ++i) {
      // t is the puff's place on its path, 0 at the ground and 1 at the top. A frame adds 1/64,
      // and fmod sends a finished puff back down: puff 15 in frame 4 gives 15/16 + 4/64 = 1, which
      // wraps to 0.
      const double t = std::fmod(i / 16.0 + f / 8.0 / 16.0 * 2, 1.0);
      const double x = 350 + (leftward ? -1 : 1) * t * 80 + rng.range(-40, 40);
      const double y = 800 - t * 600;
      const double r = 50 + t * 100;
      // On the way up the radius grows from 50 towards 150 while the opacity drops from 0.55
      // towards 0.22, so the smoke thins out.
      c.glow(x, y, r * 0.3, r, 0.55, 0.42, 0.5, 0.55 * (1 - t * 0.6));
    }
    sheet.addFrame(prefix, c);
  }
  sheet.write(out, rel);
}

void watchtower(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 8; ++f) {
    Canvas c(420, 720);
    cairo_t* cr = c.cr();
    // All coordinates below are relative to this shift.
    cairo_translate(cr, 40, 70);  // room for the lamp's glow
    // Legs and braces.
    for (double sx : {-1.0, 1.0}) {
      cairo_move_to(cr, 170 + sx * 40, 170);
      cairo_line_to(cr, 170 + sx * 110, 610);
      c.color(0x3A2630);
      cairo_set_line_width(cr, 16);
      cairo_stroke(cr);
    }
    for (int k = 0; k < 4; ++k) {
      const double y0 = 210 + k * 100, y1 = y0 + 100;
      // Half the distance between the legs at the heights y0 and y1, following their slope from 40
      // at y 170 to 110 at y 610. This makes the braces end on the legs; if the legs change, these
      // numbers must follow.
      const double a = 40 + (y0 - 170) / 440 * 70, b = 40 + (y1 - 170) / 440 * 70;
      cairo_move_to(cr, 170 - a, y0);
      cairo_line_to(cr, 170 + b, y1);
      cairo_move_to(cr, 170 + a, y0);
      cairo_line_to(cr, 170 - b, y1);
      c.color(0x4A323A);
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
    }
    // The hut, its roof, and its lamp, which flares on the beat and dims.
    const double flare = 1 - f / 8.0;
    // The flare falls from 1 in frame 0 to 0.125 in frame 7. The glow is drawn before the hut,
    // which then covers its centre.
    c.glow(170, 130, 10, 110 + 60 * flare, 1, 0.85, 0.5, 0.35 + 0.5 * flare);
    c.roundRect(95, 100, 150, 80, 8);
    c.fillStroke(0x6B4A3A, kInk, 5);
    cairo_rectangle(cr, 130, 118, 80, 36);
    // The pane goes from fully lit in frame 0 to a mix of 0.475 in frame 7, so it dims but does
    // not go out.
    c.color(mixColor(0x5A3A2A, 0xFFE08A, 0.4 + 0.6 * flare));
    cairo_fill(cr);
    cairo_move_to(cr, 80, 104);
    cairo_line_to(cr, 170, 40);
    cairo_line_to(cr, 260, 104);
    cairo_close_path(cr);
    c.fillStroke(0x8A3A3A, kInk, 5);
    sheet.addFrame("watchtower gradient color", c);
  }
  sheet.write(out, "assets/images/tankWatchtower");
}

void ground(const OutputDir& out) {
  const int w = 2000, h = 1000, top = 600;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, top + 20);
  for (int x = 0; x <= w; x += 40) cairo_line_to(cr, x, top + 12 * std::sin(x * 0.01));
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, h);
  addColorStop(g, 0, 0x8A6A4A);
  addColorStop(g, 0.5, 0x6E5238);
  addColorStop(g, 1, 0x4A3828);
  cairo_set_source(cr, g);
  // Keeps the path so that the stroke below can outline the same shape; a plain fill would clear
  // it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  c.color(kInk);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  Rng rng(75);
  // Craters, tufts of scorched grass and tyre tracks.
  for (int i = 0; i < 18; ++i) {
    const double x = rng.range(60, w - 60), y = rng.range(top + 80, h - 60), r = rng.range(40, 110);
    // Flat ellipses make the craters look as if seen at a slant. The smaller dark one sits
    // slightly higher, which leaves a rim showing in front.
    c.ellipse(x, y, r, r * 0.32);
    c.fillStroke(0x4E3A2A, 0x3A2A1E, 3);
    c.ellipse(x, y - r * 0.06, r * 0.7, r * 0.18);
    c.color(0x3A2A1E);
    cairo_fill(cr);
  }
  for (int i = 0; i < 140; ++i) {
    const double x = rng.range(0, w), y = rng.range(top + 20, h);
    // Three blades fan out from one root and are stroked together, so a tuft has a single colour.
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + k * 9, y - rng.range(12, 26));
    }
    c.color(rng.uniform() < 0.5 ? 0x7A8A4A : 0x5A6A36);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // Two rows of dashes, 20 long on a pitch of 36, follow the same gentle wave and so stay 40
  // apart.
  for (double lane : {top + 160.0, top + 200.0}) {
    for (int x = 0; x < w; x += 36) {
      cairo_rectangle(cr, x, lane + 10 * std::sin(x * 0.003), 20, 8);
      c.color(0x5A4430, 0.8);
      cairo_fill(cr);
    }
  }
  out.writeBytes("assets/images/tankGround.png", c.png());
}

// The front row, dark against the light: soldiers watching and parked tanks, bobbing on
// the beat.
void frontProp(const OutputDir& out, const std::string& name, const char* anim, bool tank, uint64_t seed) {
  SpriteSheet sheet;
  for (int f = 0; f < 6; ++f) {
    // The beat hits in frame 0 and dies away over 14, 8 and 3; the last three frames are at rest.
    const double bob = f == 0 ? 14 : f == 1 ? 8 : f == 2 ? 3 : 0;
    Canvas c(560, 460);
    cairo_t* cr = c.cr();
    if (tank) {
      cairo_save(cr);
      // A tank moves less than the soldiers, at most 5.6 pixels. The save and restore pair keeps
      // the shift to this block.
      cairo_translate(cr, 0, bob * 0.4);
      c.roundRect(40, 250, 480, 150, 50);
      c.fillStroke(0x2E2A34, 0x141018, 6);
      for (int k = 0; k < 6; ++k) {
        c.ellipse(90 + k * 76, 370, 30, 30);
        c.fillStroke(0x1C1820, 0x141018, 4);
      }
      c.roundRect(150, 170, 250, 100, 30);
      c.fillStroke(0x38323E, 0x141018, 6);
      cairo_rectangle(cr, 390, 200, 160, 24);
      c.fillStroke(0x38323E, 0x141018, 5);
      cairo_restore(cr);
    } else {
      // Seeding again in each frame keeps a soldier's coat colour the same through the animation.
      Rng rng(seed);
      for (int k = 0; k < 3; ++k) {
        FigureLook look = Cast::soldier();
        look.top = mixColor(0x2E3426, 0x3E4632, rng.uniform());
        look.skin = mixColor(look.skin, 0x2A2430, 0.75);  // back-lit
        FigurePose pose;
        // Soldiers further right bounce higher, 14, 16.8 and 19.6 on the beat, so the row does not
        // move as one block.
        pose.bob = bob * (1 + k * 0.2);
        pose.frontShoulder = 150 - bob * 2;  // cheering arms
        pose.backShoulder = -150 + bob * 2;
        pose.mouth = FigurePose::Mouth::Open;
        pose.lookY = -0.5;
        // Without saving and restoring, the shift and scale of one soldier would add to those of
        // the next.
        cairo_save(cr);
        cairo_translate(cr, 110 + k * 170, 440);
        cairo_scale(cr, 0.62, 0.62);
        Figure::draw(c, look, pose, 0, 0, k % 2 ? -1 : 1);
        cairo_restore(cr);
      }
    }
    sheet.addFrame(anim, c);
  }
  sheet.write(out, "assets/images/" + name);
}

void runners(const OutputDir& out) {
  SpriteSheet sheet;
  const FigureLook look = Cast::soldier();
  auto frame = [&](const FigurePose& pose, double rotate) {
    // Wide enough for a soldier lying flat either way.
    Canvas c(640, 420);
    cairo_t* cr = c.cr();
    cairo_translate(cr, 320, 360);
    cairo_rotate(cr, rotate);
    cairo_scale(cr, 0.6, 0.6);  // far off on the field
    Figure::draw(c, look, pose, 0, 0, 1);
    return c;
  };
  for (int f = 0; f < 12; ++f) {
    // One full stride over 12 frames; frame 12 would equal frame 0, so the run loops without a
    // jump.
    const double s = std::sin(f / 12.0 * 2 * M_PI);
    FigurePose p;
    p.lean = 18;
    p.stance = 30 * s;
    // The absolute value peaks twice in a stride, once for each step, while the legs and arms use
    // the signed sine to swap sides.
    p.knee = 10 + 8 * std::abs(s);
    p.bob = 6 * std::abs(s);
    p.frontShoulder = 60 * s;
    p.backShoulder = -60 * s;
    p.frontElbow = 80;
    p.backElbow = 80;
    p.mouth = FigurePose::Mouth::Grit;
    sheet.addFrame("brumbo running", frame(p, 0));
  }
  for (int variant = 1; variant <= 2; ++variant)
    for (int f = 0; f < 10; ++f) {
      FigurePose p;
      // The fall is complete at frame 6 and holds to frame 9. The variants fall opposite ways: at
      // frame 3 they are at 40 and -35.
      p.fall = std::min(1.0, f / 6.0) * (variant == 1 ? 80 : -70);
      p.eyesX = f > 2;
      p.mouth = FigurePose::Mouth::Oh;
      p.frontShoulder = 140;
      p.backShoulder = -140;
      p.flash = f < 2 ? 0.7 : 0;
      sheet.addFrame("Klimp Shot " + std::to_string(variant), frame(p, 0));
    }
  sheet.write(out, "assets/images/brumboKilled1");
}

}  // namespace

void WarStageArt::generate(const OutputDir& out) {
  sky(out);
  clouds(out);
  mountains(out);
  buildings(out);
  ruins(out);
  smoke(out, "assets/images/smokeLeft", "SmokeBlurLeft", 76, true);
  smoke(out, "assets/images/smokeRight", "SmokeRight", 77, false);
  watchtower(out);
  ground(out);
  frontProp(out, "tank0", "fg", false, 80);
  frontProp(out, "tank1", "fg", true, 81);
  frontProp(out, "tank2", "foreground", false, 82);
  frontProp(out, "tank3", "fg", true, 83);
  frontProp(out, "tank4", "fg", false, 84);
  frontProp(out, "tank5", "fg", false, 85);
  runners(out);
  // The positions must be set before write is called.
  StageFile war{"tank"};
  war.boyfriend = {810, 140};
  war.girlfriend = {380, 100};
  war.opponent = {20, 140};
  war.write(out);
}

}  // namespace contentgen
