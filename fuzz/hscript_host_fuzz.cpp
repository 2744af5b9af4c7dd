// Any text run as an interpreted script ends in a finished call or a reported error:
// never a crash, a hang or unbounded memory. The text is run through the host as a mod's
// script is (its top level, then a few hooks), with the work budget and the memory bound
// lowered so a run stays short. The host gets the plain classes and the file class, in a
// game folder of its own whose mod holds a link, a hard link and a named pipe; the
// folder beside it must stay as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "runtime/Array.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "tea/SScript.h"

namespace {
fuzzing::FuzzFolder folders;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  folders = fuzzing::enterFuzzFolder(argc, argv, "hxfuzz");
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
  folders.relink();
  auto host = runtime::make<tea::SScript>("", false, false);
  for (const char* name : {"Math", "Std", "StringTools", "Sys", "Date"})
    host->set(runtime::Dynamic(name), runtime::Dynamic(runtime::ClassValue::find(name)));
  host->set(runtime::Dynamic("File"), runtime::Dynamic(runtime::ClassValue::find("sys.io.File")));
  host->doString(text, "fuzz.hx");
  auto args = runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(1.0 / 60)});
  for (const char* hook : {"onCreate", "onUpdate", "onBeatHit"}) host->call(runtime::Dynamic(hook), runtime::Dynamic(args));
  host->destroy();
  if (!folders.outsideUntouched()) __builtin_trap();
  return 0;
}
