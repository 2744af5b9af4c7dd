/*
 * Paints the pictures of the default stage and writes each as a PNG, then writes the stage's JSON
 * file. Every painter makes its own canvas and, where it needs chance, its own generator with a
 * fixed seed, so the painters share no state and their order in generate() doesn't matter. Within
 * a painter the order does matter: shapes are laid down from back to front, and later ones cover
 * earlier ones.
 */
#include "art/StageArt.h"

#include <cmath>


#include "art/Canvas.h"
#include "art/StageFile.h"
#include "common/Rng.h"

namespace contentgen {

namespace {

void backWall(const OutputDir& out) {
  const int w = 2400, h = 1300;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Night sky over the swamp, seen through the open back of the festival tent.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.09, 0.07, 0.2);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.2, 0.13, 0.33);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.13, 0.22, 0.25);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // One generator serves both the stars and the knots in the boards. An extra draw among the stars
  // would therefore move every knot as well.
  Rng rng(11);
  for (int i = 0; i < 140; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h * 0.55), r = rng.range(1.0, 3.2);
    c.ellipse(x, y, r, r);
    c.color(0xFFF6D8, rng.range(0.3, 0.9));
    cairo_fill(cr);
  }
  c.ellipse(1750, 250, 95, 95);
  c.color(0xFFF3C4);
  cairo_fill(cr);
  c.ellipse(1718, 228, 18, 14);
  c.ellipse(1785, 290, 12, 10);
  c.color(0xE8D9A0);
  cairo_fill(cr);
  // Far trees: rounded swamp canopies in two layers.
  for (int layer = 0; layer < 2; ++layer) {
    const uint32_t col = layer == 0 ? 0x1E2E3A : 0x16323A;
    const double base = layer == 0 ? 760 : 840;
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 60) {
      const double bump = 60 + 50 * std::sin(x * 0.011 + layer * 2) + 30 * std::sin(x * 0.031);
      cairo_line_to(cr, x, base - bump);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    c.color(col);
    cairo_fill(cr);
  }
  // The back wall of the stage: wooden boards with a painted band.
  const double wallTop = 560;
  cairo_rectangle(cr, 0, wallTop, w, h - wallTop);
  cairo_pattern_t* wood = cairo_pattern_create_linear(0, wallTop, 0, h);
  cairo_pattern_add_color_stop_rgb(wood, 0, 0.36, 0.22, 0.2);
  cairo_pattern_add_color_stop_rgb(wood, 1, 0.2, 0.12, 0.14);
  cairo_set_source(cr, wood);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  // Boards are 80 wide and knots sit 20 to 60 into each board, clear of the seams. Their height
  // runs from 600 to 1260, below the dark top strip; the band painted later covers those that fall
  // behind it.
  for (int x = 0; x < w; x += 80) {
    cairo_move_to(cr, x + 0.5, wallTop);
    cairo_line_to(cr, x + 0.5, h);
    c.color(0x140A12, 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
      const double ky = wallTop + rng.range(40, h - wallTop - 40);
      c.ellipse(x + rng.range(20, 60), ky, 6, 3);
      c.color(0x140A12, 0.35);
      cairo_fill(cr);
    }
  }
  cairo_rectangle(cr, 0, wallTop, w, 26);
  c.color(0x2A1420);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, wallTop + 110, w, 40);
  c.color(0x3C7A6A);
  cairo_fill(cr);
  for (int x = 20; x < w; x += 120) {
    // Painted lily pads along the band.
    c.ellipse(x + 40, wallTop + 130, 26, 12);
    c.color(0x6CC28E);
    cairo_fill(cr);
  }
  // Bunting and a string of warm lights across the top of the wall.
  for (int strand = 0; strand < 2; ++strand) {
    // The second strand hangs 70 lower and starts 200 further right, half a span, so its low
    // points fall under the points where the first strand is fixed.
    const double y0 = wallTop - 160 + strand * 70;
    const double span = 400;
    int swag = 0;
    for (double x0 = -100 + strand * 200; x0 < w; x0 += span, ++swag) {
      const double sag = 60;
      cairo_move_to(cr, x0, y0);
      cairo_curve_to(cr, x0 + span * 0.3, y0 + sag, x0 + span * 0.7, y0 + sag, x0 + span, y0);
      c.color(0x0E0A14);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      for (int k = 1; k < 8; ++k) {
        const double t = k / 8.0;
        const double x = x0 + span * t;
        // This is the height of the cord's own curve: with both control points sag below the ends,
        // it drops by 3 * sag * t * (1 - t), or 45 pixels at the middle. Changing the control
        // points above means changing this too. Taking x as span * t is only close: at t = 1/8 the
        // cord is at 46.7 rather than 50.
        const double y = y0 + sag * 0.75 * 4 * t * (1 - t);
        if (strand == 0) {
          const uint32_t flag[] = {0xF25C9A, 0xFFC93C, 0x35B486, 0x3DB5E6};
          cairo_move_to(cr, x - 16, y);
          cairo_line_to(cr, x + 16, y);
          cairo_line_to(cr, x, y + 36);
          // Adding swag shifts the colours by one on each swag, so neighbouring swags don't repeat
          // the same row of flags.
          cairo_close_path(cr);
          c.fillStroke(flag[(k + swag) % 4], 0x1E1628, 3);
        } else {
          // The glow goes down first so that the bulb and its outline stay crisp on top.
          c.glow(x, y + 10, 2, 34, 1, 0.9, 0.6, 0.55);
          c.ellipse(x, y + 10, 8, 11);
          c.fillStroke(0xFFE7A0, 0x1E1628, 2);
        }
      }
    }
  }
  out.writeBytes("assets/images/stageback.png", c.png());
}

