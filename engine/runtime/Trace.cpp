#include "runtime/Trace.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace runtime {

namespace {
std::mutex& traceMutex() {
  static std::mutex m;
  return m;
}
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
}  // namespace

void trace(std::string_view line) {
  std::lock_guard<std::mutex> lock(traceMutex());
  if (sink()) {
    sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void setTraceSink(std::function<void(std::string_view)> s) {
  std::lock_guard<std::mutex> lock(traceMutex());
  sink() = std::move(s);
}

std::string damagedFile(std::string_view path, std::string_view problem) {
  return "Damaged file " + std::string(path) + ": " + std::string(problem);
}

void traceDamagedFile(std::string_view path, std::string_view problem) { trace(damagedFile(path, problem)); }

std::string traceSnippet(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 80)) out += c >= ' ' && c < 0x7f ? c : '?';
  return out;
}

}  // namespace runtime
