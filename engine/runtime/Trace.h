#pragma once
// The developer trace log: lines on standard output, never shown to the player.
#include <functional>
#include <string>
#include <string_view>

namespace runtime {

void trace(std::string_view line);
// Tests (and tools) may capture trace lines; pass an empty function to restore stdout.
void setTraceSink(std::function<void(std::string_view)> sink);
// The one line a damaged file gets, wherever it is found: the file as the game opened it
// and what is wrong with it ("empty", "not JSON: ..."). The reader then goes on with its
// default.
std::string damagedFile(std::string_view path, std::string_view problem);
void traceDamagedFile(std::string_view path, std::string_view problem);
// A piece of a damaged file quoted in such a line: at most 80 bytes, other bytes than
// printable ASCII shown as "?", so junk never garbles the log.
std::string traceSnippet(std::string_view text);

}  // namespace runtime
