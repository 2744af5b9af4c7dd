/*
 * Turns the settings of one stage into an indented JSON file named after it, with its keys in the
 * order they are set.
 */
#include "art/StageFile.h"

#include <nlohmann/json.hpp>

namespace contentgen {

void StageFile::write(const OutputDir& out) const {
  nlohmann::ordered_json s;
  s["directory"] = "";
  s["defaultZoom"] = zoom;
  s["isPixelStage"] = pixel;
  // Derived from the same flag as isPixelStage, so the two entries can't disagree.
  s["stageUI"] = pixel ? "pixel" : "normal";
  s["boyfriend"] = boyfriend;
  s["girlfriend"] = girlfriend;
  s["opponent"] = opponent;
  s["hide_girlfriend"] = hideGirlfriend;
  s["camera_boyfriend"] = cameraBoyfriend;
  s["camera_opponent"] = cameraOpponent;
  s["camera_girlfriend"] = {0, 0};
  s["camera_speed"] = 1;
  out.writeText("assets/stages/" + name + ".json", s.dump(2) + "\n");
}

}  // namespace contentgen
