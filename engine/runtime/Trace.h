#pragma once
// The developer trace log: lines on standard output, never shown to the player.
// Any thread may trace. A capturing sink is only ever called on the thread that
// installed it: lines other threads trace meanwhile wait until that thread traces,
// calls deliverTraces (every frame does) or changes the sink, so a sink may touch
// whatever its own thread owns without a lock.
#include <functional>
#include <string_view>

namespace runtime {

void trace(std::string_view line);
// Tests (and tools) may capture trace lines; pass an empty function to restore stdout.
void setTraceSink(std::function<void(std::string_view)> sink);
// Hands the lines other threads traced to the sink, when called on the sink's thread.
void deliverTraces();

}  // namespace runtime
