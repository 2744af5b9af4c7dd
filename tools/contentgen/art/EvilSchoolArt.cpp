#include "art/EvilSchoolArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/PixelArt.h"
#include "art/SchoolArt.h"
#include "art/SpriteSheet.h"
#include "art/StageFile.h"
#include "common/Rng.h"

namespace contentgen {

namespace {

constexpr int kW = 320, kH = 180;

// The school as a nightmare: a red sky, the building's silhouette leaning and dripping,
// barren trees; `wave` bends the rows a little so the frames flicker.
Canvas schoolFrame(double wave) {
  Canvas flat(kW, kH);
  for (int y = 0; y < kH; ++y) {
    const double t = y / double(kH);
    PixelArt::rect(flat, 0, y, kW, 1, mixColor(0x2A0614, 0x8A1A2A, std::min(1.0, t * 1.6)));
  }
  PixelArt::disc(flat, 250, 38, 14, 0xFFE2D0);
  PixelArt::disc(flat, 254, 34, 12, 0x8A1A2A);
  // The school: main block, tower and rows of windows like eyes.
  PixelArt::box(flat, 70, 70, 180, 80, 0x3A0A22, 0x140410);
  PixelArt::box(flat, 140, 36, 40, 40, 0x3A0A22, 0x140410);
  for (int k = 0; k < 8; ++k) PixelArt::rect(flat, 146 + (k % 2) * 16, 44 + (k / 2) * 7, 10, 3, 0xE8403A);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 9; ++col)
      PixelArt::rect(flat, 80 + col * 19, 80 + row * 22, 11, 10, row == 1 ? 0xFF6A4A : 0x6A1028);
  Rng rng(91);
  for (int d = 0; d < 24; ++d) PixelArt::rect(flat, 72 + rng.intRange(0, 176), 150, 2, rng.intRange(2, 14), 0x3A0A22);
  // Bare trees either side and the ground.
  for (int side = 0; side < 2; ++side) {
    const int tx = side == 0 ? 30 : 286;
    PixelArt::rect(flat, tx - 2, 60, 5, 110, 0x140410);
    for (int b = 0; b < 5; ++b) {
      const int by = 70 + b * 16, dir = b % 2 ? 1 : -1;
      for (int k = 0; k < 14; ++k) PixelArt::rect(flat, tx + dir * k, by - k / 2, 2, 2, 0x140410);
    }
  }
  PixelArt::rect(flat, 0, 160, kW, 20, 0x1E0410);
  for (int x = 0; x < kW; x += 6) PixelArt::rect(flat, x, 158 + (x / 6) % 3, 3, 2, 0x4A0A1E);
  if (wave == 0) return flat;
  Canvas bent(kW, kH);
  for (int y = 0; y < kH; ++y) {
    const int shift = int(std::round(wave * std::sin(y * 0.2 + wave * 3)));
    cairo_save(bent.cr());
    cairo_rectangle(bent.cr(), 0, y, kW, 1);
    cairo_clip(bent.cr());
    cairo_set_source_surface(bent.cr(), flat.surface(), shift, 0);
    cairo_pattern_set_filter(cairo_get_source(bent.cr()), CAIRO_FILTER_NEAREST);
    cairo_paint(bent.cr());
    cairo_restore(bent.cr());
  }
  return bent;
}

// A clear pixel all round, so the frames' edges show as edges and not as cuts.
Canvas framed(const Canvas& art) {
  Canvas c(art.width() + 2, art.height() + 2);
  c.paint(art, 1, 1);
  return c;
}

void background(const OutputDir& out) {
  SpriteSheet sheet;
  for (double wave : {0.0, 1.0, 2.0, 1.0}) sheet.addFrame("background 2", framed(schoolFrame(wave)));
  sheet.write(out, "assets/images/zoob/animatedEvilSchool");
  out.writeBytes("assets/images/zoob/animatedEvilSchool_low.png", schoolFrame(0).png());
}

// A row of hollow-eyed figures that glitch into view and out again.
void ghouls(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 12; ++f) {
    Canvas c(240, 34);
    const double show = f < 3 ? (f + 1) / 4.0 : f > 8 ? (12 - f) / 4.0 : 1;
    Rng rng(92 + f);
    for (int k = 0; k < 14; ++k) {
      const int x = 6 + k * 16 + (f % 3 == 1 ? rng.intRange(-2, 2) : 0);
      PixelArt::disc(c, x + 4, 9, 4, 0x2A0A1A, show);
      PixelArt::rect(c, x, 12, 9, 18, 0x2A0A1A, show);
      PixelArt::rect(c, x + 2, 8, 2, 2, 0xFF3A3A, show);
      PixelArt::rect(c, x + 5, 8, 2, 2, 0xFF3A3A, show);
    }
    sheet.addFrame("BG freaks glitch instance", c);
  }
  sheet.write(out, "assets/images/zoob/bgGhouls");
}

