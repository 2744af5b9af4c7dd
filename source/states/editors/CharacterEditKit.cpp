/*
 * Turns what the character editor's fields and lists hold into clean values and back. The
 * functions keep no state and answer bad input with a default rather than a failure: an empty
 * list, a 0 or a limited number. Only pairOf can hand back an object that its caller already
 * holds.
 */
#include "states/editors/CharacterEditKit.h"

#include <algorithm>
#include <cmath>

#include "runtime/Std.h"

namespace states::editors {

using runtime::Dynamic;

std::vector<int> CharacterEditKit::parseIndices(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::string trimmed = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // A lone "7" gives no indices, and the editor then registers all frames of the prefix.
  if (trimmed.find(',') == std::string::npos) return {};
  std::vector<int> out;
  size_t from = 0;
  for (;;) {
    const size_t comma = trimmed.find(',', from);
    // For "0,2,,-1,5" the pieces are "0", "2", "", "-1" and "5", and the result is 0, 2, 5.
    const std::string piece = trimmed.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    // A piece that holds no number is left out rather than read as frame 0.
    if (!piece.empty())
      if (std::optional<int> n = runtime::Std::parseInt(piece); n && *n >= 0) out.push_back(*n);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

std::string CharacterEditKit::indicesText(const Dynamic& list) {
  auto* l = list.as<runtime::ArrayBase>();
  return l ? l->join(",") : std::string();
}

std::vector<int> CharacterEditKit::integers(const Dynamic& list) {
  std::vector<int> out;
  auto* l = list.as<runtime::ArrayBase>();
  for (int i = 0; l && i < l->length(); ++i) out.push_back(l->at(i).toInt());
  return out;
}

runtime::Ref<runtime::Array> CharacterEditKit::pair(int x, int y) {
  auto list = runtime::make<runtime::Array>();
  list->push(Dynamic(x));
  list->push(Dynamic(y));
  return list;
}

runtime::Ref<runtime::Array> CharacterEditKit::pairOf(const Dynamic& slot) {
  auto* held = slot.as<runtime::Array>();
  // This is the slot's own list, so writing to it changes the slot in place. A newly built list
  // must be stored back by the caller.
  if (held && held->length() >= 2) return runtime::Ref<runtime::Array>(held);
  auto list = runtime::make<runtime::Array>();
  for (int i = 0; held && i < held->length(); ++i) list->push(held->at(i).isNumber() ? held->at(i) : Dynamic(0));
  while (list->length() < 2) list->push(Dynamic(0));
  return list;
}

int CharacterEditKit::roundHalfUp(double value) {
  // Halves go upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
  const double r = std::floor(value + 0.5);
  // Only NaN differs from itself, and casting it to int would be undefined.
  if (!(r == r)) return 0;
  return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

int CharacterEditKit::opaque(double red, double green, double blue) {
  auto channel = [](double v) { return static_cast<int>(std::clamp(v == v ? v : 0.0, 0.0, 255.0)); };
  return static_cast<int>(0xFF000000u | uint32_t(channel(red)) << 16 | uint32_t(channel(green)) << 8 |
                          uint32_t(channel(blue)));
}

std::string CharacterEditKit::clipboardAdd(std::string prefix, const std::string& clipboard) {
  if (!prefix.empty() && (prefix.back() == 'v' || prefix.back() == 'V')) prefix.pop_back();
  std::string text = clipboard;
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return prefix + text;
}

}  // namespace states::editors
