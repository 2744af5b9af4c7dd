#pragma once
// The text of a crash report and where it goes. The stack is the one recorded where the
// error was thrown: every throw keeps its return addresses (cheap), and they are turned
// into files and lines only when a report is made.
#include <ctime>
#include <string>
#include <vector>

class CrashReport {
 public:
  struct Frame {
    std::string file;  // empty when the frame has no source position
    int line = 0;
    std::string text;  // the frame's own description (function, module)
  };

  // Called by the throw hook of the game binary on every throw of this thread.
  static void recordThrow();
  // The frames of the last recorded throw of this thread, innermost first; the stack
  // here and now when nothing was recorded.
  static std::vector<Frame> lastThrowStack();

  // "./crash/VortaEngine_<date>_<time>.txt", with ":" of the time written as "'".
  static std::string fileName(const std::tm& localTime);
  // One "file (line N)" line per frame with a source position, a blank line, then
  // "Uncaught Error: " and the error. Frames without a position go to standard output.
  static std::string build(const std::vector<Frame>& stack, const std::string& error);
  // The path with "/" separators and "." segments dropped.
  static std::string normalise(const std::string& path);
  // Writes the report and a newline, creating the folder when missing. Returns false
  // (with a trace line) when it could not be written.
  static bool write(const std::string& path, const std::string& report);
};
