#pragma once
// The language's String members, for string values (which are not objects).
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

Dynamic stringGetField(const String& s, std::string_view name);
Dynamic stringCallMethod(const String& s, std::string_view name, Args args);

}  // namespace runtime