void floorFront(const OutputDir& out) {
  const int w = 2400, h = 560;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.36, 0.24);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.18, 0.14);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Boards converging towards the back: lines from a far vanishing point.
  for (int i = -30; i <= 30; ++i) {
    // Lines are 95 apart at the top and 140 at the bottom, which gives the depth. From 13 steps
    // off the middle, both ends lie outside the 2400-pixel canvas, so the loop's range more than
    // covers the width.
    const double xb = w / 2.0 + i * 140, xt = w / 2.0 + i * 95;
    cairo_move_to(cr, xt, 0);
    cairo_line_to(cr, xb, h);
    c.color(0x2A160E, 0.5);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  for (int k = 1; k < 7; ++k) {
    // Squaring k widens the gaps towards the viewer: the lines fall at about 11, 46 and 103, and
    // the last at 411. A seventh would land exactly on the bottom edge.
    const double y = h * (k * k) / 49.0;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    c.color(0x2A160E, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // The front lip of the stage and a warm sheen in the middle.
  cairo_rectangle(cr, 0, 0, w, 14);
  c.color(0xF2C48A, 0.55);
  cairo_fill(cr);
  cairo_pattern_t* sheen = cairo_pattern_create_radial(w / 2.0, 40, 50, w / 2.0, 40, 900);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 0.85, 0.6, 0.25);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 0.85, 0.6, 0);
  cairo_set_source(cr, sheen);
  // Painting the whole canvas leaves no visible rim, because the gradient reaches zero alpha at
  // radius 900 and cairo carries that last colour on outside it.
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  out.writeBytes("assets/images/stagefront.png", c.png());
}

void stageLight(const OutputDir& out) {
  const int w = 320, h = 760;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Beam first, lamp on top.
  cairo_move_to(cr, 150, 170);
  cairo_line_to(cr, 20, h);
  cairo_line_to(cr, 300, h);
  cairo_line_to(cr, 190, 170);
  cairo_close_path(cr);
  // The light fades to nothing exactly at the bottom of the canvas, so the beam shows no cut edge
  // there.
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, 170, 0, h);
  cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.95, 0.75, 0.45);
  cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.95, 0.75, 0);
  cairo_set_source(cr, beam);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  cairo_rectangle(cr, 160, 0, 20, 90);
  c.fillStroke(0x2A2438, 0x0E0A14, 4);
  cairo_save(cr);
  // The lamp is drawn around its own centre and tilted by 0.12 radians, about 7 degrees. The save
  // and restore keep that transform from leaking out.
  cairo_translate(cr, 170, 120);
  cairo_rotate(cr, 0.12);
  c.roundRect(-55, -40, 110, 80, 18);
  c.fillStroke(0x3A3450, 0x0E0A14, 6);
  c.ellipse(0, 42, 44, 14);
  c.fillStroke(0xFFF1C2, 0x0E0A14, 5);
  cairo_restore(cr);
  out.writeBytes("assets/images/stage_light.png", c.png());
}

