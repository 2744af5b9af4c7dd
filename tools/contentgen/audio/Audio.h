#pragma once
#include "common/OutputDir.h"

namespace contentgen {
// Sounds, music, songs (Inst/Voices), their charts, and the "revel" mod's week and pack.
void generateAudio(const OutputDir& out);
}  // namespace contentgen
