#pragma once
// The vocabulary of the script language's syntax tree: node kinds, operators, constants
// and declaration modifiers. The nodes themselves live in a Tree (Tree.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hscriptBase {

using ExprId = std::int32_t;  // index of a node in its Tree
using NameId = std::int32_t;  // index of an interned text in its Tree
using TypeId = std::int32_t;  // index of a type annotation in its Tree
constexpr ExprId kNoExpr = -1;
constexpr NameId kNoName = -1;
constexpr TypeId kNoType = -1;

// Node kinds. The order is observable (reflection reports the index and the interpreter
// switches on it), so new kinds must never be inserted.
enum class ExprKind : std::uint8_t {
  EConst,
  EIdent,
  EVar,
  EFinal,
  EParent,
  EBlock,
  EField,
  EBinop,
  EUnop,
  ECall,
  EIf,
  EWhile,
  EFor,
  ECoalesce,
  EBreak,
  EContinue,
  EFunction,
  EReturn,
  EArray,
  EArrayDecl,
  ENew,
  EThrow,
  ETry,
  EObject,
  ETernary,
  ESwitch,
  EDoWhile,
  EUsing,
  EImport,
  EPackage,
  EMeta,
  ECheckType,
};
constexpr int kExprKindCount = 32;

// The constructor name of a kind ("EConst") and the number of fields it carries.
std::string_view exprKindName(ExprKind kind);
int exprKindFieldCount(ExprKind kind);
std::optional<ExprKind> exprKindFromName(std::string_view name);

// Every operator text the lexer can produce. Binary operators first, in the order of
// their priority levels, then the prefix-only ones.
enum class Op : std::uint8_t {
  Mod,
  Mul,
  Div,
  Add,
  Sub,
  Shl,
  Shr,
  UShr,
  Or,
  And,
  Xor,
  Eq,
  NotEq,
  Gt,
  Lt,
  Ge,
  Le,
  StrictEq,
  Interval,
  BoolAnd,
  BoolOr,
  Assign,
  AddAssign,
  SubAssign,
  MulAssign,
  DivAssign,
  ModAssign,
  ShlAssign,
  ShrAssign,
  UShrAssign,
  OrAssign,
  AndAssign,
  XorAssign,
  Arrow,
  Lambda,
  Not,
  BitNot,
  Cast,
  Untyped,
  Incr,
  Decr,
};
constexpr int kOpCount = 41;

std::string_view opText(Op op);
std::optional<Op> opFromText(std::string_view text);
// Binding strength: lower binds tighter; prefix operators are negative ("!" -2, "++" -1).
int opPriority(Op op);
// Exactly the assignment level (priority 9) associates to the right.
bool opRightAssoc(Op op);

// Literal constants (tokens and EConst nodes).
enum class ConstKind : std::uint8_t { CInt, CFloat, CString };

struct Const {
  ConstKind kind = ConstKind::CInt;
  std::int32_t i = 0;
  double f = 0.0;
  std::string s;
  // The string's interpolation flag: the lexer sets it on every quoted literal; the
  // interpolator's literal pieces have it absent.
  std::optional<bool> canInterpolate;

  static Const makeInt(std::int32_t v) {
    Const c;
    c.kind = ConstKind::CInt;
    c.i = v;
    return c;
  }
  static Const makeFloat(double v) {
    Const c;
    c.kind = ConstKind::CFloat;
    c.f = v;
    return c;
  }
  static Const makeString(std::string v, std::optional<bool> interp) {
    Const c;
    c.kind = ConstKind::CString;
    c.s = std::move(v);
    c.canInterpolate = interp;
    return c;
  }
  bool operator==(const Const& o) const;
};

// The text of a constant in messages: decimal numbers, strings unchanged.
std::string constString(const Const& c);
// The platform's usual text of a float: integral values without a fraction ("5"), else the
// shortest text that reads back to the same number.
std::string floatToString(double f);

// Modifier record {f, n, v: true} of a declaration written with public/private/inline.
enum class ModifierField : std::uint8_t { None, PrivateField, PublicField, InlineFunc, InlineVar, InlineFinal };

struct Modifier {
  ModifierField f = ModifierField::None;
  bool isPublic = false;  // n: "public" when true, else "private"
  bool present() const { return f != ModifierField::None; }
  std::uint8_t encode() const { return present() ? std::uint8_t(unsigned(f) | (isPublic ? 0x80u : 0u)) : 0; }
  static Modifier decode(std::uint8_t code) {
    Modifier m;
    m.f = ModifierField(code & 0x7f);
    m.isPublic = (code & 0x80) != 0;
    return m;
  }
};
std::string_view modifierFieldText(ModifierField f);  // "privateField", ...

// Access words of module-level fields.
enum class FieldAccess : std::uint8_t { APublic, APrivate, AInline, AOverride, AStatic, AMacro };
std::string_view fieldAccessName(FieldAccess a);

}  // namespace hscriptBase
