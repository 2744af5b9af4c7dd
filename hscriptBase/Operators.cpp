/*
 * Turns dynamic values into plain numbers and carries out the operators that the header leaves out
 * of line. Arithmetic and shifts first convert their operands, strings through the two
 * leading-number scanners, and then wrap the result as a new value. Equality and ordering instead
 * go down a ladder of kinds: null, whole numbers and booleans, floats, strings, then objects. Each
 * rung relies on the earlier ones having returned, so their order is part of the result. Objects
 * end in a shared sameness test, which calls back into equality for enumeration parameters.
 */
#include "hscriptBase/Operators.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/EnumValue.h"
#include "runtime/WorkBudget.h"

namespace hscriptBase {

using runtime::Dynamic;
using Kind = runtime::Dynamic::Kind;

namespace {

bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The longest decimal number at the start of the text, after blanks (0 when none).
double leadingFloat(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && isBlank(s[i])) ++i;
  std::size_t start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." give
  // 0.
  std::size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is scanned with its own index and taken only if a digit follows: "2e+" stays 2,
    // "2e+3" gives 2000.
    std::size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  // strtod needs a terminated string, which a view does not promise. Passing just the scanned part
  // also keeps it from reading forms the scan rejects, such as hex: "0x10" gives 0.
  return std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
}

// The decimal integer at the start of the text, after blanks (0 when none); values past
// 32 bits wrap.
int leadingInt(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && isBlank(s[i])) ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  // Unsigned, so that overflow wraps instead of being undefined: "4294967297" gives 1.
  std::uint32_t v = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10u + std::uint32_t(s[i++] - '0');
  if (neg) v = 0u - v;
  return static_cast<int>(v);
}

bool isNumOrBool(const Dynamic& v) { return v.isNumber() || v.isBool(); }
bool isIntOrBool(const Dynamic& v) { return v.isInt() || v.isBool(); }

bool enumEquals(const runtime::EnumValue* x, const runtime::EnumValue* y) {
  // The parameter counts must match before the loop, which indexes both lists by the first one's
  // size.
  if (x->type != y->type || x->index != y->index || x->params.size() != y->params.size()) return false;
  for (std::size_t i = 0; i < x->params.size(); ++i)
    if (!Operators::equals(x->params[i], y->params[i])) return false;
  return true;
}

// Equality rule 8 for two objects: identity, or equal enumeration values.
bool sameObject(const Dynamic& a, const Dynamic& b) {
  if (a.asObject() == b.asObject()) return true;
  auto* x = a.as<runtime::EnumValue>();
  auto* y = b.as<runtime::EnumValue>();
  return x && y && enumEquals(x, y);
}

}  // namespace

double Operators::toFloat(const Dynamic& v) {
  switch (v.kind()) {
    case Kind::Int:
      return v.asInt();
    case Kind::Float:
      return v.asFloat();
    case Kind::Bool:
      return v.asBool() ? 1 : 0;
    case Kind::String:
      return leadingFloat(v.asString().view());
    default:
      return 0;
  }
}

int Operators::toInt(const Dynamic& v) {
  switch (v.kind()) {
    case Kind::String:
      return leadingInt(v.asString().view());
    default:
      return v.toInt();
  }
}

Dynamic Operators::add(const Dynamic& a, const Dynamic& b) {
  if (a.isNumber() && b.isNumber()) {
    // Summed as doubles, so two large Ints cannot overflow; 200 + 100 is past the boxing range and
    // becomes the Float 300.
    if (a.isInt() && b.isInt()) return box(double(a.asInt()) + double(b.asInt()));
    return box(a.toFloat() + b.toFloat());
  }
  if (a.isString() && b.isString()) {
    // Claimed before the bytes are taken: s + s doubles.
    const std::string_view x = a.asString().view(), y = b.asString().view();
    runtime::WorkBudget::claim(x.size() + y.size());
    std::string s;
    s.reserve(x.size() + y.size());
    s.append(x).append(y);
    return Dynamic(std::move(s));
  }
  // Reached when either operand is not a number and they are not both strings, so true + 1 joins
  // texts too.
  std::string s = a.toString();
  const std::string tail = b.toString();
  runtime::WorkBudget::claim(s.size() + tail.size());
  s += tail;
  return Dynamic(std::move(s));
}

