/*
 * Decides which branches of conditional source are read. eval walks a condition's expression tree
 * against the map of defines and leaves comparisons to compare. onIf, onElseIf and onElse take the
 * outcome to a stack of levels, where reading marks a branch as being read and taken records that
 * one was chosen, so a chain reads at most one branch. onElseIf and onElse work on the innermost
 * level and need an earlier onIf that is still open.
 */
#include "hscriptBase/Preprocessor.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace hscriptBase {

namespace {

// A leading decimal number ("2.5abc" is 2.5); NaN when there is none.
double leadingFloat(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Digits on both sides of the point count together, so ".5" and "5." are numbers but "-." is
  // not.
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nan("");
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is taken only when a digit follows it: "2e+x" stays 2.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  return std::strtod(s.substr(start, i - start).c_str(), nullptr);
}

// A leading decimal or 0x-hexadecimal integer; none when there is none.
std::optional<long long> leadingInt(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  long long v = 0;
  bool any = false;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    i += 2;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) break;
      // Keeps the low 32 bits, which the cast below reads as signed: 0xFFFFFFFF gives -1.
      v = (v * 16 + d) & 0xFFFFFFFFLL;
      any = true;
    }
    if (any) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  } else {
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      // Longer numbers stop growing rather than overflow; they still compare as very large.
      if (v < 100000000000000000LL) v = v * 10 + (s[i] - '0');
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return neg ? -v : v;
}

// Gives the text of a name or constant; an absent node or another kind has none.
std::optional<std::string> nodeText(const Tree& tree, ExprId e) {
  if (e < 0) return std::nullopt;
  if (tree.kind(e) == ExprKind::EIdent) return tree.text(tree.name(e));
  if (tree.kind(e) == ExprKind::EConst) return constString(tree.constant(e));
  return std::nullopt;
}

bool hasVersionMark(const std::string& s) { return s.find_first_of(".-") != std::string::npos; }

std::string stripVersionMarks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '.' && c != '-') out += c;
  return out;
}

}  // namespace

// Opens a level. Under a skipped section it counts as already taken, so a later else cannot switch
// it on.
bool Preprocessor::onIf(bool cond) {
  if (!enclosingReadingForNew()) {
    levels.push_back({true, false});
    return !cond;  // inside a skip: nothing here is read
  }
  levels.push_back({cond, cond});
  return !cond;
}

// Searches from the innermost level outwards for one that is not reading and has a start recorded;
// 0 is also the answer when there is none.
std::int32_t Preprocessor::unclosedPos() const {
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    if (!it->reading && it->skipStart >= 0) return it->skipStart;
  return 0;
}

// True means the branch being read ends here, whatever cond is. Otherwise cond can open this
// branch, provided no earlier one was taken and the enclosing section is read.
bool Preprocessor::onElseIf(bool cond) {
  Level& top = levels.back();
  if (top.reading) {
    top.reading = false;
    return true;
  }
  if (!top.taken && enclosingReading() && cond) top.taken = top.reading = true;
  return false;
}

bool Preprocessor::onElse() {
  Level& top = levels.back();
  if (top.reading) {
    top.reading = false;
    return true;
  }
  if (!top.taken && enclosingReading()) top.taken = top.reading = true;
  return false;
}

// The left side is replaced by its define when there is one, else it stands for itself; the right
// side is used as written.
bool Preprocessor::compare(const Tree& tree, ExprId e, const std::map<std::string, std::string>& defines) {
  auto left = nodeText(tree, tree.left(e));
  if (!left) return false;
  auto right = nodeText(tree, tree.right(e));
  auto found = defines.find(*left);
  std::string l = found != defines.end() ? found->second : *left;
  std::string r = right ? *right : std::string();
  if (right && hasVersionMark(l) && hasVersionMark(r)) {
    l = stripVersionMarks(l);
    r = stripVersionMarks(r);
    // Pads the shorter text with zeros so that the digits line up from the left: "1.2.3" and "1.3"
    // become "123" and "130".
    if (l.size() < r.size()) l.append(r.size() - l.size(), '0');
    if (r.size() < l.size()) r.append(l.size() - r.size(), '0');
  }
  double fl = leadingFloat(l);
  double fr = right ? leadingFloat(r) : std::nan("");
  // Both sides' leading integers, when both have one.
  long long il = 0, ir = 0;
  bool ints = false;
  if (auto a = leadingInt(l); a && right)
    if (auto b = leadingInt(r)) {
      il = *a;
      ir = *b;
      ints = true;
    }
  switch (tree.op(e)) {
    case Op::Eq:
      // One match is enough. A define of 0x10 against 16 differs as text and as decimal (0 and
      // 16), but both integers are 16.
      return (right && l == r) || fl == fr || (ints && il == ir);
    case Op::NotEq:
      return !right || l != r || !(fl == fr) || (ints && il != ir);
    case Op::Lt:
      return fl < fr || (ints && il < ir);
    case Op::Le:
      return fl <= fr || (ints && il <= ir);
    case Op::Gt:
      return fl > fr || (ints && il > ir);
    case Op::Ge:
      return fl >= fr || (ints && il >= ir);
    default:
      return false;
  }
}

bool Preprocessor::eval(const Tree& tree, ExprId e, const std::map<std::string, std::string>& defines,
                        const std::function<void(std::string_view)>& onFail) {
  if (e < 0) return false;
  switch (tree.kind(e)) {
    case ExprKind::EIdent:
      // A name is true when it is defined, whatever its value.
      return defines.count(tree.text(tree.name(e))) != 0;
    case ExprKind::EParent:
      return eval(tree, tree.child(e), defines, onFail);
    case ExprKind::EBinop:
      switch (tree.op(e)) {
        case Op::BoolAnd:
          return eval(tree, tree.left(e), defines, onFail) && eval(tree, tree.right(e), defines, onFail);
        case Op::BoolOr:
          return eval(tree, tree.left(e), defines, onFail) || eval(tree, tree.right(e), defines, onFail);
        case Op::Eq:
        case Op::NotEq:
        case Op::Lt:
        case Op::Le:
        case Op::Gt:
        case Op::Ge:
          return compare(tree, e, defines);
        default:
          break;
      }
      break;
    case ExprKind::EUnop:
      if (tree.op(e) == Op::Not && tree.unopPrefix(e)) return !eval(tree, tree.child(e), defines, onFail);
      break;
    default:
      break;
  }
  // Other nodes, a bare constant included, are reported by their kind and count as false.
  onFail(exprKindName(tree.kind(e)));
  return false;
}

}  // namespace hscriptBase
