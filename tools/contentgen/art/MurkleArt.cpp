#include "art/MurkleArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/SpriteSheet.h"
#include "art/StageDraw.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x0E0A18;

// The crooked house on its hill; `flash` 0..1 lights it as a strike does.
Canvas house(double flash) {
  Canvas c(2400, 1300);
  cairo_t* cr = c.cr();
  StageDraw::sky(c, {mixColor(0x100C24, 0xC8C8F0, flash), mixColor(0x2A2048, 0xE8E8FF, flash),
                     mixColor(0x3A3058, 0xFFFFFF, flash * 0.8)});
  Rng rng(101);
  // The hill and the yard where the characters stand.
  cairo_move_to(cr, 0, 1300);
  cairo_line_to(cr, 0, 820);
  cairo_curve_to(cr, 700, 700, 1700, 700, 2400, 820);
  cairo_line_to(cr, 2400, 1300);
  cairo_close_path(cr);
  c.fillStroke(mixColor(0x2A3A2A, 0x9AB89A, flash), kInk, 6);
  // The house: a leaning body, a tower and a pointed roof.
  const uint32_t wall = mixColor(0x3A2A4A, 0xB8A8D8, flash), roof = mixColor(0x1A1428, 0x8A80A8, flash);
  cairo_move_to(cr, 700, 760);
  cairo_line_to(cr, 690, 360);
  cairo_line_to(cr, 1690, 380);
  cairo_line_to(cr, 1700, 770);
  cairo_close_path(cr);
  c.fillStroke(wall, kInk, 8);
  cairo_move_to(cr, 640, 380);
  cairo_line_to(cr, 1200, 140);
  cairo_line_to(cr, 1750, 400);
  cairo_close_path(cr);
  c.fillStroke(roof, kInk, 8);
  cairo_rectangle(cr, 1420, 120, 170, 280);
  c.fillStroke(wall, kInk, 8);
  cairo_move_to(cr, 1400, 130);
  cairo_line_to(cr, 1505, 20);
  cairo_line_to(cr, 1610, 130);
  cairo_close_path(cr);
  c.fillStroke(roof, kInk, 8);
  // Windows glowing green, brighter under the flash; the door in the middle.
  for (int i = 0; i < 5; ++i) {
    const double x = 770 + i * 190;
    c.roundRect(x, 460, 90, 120, 40);
    c.fillStroke(mixColor(0x7AE89A, 0xFFFFFF, flash * 0.5), kInk, 6);
    c.glow(x + 45, 520, 20, 110, 0.5, 1, 0.6, 0.25 + 0.2 * flash);
  }
  c.roundRect(1130, 600, 140, 170, 60);
  c.fillStroke(mixColor(0x2A1A14, 0x8A6A5A, flash), kInk, 6);
  // Bare trees at the sides.
  for (double tx : {250.0, 2150.0}) {
    cairo_move_to(cr, tx, 860);
    cairo_line_to(cr, tx + 10, 420);
    c.color(kInk);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    for (int b = 0; b < 5; ++b) {
      const double by = 480 + b * 70, dir = b % 2 ? 1 : -1;
      cairo_move_to(cr, tx + 8, by);
      cairo_line_to(cr, tx + dir * (120 - b * 12), by - 90);
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
    }
  }
  // Rain.
  for (int i = 0; i < 260; ++i) {
    const double x = rng.range(0, 2400), y = rng.range(0, 1300);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 12, y + 40);
    c.color(0xC8D8F8, 0.3);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // The bolt itself, over the tower, while the strike lasts.
  if (flash > 0.3) {
    cairo_move_to(cr, 1900, 0);
    cairo_line_to(cr, 1820, 160);
    cairo_line_to(cr, 1880, 170);
    cairo_line_to(cr, 1760, 380);
    c.color(0xFFFFFF, flash);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
  }
  return c;
}

}  // namespace

void MurkleArt::generate(const OutputDir& out) {
  SpriteSheet sheet;
  sheet.addFrame("halloweem bg0", house(0));
  for (double f : {1.0, 0.3, 0.9, 0.6, 0.35, 0.15, 0.0}) sheet.addFrame("halloweem bg lightning strike", house(f));
  sheet.write(out, "assets/images/halloween_bg");
  out.writeBytes("assets/images/halloween_bg_low.png", house(0).png());
  StageDraw::stageFile(out, "murkle", 1.05, {770, 100}, {400, 130}, {100, 100});
}

}  // namespace contentgen
