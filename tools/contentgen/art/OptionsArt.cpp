#include "art/OptionsArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/Canvas.h"
#include "art/SpriteSheet.h"
#include "flixel/util/FlxColor.h"

namespace contentgen {

using flixel::util::FlxColor;

namespace {

constexpr uint32_t kInk = 0x2A1638;
constexpr double kBox = 120;  // side of the box in every check-box frame

// The box and, drawn over it, a tick grown to `tick` (0 none .. 1 whole); `pop` swells the
// box around its centre. (bx, by) is the box's top-left corner in the frame.
void drawCheckbox(const Canvas& c, double bx, double by, double tick, double pop) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, bx + kBox / 2, by + kBox / 2);
  cairo_scale(cr, pop, pop);
  // The outline stays 2 pixels inside the box's square, so no frame cuts it.
  c.roundRect(-kBox / 2 + 8, -kBox / 2 + 10, kBox - 12, kBox - 12, 22);
  c.color(kInk, 0.45);
  cairo_fill(cr);
  c.roundRect(-kBox / 2 + 6, -kBox / 2 + 6, kBox - 12, kBox - 12, 22);
  c.fillStroke(mixColor(0xFFF7E0, 0xB8F2C8, tick), kInk, 8);
  c.roundRect(-kBox / 2 + 16, -kBox / 2 + 14, kBox - 32, 22, 11);
  c.color(0xFFFFFF, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  if (tick <= 0) return;
  // The tick: a short stroke down, then a long one up and out past the box's corner (no
  // higher than the still checked frame has room for above its box).
  const double x0 = bx + 26, y0 = by + 62, x1 = bx + 52, y1 = by + 92, x2 = bx + 128, y2 = by + 8;
  const double firstLen = std::hypot(x1 - x0, y1 - y0), secondLen = std::hypot(x2 - x1, y2 - y1);
  const double drawn = tick * (firstLen + secondLen);
  cairo_move_to(cr, x0, y0);
  if (drawn <= firstLen) {
    const double t = drawn / firstLen;
    cairo_line_to(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
  } else {
    const double t = (drawn - firstLen) / secondLen;
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
  }
  c.color(kInk);
  cairo_set_line_width(cr, 30);
  cairo_stroke_preserve(cr);
  c.color(0x35B486);
  cairo_set_line_width(cr, 16);
  cairo_stroke(cr);
}

// One frame of a check-box animation. The box keeps its place on screen through the
// draw offset the game sets for each animation: the still unchecked frame is drawn 2 pixels
// up, so a frame drawn with offset (ox, oy) has its box at (ox, oy - 2).
Canvas checkboxFrame(int w, int h, double ox, double oy, double tick, double pop) {
  Canvas c(w, h);
  drawCheckbox(c, ox, oy - 2, tick, pop);
  return c;
}

void putPixel(Canvas& c, int x, int y, uint32_t argb) {
  // Cairo keeps premultiplied alpha.
  const double a = ((argb >> 24) & 255) / 255.0;
  auto pre = [a](uint32_t v) { return static_cast<uint32_t>(std::lround(v * a)); };
  const uint32_t px =
      (argb & 0xFF000000u) | (pre((argb >> 16) & 255) << 16) | (pre((argb >> 8) & 255) << 8) | pre(argb & 255);
  reinterpret_cast<uint32_t*>(c.mutableData() + static_cast<size_t>(y) * c.stride())[x] = px;
}

// The note shape of the editor's part buttons: one of its three palette layers (0 body,
// 1 light, 2 outline) in its channel's pure colour, the others in greys.
void partArrow(const Canvas& c, double cx, double cy, double s, int part) {
  cairo_t* cr = c.cr();
  auto arrow = [&](double scale) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 0.95 * s * scale);
    cairo_line_to(cr, cx + 0.9 * s * scale, cy - 0.05 * s * scale);
    cairo_line_to(cr, cx + 0.4 * s * scale, cy - 0.05 * s * scale);
    cairo_line_to(cr, cx + 0.4 * s * scale, cy + 0.9 * s * scale);
    cairo_line_to(cr, cx - 0.4 * s * scale, cy + 0.9 * s * scale);
    cairo_line_to(cr, cx - 0.4 * s * scale, cy - 0.05 * s * scale);
    cairo_line_to(cr, cx - 0.9 * s * scale, cy - 0.05 * s * scale);
    cairo_close_path(cr);
  };
  arrow(1);
  c.color(part == 2 ? 0x0000FF : 0x3A3A48);
  cairo_set_line_width(cr, s * 0.22);
  cairo_stroke_preserve(cr);
  c.color(part == 0 ? 0xFF0000 : 0x9A9AAA);
  cairo_fill(cr);
  // The light layer: a smaller arrow nudged up and left inside the body.
  cairo_save(cr);
  cairo_translate(cr, -s * 0.08, -s * 0.12);
  arrow(0.5);
  c.color(part == 1 ? 0x00FF00 : 0xD8D8E2);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void OptionsArt::generate(const OutputDir& out) {
  checkbox(out);
  noteColorMenu(out);
  controls(out);
}

void OptionsArt::checkbox(const OutputDir& out) {
  SpriteSheet sheet;
  // The still unchecked picture comes first: its width sets the box's size on screen.
  sheet.addFrame("checkbox0", checkboxFrame(128, 128, 0, 2, 0, 1));
  constexpr int kSteps = 7;
  for (int i = 0; i < kSteps; ++i) {
    const double t = (i + 1) / double(kSteps);
    sheet.addFrame("checkbox anim0", checkboxFrame(200, 190, 34, 25, t, 1 + 0.12 * std::sin(M_PI * t)));
  }
  sheet.addFrame("checkbox finish", checkboxFrame(160, 150, 3, 12, 1, 1));
  for (int i = 0; i < kSteps; ++i) {
    const double t = (i + 1) / double(kSteps);
    sheet.addFrame("checkbox anim reverse", checkboxFrame(190, 190, 25, 28, 1 - t, 1 - 0.08 * std::sin(M_PI * t)));
  }
  sheet.write(out, "assets/images/checkboxanim");
}

void OptionsArt::noteColorMenu(const OutputDir& out) {
  const std::string dir = "assets/images/noteColorMenu/";
  // Part buttons: three 160-pixel frames side by side, one per palette layer.
  Canvas note(160 * 3, 160);
  for (int part = 0; part < 3; ++part) partArrow(note, 80 + 160 * part, 80, 62, part);
  out.writeBytes(dir + "note.png", note.png());

  // The same three at 17 pixels, drawn pixel by pixel for the pixel set.
  Canvas pixel(17 * 3, 17);
  for (int part = 0; part < 3; ++part) {
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 17; ++x) {
        const int dx = std::abs(x - 8);
        const bool head = y >= 1 && y <= 8 && dx <= y;
        const bool stem = y > 8 && y <= 15 && dx <= 3;
        if (!head && !stem) continue;
        const bool edge = (y == 1) || (head && dx == y) || (stem && (dx == 3 || y == 15)) || (y == 8 && dx > 3);
        const bool light = !edge && x < 8 && ((head && dx >= y - 3) || (stem && x == 6));
        uint32_t colour = edge    ? (part == 2 ? 0xFF0000FF : 0xFF3A3A48)
                          : light ? (part == 1 ? 0xFF00FF00 : 0xFFD8D8E2)
                                  : (part == 0 ? 0xFFFF0000 : 0xFF9A9AAA);
        putPixel(pixel, part * 17 + x, y, colour);
      }
    }
  }
  out.writeBytes(dir + "notePixel.png", pixel.png());

  // Hue by angle from the top, clockwise; saturation from the centre out; full brightness.
  constexpr int kWheel = 360;
  Canvas wheel(kWheel, kWheel);
  const double centre = kWheel / 2.0, radius = kWheel / 2.0;
  for (int y = 0; y < kWheel; ++y) {
    for (int x = 0; x < kWheel; ++x) {
      const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
      const double dist = std::hypot(dx, dy);
      const double edge = std::clamp(radius - dist, 0.0, 1.0);  // antialiased rim
      if (edge <= 0) continue;
      double hue = std::atan2(dx, -dy) * 180.0 / M_PI;
      if (hue < 0) hue += 360;
      const uint32_t rgb = uint32_t(FlxColor::fromHSB(hue, std::min(1.0, dist / radius), 1.0)) & 0xFFFFFFu;
      const uint32_t a = static_cast<uint32_t>(std::lround(edge * 255));
      putPixel(wheel, x, y, (a << 24) | rgb);
    }
  }
  out.writeBytes(dir + "colorWheel.png", wheel.png());

  // Swatches, one a pixel: a row of bright hues, two of deeper ones, pastels, the lane
  // colours of the game, and a row of greys.
  constexpr int kCols = 18, kRows = 6;
  Canvas palette(kCols, kRows);
  const std::array<uint32_t, kCols> lanes = {0xC24B99, 0x00FFFF, 0x12FA05, 0xF9393F, 0x3C1F56, 0x1542B7,
                                             0x0A4447, 0x651038, 0xE276FF, 0x3DCAFF, 0x71E300, 0xFF884E,
                                             0x60008D, 0x003060, 0x003100, 0x6C0000, 0xFFFFFF, 0x000000};
  for (int x = 0; x < kCols; ++x) {
    const double hue = x * 360.0 / kCols;
    const std::array<std::pair<double, double>, 4> sv = {{{1, 1}, {1, 0.7}, {1, 0.4}, {0.35, 1}}};
    for (int row = 0; row < 4; ++row) {
      putPixel(palette, x, row, uint32_t(FlxColor::fromHSB(hue, sv[row].first, sv[row].second)));
    }
    putPixel(palette, x, 4, 0xFF000000u | lanes[x]);
    const uint32_t grey = static_cast<uint32_t>(std::lround(255.0 * x / (kCols - 1)));
    putPixel(palette, x, 5, 0xFF000000u | (grey << 16) | (grey << 8) | grey);
  }
  out.writeBytes(dir + "palette.png", palette.png());

  // Copy: two sheets, one over the other. Paste: a clipboard holding a sheet.
  for (int paste = 0; paste < 2; ++paste) {
    Canvas c(84, 84);
    cairo_t* cr = c.cr();
    c.roundRect(4, 4, 76, 76, 18);
    c.fillStroke(paste ? 0xF25C9A : 0x3DB5E6, kInk, 5);
    if (!paste) {
      c.roundRect(18, 14, 34, 42, 5);
      c.fillStroke(0xE0D8EC, kInk, 4);
      c.roundRect(32, 28, 34, 42, 5);
      c.fillStroke(0xFFFFFF, kInk, 4);
    } else {
      c.roundRect(20, 18, 44, 52, 6);
      c.fillStroke(0xC08A4A, kInk, 4);
      c.roundRect(32, 12, 20, 12, 4);
      c.fillStroke(0xC8CCDA, kInk, 3);
      c.roundRect(27, 28, 30, 34, 3);
      c.fillStroke(0xFFFFFF, kInk, 3);
    }
    for (int line = 0; line < 3; ++line) {
      const double y = paste ? 38 + line * 8 : 40 + line * 8;
      const double x = paste ? 32 : 38;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 20, y);
    }
    c.color(0x9A9AAA);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    out.writeBytes(dir + (paste ? "paste.png" : "copy.png"), c.png());
  }
}

