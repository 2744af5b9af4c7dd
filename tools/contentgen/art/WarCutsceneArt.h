#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The war stage's intro scenes and its two third characters: the talking captain of each
// intro, the dancer held at gunpoint and her turn, the player's still picture, and the
// character files of the dancer ("gf-brumbos") and the shooter on the speaker
// ("tazzo-speaker").
class WarCutsceneArt {
 public:
  static void generate(const OutputDir& out);
};

}  // namespace contentgen
