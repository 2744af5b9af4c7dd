#pragma once
#include <filesystem>

namespace contentgen {
// Images, sprite-sheet frame lists, character/stage/layout data files and fonts.
void generateArt(const std::filesystem::path& gameDir);
}
