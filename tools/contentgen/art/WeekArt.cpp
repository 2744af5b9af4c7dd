#include "art/WeekArt.h"

#include "art/Lettering.h"
#include "audio/StageWeeks.h"

namespace contentgen {

Canvas WeekArt::title(const std::string& first, const std::string& second) {
  // The story menu steps its titles 120 pixels apart, so a title stays under 100 pixels
  // tall; it centres them and hangs the difficulty arrows 10 and 386 pixels past the right
  // edge, so it stays 340 wide to keep the arrows on screen.
  constexpr int kW = 340, kH = 100;
  LetterStyle style;
  style.size = 40;
  style.outlineWidth = 6;
  style.shadow = 3;
  Canvas c(kW, kH);
  Lettering::draw(c, first, kW / 2.0, 42, style);
  Lettering::draw(c, second, kW / 2.0, 88, style);
  return c;
}

void WeekArt::generate(const OutputDir& out) {
  for (const auto& week : audio::StageWeeks::all())
    out.writeBytes("assets/images/storymenu/" + week.file + ".png", title(week.titleLines[0], week.titleLines[1]).png());
}

}  // namespace contentgen
