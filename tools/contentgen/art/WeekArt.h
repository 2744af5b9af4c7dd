#pragma once
#include <string>

#include "art/Canvas.h"
#include "common/OutputDir.h"

namespace contentgen {

// The story menu's title picture of each week.
class WeekArt {
 public:
  static void generate(const OutputDir& out);
  // A week's title in two short lines, sized for the story menu's list.
  static Canvas title(const std::string& first, const std::string& second);
};

}  // namespace contentgen
