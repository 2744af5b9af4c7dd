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

}  // namespace runtime