// The spirit of the intro, shaking harder until it bursts.
void crazedFigure(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 30; ++f) {
    Canvas c(140, 150);
    cairo_translate(c.cr(), 20, 20);
    Rng rng(93 + f);
    const int shake = f / 8;
    const int dx = rng.intRange(-shake, shake), dy = rng.intRange(-shake, shake);
    const double burst = f > 22 ? (f - 22) / 7.0 : 0;
    const double fade = 1 - burst * 0.8;
    // A dark robe with its arms thrown up, under a pale face with red eyes.
    PixelArt::rect(c, 33 + dx, 55 + dy, 34, 46, 0x140410, fade);
    PixelArt::rect(c, 34 + dx, 56 + dy, 32, 44, 0x3A0A22, fade);
    for (int k = 0; k < 16; ++k) {
      PixelArt::rect(c, 28 + dx - k / 2, 58 + dy - k, 5, 4, 0x3A0A22, fade);
      PixelArt::rect(c, 67 + dx + k / 2, 58 + dy - k, 5, 4, 0x3A0A22, fade);
    }
    PixelArt::disc(c, 50 + dx, 36 + dy, 22, 0xF0E6F0, fade);
    PixelArt::rect(c, 40 + dx, 30 + dy, 6, 8, 0x140410);
    PixelArt::rect(c, 55 + dx, 30 + dy, 6, 8, 0x140410);
    PixelArt::rect(c, 42 + dx, 32 + dy, 2, 2, 0xFF3A3A);
    PixelArt::rect(c, 57 + dx, 32 + dy, 2, 2, 0xFF3A3A);
    PixelArt::rect(c, 42 + dx, 44 + dy, 16, 4 + f / 6, 0x5A0A1A);
    for (int k = 0; k < int(burst * 40); ++k)
      PixelArt::rect(c, 50 + rng.intRange(-48, 48), 55 + rng.intRange(-52, 52), 3, 3, k % 2 ? 0xFF3A3A : 0xFFFFFF);
    sheet.addFrame("Dovrin Pre Explosion", c);
  }
  sheet.write(out, "assets/images/zoob/dovrinCrazy");
}

// The lines before the evil school's song in story mode, for the pixel dialogue box.
void songDialogue(const OutputDir& out) {
  out.writeText("assets/data/briarwood/briarwoodDialogue.txt",
                ":dad:So you found your way back to the old school.\n"
                ":dad:The bell rang a long time ago. Nobody ever left.\n"
                ":bf:Beep?\n"
                ":dad:Sing with me, then. Sing until morning, if it ever comes.\n"
                ":bf:Bop skee-bop!\n");
}

}  // namespace

void EvilSchoolArt::generate(const OutputDir& out) {
  songDialogue(out);
  background(out);
  ghouls(out);
  crazedFigure(out);
  SchoolArt::pixelStage("schoolEvil").write(out);
}

}  // namespace contentgen
