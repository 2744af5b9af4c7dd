/*
 * Paints the layers of the uptown stage as PNG files and then writes its stage file. The helpers
 * have a canvas each and share only the ink colour, so their order in generate does not affect the
 * pictures. Where random numbers are needed, the helper starts its own generator from a fixed
 * seed. Within a helper the order does matter, because later shapes cover earlier ones.
 */
#include "art/UptownArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/StageDraw.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x1E1628;

void sky(const OutputDir& out) {
  Canvas c(2200, 1000);
  StageDraw::sky(c, {0x120C2A, 0x2A1850, 0x6A2A6E, 0xD8607A});
  Rng rng(31);
  StageDraw::stars(c, rng, 160, 560);
  c.ellipse(1650, 200, 80, 80);
  c.color(0xFFF0D0);
  cairo_fill(c.cr());
  c.glow(1650, 200, 80, 220, 1, 0.9, 0.8, 0.25);
  out.writeBytes("assets/images/uptown/sky.png", c.png());
}

// The skyline and, in a second picture, exactly its lit windows in white, so the stage
// can tint them a new colour every few beats.
void city(const OutputDir& out) {
  // Both canvases have the same size, so the lit picture lies exactly over the skyline when placed
  // at the same spot.
  Canvas c(2400, 1000), lit(2400, 1000);
  Rng rng(32);
  std::vector<PixelRect> windows;
  // The back row passes null and reports no windows, so only the front row lights up. Both rows
  // draw from one generator: changing the first call also changes the second row.
  StageDraw::skyline(c, rng, 1000, 380, 640, 0x2B2450, 0x120C24, nullptr);
  StageDraw::skyline(c, rng, 1000, 200, 420, 0x3A2E66, kInk, &windows);
  for (const PixelRect& w : windows) {
    cairo_rectangle(lit.cr(), w.x, w.y, w.w, w.h);
    lit.color(0xFFFFFF);
    cairo_fill(lit.cr());
    lit.glow(w.x + w.w / 2.0, w.y + w.h / 2.0, 8, 30, 1, 1, 1, 0.35);
  }
  out.writeBytes("assets/images/uptown/city.png", c.png());
  out.writeBytes("assets/images/uptown/window.png", lit.png());
}

// The platform wall behind the track: brick with posters and a railing.
void behindTrain(const OutputDir& out) {
  Canvas c(2400, 900);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 330, 2400, 340);
  c.fillStroke(0x5A2E3E, kInk, 6);
  // Bricks of 60 by 36 sit in cells of 64 by 40, and the wall colour shows through the gaps as
  // mortar. Odd rows shift by half a cell: row 1 starts at x 32, y 380.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 40; ++col) {
      cairo_rectangle(cr, col * 64 + (row % 2) * 32, 340 + row * 40, 60, 36);
      c.color(row % 3 ? 0x6E3848 : 0x642F40);
      cairo_fill(cr);
    }
  const uint32_t posters[] = {0xF25C9A, 0x3DB5E6, 0xFFC93C, 0x35B486};
  for (int i = 0; i < 6; ++i) {
    c.roundRect(120 + i * 380, 380, 150, 210, 8);
    c.fillStroke(posters[i % 4], kInk, 5);
    c.ellipse(195 + i * 380, 450, 40, 40);
    c.color(0xFFFFFF, 0.7);
    cairo_fill(cr);
  }
  // The posts run from y 250 down to the wall's top edge at 330; the rail comes last and covers
  // their upper ends.
  for (int x = 0; x < 2400; x += 90) {
    cairo_rectangle(cr, x, 250, 10, 80);
    c.color(0x2A2440);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 244, 2400, 12);
  c.fillStroke(0x3A3458, kInk, 3);
  out.writeBytes("assets/images/uptown/behindTrain.png", c.png());
}

void train(const OutputDir& out) {
  Canvas c(2600, 300);
  cairo_t* cr = c.cr();
  for (int car = 0; car < 4; ++car) {
    // Cars are 630 wide on a 650 pitch, which leaves a gap of 20. The fourth spans 1960 to 2590
    // and still fits the canvas.
    const double x = car * 650 + 10;
    c.roundRect(x, 30, 630, 230, 24);
    c.fillStroke(car % 2 ? 0x3A8AB8 : 0x4AA0C8, kInk, 7);
    cairo_rectangle(cr, x, 190, 630, 26);
    c.color(0xFFC93C);
    cairo_fill(cr);
    for (int w = 0; w < 5; ++w) {
      c.roundRect(x + 30 + w * 120, 62, 90, 90, 10);
      c.fillStroke(0xBFE8F6, kInk, 5);
    }
    for (int k = 0; k < 2; ++k) {
      c.ellipse(x + 110 + k * 410, 268, 30, 30);
      c.fillStroke(0x2A2440, kInk, 5);
    }
  }
  out.writeBytes("assets/images/uptown/train.png", c.png());
}

// The rails under the train and the street the characters stand on, with lamp posts.
void street(const OutputDir& out) {
  Canvas c(2400, 1100);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 560, 2400, 60);
  c.fillStroke(0x3A3040, kInk, 5);
  for (int x = 0; x < 2400; x += 70) {
    cairo_rectangle(cr, x, 568, 34, 44);
    c.color(0x5A4438);
    cairo_fill(cr);
  }
  // The street starts at 600 and hides the lowest 20 pixels of the track bed, which reaches 620.
  cairo_rectangle(cr, 0, 600, 2400, 500);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 600, 0, 1100);
  addColorStop(g, 0, 0x6A6280);
  addColorStop(g, 1, 0x3A3450);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // Cairo's context holds its own reference to a source pattern, so this releases just the
  // reference made here.
  cairo_pattern_destroy(g);
  cairo_rectangle(cr, 0, 600, 2400, 24);
  c.fillStroke(0x9A92B0, kInk, 5);
  for (int x = 0; x < 2400; x += 160) {
    cairo_move_to(cr, x, 624);
    cairo_line_to(cr, x - 40, 1100);
    c.color(kInk, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i) {
    const double x = 200 + i * 640;
    cairo_rectangle(cr, x, 250, 18, 360);
    c.fillStroke(0x2A2440, kInk, 4);
    c.roundRect(x - 30, 230, 78, 34, 10);
    c.fillStroke(0x2A2440, kInk, 4);
    // The post is 18 wide, so x + 9 centres the light on it and on the lamp head.
    c.glow(x + 9, 268, 6, 110, 1, 0.85, 0.5, 0.45);
  }
  out.writeBytes("assets/images/uptown/street.png", c.png());
}

// White, fading to clear at the top: the stage tints it in the glow colour.
void gradient(const OutputDir& out) {
  Canvas c(16, 256);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 256);
  // Both stops are white and differ only in opacity, so a tint keeps its hue along the whole fade.
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.85);
  cairo_rectangle(c.cr(), 0, 0, 16, 256);
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
  out.writeBytes("assets/images/uptown/gradient.png", c.png());
}

void particle(const OutputDir& out) {
  Canvas c(40, 40);
  c.glow(20, 20, 4, 20, 1, 1, 1, 1);
  out.writeBytes("assets/images/uptown/particle.png", c.png());
}

}  // namespace

void UptownArt::generate(const OutputDir& out) {
  sky(out);
  city(out);
  behindTrain(out);
  train(out);
  street(out);
  gradient(out);
  particle(out);
  StageDraw::stageFile(out, "uptown", 0.95, {770, 100}, {400, 130}, {100, 100});
}

}  // namespace contentgen
