#pragma once
// The developer trace log: lines on standard output, never shown to the player.
#include <functional>
#include <string_view>

namespace runtime {

void trace(std::string_view line);
// Tests (and tools) may capture trace lines; pass an empty function to restore stdout.
void setTraceSink(std::function<void(std::string_view)> sink);

}  // namespace runtime
