#pragma once
// The interpreter's arithmetic on dynamic values: conversions, the boxing of
// floating-point results, the binary operators, equality, ordering and the truth rule.
// Shared by the binary operators, the compound assignments and increments.
#include <string>

#include "runtime/Dynamic.h"

namespace hscriptBase {

class Operators {
 public:
  // Float conversion: numbers as they are, booleans 1/0, strings by their leading decimal
  // number (0 when none), everything else 0.
  static double toFloat(const runtime::Dynamic& v);
  // Integer conversion: floats truncated toward zero (wrapping to 32 bits), booleans 1/0,
  // strings by their leading decimal integer, everything else 0.
  static int toInt(const runtime::Dynamic& v);
  // A double-precision result is an Int when it is whole and within -1..255, else a Float.
  static runtime::Dynamic box(double v) {
    if (v >= -1 && v <= 255) {
      int i = static_cast<int>(v);
      if (i == v) return runtime::Dynamic(i);
    }
    return runtime::Dynamic(v);
  }

  static runtime::Dynamic add(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static runtime::Dynamic sub(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    return box(toFloat(a) - toFloat(b));
  }
  static runtime::Dynamic mul(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    return box(toFloat(a) * toFloat(b));
  }
  static runtime::Dynamic div(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    return box(toFloat(a) / toFloat(b));
  }
  static runtime::Dynamic mod(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static runtime::Dynamic bitAnd(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    return runtime::Dynamic(toInt(a) & toInt(b));
  }
  static runtime::Dynamic bitOr(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    return runtime::Dynamic(toInt(a) | toInt(b));
  }
  static runtime::Dynamic bitXor(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    return runtime::Dynamic(toInt(a) ^ toInt(b));
  }
  static runtime::Dynamic shl(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static runtime::Dynamic shr(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static runtime::Dynamic ushr(const runtime::Dynamic& a, const runtime::Dynamic& b);

  // The language's "==" on dynamic values.
  static bool equals(const runtime::Dynamic& a, const runtime::Dynamic& b);
  // "<" and "<="; ">" and ">=" are these with the operands swapped.
  static bool less(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static bool lessEq(const runtime::Dynamic& a, const runtime::Dynamic& b);
  // A value counts as true only when it equals the boolean true: true, 1 or 1.0.
  static bool isTrue(const runtime::Dynamic& v) {
    switch (v.kind()) {
      case runtime::Dynamic::Kind::Bool:
        return v.asBool();
      case runtime::Dynamic::Kind::Int:
        return v.asInt() == 1;
      case runtime::Dynamic::Kind::Float:
        return v.asFloat() == 1.0;
      default:
        return false;
    }
  }
  // The text "+" concatenates.
  static std::string text(const runtime::Dynamic& v) { return v.toString(); }
};

}  // namespace hscriptBase
