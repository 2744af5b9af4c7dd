#pragma once
#include <nlohmann/json.hpp>

namespace contentgen::audio {

// The revel mod's own description files: its pack and its week.
class ModFiles {
 public:
  static nlohmann::ordered_json pack();
  static nlohmann::ordered_json week();
  static const char* weekName() { return "revel"; }
};

}  // namespace contentgen::audio
