#pragma once
// The control signals of break, continue and return. They travel as a flag on the
// interpreter, checked after every sub-evaluation, never as C++ exceptions; scripts see
// the enumeration hscriptBase._Interp.Stop by name.
#include <cstdint>

namespace hscriptBase {

enum class Stop : std::uint8_t { None, SBreak, SContinue, SReturn };

}  // namespace hscriptBase
