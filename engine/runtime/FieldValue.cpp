/*
 * Reads text as numbers or Bools for by-name writes and words the errors for values that are
 * refused. The readers return nothing on bad text and leave the raising to their caller, while
 * both refuse functions always throw.
 */
#include "runtime/FieldValue.h"

#include "runtime/Anon.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace runtime::detail {

namespace {
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<double> numberText(std::string_view text) {
  std::string t(trimmed(text));
  if (t.empty()) return std::nullopt;
  // Decimal forms only: hexadecimal, "inf" and "nan" are not numbers a chart or a
  // settings file writes.
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
      return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The letters check lets "1-2" through, but strtod stops after the 1 and so misses the end.
  // "1e999" overflows to infinity and is refused too.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> boolText(std::string_view text) {
  text = trimmed(text);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

void refuseWrite(const char* member, const Dynamic& value, const char* kind) {
  // Text is quoted and other values are shown by their type.
  std::string shown = value.isString() ? "\"" + value.toString() + "\"" : value.typeName();
  throw ScriptError("Cannot write " + shown + " into " + member + ": not " + kind);
}

const ArrayBase* emptyListFor(const Dynamic& v) {
  // One list, made on first use and shared by all callers, so the pointer returned stays valid.
  static const Ref<Array> empty = make<Array>();
  auto* record = v.as<Anon>();
  return record && record->size() == 0 ? empty.get() : nullptr;
}

void refuseItem(const char* member, const Dynamic& value, const Dynamic& item, const std::string& kind) {
  const std::string what = "a list of " + kind + " (one item is " + item.typeName() + ")";
  refuseWrite(member, value, what.c_str());
}

}  // namespace runtime::detail
