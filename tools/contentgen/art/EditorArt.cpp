#include "art/EditorArt.h"

#include <array>
#include <cmath>
#include <string>

#include "art/Canvas.h"
#include "art/Lettering.h"
#include "art/SpriteSheet.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x2A1638;

}  // namespace

void EditorArt::generate(const OutputDir& out) {
  // Event icon: a lantern-coloured lightning bolt in a round badge, one grid cell big.
  Canvas event(40, 40);
  cairo_t* cr = event.cr();
  event.ellipse(20, 20, 17, 17);
  event.fillStroke(0x5B3588, kInk, 3);
  cairo_move_to(cr, 23, 6);
  cairo_line_to(cr, 12, 22);
  cairo_line_to(cr, 19, 22);
  cairo_line_to(cr, 16, 34);
  cairo_line_to(cr, 28, 17);
  cairo_line_to(cr, 21, 17);
  cairo_close_path(cr);
  event.fillStroke(0xFFE45C, kInk, 2);
  out.writeBytes("assets/images/eventArrow.png", event.png());

  // Snap indicator: the snap's number on a tab coloured from cool (coarse) to warm (fine),
  // in the order of the editor's snap list.
  const std::array<int, 11> snaps = {4, 8, 12, 16, 20, 24, 32, 48, 64, 96, 192};
  SpriteSheet quant;
  for (size_t i = 0; i < snaps.size(); ++i) {
    Canvas c(56, 40);
    c.roundRect(3, 3, 50, 34, 10);
    c.fillStroke(mixColor(0x3DB5E6, 0xF25C9A, double(i) / (snaps.size() - 1)), kInk, 3);
    LetterStyle s;
    s.size = snaps[i] >= 100 ? 19 : 24;
    s.outlineWidth = 3;
    s.shadow = 0;
    s.top = 0xFFFFFF;
    s.bottom = 0xF0ECF8;
    Lettering::draw(c, std::to_string(snaps[i]), 28, 20 + s.size * 0.36, s);
    quant.addFrame("chart_quant", c);
  }
  quant.write(out, "assets/images/chart_quant");
}

}  // namespace contentgen
