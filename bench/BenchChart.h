#pragma once
// The chart file the play and chart-editor benchmarks play: their sections and events under
// the one song header both use (150 bpm, speed 3, no voices, the default cast and stage).
#include <filesystem>
#include <fstream>

#include "nlohmann/json.hpp"

namespace bench {

inline void writeBenchChart(const std::filesystem::path& file, const nlohmann::json& sections,
                            const nlohmann::json& events) {
  nlohmann::json chart = {{"song",
                           {{"song", "Bench"},
                            {"notes", sections},
                            {"events", events},
                            {"bpm", 150.0},
                            {"needsVoices", false},
                            {"speed", 3.0},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"gfVersion", "gf"},
                            {"stage", "stage"}}}};
  std::ofstream(file) << chart.dump();
}

}  // namespace bench
