#include "art/NoteArt.h"

#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "art/Canvas.h"
#include "art/SpriteSheet.h"
#include "common/Rng.h"

namespace contentgen {

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr int kCell = 170;         // every note and receptor frame, so all scale alike
constexpr int kConfirmCell = 200;  // the confirm pop and its halo
const std::array<const char*, 4> kColours = {"purple", "blue", "green", "red"};
const std::array<const char*, 4> kDirUpper = {"LEFT", "DOWN", "UP", "RIGHT"};
const std::array<const char*, 4> kDirLower = {"left", "down", "up", "right"};
// Rotation of the upward arrow for each lane, in quarter turns clockwise.
const std::array<double, 4> kTurn = {-0.5 * M_PI, M_PI, 0.0, 0.5 * M_PI};

// The arrow pointing up, centred on the origin, about 2 units tall and wide.
void arrowPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -0.98);
  cairo_curve_to(cr, 0.25, -0.72, 0.62, -0.38, 0.9, -0.12);
  cairo_curve_to(cr, 0.98, -0.04, 0.94, 0.08, 0.82, 0.08);
  cairo_line_to(cr, 0.4, 0.08);
  cairo_line_to(cr, 0.4, 0.78);
  cairo_curve_to(cr, 0.4, 0.92, 0.32, 0.96, 0.2, 0.96);
  cairo_line_to(cr, -0.2, 0.96);
  cairo_curve_to(cr, -0.32, 0.96, -0.4, 0.92, -0.4, 0.78);
  cairo_line_to(cr, -0.4, 0.08);
  cairo_line_to(cr, -0.82, 0.08);
  cairo_curve_to(cr, -0.94, 0.08, -0.98, -0.04, -0.9, -0.12);
  cairo_curve_to(cr, -0.62, -0.38, -0.25, -0.72, 0, -0.98);
  cairo_close_path(cr);
}

// The same path drawn `scale` times as large; the line width stays in pixels.
void arrowPath(cairo_t* cr, double scale) {
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  arrowPath(cr);
  cairo_restore(cr);
}

struct ArrowLook {
  double size = 72;      // half extent in pixels
  double bodyTop = 1.0;  // red intensity at the top of the body
  double bodyBottom = 0.72;
  double outline = 9;   // outline width in pixels
  double gloss = 0.85;  // strength of the green (light) gloss
  double glow = 0;      // width of a light halo around the arrow (confirm)
  double glowAlpha = 0;
  bool grey = false;  // idle receptor: real colours, no palette layers
};

