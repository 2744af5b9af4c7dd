/*
 * Converts script text to numbers, tests values against types and draws random integers, then
 * registers these operations under the script name "Std". Both parsers scan by hand to find the
 * longest usable prefix and ignore whatever follows it. The registered lambdas add the handling of
 * values that are not strings, which the C++ functions never see.
 */
#include "runtime/Std.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/Array.h"
#include "runtime/BuiltinClasses.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/EnumType.h"
#include "runtime/Math.h"

namespace runtime {

namespace {
bool isSpace(char c) { return (c > 8 && c < 14) || c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Gives -1 for a character that is no hexadecimal digit, which is what ends the loop in parseInt.
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<int> Std::parseInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  uint32_t value = 0;  // unsigned arithmetic wraps like a 32-bit conversion
  size_t digits = 0;
  // The prefix itself adds no digits, so "0x" alone ends with digits at 0 and gives nothing.
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    i += 2;
    for (int d; i < s.size() && (d = hexValue(s[i])) >= 0; ++i, ++digits) value = value * 16 + d;
  } else {
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) value = value * 10 + (s[i] - '0');
  }
  if (digits == 0) return std::nullopt;
  // Negating while unsigned keeps the wrap defined: "-0x10" gives 0 - 16 = 0xFFFFFFF0, which reads
  // back as -16.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

double Std::parseFloat(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." is not.
  size_t mantissa = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++mantissa;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++mantissa;
  }
  if (mantissa == 0) return std::numeric_limits<double>::quiet_NaN();
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // Looks ahead with j and moves i only once an exponent digit is found, so "1e" and "1e+" stop
    // before the "e" and give 1.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  std::string_view number = s.substr(start, i - start);
  bool negative = !number.empty() && number[0] == '-';
  // std::from_chars refuses a leading plus, so the sign is taken off here and a minus is put back
  // at the end.
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  // On this error from_chars leaves v untouched, so the result has to be chosen here.
  if (r.ec == std::errc::result_out_of_range) {
    // Too large gives infinity; too small (a negative exponent) gives zero.
    size_t e = number.find_first_of("eE");
    v = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-'
            ? 0.0
            : std::numeric_limits<double>::infinity();
  }
  return negative ? -v : v;
}

bool Std::isOfType(const Dynamic& v, const Dynamic& type) {
  // Null is an instance of nothing, not even Dynamic, so this comes before the class tests.
  if (v.isNull()) return false;
  if (auto* e = type.as<EnumType>()) {
    auto* ev = v.as<EnumValue>();
    return ev && ev->type == e->info();
  }
  auto* c = type.as<ClassValue>();
  if (!c) return false;
  const ClassInfo* t = c->info();
  const BuiltinClasses& b = BuiltinClasses::get();
  if (t == b.dynamicClass) return true;
  if (t == b.intClass) return v.isInt();
  // Whole numbers count as Float too: 3 is both Int and Float, 3.5 only Float.
  if (t == b.floatClass) return v.isNumber();
  if (t == b.boolClass) return v.isBool();
  if (t == b.stringClass) return v.isString();
  Object* o = v.asObject();
  if (!o) return false;
  const ClassInfo* own = o->classInfo();
  return own && own->isSubclassOf(t);
}

int Std::random(int max) {
  if (max <= 1) return 0;
  // Math::random stays below 1, so the floor is at most max - 1; with max 3, a draw of 0.99 gives
  // 2.
  return static_cast<int>(std::floor(Math::random() * max));
}

}  // namespace runtime

using runtime::Args;
using runtime::Dynamic;
using runtime::Std;

// "is" and "isOfType" share one lambda. parseInt answers null and parseFloat NaN for anything but
// a string, and downcast gives null instead of failing when the type does not match.
VORTA_REGISTER_STATIC(runtime::Std, "Std") {
  auto isOfType = [](const Dynamic& v, const Dynamic& t) { return Std::isOfType(v, t); };
  b.staticMethod("string", [](const Dynamic& v) { return v.toString(); })
      .staticMethod("int", [](const Dynamic& v) { return v.toInt(); })
      .staticMethod("parseInt",
                    [](const Dynamic& v) {
                      if (!v.isString()) return Dynamic();
                      auto r = Std::parseInt(v.asString().view());
                      return r ? Dynamic(*r) : Dynamic();
                    })
      .staticMethod("parseFloat",
                    [](const Dynamic& v) { return v.isString() ? Std::parseFloat(v.asString().view()) : std::nan(""); })
      .staticMethod("isOfType", isOfType)
      .staticMethod("is", isOfType)
      .staticMethod("downcast", [](const Dynamic& v, const Dynamic& t) { return Std::isOfType(v, t) ? v : Dynamic(); })
      .staticMethod("random", [](int max) { return Std::random(max); });
}
