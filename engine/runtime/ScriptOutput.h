#pragma once
// What scripts print to standard output (Lua's print, the interpreter's trace and
// Sys.print), bounded per script: a script printing in a loop would otherwise pass
// gigabytes to the terminal or the player's log in seconds. Each script has an allowance
// of bytes that fills at a steady rate up to a burst. Once it is spent the script's
// output is dropped with one "<script>: output suppressed" line, and printing resumes
// when the allowance has filled again. The game's own output is never counted.
#include <cstddef>
#include <string>

namespace runtime {

class ScriptOutput {
 public:
  // Bytes a second a script may print, and the most it may print at once.
  static double bytesPerSecond;
  static double burst;

  // Whether the running script may print bytes now (always, outside script work).
  static bool allow(std::size_t bytes);
  // Forgets every script's allowance (tests).
  static void reset();
};

}  // namespace runtime
