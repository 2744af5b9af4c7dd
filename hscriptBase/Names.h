#pragma once
// Process-wide interning of the names scripts use (variables, fields, functions), so the
// interpreter compares small integers instead of texts and every tree shares the ids.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/String.h"

namespace hscriptBase {

using Symbol = std::int32_t;
constexpr Symbol kNoSymbol = -1;

class Names {
 public:
  static Symbol intern(std::string_view text);
  static const std::string& text(Symbol s);
  // The same text as a shared runtime string (no allocation per use).
  static const runtime::String& string(Symbol s);
};

}  // namespace hscriptBase
