#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// A transparent ARGB32 drawing surface with its cairo context and the few drawing
// shorthands every piece of art uses. Colours are 0xRRGGBB.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  // Pixel access (flushes pending drawing first).
  const uint8_t* data() const;
  uint8_t* mutableData();
  int stride() const;

  void color(uint32_t rgb, double alpha = 1.0) const;
  // Fills the current path, then outlines it; both keep nothing of the path afterwards.
  void fillStroke(uint32_t fill, uint32_t stroke, double lineWidth) const;
  void roundRect(double x, double y, double w, double h, double r) const;
  void ellipse(double cx, double cy, double rx, double ry) const;
  // A round glow of radius r at (cx, cy): colour (red, green, blue) at alpha from the
  // inner radius, fading to clear at the edge.
  void glow(double cx, double cy, double inner, double r, double red, double green, double blue, double alpha) const;
  // Adds the outline of a text to the current path; (x, y) is the baseline point given by
  // align: 0 left, 0.5 centre, 1 right.
  void textPath(const std::string& text, double size, double x, double y, double align = 0.0, bool bold = true,
                const char* family = "Comic Neue") const;
  double textWidth(const std::string& text, double size, bool bold = true, const char* family = "Comic Neue") const;
  // Draws another canvas with its top-left corner at (x, y).
  void paint(const Canvas& src, double x, double y, double alpha = 1.0) const;
  // Smallest rectangle holding every pixel with alpha; empty when none has.
  PixelRect opaqueBounds() const;
  std::vector<uint8_t> png() const;
  // Replaces every colour by its grey level (luma), keeping alpha.
  void desaturate();

 private:
  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Shorthand for the ease of mixing colours in the palettes of the art.
uint32_t mixColor(uint32_t a, uint32_t b, double t);
// Adds an opaque stop of colour 0xRRGGBB to a gradient.
void addColorStop(cairo_pattern_t* gradient, double offset, uint32_t rgb);

}  // namespace contentgen
