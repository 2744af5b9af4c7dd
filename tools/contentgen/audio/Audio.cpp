#include "audio/Audio.h"

namespace contentgen {
void generateAudio(const std::filesystem::path&) {}
}