// A zero divisor gives NaN, which fails the range test in box and stays a Float.
Dynamic Operators::mod(const Dynamic& a, const Dynamic& b) { return box(std::fmod(toFloat(a), toFloat(b))); }

Dynamic Operators::shl(const Dynamic& a, const Dynamic& b) {
  // The count is masked to 0..31, as a shift by 32 or more is undefined: 1 << 33 gives 2.
  return Dynamic(static_cast<int>(static_cast<std::uint32_t>(toInt(a)) << (toInt(b) & 31)));
}

Dynamic Operators::shr(const Dynamic& a, const Dynamic& b) {
  // Arithmetic shift of a negative number: C++20 defines >> on signed values as such.
  return Dynamic(toInt(a) >> (toInt(b) & 31));
}

Dynamic Operators::ushr(const Dynamic& a, const Dynamic& b) {
  // Shifting as unsigned fills with zeros: -1 >>> 28 gives 15.
  return Dynamic(static_cast<int>(static_cast<std::uint32_t>(toInt(a)) >> (toInt(b) & 31)));
}

bool Operators::equals(const Dynamic& a, const Dynamic& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (isIntOrBool(a) && isIntOrBool(b)) return a.toInt() == b.toInt();
  if (isNumOrBool(a) && isNumOrBool(b)) return a.toFloat() == b.toFloat();
  if (a.isString() && b.isString()) return a.asString() == b.asString();
  if (a.isString() || b.isString()) {
    const Dynamic& s = a.isString() ? a : b;
    const Dynamic& o = a.isString() ? b : a;
    // A string never equals a number or boolean: "1" == 1 is false.
    if (!o.isObject()) return false;
    return s.asString().view() == o.toString();
  }
  if (isNumOrBool(a) || isNumOrBool(b)) return false;
  return sameObject(a, b);
}

bool Operators::less(const Dynamic& a, const Dynamic& b) {
  if (a.isNull() || b.isNull()) return false;
  if (isIntOrBool(a) && isIntOrBool(b)) return a.toInt() < b.toInt();
  if (isNumOrBool(a) && isNumOrBool(b)) return a.toFloat() < b.toFloat();
  if (a.isString() && b.isString()) return a.asString().view() < b.asString().view();
  if (a.isString() || b.isString()) {
    if (isNumOrBool(a) || isNumOrBool(b)) return false;
    return a.toString() < b.toString();
  }
  if (isNumOrBool(a) || isNumOrBool(b)) return false;
  // Must precede the address order, or equal enumeration values held in two objects would count as
  // less one way round.
  if (sameObject(a, b)) return false;
  // Unrelated objects: an order of identity.
  return std::less<const void*>()(a.asObject(), b.asObject());
}

// Not the negation of a swapped "<": with null and 3, or with a NaN, both are false.
bool Operators::lessEq(const Dynamic& a, const Dynamic& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (isIntOrBool(a) && isIntOrBool(b)) return a.toInt() <= b.toInt();
  if (isNumOrBool(a) && isNumOrBool(b)) return a.toFloat() <= b.toFloat();
  if (a.isString() && b.isString()) return a.asString().view() <= b.asString().view();
  if (a.isString() || b.isString()) {
    if (isNumOrBool(a) || isNumOrBool(b)) return false;
    return a.toString() <= b.toString();
  }
  if (isNumOrBool(a) || isNumOrBool(b)) return false;
  if (sameObject(a, b)) return true;
  return std::less<const void*>()(a.asObject(), b.asObject());
}

}  // namespace hscriptBase