void OptionsArt::controls(const OutputDir& out) {
  // Page icon: two 82 x 60 cells, a keyboard and then a gamepad.
  Canvas icon(164, 60);
  cairo_t* cr = icon.cr();
  icon.roundRect(5, 10, 72, 42, 8);
  icon.fillStroke(0xE0D8EC, kInk, 4);
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 6 - (row == 2 ? 2 : 0); ++k) {
      icon.roundRect(11 + k * 10.5 + (row == 2 ? 10 : 0), 16 + row * 11, 8, 8, 2);
      icon.color(0x5B4A78);
      cairo_fill(cr);
    }
  cairo_move_to(cr, 82 + 14, 20);
  cairo_curve_to(cr, 82 + 4, 20, 82 + 2, 50, 82 + 12, 52);
  cairo_curve_to(cr, 82 + 20, 54, 82 + 24, 42, 82 + 30, 42);
  cairo_line_to(cr, 82 + 52, 42);
  cairo_curve_to(cr, 82 + 58, 42, 82 + 62, 54, 82 + 70, 52);
  cairo_curve_to(cr, 82 + 80, 50, 82 + 78, 20, 82 + 68, 20);
  cairo_close_path(cr);
  icon.fillStroke(0xE0D8EC, kInk, 4);
  cairo_rectangle(cr, 82 + 16, 27, 12, 4);
  cairo_rectangle(cr, 82 + 20, 23, 4, 12);
  icon.color(0x5B4A78);
  cairo_fill(cr);
  const std::array<uint32_t, 4> buttons = {0xF25C9A, 0x35B486, 0x3DB5E6, 0xFFC93C};
  for (int b = 0; b < 4; ++b) {
    const double bx = 82 + 58 + (b == 1 ? 5 : b == 3 ? -5 : 0), by = 29 + (b == 0 ? -5 : b == 2 ? 5 : 0);
    icon.ellipse(bx, by, 3, 3);
    icon.color(buttons[b]);
    cairo_fill(cr);
  }
  out.writeBytes("assets/images/controllertype.png", icon.png());

  // The square ("[") and triangle ("]") face buttons, in the frame names of the letters
  // they stand in for, so a letter showing either keeps its animation.
  SpriteSheet glyphs;
  for (const char* face : {"normal", "bold"}) {
    for (int sign = 0; sign < 2; ++sign) {
      for (int f = 0; f < 3; ++f) {
        const double s = std::string(face) == "bold" ? 70 : 56;
        const int side = static_cast<int>(s);
        Canvas c(side, side);
        cairo_t* gc = c.cr();
        c.ellipse(s / 2, s / 2, s / 2 - 3, s / 2 - 3);
        c.fillStroke(0x2E2A3A, 0xFFFFFF, 3);
        const double r = s * 0.22, wob = (f - 1) * 0.6;
        if (sign == 0) {
          cairo_rectangle(gc, s / 2 - r + wob, s / 2 - r, 2 * r, 2 * r);
          c.color(0xF2A0D8);
        } else {
          cairo_move_to(gc, s / 2 + wob, s / 2 - r * 1.1);
          cairo_line_to(gc, s / 2 + r * 1.1 + wob, s / 2 + r * 0.8);
          cairo_line_to(gc, s / 2 - r * 1.1 + wob, s / 2 + r * 0.8);
          cairo_close_path(gc);
          c.color(0x5EE0C0);
        }
        cairo_set_line_width(gc, s * 0.08);
        cairo_stroke(gc);
        glyphs.addFrame(std::string(sign == 0 ? "[ " : "] ") + face, c);
      }
    }
  }
  glyphs.write(out, "assets/images/alphabet_playstation");
}

}  // namespace contentgen
