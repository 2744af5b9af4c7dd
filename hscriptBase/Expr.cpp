/*
 * Maps expression kinds, operators, constants, modifiers and field access to their text forms, and
 * kinds and operators back from text. The tables are indexed by enum value, so their order must
 * match the enums. Operators are found through a sorted index built from kOpTexts at compile time,
 * and opPriority and opRightAssoc both rest on one switch.
 */
#include "hscriptBase/Expr.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <charconv>
#include <cmath>

namespace hscriptBase {

namespace {

constexpr std::array<std::string_view, kExprKindCount> kKindNames = {
    "EConst",    "EIdent",  "EVar",     "EFinal",     "EParent", "EBlock",    "EField", "EBinop",
    "EUnop",     "ECall",   "EIf",      "EWhile",     "EFor",    "ECoalesce", "EBreak", "EContinue",
    "EFunction", "EReturn", "EArray",   "EArrayDecl", "ENew",    "EThrow",    "ETry",   "EObject",
    "ETernary",  "ESwitch", "EDoWhile", "EUsing",     "EImport", "EPackage",  "EMeta",  "ECheckType"};

// Lines up with kKindNames by position: EVar, the third, has 5 fields, while EBreak and EContinue
// have none.
constexpr std::array<int, kExprKindCount> kKindFields = {1, 2, 5, 4, 1, 1, 2, 3, 3, 2, 3, 2, 3, 3, 0, 0,
                                                         6, 1, 2, 1, 2, 1, 4, 1, 3, 3, 2, 2, 3, 1, 3, 2};

// The texts must differ from one another, since the reverse lookup returns a single operator for a
// text.
constexpr std::array<std::string_view, kOpCount> kOpTexts = {
    "%",   "*",    "/",  "+",   "-",   "<<", ">>", ">>>", "|",  "&",    "^",       "==", "!=", ">",
    "<",   ">=",   "<=", "===", "...", "&&", "||", "=",   "+=", "-=",   "*=",      "/=", "%=", "<<=",
    ">>=", ">>>=", "|=", "&=",  "^=",  "=>", "->", "!",   "~",  "cast", "untyped", "++", "--"};

// A smaller number binds tighter: in a + b * c the * (1) groups before the + (2).
int priorityOf(Op op) {
  switch (op) {
    case Op::Mod:
      return 0;
    case Op::Mul:
    case Op::Div:
      return 1;
    case Op::Add:
    case Op::Sub:
      return 2;
    case Op::Shl:
    case Op::Shr:
    case Op::UShr:
      return 3;
    case Op::Or:
    case Op::And:
    case Op::Xor:
      return 4;
    case Op::Eq:
    case Op::NotEq:
    case Op::Gt:
    case Op::Lt:
    case Op::Ge:
    case Op::Le:
    case Op::StrictEq:
      return 5;
    case Op::Interval:
      return 6;
    case Op::BoolAnd:
      return 7;
    case Op::BoolOr:
      return 8;
    case Op::Lambda:
      return 10;
    // Negative values keep the unary operators apart from the binary ones, which start at 0.
    case Op::Not:
    case Op::BitNot:
    case Op::Cast:
    case Op::Untyped:
      return -2;
    case Op::Incr:
    case Op::Decr:
      return -1;
    default:
      return 9;  // assignments and "=>"
  }
}

}  // namespace

std::string_view exprKindName(ExprKind kind) { return kKindNames[std::size_t(kind)]; }
int exprKindFieldCount(ExprKind kind) { return kKindFields[std::size_t(kind)]; }

// The whole name must match, case included; an unknown one gives nullopt.
std::optional<ExprKind> exprKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) return ExprKind(i);
  return std::nullopt;
}

std::string_view opText(Op op) { return kOpTexts[std::size_t(op)]; }

