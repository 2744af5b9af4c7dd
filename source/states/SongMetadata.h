#pragma once
// One song of the free-play list: its name as the week file writes it, the week it came
// from, the icon's character, the background colour, the mod folder it was found in and
// the difficulty last chosen for it during this visit.
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace states {

class SongMetadata : public runtime::Object {
  VORTA_CLASS(SongMetadata)

  SongMetadata() = default;
  SongMetadata(std::string song, int week, std::string character, int color);

  std::string songName;
  int week = 0;
  std::string songCharacter;
  int color = static_cast<int>(0xFF9271FD);
  std::string folder;
  runtime::Dynamic lastDifficulty;
};

}  // namespace states
