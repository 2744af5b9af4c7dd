// Any text run as an interpreted script ends in a finished call or a reported error:
// never a crash, a hang or unbounded memory. The text is run through the host as a mod's
// script is (its top level, then a few hooks), with the work budget and the memory bound
// lowered so a run stays short. The host gets only the plain classes: the fuzzer must not
// reach files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "tea/SScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto folder = std::filesystem::temp_directory_path() / ("vorta-hxfuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  runtime::setTraceSink([](std::string_view) {});
  runtime::WorkBudget::bound = 0.01;
  runtime::WorkBudget::memoryBound = 16u << 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A text that names a file would be read from it: only script text is fuzzed here.
  if (text.empty() || text.find_first_of("{};()= \n") == std::string::npos) return 0;
  auto host = runtime::make<tea::SScript>("", false, false);
  for (const char* name : {"Math", "Std", "StringTools", "Sys", "Date"})
    host->set(runtime::Dynamic(name), runtime::Dynamic(runtime::ClassValue::find(name)));
  host->doString(text, "fuzz.hx");
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(1.0 / 60)});
  for (const char* hook : {"onCreate", "onUpdate", "onBeatHit"}) host->call(runtime::Dynamic(hook), runtime::Dynamic(args));
  host->destroy();
  return 0;
}
