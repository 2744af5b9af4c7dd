/*
 * Paints text as layers from back to front: shadow, outline, gradient face and a clipped
 * highlight. Fitting measures the text on a throwaway canvas, then sends a canvas of the right
 * size through the same drawing routine.
 */
#include "art/Lettering.h"

#include <cmath>

namespace contentgen {

void Lettering::draw(const Canvas& c, const std::string& text, double cx, double y, const LetterStyle& s) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  if (s.tilt != 0) {
    // The tilt turns about a point 0.35 of the size above the baseline: size 200 at y 310 pivots
    // at y 240.
    cairo_translate(cr, cx, y - s.size * 0.35);
    cairo_rotate(cr, s.tilt * M_PI / 180.0);
    cairo_translate(cr, -cx, -(y - s.size * 0.35));
  }
  if (s.shadow > 0) {
    c.textPath(text, s.size, cx + s.shadow * 0.6, y + s.shadow, 0.5, s.bold, s.family);
    c.color(s.outline, 0.45);
    cairo_set_line_width(cr, s.outlineWidth * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  c.textPath(text, s.size, cx, y, 0.5, s.bold, s.family);
  c.color(s.outline);
  // A stroke straddles its path, so the doubled width leaves outlineWidth outside the letters; the
  // fill below covers the inner half.
  cairo_set_line_width(cr, s.outlineWidth * 2);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - s.size * 0.75, 0, y + s.size * 0.05);
  addColorStop(g, 0, s.top);
  addColorStop(g, 1, s.bottom);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A thin light line inside the top of the letters.
  c.textPath(text, s.size, cx, y, 0.5, s.bold, s.family);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, y - s.size * 0.8, c.width(), s.size * 0.22);
  c.color(0xFFFFFF, 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
}

Canvas Lettering::fitted(const std::string& text, const LetterStyle& s, int pad) {
  Canvas probe(4, 4);
  const double w = probe.textWidth(text, s.size, s.bold, s.family);
  // The default style and pad give 10 * 2 + 6 + 16 = 42 spare pixels on each side.
  const int extra = static_cast<int>(s.outlineWidth * 2 + s.shadow) + pad;
  const int cw = static_cast<int>(std::ceil(w)) + extra * 2;
  const int ch = static_cast<int>(std::ceil(s.size * 1.15)) + extra * 2;
  Canvas c(cw, ch);
  draw(c, text, cw / 2.0, extra + s.size * 0.92, s);
  return c;
}

}  // namespace contentgen
