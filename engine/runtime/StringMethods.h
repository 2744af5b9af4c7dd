#pragma once
// The language's String members, for string values (which are not objects), and the
// algorithms behind them, shared with StringTools and EReg. Positions and lengths are
// UTF-16 units, as the language counts them.
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

Dynamic stringGetField(const String& s, std::string_view name);
Dynamic stringCallMethod(const String& s, std::string_view name, Args args);

// -1 when absent; an empty `sub` is found at the (clamped) start.
int stringIndexOf(const String& s, std::string_view sub, int start = 0);
// Last match beginning at or before `start` (default: the end).
int stringLastIndexOf(const String& s, std::string_view sub, std::optional<int> start = std::nullopt);
// An empty separator splits into single characters.
std::vector<String> stringSplit(const String& s, std::string_view sep);
// substr: negative pos counts from the end; no len means to the end.
String stringSubstr(const String& s, int pos, std::optional<int> len = std::nullopt);
// substring: negative bounds are 0, swapped when start > end.
String stringSubstring(const String& s, int start, std::optional<int> end = std::nullopt);
String stringToLowerCase(const String& s);
String stringToUpperCase(const String& s);

}  // namespace runtime
