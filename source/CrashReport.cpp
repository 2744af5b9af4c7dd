/*
 * Keeps the raw return addresses of each thread's latest throw and turns them into text only when
 * a report is wanted. recordThrow fills a thread-local buffer, lastThrowStack resolves it into
 * frames, build formats those frames, and write stores the result under a name from fileName. The
 * stack must be asked for on the thread that threw, before another throw there overwrites the
 * buffer.
 */
#include "CrashReport.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "runtime/Trace.h"

#ifdef VORTA_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace {

constexpr int kMaxFrames = 64;

// A count of 0 means nothing has been recorded; entries of pcs from count onwards are meaningless.
struct Recorded {
  std::array<void*, kMaxFrames> pcs{};
  int count = 0;
};

thread_local Recorded lastThrow;

void capture(Recorded& into) { into.count = ::backtrace(into.pcs.data(), kMaxFrames); }

#ifdef VORTA_HAVE_LIBBACKTRACE
backtrace_state* symbolState() {
  // Created once and kept for the whole process, since libbacktrace has no call to free a state.
  // The null name lets it find the running executable itself, and the 1 allows use from several
  // threads.
  static backtrace_state* state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
  return state;
}
#endif

std::vector<CrashReport::Frame> resolve(const Recorded& recorded) {
  std::vector<CrashReport::Frame> out;
  char** symbols = ::backtrace_symbols(recorded.pcs.data(), recorded.count);
  for (int i = 0; i < recorded.count; ++i) {
    CrashReport::Frame frame;
    // backtrace_symbols returns null when it cannot allocate; the frame is then kept with "?" as
    // its text.
    frame.text = symbols ? symbols[i] : "?";
#ifdef VORTA_HAVE_LIBBACKTRACE
    // Return addresses point after the call; one byte back lies inside it.
    const uintptr_t pc = reinterpret_cast<uintptr_t>(recorded.pcs[i]) - 1;
    backtrace_pcinfo(
        symbolState(), pc,
        [](void* data, uintptr_t, const char* file, int line, const char*) {
          auto* f = static_cast<CrashReport::Frame*>(data);
          // Inlined calls give several positions; the outermost (last) is the caller's.
          if (file) {
            f->file = file;
            f->line = line;
          }
          // Zero tells libbacktrace to go on to the next inlined position; any other value would
          // stop at the innermost.
          return 0;
        },
        [](void*, const char*, int) {}, &frame);
#endif
    out.push_back(std::move(frame));
  }
  // One block holds all the strings, so one free releases them; each frame already has its own
  // copy.
  std::free(symbols);
  return out;
}

}  // namespace

void CrashReport::recordThrow() { capture(lastThrow); }

std::vector<CrashReport::Frame> CrashReport::lastThrowStack() {
  Recorded here;
  if (lastThrow.count == 0) capture(here);
  std::vector<Frame> stack = resolve(lastThrow.count ? lastThrow : here);
  // The recording itself (this file and the throw hook of the binary) is no part of
  // the error's stack.
  auto machinery = [](const Frame& f) {
    return f.file.ends_with("CrashReport.cpp") || f.file.ends_with("MurkleFest.cpp") ||
           f.text.find("recordThrow") != std::string::npos;
  };
  // Only leading frames go, so a later frame from the same sources stays. The very first frame is
  // also dropped when it has no source position.
  size_t skip = 0;
  while (skip < stack.size() && (machinery(stack[skip]) || (skip == 0 && stack[skip].file.empty()))) ++skip;
  stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(skip));
  return stack;
}

std::string CrashReport::fileName(const std::tm& t) {
  char stamp[64];  // room for any year the clock may give
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d'%02d'%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return std::string("./crash/VortaEngine_") + stamp + ".txt";
}

std::string CrashReport::build(const std::vector<Frame>& stack, const std::string& error) {
  std::string report;
  for (const Frame& frame : stack) {
    if (frame.file.empty()) {
      std::cout << frame.text << '\n';
      continue;
    }
    report += frame.file + " (line " + std::to_string(frame.line) + ")\n";
  }
  report += "\nUncaught Error: " + error;
  return report;
}

// Empty segments vanish too, while ".." is kept: "/a//b\.\c" becomes "/a/b/c".
std::string CrashReport::normalise(const std::string& path) {
  std::string out;
  std::string segment;
  auto flush = [&] {
    if (!segment.empty() && segment != ".") out += (out.empty() ? "" : "/") + segment;
    segment.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\')
      flush();
    else
      segment += c;
  }
  flush();
  return (!path.empty() && path[0] == '/' ? "/" : "") + out;
}

bool CrashReport::write(const std::string& path, const std::string& report) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << report << '\n';
  // Closing before the check flushes the buffer, so a full disk shows up as a stream failure here.
  file.close();
  if (ec || !file) {
    runtime::trace("Could not write the crash report " + path + (ec ? ": " + ec.message() : ""));
    return false;
  }
  return true;
}
