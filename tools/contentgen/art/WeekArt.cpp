#include "art/WeekArt.h"

#include "art/Canvas.h"
#include "art/Lettering.h"
#include "audio/StageWeeks.h"

namespace contentgen {

void WeekArt::generate(const OutputDir& out) {
  // Two short lines, like the revel week's, so the difficulty arrows stay on screen.
  LetterStyle style;
  style.size = 56;
  style.outlineWidth = 8;
  style.shadow = 4;
  for (const auto& week : audio::StageWeeks::all()) {
    Canvas c(340, 150);
    Lettering::draw(c, week.titleLines[0], 170, 62, style);
    Lettering::draw(c, week.titleLines[1], 170, 128, style);
    out.writeBytes("assets/images/storymenu/" + week.file + ".png", c.png());
  }
}

}  // namespace contentgen
