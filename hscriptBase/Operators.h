#pragma once
// The interpreter's arithmetic on dynamic values: conversions, the boxing of
// floating-point results, the binary operators, equality, ordering and the truth rule.
// Shared by the binary operators, the compound assignments and increments.
#include <cmath>
#include <cstdint>
#include <string>

#include "hscriptBase/Expr.h"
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
  // Fast paths on values the caller knows to be numbers (Int or Float).
  static double num(const runtime::Dynamic& v) { return v.isInt() ? double(v.asInt()) : v.asFloat(); }
  static runtime::Dynamic numAdd(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt()) {
      std::int64_t r = std::int64_t(a.asInt()) + b.asInt();
      return r >= -1 && r <= 255 ? runtime::Dynamic(int(r)) : runtime::Dynamic(double(r));
    }
    return box(num(a) + num(b));
  }
  static runtime::Dynamic numSub(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt()) {
      std::int64_t r = std::int64_t(a.asInt()) - b.asInt();
      return r >= -1 && r <= 255 ? runtime::Dynamic(int(r)) : runtime::Dynamic(double(r));
    }
    return box(num(a) - num(b));
  }
  static bool numLess(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt()) return a.asInt() < b.asInt();
    return num(a) < num(b);
  }
  static bool numLessEq(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt()) return a.asInt() <= b.asInt();
    return num(a) <= num(b);
  }
  static bool numEq(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
    return num(a) == num(b);
  }
  // The remainder of two numbers. Whole operands (the usual counters and indices) take
  // the integer remainder, which is what fmod gives them, exactly: both carry the
  // dividend's sign, and a zero result boxes to the Int 0 either way.
  static double modNumbers(double x, double y) {
    if (x >= -2147483648.0 && x < 2147483648.0 && y >= -2147483648.0 && y < 2147483648.0) {
      // Int-sized operands (the usual case) in the quick 32-bit division.
      auto xi = std::int32_t(x), yi = std::int32_t(y);
      if (xi == x && yi == y && yi != 0) return double(intRemainder(xi, yi));
    }
    constexpr double kExact = 9007199254740992.0;  // 2^53: every whole double below is exact
    if (y != 0 && x > -kExact && x < kExact && y > -kExact && y < kExact) {
      auto xi = std::int64_t(x), yi = std::int64_t(y);
      if (double(xi) == x && double(yi) == y) {
        // 32-bit division is the much quicker instruction; -1 divides everything evenly
        // (and the smallest Int by -1 would not fit 32 bits).
        if (xi == std::int32_t(xi) && yi == std::int32_t(yi))
          return double(intRemainder(std::int32_t(xi), std::int32_t(yi)));
        return double(xi % yi);
      }
    }
    return std::fmod(x, y);
  }
  // The remainder of two Ints, b not zero.
  static std::int32_t intRemainder(std::int32_t a, std::int32_t b) { return b == -1 ? 0 : a % b; }
  // Add, Sub, Mul, Div or Mod on two numbers already read, as boxing will see it: a zero
  // of either sign becomes the Int 0 (adding +0 turns -0 into +0 and keeps every other
  // value).
  static double arithmetic(Op op, double x, double y) {
    switch (op) {
      case Op::Add:
        return x + y + 0.0;
      case Op::Sub:
        return x - y + 0.0;
      case Op::Mul:
        return x * y + 0.0;
      case Op::Div:
        return x / y + 0.0;
      default:
        return modNumbers(x, y) + 0.0;
    }
  }
  static runtime::Dynamic numMod(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt() && b.asInt() != 0) return box(double(intRemainder(a.asInt(), b.asInt())));
    return box(modNumbers(num(a), num(b)));
  }

  // The operators on two numbers that give a number: + - * / %.
  static constexpr bool isArithmetic(Op op) {
    return op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div || op == Op::Mod;
  }
  static constexpr bool isComparison(Op op) {
    return op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge || op == Op::Eq || op == Op::NotEq;
  }
  // The comparison operators, with the number fast paths.
  static bool compare(Op op, const runtime::Dynamic& a, const runtime::Dynamic& b) {
    bool nums = a.isNumber() && b.isNumber();
    switch (op) {
      case Op::Eq:
        return nums ? numEq(a, b) : equals(a, b);
      case Op::NotEq:
        return !(nums ? numEq(a, b) : equals(a, b));
      case Op::Lt:
        return nums ? numLess(a, b) : less(a, b);
      case Op::Le:
        return nums ? numLessEq(a, b) : lessEq(a, b);
      case Op::Gt:
        return nums ? numLess(b, a) : less(b, a);
      default:
        return nums ? numLessEq(b, a) : lessEq(b, a);  // Ge
    }
  }
  // The same on two plain numbers (Int values compare as their doubles do).
  static bool compareNumbers(Op op, double a, double b) {
    switch (op) {
      case Op::Eq:
        return a == b;
      case Op::NotEq:
        return !(a == b);
      case Op::Lt:
        return a < b;
      case Op::Le:
        return a <= b;
      case Op::Gt:
        return b < a;
      default:
        return b <= a;  // Ge
    }
  }

  // The text "+" concatenates.
  static std::string text(const runtime::Dynamic& v) { return v.toString(); }
};

}  // namespace hscriptBase
