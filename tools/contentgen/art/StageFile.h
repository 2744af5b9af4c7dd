#pragma once
#include <array>
#include <string>

#include "common/OutputDir.h"

namespace contentgen {

// A built-in stage's file "assets/stages/<name>.json": zoom, the three characters'
// places, the pixel flag and the camera offsets (none by default).
struct StageFile {
  std::string name;
  double zoom = 0.9;
  bool pixel = false;
  bool hideGirlfriend = false;
  std::array<double, 2> boyfriend{770, 100}, girlfriend{400, 130}, opponent{100, 100};
  std::array<double, 2> cameraBoyfriend{0, 0}, cameraOpponent{0, 0};

  void write(const OutputDir& out) const;
};

}  // namespace contentgen
