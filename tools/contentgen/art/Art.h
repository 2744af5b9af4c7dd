#pragma once
#include "common/OutputDir.h"

namespace contentgen {
// Images, sprite-sheet frame lists, character/stage/layout data files and fonts.
void generateArt(const OutputDir& out);
}  // namespace contentgen