void drawArrow(const Canvas& c, int lane, const ArrowLook& look) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, c.width() / 2.0, c.height() / 2.0);
  cairo_rotate(cr, kTurn[lane]);
  const double s = look.size;
  if (look.glow > 0) {
    arrowPath(cr, s);
    c.color(kGreen, look.glowAlpha);
    cairo_set_line_width(cr, look.glow * 2 + look.outline * 2);
    cairo_stroke(cr);
  }
  // Outline: a wide stroke behind the body.
  arrowPath(cr, s);
  c.color(look.grey ? 0x2E3A44 : kBlue);
  cairo_set_line_width(cr, look.outline * 2);
  cairo_stroke_preserve(cr);
  // Body, shaded from top to bottom in the lane colour.
  cairo_pattern_t* body = cairo_pattern_create_linear(0, -s, 0, s);
  if (look.grey) {
    cairo_pattern_add_color_stop_rgb(body, 0, 0.78, 0.84, 0.88);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.52, 0.6, 0.66);
  } else {
    cairo_pattern_add_color_stop_rgb(body, 0, look.bodyTop, 0, 0);
    cairo_pattern_add_color_stop_rgb(body, 1, look.bodyBottom, 0, 0);
  }
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Gloss: a soft light band along the upper-left edge, clipped to the body.
  cairo_save(cr);
  cairo_save(cr);
  cairo_scale(cr, s * 0.8, s * 0.8);
  cairo_translate(cr, 0, -0.05);
  arrowPath(cr);
  cairo_restore(cr);
  cairo_clip(cr);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(-s * 0.6, -s * 0.9, s * 0.3, s * 0.2);
  const double ga = look.gloss;
  if (look.grey) {
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55 * ga);
    cairo_pattern_add_color_stop_rgba(gloss, 0.5, 1, 1, 1, 0.1 * ga);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
  } else {
    cairo_pattern_add_color_stop_rgba(gloss, 0, 0, 1, 0, 0.7 * ga);
    cairo_pattern_add_color_stop_rgba(gloss, 0.5, 0, 1, 0, 0.15 * ga);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 0, 1, 0, 0);
  }
  cairo_set_source(cr, gloss);
  cairo_paint(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
  // A small shine spot near the tip.
  c.ellipse(-s * 0.22, -s * 0.45, s * 0.09, s * 0.14);
  if (look.grey)
    c.color(0xFFFFFF, 0.7);
  else
    c.color(kGreen, 0.9 * ga);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A hold piece (a bar as tall as the frame) or the hold end (a bar with a rounded cap).
Canvas holdFrame(bool end) {
  const int w = 52, h = end ? 64 : 44;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  const double barW = 40, x0 = (w - barW) / 2;
  if (end) {
    c.roundRect(x0, -30, barW, h + 30 - 4, barW / 2);
  } else {
    cairo_rectangle(cr, x0, 0, barW, h);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + barW, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.16, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.17, 0.8, 0, 0);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 1, 0.35, 0);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 1, 0.1, 0);
  cairo_pattern_add_color_stop_rgb(p, 0.83, 0.75, 0, 0);
  cairo_pattern_add_color_stop_rgb(p, 0.84, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  if (end) {
    // Close the cap with the dark outline along its rounded bottom.
    c.roundRect(x0 + 3, -30, barW - 6, h + 30 - 7, (barW - 6) / 2);
    c.color(kBlue);
    cairo_set_line_width(cr, 6);
    cairo_save(cr);
    cairo_rectangle(cr, 0, h - 26, w, 26);
    cairo_clip(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return c;
}

}  // namespace

void NoteArt::generate(const OutputDir& out) {
  noteSheet(out);
  splashSheet(out, false);
  splashSheet(out, true);
  pixelGrids(out);
}

void NoteArt::noteSheet(const OutputDir& out) {
  SpriteSheet sheet;
  for (int lane = 0; lane < 4; ++lane) {
    Canvas head(kCell, kCell);
    drawArrow(head, lane, ArrowLook{});
    sheet.addFrame(kColours[lane], head);
    sheet.addFrame(std::string(kColours[lane]) + " hold piece", holdFrame(false));
    sheet.addFrame(std::string(kColours[lane]) + " hold end", holdFrame(true));
    // The first lane's end piece is also asked for under its old, misspelt name.
    if (lane == 0) sheet.addFrame("pruple end hold", holdFrame(true));

    Canvas idle(kCell, kCell);
    ArrowLook grey;
    grey.grey = true;
    grey.size = 70;
    drawArrow(idle, lane, grey);
    sheet.addFrame(std::string("arrow") + kDirUpper[lane], idle);

    // Pressed: the arrow shrinks in, dimmed, then settles.
    const std::array<double, 4> pressSize = {64, 60, 62, 62};
    for (double sz : pressSize) {
      Canvas f(kCell, kCell);
      ArrowLook look;
      look.size = sz;
      look.bodyTop = 0.62;
      look.bodyBottom = 0.45;
      look.gloss = 0.35;
      drawArrow(f, lane, look);
      sheet.addFrame(std::string(kDirLower[lane]) + " press", f);
    }
    // Confirm: a bright pop with a fading halo of light, in a larger frame so the halo is
    // never cut; the receptor centres every frame it plays.
    const std::array<double, 4> confirmSize = {80, 77, 74, 73};
    for (int i = 0; i < 4; ++i) {
      Canvas f(kConfirmCell, kConfirmCell);
      ArrowLook look;
      look.size = confirmSize[i];
      look.bodyBottom = 0.9;
      look.gloss = 1.0;
      look.glow = 7 - i * 1.5;
      look.glowAlpha = 0.75 - i * 0.15;
      drawArrow(f, lane, look);
      sheet.addFrame(std::string(kDirLower[lane]) + " confirm", f);
    }
  }
  sheet.write(out, "assets/images/noteSkins/NOTE_assets");
}

void NoteArt::splashSheet(const OutputDir& out, bool electric) {
  SpriteSheet sheet;
  constexpr int size = 340, frames = 5;
  for (int variant = 1; variant <= 2; ++variant) {
    for (int lane = 0; lane < 4; ++lane) {
      Rng rng(static_cast<uint64_t>(variant * 97 + lane * 13 + (electric ? 7 : 0)));
      // Each burst has its own petals, fixed before the frames so they grow smoothly.
      const int petals = variant == 1 ? 7 : 9;
      std::array<double, 12> angle{}, reach{};
      for (int p = 0; p < petals; ++p) {
        angle[p] = (p + rng.range(-0.25, 0.25)) * 2 * M_PI / petals;
        reach[p] = rng.range(0.75, 1.0);
      }
      const std::string prefix = fmt::format("note splash {} {}", kColours[lane], variant);
      for (int f = 0; f < frames; ++f) {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        const double t = (f + 1.0) / frames;  // 0.2 .. 1
        const double fade = f < 2 ? 1.0 : 1.0 - (f - 1) / 4.0;
        cairo_translate(cr, size / 2.0, size / 2.0);
        const double radius = 60 + 88 * std::sqrt(t);  // the widest petals stay inside the frame
        if (variant == 2) {
          // A ring that widens and thins out.
          c.ellipse(0, 0, radius * 0.8, radius * 0.8);
          c.color(kRed, 0.9 * fade);
          cairo_set_line_width(cr, 18 * (1.1 - t));
          cairo_stroke(cr);
        }
        for (int p = 0; p < petals; ++p) {
          cairo_save(cr);
          cairo_rotate(cr, angle[p]);
          const double r = radius * reach[p];
          if (electric) {
            // Zig-zag sparks instead of droplets.
            cairo_move_to(cr, 0, -20);
            const int steps = 4;
            for (int k = 1; k <= steps; ++k)
              cairo_line_to(cr, (k % 2 ? 1 : -1) * 12 * (1.2 - t), -20 - (r - 20) * k / steps);
            c.color(kBlue, fade);
            cairo_set_line_width(cr, 14);
            cairo_stroke_preserve(cr);
            c.color(kRed, fade);
            cairo_set_line_width(cr, 8);
            cairo_stroke_preserve(cr);
            c.color(kGreen, fade);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
          } else {
            // A teardrop petal pointing outwards.
            const double len = 34 * (1.2 - 0.5 * t), wid = 16 * (1.15 - 0.6 * t);
            cairo_move_to(cr, 0, -r - len * 0.6);
            cairo_curve_to(cr, wid, -r, wid, -r + len * 0.6, 0, -r + len * 0.7);
            cairo_curve_to(cr, -wid, -r + len * 0.6, -wid, -r, 0, -r - len * 0.6);
            cairo_close_path(cr);
            c.color(kRed, fade);
            cairo_fill_preserve(cr);
            c.color(kBlue, fade);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            c.ellipse(-wid * 0.25, -r - len * 0.1, wid * 0.3, len * 0.2);
            c.color(kGreen, 0.8 * fade);
            cairo_fill(cr);
          }
          cairo_restore(cr);
        }
        // The light core, bright at first and gone by the end.
        if (f < 3) {
          const double core = 55 * (1.0 - f / 3.0) + 15;
          cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, core);
          cairo_pattern_add_color_stop_rgba(g, 0, 0, 1, 0, 0.95);
          cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 0, 0.6);
          cairo_pattern_add_color_stop_rgba(g, 1, 1, 0, 0, 0);
          cairo_set_source(cr, g);
          c.ellipse(0, 0, core, core);
          cairo_fill(cr);
          cairo_pattern_destroy(g);
        }
        sheet.addFrame(prefix, c);
      }
    }
  }
  const std::string rel =
      electric ? "assets/images/noteSplashes/noteSplashes-electric" : "assets/images/noteSplashes/noteSplashes";
  sheet.write(out, rel);
  // Name, frame rates, then one offset per variant and lane: these centre the 340-pixel
  // burst on a receptor drawn at 0.7 of its 170-pixel frame.
  std::string config = "note splash\n22 26";
  for (int i = 0; i < 8; ++i) config += "\n-6 -12";
  out.writeText(rel + ".txt", config + "\n");
}

