/*
 * Draws reusable scenery onto a canvas the caller owns, and writes a stage's settings through
 * StageFile. Apart from the crowd, the random pieces take their numbers from the caller's
 * generator, so the order of calls on one generator decides how each of them looks. The crowd
 * makes its own generator from a seed instead, which lets it be redrawn with the same people in
 * another pose.
 */
#include "art/StageDraw.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "art/Cast.h"
#include "art/Figure.h"
#include "art/StageFile.h"

namespace contentgen {

void StageDraw::sky(const Canvas& c, const std::vector<uint32_t>& colors, double top, double bottom) {
  if (bottom < 0) bottom = c.height();
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  // Three colours land at 0, 0.5 and 1. A single colour is placed at 0, as the division would
  // otherwise be zero by zero.
  for (size_t i = 0; i < colors.size(); ++i)
    addColorStop(g, colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1), colors[i]);
  cairo_rectangle(cr, 0, top, c.width(), bottom - top);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void StageDraw::stars(const Canvas& c, Rng& rng, int count, double maxY, uint32_t color) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(0, c.width()), y = rng.range(0, maxY), r = rng.range(1.0, 3.0);
    c.ellipse(x, y, r, r);
    c.color(color, rng.range(0.3, 0.9));
    cairo_fill(c.cr());
  }
}

void StageDraw::skyline(const Canvas& c, Rng& rng, double base, double minH, double maxH, uint32_t body, uint32_t edge,
                        std::vector<PixelRect>* windows) {
  cairo_t* cr = c.cr();
  // The row starts left of the picture so no gap shows at that edge. The step at the end of the
  // loop adds the building's width and -10 to 18 more, so neighbours may overlap slightly.
  for (double x = -20; x < c.width();) {
    const double w = rng.range(110, 240), h = rng.range(minH, maxH);
    cairo_rectangle(cr, x, base - h, w, h + 4);
    c.fillStroke(body, edge, 5);
    // A roof detail now and then: a water tank or an antenna.
    if (rng.uniform() < 0.35) {
      cairo_rectangle(cr, x + w * 0.3, base - h - 36, 40, 36);
      c.fillStroke(body, edge, 4);
    } else if (rng.uniform() < 0.4) {
      // This second chance is drawn only if there was no tank, so about 0.65 * 0.4, or 26 in 100
      // buildings, get an antenna.
      cairo_move_to(cr, x + w * 0.6, base - h);
      cairo_line_to(cr, x + w * 0.6, base - h - 70);
      c.color(edge);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
    for (double wy = base - h + 26; wy < base - 40; wy += 46)
      for (double wx = x + 18; wx < x + w - 34; wx += 38) {
        // Rounding to whole pixels happens before drawing, so the rectangle handed to the caller
        // is exactly the one painted.
        const PixelRect r{int(wx), int(wy), 22, 28};
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        c.color(mixColor(body, 0x000000, 0.45));
        cairo_fill(cr);
        // Every window is painted dark, but only about 55 in 100 are reported. With a null list no
        // number is drawn here, so the same seed then gives different buildings from the second
        // one on.
        if (windows && rng.uniform() < 0.55) windows->push_back(r);
      }
    x += w + rng.range(-10, 18);
  }
}

void StageDraw::snow(const Canvas& c, Rng& rng, int count, double fromY, double alpha) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(0, c.width()), y = rng.range(fromY, c.height()), r = rng.range(2, 6);
    c.ellipse(x, y, r, r);
    c.color(0xFFFFFF, alpha * rng.range(0.5, 1));
    cairo_fill(c.cr());
  }
}

void StageDraw::snowBank(const Canvas& c, Rng& rng, double top, uint32_t light, uint32_t shade) {
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, c.height());
  cairo_line_to(cr, 0, top + 30);
  // The wave adds up to 30 and the noise up to 12 either way, so the edge stays within 42 pixels
  // of top.
  for (double x = 0; x <= c.width(); x += 80) cairo_line_to(cr, x, top + 30 * std::sin(x * 0.013) + rng.range(-12, 12));
  cairo_line_to(cr, c.width(), c.height());
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, c.height());
  addColorStop(g, 0, light);
  addColorStop(g, 1, shade);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  c.color(0x1E1628);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void StageDraw::crowd(const Canvas& c, uint64_t seed, int count, double left, double right, double footY, double scale,
                      double bob, bool cheer, int facing) {
  Rng rng(seed);
  const uint32_t tops[] = {0xE8403A, 0x3DB5E6, 0xFFC93C, 0x35B486, 0xF25C9A, 0x8A5BD6, 0xF28C28};
  const uint32_t hairs[] = {0x3A2416, 0x5A3A8A, 0x1E1628, 0xF2D06B, 0x8A2A5A, 0x6B4A2A};
  // The first figure stands at left and the last at right: five figures from 0 to 400 are 100
  // apart. The max() avoids dividing by zero for a single figure, which then stands at left.
  const double step = (right - left) / std::max(1, count - 1);
  cairo_t* cr = c.cr();
  // The draws per figure don't depend on bob, cheer or facing. Frames made with the same seed and
  // count therefore show the same people in the same spots, and only their pose changes; a draw
  // made only when cheering would break that.
  for (int i = 0; i < count; ++i) {
    FigureLook look = Cast::player();
    look.headphones = false;
    look.mic = false;
    look.top = tops[rng.intRange(0, 6)];
    look.hair = hairs[rng.intRange(0, 5)];
    look.skin = mixColor(0xFFD9B8, 0x8A5A3A, rng.range(0, 0.7));
    look.bottom = mixColor(look.top, 0x1E1628, 0.6);
    look.hair_style = rng.uniform() < 0.4 ? FigureLook::Hair::Buns : FigureLook::Hair::Tuft;
    look.dress = look.hair_style == FigureLook::Hair::Buns;
    FigurePose pose = Cast::rest(look);
    // Every other figure moves only 60 percent as far, so the row doesn't bounce as one block.
    pose.bob = bob * (i % 2 ? 1 : 0.6);
    if (cheer) {
      pose.frontShoulder = 160;
      pose.frontElbow = 10;
      pose.backShoulder = 160;
      pose.backElbow = 10;
      pose.mouth = FigurePose::Mouth::Open;
      pose.mouthOpen = 0.9;
      pose.headTilt = 10;
    }
    pose.lookX = facing * 0.3;
    cairo_save(cr);
    // The shift is at most a fifth of a step either way, so neighbours stay at least 0.6 of a step
    // apart and never swap places.
    const double x = left + step * i + rng.range(-step * 0.2, step * 0.2);
    cairo_translate(cr, x, footY + rng.range(-10, 10));
    cairo_scale(cr, scale, scale);
    Figure::draw(c, look, pose, 0, 0, i % 3 == 0 ? -facing : facing);
    cairo_restore(cr);
  }
}

void StageDraw::stageFile(const OutputDir& out, const std::string& name, double zoom, std::vector<double> bf,
                          std::vector<double> gf, std::vector<double> dad, bool pixel, bool hideGf) {
  StageFile file{name, zoom, pixel, hideGf};
  // at() throws if a list holds fewer than two numbers, so a short list stops here before any file
  // is written. Camera offsets aren't passed in and keep their defaults.
  file.boyfriend = {bf.at(0), bf.at(1)};
  file.girlfriend = {gf.at(0), gf.at(1)};
  file.opponent = {dad.at(0), dad.at(1)};
  file.write(out);
}

}  // namespace contentgen
