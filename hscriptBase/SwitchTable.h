#pragma once
// The constant cases of a switch looked up by value instead of compared one by one: whole
// numbers of a narrow range by their place in a table, texts by a hash of their text.
// The first case holding a value wins, as comparing in order finds it.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hscriptBase/Expr.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class SwitchTable {
 public:
  // A case value found: its case (by place among the cases) and its node.
  struct Hit {
    std::int32_t at = -1;
    ExprId node = kNoExpr;
  };
  enum class Result : std::uint8_t { Match, NoMatch, General };
  // From the case values in order (their node, their case): a table when every one is a
  // constant and they are all whole Int-sized numbers of a narrow range or all texts; an
  // unusable one otherwise (values holds kNoExpr for a value that is evaluated).
  static SwitchTable of(const std::vector<std::pair<ExprId, std::int32_t>>& values, const runtime::Dynamic* consts);
  bool usable() const { return kind_ != Kind::None; }
  // The case the subject matches. General: a subject of another kind, which the general
  // equality may still find equal to a case (true and 1, a text and an object).
  Result find(const runtime::Dynamic& subject, Hit& hit) const {
    if (kind_ == Kind::Numbers) {
      std::int64_t v;
      if (subject.isInt()) {
        v = subject.asInt();
      } else if (subject.isFloat()) {
        double f = subject.asFloat();
        // A fraction or a number beyond the range equals none of them (nor does NaN).
        if (!(f >= double(low_) && f <= double(low_) + double(slots_.size()))) return Result::NoMatch;
        v = std::int64_t(f);
        if (double(v) != f) return Result::NoMatch;
      } else {
        return Result::General;
      }
      std::uint64_t at = std::uint64_t(v - low_);
      if (at >= slots_.size() || slots_[at].at < 0) return Result::NoMatch;
      hit = slots_[at];
      return Result::Match;
    }
    if (!subject.isString()) return Result::General;
    auto it = texts_.find(subject.asString().view());
    if (it == texts_.end()) return Result::NoMatch;
    hit = it->second;
    return Result::Match;
  }

 private:
  enum class Kind : std::uint8_t { None, Numbers, Texts };
  Kind kind_ = Kind::None;
  std::int64_t low_ = 0;
  std::vector<Hit> slots_;
  // (The views are of the program's constants, which live as long as the compiled body.)
  std::unordered_map<std::string_view, Hit> texts_;
};

}  // namespace hscriptBase