void NoteArt::pixelGrids(const OutputDir& out) {
  // 17-pixel cells, drawn pixel by pixel from an upward arrow mask.
  constexpr int cell = 17;
  auto inside = [](int x, int y) {
    const int dx = std::abs(x - 8);
    if (y >= 1 && y <= 8) return dx <= y - 1 + (y == 8 ? 0 : 0) && dx <= 7;
    if (y > 8 && y <= 15) return dx <= 3;
    return false;
  };
  auto put = [](Canvas& c, int x, int y, uint32_t rgb) {
    auto* row = reinterpret_cast<uint32_t*>(c.mutableData() + static_cast<size_t>(y) * c.stride());
    row[x] = 0xFF000000u | rgb;
  };
  // Rotates cell coordinates so that the upward mask points the lane's way.
  auto sample = [&](int lane, int x, int y, int& ux, int& uy) {
    switch (lane) {
      case 0:
        ux = y;
        uy = x;
        break;  // left: the tip at the cell's left edge
      case 1:
        ux = cell - 1 - x;
        uy = cell - 1 - y;
        break;  // down
      case 2:
        ux = x;
        uy = y;
        break;  // up
      default:
        ux = y;
        uy = cell - 1 - x;
        break;  // right
    }
  };
  enum Style { Idle, Head, PressDim, ConfirmA, ConfirmB };
  auto drawCell = [&](Canvas& c, int col, int row, int lane, Style style) {
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        int ux, uy;
        sample(lane, x, y, ux, uy);
        const bool in = inside(ux, uy);
        bool edge = false;
        if (in) {
          edge = !inside(ux - 1, uy) || !inside(ux + 1, uy) || !inside(ux, uy - 1) || !inside(ux, uy + 1);
        }
        const int px = col * cell + x, py = row * cell + y;
        if (!in) {
          if ((style == ConfirmA || style == ConfirmB) &&
              (inside(ux - 1, uy) || inside(ux + 1, uy) || inside(ux, uy - 1) || inside(ux, uy + 1)))
            put(c, px, py, style == ConfirmA ? 0x00FF00 : 0x00A000);
          continue;
        }
        const bool light = !edge && (ux - 8 < 0) && (std::abs(ux - 8) >= uy - 3 || uy > 8) && (ux <= 6) && (uy <= 12);
        uint32_t colour;
        switch (style) {
          case Idle:
            colour = edge ? 0x27313A : (light ? 0xC9D6DE : 0x8797A3);
            break;
          case Head:
            colour = edge ? 0x0000FF : (light ? 0x00FF00 : 0xFF0000);
            break;
          case PressDim:
            colour = edge ? 0x0000FF : (light ? 0x600000 : 0x900000);
            break;
          case ConfirmA:
            colour = edge ? 0x0000FF : (light ? 0x00FF00 : 0xFF0000);
            break;
          default:
            colour = edge ? 0x0000FF : (light ? 0x80FF00 : 0xFF8000);
            break;
        }
        put(c, px, py, colour);
      }
    }
  };
  Canvas notes(cell * 4, cell * 5);
  for (int lane = 0; lane < 4; ++lane) {
    drawCell(notes, lane, 0, lane, Idle);
    drawCell(notes, lane, 1, lane, Head);
    drawCell(notes, lane, 2, lane, PressDim);
    drawCell(notes, lane, 3, lane, ConfirmA);
    drawCell(notes, lane, 4, lane, ConfirmB);
  }
  cairo_surface_mark_dirty(notes.surface());
  out.writeBytes("assets/images/pixelUI/noteSkins/NOTE_assets.png", notes.png());

  // Hold pieces and ends: 7 x 6 cells, a 3-pixel bar with dark edges.
  constexpr int hw = 7, hh = 6;
  Canvas ends(hw * 4, hh * 2);
  for (int lane = 0; lane < 4; ++lane) {
    for (int row = 0; row < 2; ++row) {
      for (int y = 0; y < hh; ++y) {
        for (int x = 1; x < 6; ++x) {
          if (row == 1 && y >= 4 && (x == 1 || x == 5)) continue;
          if (row == 1 && y == 5) {
            if (x >= 2 && x <= 4) put(ends, lane * hw + x, row * hh + y, 0x0000FF);
            continue;
          }
          const uint32_t colour = (x == 1 || x == 5) ? 0x0000FF : (x == 2 ? 0x00FF00 : 0xFF0000);
          put(ends, lane * hw + x, row * hh + y, colour);
        }
      }
    }
  }
  cairo_surface_mark_dirty(ends.surface());
  out.writeBytes("assets/images/pixelUI/noteSkins/NOTE_assetsENDS.png", ends.png());
}

}  // namespace contentgen
