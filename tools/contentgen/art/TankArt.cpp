/*
 * Draws the tank's short animation frame by frame, each on a fresh canvas, and packs the frames
 * into one sprite sheet.
 */
#include "art/TankArt.h"

#include "art/Canvas.h"
#include "art/SpriteSheet.h"

namespace contentgen {

void TankArt::generate(const OutputDir& out) {
  constexpr uint32_t kInk = 0x1E1628;
  SpriteSheet sheet;
  // The studs repeat every three frames, at -8, 0 and 8 pixels, and the lamp's glow every two, at
  // 60 and 70. Six frames hold whole rounds of both, so a different frame count should stay a
  // multiple of six.
  for (int f = 0; f < 6; ++f) {
    Canvas c(520, 300);
    cairo_t* cr = c.cr();
    c.roundRect(40, 170, 440, 90, 40);
    c.fillStroke(0x3A3A30, kInk, 6);
    for (int w = 0; w < 6; ++w) {
      c.ellipse(90 + w * 68, 215, 26, 26);
      c.fillStroke(0x5A5A48, kInk, 4);
      // Tread studs step along with the frames.
      c.ellipse(90 + w * 68 + ((f % 3) - 1) * 8, 215, 6, 6);
      c.color(kInk);
      cairo_fill(cr);
    }
    c.roundRect(70, 110, 380, 80, 20);
    c.fillStroke(0x6A7A48, kInk, 6);
    c.roundRect(180, 50, 170, 80, 30);
    c.fillStroke(0x7A8A58, kInk, 6);
    cairo_rectangle(cr, 340, 75, 170, 22);
    c.fillStroke(0x5A6A40, kInk, 5);
    // Its lamp: the lighting the tank is named for.
    c.glow(120, 140, 6, 60 + (f % 2) * 10, 1, 0.9, 0.5, 0.6);
    c.ellipse(120, 140, 12, 12);
    c.fillStroke(0xFFE9A8, kInk, 3);
    sheet.addFrame("BG tank w lighting", c);
  }
  sheet.write(out, "assets/images/tankRolling");
}

}  // namespace contentgen
