#include "runtime/Trace.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace runtime {

namespace {

// Lines waiting for the sink's thread; past this many a stuck owner costs no more memory.
constexpr std::size_t kMaxWaiting = 1000;

struct TraceState {
  std::mutex lock;
  std::function<void(std::string_view)> sink;
  std::thread::id owner;  // the thread that installed the sink
  std::vector<std::string> waiting;
};

// Never destroyed: worker threads may still trace while the process exits.
TraceState& state() {
  static TraceState* s = new TraceState();
  return *s;
}

void writeOut(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// With the lock held.
void handOver(TraceState& s) {
  if (s.waiting.empty()) return;
  std::vector<std::string> lines;
  lines.swap(s.waiting);
  for (const std::string& line : lines) {
    if (s.sink && s.owner == std::this_thread::get_id())
      s.sink(line);
    else
      writeOut(line);
  }
}

}  // namespace

void trace(std::string_view line) {
  TraceState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  if (!s.sink) {
    writeOut(line);
    return;
  }
  if (s.owner != std::this_thread::get_id()) {
    if (s.waiting.size() < kMaxWaiting) s.waiting.emplace_back(line);
    return;
  }
  handOver(s);
  s.sink(line);
}

void deliverTraces() {
  TraceState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  if (s.sink && s.owner == std::this_thread::get_id()) handOver(s);
}

void setTraceSink(std::function<void(std::string_view)> sink) {
  TraceState& s = state();
  std::lock_guard<std::mutex> lock(s.lock);
  // What waited goes to the sink it was traced for (or to stdout from another thread).
  handOver(s);
  s.sink = std::move(sink);
  s.owner = std::this_thread::get_id();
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
