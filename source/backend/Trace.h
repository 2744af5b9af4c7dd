#pragma once
// The developer trace log: one line per message on standard output, never shown to the
// player.
#include <string_view>

namespace backend {

void trace(std::string_view line);

}  // namespace backend
