#pragma once
#include <filesystem>

namespace contentgen {
// Sounds, music, songs (Inst/Voices), their charts, and the "revel" mod's week and pack.
void generateAudio(const std::filesystem::path& gameDir);
}