namespace {

// Operator texts are at most 7 characters ("untyped"); each is packed into one integer and
// looked up in a sorted table, since the lexer asks for every operator character it reads.
constexpr std::uint64_t packOp(std::string_view s) {
  std::uint64_t v = 0;
  // Earlier characters end in higher bytes: "<=" packs to 0x3C3D. The cast keeps a negative char
  // from spreading its sign over the others.
  for (char c : s) v = (v << 8) | std::uint8_t(c);
  return v;
}

struct OpIndex {
  std::array<std::pair<std::uint64_t, Op>, kOpCount> sorted{};
  constexpr OpIndex() {
    for (std::size_t i = 0; i < kOpTexts.size(); ++i) sorted[i] = {packOp(kOpTexts[i]), Op(i)};
    // An insertion sort by packed key alone, the order that the binary search in opFromText needs.
    for (std::size_t i = 1; i < sorted.size(); ++i)
      for (std::size_t j = i; j > 0 && sorted[j].first < sorted[j - 1].first; --j) std::swap(sorted[j], sorted[j - 1]);
  }
};
constexpr OpIndex kOpIndex;

}  // namespace

std::optional<Op> opFromText(std::string_view text) {
  // Must come before packing: a nine-character text would lose its first character in the shift
  // and could match a different key.
  if (text.empty() || text.size() > 7) return std::nullopt;
  std::uint64_t key = packOp(text);
  const auto& t = kOpIndex.sorted;
  auto it = std::lower_bound(t.begin(), t.end(), key, [](const auto& e, std::uint64_t k) { return e.first < k; });
  // lower_bound stops at the next larger key when the text is unknown, so equality has to be
  // tested.
  if (it != t.end() && it->first == key) return it->second;
  return std::nullopt;
}

int opPriority(Op op) { return priorityOf(op); }
// Priority 9 holds the assignments and "=>", so a = b = c groups as a = (b = c). "->" has 10 and
// is not included.
bool opRightAssoc(Op op) { return priorityOf(op) == 9; }

bool Const::operator==(const Const& o) const {
  if (kind != o.kind) return false;
  // Only the members that belong to the kind are compared; leftovers in the others do not matter.
  switch (kind) {
    case ConstKind::CInt:
      return i == o.i;
    case ConstKind::CFloat:
      // Two NaN constants count as equal here, unlike with ==, so a constant always equals its
      // copy.
      return f == o.f || (std::isnan(f) && std::isnan(o.f));
    case ConstKind::CString:
      return s == o.s && canInterpolate == o.canInterpolate;
  }
  return false;
}

std::string floatToString(double f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // Whole numbers below 1e21 are written without point or exponent: 3.0 gives "3". They have at
  // most 21 digits and a sign, which fits the buffer.
  if (f == std::floor(f) && std::fabs(f) < 1e21) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 0);
    std::string s(buf, r.ptr);
    // Negative zero passes the whole-number test and comes out as "-0", so its sign is dropped
    // here.
    return s == "-0" ? "0" : s;
  }
  char buf[64];
  // With no format given, to_chars writes the shortest text that reads back as the same double,
  // such as "0.1".
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string constString(const Const& c) {
  switch (c.kind) {
    case ConstKind::CInt:
      return std::to_string(c.i);
    case ConstKind::CFloat:
      return floatToString(c.f);
    case ConstKind::CString:
      return c.s;
  }
  return {};
}

std::string_view modifierFieldText(ModifierField f) {
  switch (f) {
    case ModifierField::PrivateField:
      return "privateField";
    case ModifierField::PublicField:
      return "publicField";
    case ModifierField::InlineFunc:
      return "inlineFunc";
    case ModifierField::InlineVar:
      return "inlineVar";
    case ModifierField::InlineFinal:
      return "inlineFinal";
    // None has no text and leaves the switch for the empty result.
    case ModifierField::None:
      break;
  }
  return {};
}

std::string_view fieldAccessName(FieldAccess a) {
  static constexpr std::array<std::string_view, 6> names = {"APublic",   "APrivate", "AInline",
                                                            "AOverride", "AStatic",  "AMacro"};
  // The index is not checked, so a must be one of the six named values.
  return names[std::size_t(a)];
}

}  // namespace hscriptBase