void curtains(const OutputDir& out) {
  const int w = 2600, h = 1400;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  auto drape = [&](double x0, double x1, bool left) {
    const int folds = 7;
    const double fw = (x1 - x0) / folds;
    for (int i = 0; i < folds; ++i) {
      const double fx = x0 + i * fw;
      // Curtains gather towards the outer edge and hang in an arc at the inner one.
      const double inner = left ? (i + 1.0) / folds : 1.0 - static_cast<double>(i) / folds;
      const double bottom = h - 80 * inner * inner;
      cairo_move_to(cr, fx, 0);
      cairo_line_to(cr, fx + fw, 0);
      cairo_curve_to(cr, fx + fw + 8, h * 0.5, fx + fw - 8, h * 0.8, fx + fw, bottom);
      cairo_line_to(cr, fx, bottom);
      // The way back up uses the same sideways offsets in reverse order as the right edge of the
      // fold before, so neighbouring folds follow nearly the same wavy line.
      cairo_curve_to(cr, fx - 8, h * 0.8, fx + 8, h * 0.5, fx, 0);
      cairo_close_path(cr);
      cairo_pattern_t* p = cairo_pattern_create_linear(fx, 0, fx + fw, 0);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.32, 0.06, 0.16);
      cairo_pattern_add_color_stop_rgb(p, 0.45, 0.7, 0.16, 0.3);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.05, 0.15);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
    // Gold tie-back.
    const double tx = left ? x1 - 40 : x0 + 40;
    c.ellipse(tx, h * 0.62, 46, 22);
    c.fillStroke(0xF2B63D, 0x4A2A10, 5);
  };
  drape(0, 520, true);
  drape(w - 520, w, false);
  // Valance across the top with scalloped edge and fringe.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w, 190);
  // The scallops are traced from right to left, continuing the path from the top right corner.
  // Each is 200 wide, and control points at 270 bring its lowest point to 250, since such a curve
  // covers three quarters of the distance.
  for (int i = 13; i >= 0; --i) {
    const double x = i * (w / 13.0);
    cairo_curve_to(cr, x + w / 26.0 + 30, 270, x + w / 26.0 - 30, 270, x, 190);
  }
  cairo_close_path(cr);
  cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, 0, 260);
  cairo_pattern_add_color_stop_rgb(v, 0, 0.28, 0.05, 0.14);
  cairo_pattern_add_color_stop_rgb(v, 1, 0.62, 0.14, 0.27);
  cairo_set_source(cr, v);
  // The path is kept after filling so that the gold stroke below follows the same scallops.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(v);
  c.color(0xF2B63D);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  out.writeBytes("assets/images/stagecurtains.png", c.png());
}

void spotlight(const OutputDir& out) {
  const int w = 700, h = 1100;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, w * 0.42, 0);
  cairo_line_to(cr, w * 0.58, 0);
  cairo_line_to(cr, w, h - 110);
  // The rounded foot sinks to about 1072 at its middle, so it ends inside the 1100-pixel canvas
  // instead of being cut flat.
  cairo_curve_to(cr, w * 0.8, h, w * 0.2, h, 0, h - 110);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.85, 0.1);
  cairo_pattern_add_color_stop_rgba(g, 0.85, 1, 0.97, 0.85, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.85, 0.95);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  out.writeBytes("assets/images/spotlight.png", c.png());
}

void smoke(const OutputDir& out) {
  const int w = 1800, h = 420;
  Canvas c(w, h);
  Rng rng(5);
  for (int i = 0; i < 46; ++i) {
    const double x = rng.range(120, w - 120), y = rng.range(150, h - 90);
    const double r = rng.range(70, 150);
    // Each puff is faint, so the cloud gets its uneven thickness from where many of them overlap.
    c.glow(x, y, 0, r, 0.85, 0.8, 0.95, 0.32);
  }
  out.writeBytes("assets/images/smoke.png", c.png());
}

}  // namespace

void StageArt::generate(const OutputDir& out) {
  backWall(out);
  floorFront(out);
  stageLight(out);
  curtains(out);
  spotlight(out);
  smoke(out);
  // Only the name is given; zoom, character places and camera offsets come from the defaults in
  // StageFile.
  StageFile{"stage"}.write(out);
}

}  // namespace contentgen
