#pragma once
// The developer trace log: lines on standard output, never shown to the player.
// Any thread may trace. A capturing sink is only ever called on the thread that
// installed it: lines other threads trace meanwhile wait until that thread traces,
// calls deliverTraces (every frame does) or changes the sink, so a sink may touch
// whatever its own thread owns without a lock.
#include <functional>
#include <string>
#include <string_view>

namespace runtime {

void trace(std::string_view line);
// Tests (and tools) may capture trace lines; pass an empty function to restore stdout.
void setTraceSink(std::function<void(std::string_view)> sink);
// Hands the lines other threads traced to the sink, when called on the sink's thread.
void deliverTraces();
// The one line a damaged file gets, wherever it is found: the file as the game opened it
// and what is wrong with it ("empty", "not JSON: ..."). The reader then goes on with its
// default.
std::string damagedFile(std::string_view path, std::string_view problem);
void traceDamagedFile(std::string_view path, std::string_view problem);
// A piece of a damaged file quoted in such a line: at most 80 bytes, other bytes than
// printable ASCII shown as "?", so junk never garbles the log.
std::string traceSnippet(std::string_view text);

}  // namespace runtime
