#include "art/Art.h"

namespace contentgen {
void generateArt(const std::filesystem::path&) {}
}
