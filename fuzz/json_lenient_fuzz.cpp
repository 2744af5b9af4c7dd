// Feeds arbitrary bytes to the lenient JSON reader. Whatever it accepts must write out
// as JSON that both readers take back, and writing that again must give the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/Json.h"

namespace {

[[noreturn]] void mismatch(const char* what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.c_str(), b.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  runtime::Dynamic value;
  try {
    value = runtime::Json::parseLenient(text, "fuzz.json");
  } catch (const runtime::JsonError&) {
    return 0;
  }
  const std::string ordered = runtime::Json::writeOrdered(value);
  const std::string compact = runtime::Json::stringify(value);
  try {
    std::string again = runtime::Json::writeOrdered(runtime::Json::parse(ordered));
    if (again != ordered) mismatch("strict re-read of the ordered text differs", ordered, again);
    again = runtime::Json::stringify(runtime::Json::parseLenient(compact));
    if (again != compact) mismatch("lenient re-read of the compact text differs", compact, again);
  } catch (const runtime::JsonError& e) {
    mismatch("written text was refused", ordered, e.what());
  }
  return 0;
}
