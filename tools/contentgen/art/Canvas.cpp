/*
 * Wraps a cairo image surface and its context, which the canvas owns together. Shape and text
 * helpers add to the context's current path, and a later fill or stroke consumes it, so path,
 * colour, line width and font carry over from call to call. Pixel readers flush cairo first, and
 * code that writes pixels must tell cairo afterwards.
 */
#include "art/Canvas.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "art/PngEncoder.h"

namespace contentgen {

namespace {
// One 0..1 channel of a 0xRRGGBB colour.
double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }
}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  // Rejected before anything is created, so the throw leaves nothing to release.
  if (width <= 0 || height <= 0) throw std::runtime_error("canvas size must be positive");
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
  // The null handles make the moved-from canvas's destructor skip both frees.
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

// Swapping hands the old surface and context to the other canvas, whose destructor frees them;
// self-assignment changes nothing.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(surface_, other.surface_);
  std::swap(cr_, other.cr_);
  return *this;
}

const uint8_t* Canvas::data() const {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

// After writing through this pointer, call cairo_surface_mark_dirty before drawing again, as
// desaturate does.
uint8_t* Canvas::mutableData() {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int Canvas::stride() const { return cairo_image_surface_get_stride(surface_); }

void Canvas::color(uint32_t rgb, double alpha) const {
  cairo_set_source_rgba(cr_, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

void Canvas::fillStroke(uint32_t fill, uint32_t stroke, double lineWidth) const {
  color(fill);
  // The path must survive the fill for the stroke to follow it. The stroke is centred on the edge,
  // so a width of 6 covers 3 pixels of the fill.
  cairo_fill_preserve(cr_);
  color(stroke);
  cairo_set_line_width(cr_, lineWidth);
  cairo_stroke(cr_);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) const {
  // Caps the radius so that opposite corners cannot overlap: a 40 by 20 box asked for 15 gets 10.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr_);
}

// A unit circle is added under a scaled matrix. The matrix is restored before any stroke, so
// outlines keep an even width; neither radius may be zero, as cairo rejects such a scale.
void Canvas::ellipse(double cx, double cy, double rx, double ry) const {
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr_);
}

void Canvas::glow(double cx, double cy, double inner, double r, double red, double green, double blue,
                  double alpha) const {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, inner, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, red, green, blue, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, red, green, blue, 0);
  cairo_set_source(cr_, g);
  // The disc joins whatever path is pending, so start with an empty path or that shape is filled
  // with the glow too.
  ellipse(cx, cy, r, r);
  cairo_fill(cr_);
  cairo_pattern_destroy(g);
}

void Canvas::textPath(const std::string& text, double size, double x, double y, double align, bool bold,
                      const char* family) const {
  // Measuring also leaves the font selected for the path.
  const double advance = textWidth(text, size, bold, family);
  // With an advance of 80, align 0.5 and x 100, the text starts at 60.
  cairo_move_to(cr_, x - (advance * align), y);
  cairo_text_path(cr_, text.c_str());
}

double Canvas::textWidth(const std::string& text, double size, bool bold, const char* family) const {
  cairo_select_font_face(cr_, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, text.c_str(), &ext);
  // The advance is the pen's travel, not the ink width, so trailing spaces count.
  return ext.x_advance;
}

void Canvas::paint(const Canvas& src, double x, double y, double alpha) const {
  cairo_save(cr_);
  cairo_set_source_surface(cr_, src.surface(), x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

PixelRect Canvas::opaqueBounds() const {
  const uint8_t* px = data();
  const int s = stride();
  // The limits start inverted so that the first pixel with alpha sets all four.
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * s);
    for (int x = 0; x < width_; ++x) {
      // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte.
      if ((row[x] >> 24) == 0) continue;
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      maxY = y;
    }
  }
  if (maxX < 0) return {};
  // Both ends are inclusive, hence the added one: columns 3 to 7 give a width of 5.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

std::vector<uint8_t> Canvas::png() const { return PngEncoder::encode(data(), width_, height_, stride()); }

void Canvas::desaturate() {
  uint8_t* px = mutableData();
  const int s = stride();
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(px + static_cast<size_t>(y) * s);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x];
      // The weights add up to 256, so white stays 255 after the shift. Colours are premultiplied,
      // and a weighted average of channels no larger than alpha is itself no larger, so the pixel
      // stays valid without dividing alpha out.
      const uint32_t l = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
      row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
  }
  cairo_surface_mark_dirty(surface_);
}

void addColorStop(cairo_pattern_t* gradient, double offset, uint32_t rgb) {
  cairo_pattern_add_color_stop_rgb(gradient, offset, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0));
}

uint32_t mixColor(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int shift) {
    const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

}  // namespace contentgen
