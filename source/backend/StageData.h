#pragma once
// Stage files "stages/<name>.json": where the characters stand, the camera, the HUD
// style, and the week asset folder the song needs.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace backend {

class StageData {
 public:
  // The asset folder the next song needs; consumed by the loading step.
  static std::optional<std::string> forceNextDirectory;

  static runtime::Dynamic dummy();
  // The parsed stage file, or null when there is none (or it cannot be read).
  static runtime::Dynamic getStageFile(std::string_view stage);
  static std::string vanillaSongStage(std::optional<std::string_view> songId);
  static void loadDirectory(const runtime::Dynamic& chart);
};

}  // namespace backend
