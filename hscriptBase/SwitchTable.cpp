/*
 * Builds the lookup table for a switch with constant cases. One pass decides whether the values
 * are all whole numbers or all texts and finds the lowest and highest number; a second fills the
 * slots or the hash map. Any other mix returns the table still empty, with its kind at None, so
 * usable() is false.
 */
#include "hscriptBase/SwitchTable.h"

#include <algorithm>

namespace hscriptBase {

namespace {
// Wider than this many places per case, the cases are compared one by one.
constexpr std::int64_t kSpread = 4;
constexpr std::int64_t kSlack = 16;

bool wholeInt(const runtime::Dynamic& v) {
  if (v.isInt()) return true;
  if (!v.isFloat()) return false;
  double f = v.asFloat();
  // The range test comes before the cast, as converting a double the integer type cannot hold is
  // undefined; NaN fails it.
  return f >= -2147483648.0 && f < 2147483648.0 && double(std::int64_t(f)) == f;
}

// The whole number a wholeInt value holds.
std::int64_t whole(const runtime::Dynamic& v) { return v.isInt() ? v.asInt() : std::int64_t(v.asFloat()); }
}  // namespace

SwitchTable SwitchTable::of(const std::vector<std::pair<ExprId, std::int32_t>>& values,
                            const runtime::Dynamic* consts) {
  SwitchTable t;
  if (values.empty()) return t;
  bool numbers = true, texts = true;
  std::int64_t low = 0, high = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].first < 0) return t;
    const runtime::Dynamic& v = consts[values[i].first];
    numbers = numbers && wholeInt(v);
    texts = texts && v.isString();
    if (!numbers && !texts) return t;
    if (numbers) {
      std::int64_t n = whole(v);
      low = i == 0 ? n : std::min(low, n);
      high = i == 0 ? n : std::max(high, n);
    }
  }
  if (numbers) {
    // Three cases allow 4 * 3 + 16 = 28 places: values from 0 to 27 fit, from 0 to 28 do not.
    if (high - low >= kSpread * std::int64_t(values.size()) + kSlack) return t;
    t.kind_ = Kind::Numbers;
    t.low_ = low;
    t.slots_.resize(std::size_t(high - low + 1));
    for (const auto& [node, at] : values) {
      const runtime::Dynamic& v = consts[node];
      Hit& slot = t.slots_[std::size_t(whole(v) - low)];
      // A taken slot is kept, so of two cases with one value the earlier wins.
      if (slot.at < 0) slot = {at, node};
    }
    return t;
  }
  t.kind_ = Kind::Texts;
  for (const auto& [node, at] : values) t.texts_.try_emplace(consts[node].asString().view(), Hit{at, node});
  return t;
}

}  // namespace hscriptBase
