/*
 * Walks, rebuilds and compares syntax trees, and names and checks the types of runtime values. One
 * list of children, eachChild, serves both iter and map, so the two visit in the same order, and
 * map relies on that to find moved operators again. matchTree and matchType call each other while
 * they go down two trees in step; sameTree, sameType and sameMeaning are their entry points. The
 * reserved words are one list shared by the whole process, which scripts may replace. The
 * registration at the end gives scripts the tree helpers through ValueTools and the type checks
 * directly.
 */
#include "hscriptBase/Tools.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "hscriptBase/ValueTools.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/EnumValue.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"

namespace hscriptBase {

namespace {

// For the entry points that need an actual node. The comparisons do not call it, since to them an
// absent node is an ordinary operand.
void needNode(ExprId e) {
  if (e == kNoExpr) throw runtime::ScriptError("Null expression");
}

Tree::Pos posOf(const Tree& t, ExprId e) { return {t.pmin(e), t.pmax(e), t.line(e)}; }

std::vector<ExprId> copyOf(std::span<const std::int32_t> s) { return {s.begin(), s.end()}; }

// A missing name gives null just as a failed lookup does, so callers test one pointer for both.
const runtime::ClassInfo* findClass(std::optional<std::string_view> name) {
  if (!name) return nullptr;
  return runtime::Registry::instance().findClass(*name);
}

// A strict descendant, at any depth.
bool descends(const runtime::ClassInfo* child, const runtime::ClassInfo* ancestor) {
  return child && ancestor && child != ancestor && child->isSubclassOf(ancestor);
}


// The children of a node in the language's order, listed once for both services: on a
// const tree they are only visited (iter), on a tree being rebuilt the node is made again
// from what `visit` gives for each (map). Items are copied before visiting, since a visit
// may add nodes and move the tree's storage.
template <class TreeT, class Visit>
ExprId eachChild(TreeT& t, ExprId e, Visit&& visit) {
  // On a const tree the mk calls below would not compile; if constexpr drops them there, and the
  // returned kNoExpr means nothing to iter.
  constexpr bool kRebuild = !std::is_const_v<TreeT>;
  // Taken by value before any child is visited; the rebuilt node gets the source range and line of
  // the old one.
  Tree::Pos p = posOf(t, e);
  // For children that may be missing: an absent one stays absent and visit is not called for it.
  // The other children go to visit unchecked.
  auto opt = [&](ExprId x) { return x == kNoExpr ? kNoExpr : visit(x); };
  auto all = [&](std::span<const std::int32_t> items) {
    std::vector<ExprId> out;
    for (ExprId x : copyOf(items)) out.push_back(visit(x));
    return out;
  };
  switch (t.kind(e)) {
    case ExprKind::EConst:
    case ExprKind::EIdent:
    case ExprKind::EBreak:
    case ExprKind::EContinue:
    case ExprKind::EUsing:
    case ExprKind::EImport:
    case ExprKind::EPackage:
      // These kinds have no child nodes, so the rebuilt node is a plain copy at its own position.
      if constexpr (kRebuild) return Tools::mk(t, e, e);
      return kNoExpr;
    case ExprKind::EVar:
    case ExprKind::EFinal: {
      ExprId v = opt(t.varValue(e));
      // Name, type and accessors are read after the visit, through the index e. An index stays
      // good when the visit adds nodes, where a reference taken earlier could dangle.
      if constexpr (kRebuild)
        return t.mkVar(t.kind(e) == ExprKind::EFinal, t.name(e), t.varType(e), v, t.modifier(e),
                       t.varHasAccessors(e), t.varGetter(e), t.varSetter(e), p);
      return kNoExpr;
    }
    case ExprKind::EParent:
    case ExprKind::EThrow:
    case ExprKind::EReturn: {
      // The child may be missing, as in a return without a value.
      ExprId c = opt(t.child(e));
      if constexpr (kRebuild) return t.mkUnary(t.kind(e), c, p);
      return kNoExpr;
    }
    case ExprKind::EBlock:
    case ExprKind::EArrayDecl: {
      auto items = all(t.items(e));
      if constexpr (kRebuild) return t.mkList(t.kind(e), items, p);
      return kNoExpr;
    }
    case ExprKind::EField: {
      ExprId c = visit(t.child(e));
      if constexpr (kRebuild) return t.mkField(c, t.name(e), p);
      return kNoExpr;
    }
    case ExprKind::EBinop: {
      ExprId l = visit(t.left(e));
      ExprId r = visit(t.right(e));
      if constexpr (kRebuild) return t.mkBinop(t.op(e), l, r, p);
      return kNoExpr;
    }
    case ExprKind::EUnop: {
      ExprId c = visit(t.child(e));
      if constexpr (kRebuild) return t.mkUnop(t.op(e), t.unopPrefix(e), c, p);
      return kNoExpr;
    }
    case ExprKind::ECall: {
      ExprId callee = visit(t.child(e));
      auto args = all(t.items(e));
      if constexpr (kRebuild) return t.mkCall(callee, args, p);
      return kNoExpr;
    }
    case ExprKind::EIf:
    case ExprKind::ETernary: {
      ExprId c = visit(t.cond(e));
      ExprId th = visit(t.thenBranch(e));
      ExprId el = opt(t.elseBranch(e));
      if constexpr (kRebuild) return t.mkIf(t.kind(e), c, th, el, p);
      return kNoExpr;
    }
    case ExprKind::EWhile:
    case ExprKind::EDoWhile: {
      ExprId c = visit(t.cond(e));
      ExprId b = visit(t.body(e));
      if constexpr (kRebuild) return t.mkLoop(t.kind(e), c, b, p);
      return kNoExpr;
    }
    case ExprKind::EFor: {
      ExprId it = visit(t.iterated(e));
      ExprId b = visit(t.body(e));
      if constexpr (kRebuild) return t.mkFor(t.name(e), it, b, p);
      return kNoExpr;
    }
    case ExprKind::ECoalesce: {
      ExprId l = visit(t.left(e));
      ExprId r = visit(t.right(e));
      if constexpr (kRebuild) return t.mkCoalesce(l, r, t.coalesceAssign(e), p);
      return kNoExpr;
    }
    case ExprKind::EFunction: {
      ExprId b = visit(t.body(e));
      if constexpr (kRebuild) {
        // The arguments go over as they are, default values included; of a function only the body
        // is visited. They are copied first because mkFunction adds to the tree that the span
        // looks into.
        std::vector<FunctionArg> args(t.functionArgs(e).begin(), t.functionArgs(e).end());
        return t.mkFunction(args, b, t.name(e), t.functionRet(e), t.modifier(e), t.functionDynamic(e), p);
      }
      return kNoExpr;
    }
    case ExprKind::EArray: {
      ExprId a = visit(t.left(e));
      ExprId i = visit(t.right(e));
      if constexpr (kRebuild) return t.mkArray(a, i, p);
      return kNoExpr;
    }
    case ExprKind::ENew: {
      auto args = all(t.items(e));
      if constexpr (kRebuild) return t.mkNew(t.name(e), args, p);
      return kNoExpr;
    }
    case ExprKind::ETry: {
      ExprId b = visit(t.body(e));
      ExprId c = visit(t.catchBody(e));
      if constexpr (kRebuild) return t.mkTry(b, t.name(e), t.tryType(e), c, p);
      return kNoExpr;
    }
    case ExprKind::EObject: {
      std::vector<ObjectField> fields;
      // Names and values are both copied out before the first visit, for the same reason as in
      // all.
      for (const auto& field : t.objectFields(e)) fields.push_back({field.name, field.e});
      for (auto& field : fields) field.e = visit(field.e);
      if constexpr (kRebuild) return t.mkObject(fields, p);
      return kNoExpr;
    }
    case ExprKind::ESwitch: {
      ExprId subject = visit(t.cond(e));
      // The default is read here but visited last: for "switch (s) { case 1, 2: a; default: d; }"
      // the order is s, 1, 2, a, d. Each case's values come before its body.
      ExprId def = t.switchDefault(e);
      std::vector<std::pair<std::vector<ExprId>, ExprId>> cases;
      for (const auto& c : t.switchCases(e)) cases.emplace_back(copyOf(c.values), c.expr);
      for (auto& c : cases) {
        for (auto& v : c.first) v = visit(v);
        c.second = visit(c.second);
      }
      def = opt(def);
      if constexpr (kRebuild) return t.mkSwitch(subject, cases, def, p);
      return kNoExpr;
    }
    case ExprKind::EMeta: {
      ExprId inner = t.child(e);
      // The arguments of the metadata are visited before the expression it is attached to.
      auto args = all(t.items(e));
      inner = visit(inner);
      if constexpr (kRebuild) return t.mkMeta(t.name(e), t.metaHasArgs(e), args, inner, p);
      return kNoExpr;
    }
    case ExprKind::ECheckType: {
      ExprId c = visit(t.child(e));
      if constexpr (kRebuild) return t.mkCheckType(c, t.checkType(e), p);
      return kNoExpr;
    }
  }
  return kNoExpr;
}

}  // namespace

// Handed out by reference, so a change made through it holds for every later isKey call. The list
// is built on the first call.
std::vector<std::string>& Tools::keys() {
  static std::vector<std::string> words = {
      "import",   "package", "if",       "var",    "for",      "while",   "final",      "do",       "as",
      "using",    "break",   "continue", "public", "private",  "static",  "overload",   "override", "class",
      "function", "else",    "try",      "catch",  "abstract", "case",    "switch",     "untyped",  "cast",
      "typedef",  "dynamic", "default",  "enum",   "extern",   "extends", "implements", "in",       "macro",
      "new",      "null",    "return",   "throw",  "from",     "to",      "super"};
  return words;
}

bool Tools::isKey(std::string_view word) {
  const auto& k = keys();
  return std::find(k.begin(), k.end(), word) != k.end();
}

// The visitor gives x back just because eachChild wants a result from each visit; nothing is
// rebuilt here. Only direct children are visited, so f has to call iter itself to go deeper.
void Tools::iter(const Tree& t, ExprId e, const std::function<void(ExprId)>& f) {
  needNode(e);
  eachChild(t, e, [&](ExprId x) {
    f(x);
    return x;
  });
}

// Rebuilds one level: f gives the replacement of each direct child, as a node of the same tree t,
// and going deeper is up to f. The node e itself stays in the tree as it was, and the new one is
// returned.
ExprId Tools::map(Tree& t, ExprId e, const std::function<ExprId(ExprId)>& f) {
  needNode(e);
  ExprId r = eachChild(t, e, f);
  // Flags that are not fields (interpolation, comprehension) and the literal mark travel.
  t.setFlags(r, t.node(e).bits & (Tree::kInterp | Tree::kInterpFirst | Tree::kCompr), 0);
  if (t.isLiteral(e)) {
    t.markLiteral(r);
    // Operators rebalanced into the literal sit below it; find their copies by the same
    // path of children in the new tree.
    auto children = [&](ExprId x) {
      // Gathers the direct children in visiting order, so a child's place in this list can serve
      // as a step of a path in both the old and the new tree.
      std::vector<ExprId> kids;
      iter(t, x, [&](ExprId k) { kids.push_back(k); });
      return kids;
    };
    for (ExprId inserted : t.rotations(e)) {
      // The way from e down to the operator, as child places: {0, 1} means the second child of the
      // first child. Searching the old tree gives the path, and the same steps are then taken from
      // r.
      std::vector<std::size_t> path;
      std::function<bool(ExprId)> find = [&](ExprId x) {
        if (x == inserted) return true;
        std::vector<ExprId> kids = children(x);
        for (std::size_t i = 0; i < kids.size(); ++i) {
          // The step is noted before going down and taken back when that branch fails, so on
          // success path holds exactly the steps to the node and nothing from dead ends.
          path.push_back(i);
          if (kids[i] != kNoExpr && find(kids[i])) return true;
          path.pop_back();
        }
        return false;
      };
      // An operator no longer reachable from e has no path to follow and is left out.
      if (!find(e)) continue;
      ExprId to = r;
      for (std::size_t i : path) {
        std::vector<ExprId> kids = children(to);
        // f may have put a smaller node in a child's place, so a step can lead nowhere; the walk
        // then ends without a copy.
        to = i < kids.size() ? kids[i] : kNoExpr;
        if (to == kNoExpr) break;
      }
      // The same path may now end at something else that f supplied, so the node is recorded only
      // if its kind still matches.
      if (to != kNoExpr && t.kind(to) == t.kind(inserted)) t.addRotation(r, to);
    }
  }
  return r;
}

// A shallow copy: kind, operator and the a and b fields come from kindOf, so any children they
// refer to are shared and not copied, while the source position comes from p. The literal mark is
// carried over, but the operators recorded with it are not; map adds those itself.
ExprId Tools::mk(Tree& t, ExprId kindOf, ExprId p) {
  needNode(kindOf);
  needNode(p);
  const Expr& n = t.node(kindOf);
  ExprId r = t.add(n.kind, n.op, n.bits & 7, n.a, n.b, t.pmin(p), t.pmax(p), t.line(p));
  if (t.isLiteral(kindOf)) t.markLiteral(r);
  return r;
}

ExprKind Tools::expr(const Tree& t, ExprId e) {
  needNode(e);
  return t.kind(e);
}

// Follows the leftmost part down to a name: "a.b[0].c" goes to "a.b[0]", then "a.b", then "a", and
// gives "a". Anything else on the way, such as a call or parentheses, gives none.
std::optional<std::string> Tools::getIdent(const Tree& t, ExprId e) {
  needNode(e);
  for (;;) {
    switch (t.kind(e)) {
      case ExprKind::EIdent:
        return t.text(t.name(e));
      case ExprKind::EField:
        e = t.child(e);
        break;
      case ExprKind::EArray:
        e = t.left(e);
        break;
      default:
        return std::nullopt;
    }
    if (e == kNoExpr) return std::nullopt;
  }
}

// An absent type is an error here and not "no name", so callers must test for kNoType first if
// they allow it.
std::optional<std::string> Tools::ctToType(const Tree& tree, TypeId t) {
  if (t == kNoType) throw runtime::ScriptError("Null type");
  return ctToType(tree, tree.type(t));
}

std::optional<std::string> Tools::ctToType(const Tree& tree, const CType& ct) {
  switch (ct.kind) {
    case CTypeKind::CTPath:
      // The wrapper is looked through, at any depth: Null<Int> gives "Int", and so does
      // Null<Null<Int>>. Without a parameter there is nothing to name, so it throws.
      if (!ct.path.empty() && ct.path[0] == "Null") {
        if (ct.params.empty()) throw runtime::ScriptError("Null<> without a type");
        return ctToType(tree, ct.params[0]);
      }
      // A type written with its package is compared with the class's short name.
      if (ct.path.empty()) return std::nullopt;
      return ct.path.back();
    case CTypeKind::CTFun:
    case CTypeKind::CTParent:
      return std::string("Function");
    case CTypeKind::CTAnon:
      return std::string("Anon");
    case CTypeKind::CTOpt:
    case CTypeKind::CTNamed:
      return std::nullopt;
  }
  return std::nullopt;
}

// The name that the compatibility checks take as the actual type. Plain kinds are answered by the
// switch; just objects go on below it, so asObject is not reached for null or a number.
std::string Tools::getType(const runtime::Dynamic& v, bool includePackage) {
  switch (v.kind()) {
    case runtime::Dynamic::Kind::Null:
      return "null";
    case runtime::Dynamic::Kind::Int:
      return "Int";
    case runtime::Dynamic::Kind::Float:
      return "Float";
    case runtime::Dynamic::Kind::Bool:
      return "Bool";
    case runtime::Dynamic::Kind::String:
      return "String";
    case runtime::Dynamic::Kind::Object:
      break;
  }
  runtime::Object* o = v.asObject();
  // The special object kinds are tested before the class lookup, so they get their fixed names
  // whatever class information they have.
  if (dynamic_cast<runtime::Function*>(o)) return "Function";
  // The kind's text form with every "T" removed: TObject, TEnum.
  if (dynamic_cast<runtime::Anon*>(o)) return "Object";
  if (dynamic_cast<runtime::EnumValue*>(o)) return "Enum";
  if (dynamic_cast<runtime::ClassValue*>(o)) return "Object";
  const runtime::ClassInfo* c = o->classInfo();
  if (!c) return "Unknown";
  if (includePackage) return c->name();
  // Cuts the package off: for "a.b.C" the last dot is at 3, so the text from 4 on, "C", is
  // returned. A name without a dot is returned whole.
  auto dot = c->name().rfind('.');
  return dot == std::string::npos ? c->name() : c->name().substr(dot + 1);
}

// Tells whether a value of type actual may go where expected is asked for. The order of the two
// matters: Int passes for Float, but Float does not pass for Int. Two equal class names are no
// match in themselves, as descends is strict, so a caller has to test for equality separately.
bool Tools::compatibleWithEachOther(std::optional<std::string_view> expected, std::optional<std::string_view> actual) {
  const runtime::ClassInfo* e = findClass(expected);
  const runtime::ClassInfo* a = findClass(actual);
  // A descendant of the expected class at any depth; the direct superclass of the expected
  // class stays accepted as well.
  if (e && a && (descends(a, e) || e->super() == a)) return true;
  if (expected == "Float" && actual == "Int") return true;
  if (expected == "Dynamic") return true;
  // The type name of a null value fits every expected type, even a missing one.
  return actual == "null";
}

// The same class relation, with the expected class given as a class value. The rules for Float,
// Dynamic and null do not apply here: a first argument that is no class value, a missing name or
// an unknown class gives false.
bool Tools::compatibleWithEachOtherObjects(const runtime::Dynamic& cls, std::optional<std::string_view> name) {
  auto* value = cls.as<runtime::ClassValue>();
  if (!value || !name) return false;
  const runtime::ClassInfo* expected = value->info();
  const runtime::ClassInfo* c = findClass(name);
  if (!expected || !c) return false;
  return descends(c, expected) || expected->super() == c;
}

// Compares two types, which may come from different trees, as they are written. tol reaches the
// number constants inside metadata arguments.
bool Tools::sameType(const Tree& a, TypeId x, const Tree& b, TypeId y, double tol) {
  return matchType(a, x, b, y, tol, false);
}

// Strict comparison: parentheses count, so "(a)" and "a" differ. Source positions are not
// compared. Two absent nodes are equal.
bool Tools::sameTree(const Tree& a, ExprId x, const Tree& b, ExprId y, double tol) {
  return matchTree(a, x, b, y, tol, false);
}

// Looser than sameTree in three ways, all switched by the last argument: parentheses are skipped,
// a function type taking Void equals one taking nothing, and empty metadata parentheses equal
// none. So "(a) + b" equals "a + b".
bool Tools::sameMeaning(const Tree& a, ExprId x, const Tree& b, ExprId y, double tol) {
  return matchTree(a, x, b, y, tol, true);
}

namespace {

// A function type's one argument "Void" stands for no argument at all.
bool voidArgument(const Tree& tree, const CType& f) {
  // The parameter must be present before its type is looked up. After that only the bare path
  // passes: Void with type parameters or behind a package does not.
  if (f.kind != CTypeKind::CTFun || f.params.size() != 1 || f.params[0] == kNoType) return false;
  const CType& arg = tree.type(f.params[0]);
  return arg.kind == CTypeKind::CTPath && !arg.hasParams && arg.path == std::vector<std::string>{"Void"};
}

}  // namespace

bool Tools::matchType(const Tree& a, TypeId x, const Tree& b, TypeId y, double tol, bool meaning) {
  // An absent type equals only another absent one. The recursive calls below rely on this for
  // types without an inner type.
  if (x == kNoType || y == kNoType) return x == y;
  const CType& s = a.type(x);
  const CType& t = b.type(y);
  // Without this, Void->Int, with one parameter, and ()->Int, with none, would fail the size test
  // below. With the arguments settled, the return types are all that is left to compare.
  if (meaning && s.kind == CTypeKind::CTFun && t.kind == CTypeKind::CTFun && (s.params.empty() || voidArgument(a, s)) &&
      (t.params.empty() || voidArgument(b, t)))
    return matchType(a, s.t, b, t.t, tol, meaning);
  // The sizes are compared here, so the loops below can index both sides with one counter.
  if (s.kind != t.kind || s.path != t.path || s.hasParams != t.hasParams || s.name != t.name ||
      s.params.size() != t.params.size() || s.fields.size() != t.fields.size())
    return false;
  for (std::size_t i = 0; i < s.params.size(); ++i)
    if (!matchType(a, s.params[i], b, t.params[i], tol, meaning)) return false;
  if (!matchType(a, s.t, b, t.t, tol, meaning)) return false;
  // Fields are matched by place, so {x, y} and {y, x} are different types.
  for (std::size_t i = 0; i < s.fields.size(); ++i) {
    const auto& f = s.fields[i];
    const auto& g = t.fields[i];
    if (f.name != g.name || f.hasMeta != g.hasMeta || f.meta.size() != g.meta.size() ||
        !matchType(a, f.t, b, g.t, tol, meaning))
      return false;
    for (std::size_t k = 0; k < f.meta.size(); ++k) {
      const auto& m = f.meta[k];
      const auto& n = g.meta[k];
      if (m.name != n.name || m.hasParams != n.hasParams || m.params.size() != n.params.size()) return false;
      // Metadata arguments are expressions, so the comparison goes back to matchTree with the same
      // tolerance and mode.
      for (std::size_t j = 0; j < m.params.size(); ++j)
        if (!matchTree(a, m.params[j], b, n.params[j], tol, meaning)) return false;
    }
  }
  return true;
}

// Goes down both trees together and stops at the first difference. x and its parts must only be
// read through a, and y and its parts through b, since node indexes belong to their own tree.
bool Tools::matchTree(const Tree& a, ExprId x, const Tree& b, ExprId y, double tol, bool meaning) {
  // Parentheses are taken off at any depth, and again at each level of the recursion. This comes
  // before the test for absent nodes, as the loops may themselves end at one.
  if (meaning) {
    while (x != kNoExpr && a.kind(x) == ExprKind::EParent) x = a.child(x);
    while (y != kNoExpr && b.kind(y) == ExprKind::EParent) y = b.child(y);
  }
  if (x == kNoExpr || y == kNoExpr) return x == y;
  // From here on both nodes have one kind, so each case may use that kind's accessors on y as well
  // as on x.
  if (a.kind(x) != b.kind(y)) return false;
  // Name ids are numbered per tree, so two names are compared by their text; an absent name equals
  // only an absent one.
  auto sameName = [&](NameId m, NameId n) {
    if (m == kNoName || n == kNoName) return m == n;
    return a.text(m) == b.text(n);
  };
  auto sameList = [&](std::span<const std::int32_t> l, std::span<const std::int32_t> r) {
    if (l.size() != r.size()) return false;
    for (std::size_t i = 0; i < l.size(); ++i)
      if (!matchTree(a, l[i], b, r[i], tol, meaning)) return false;
    return true;
  };
  auto same = [&](ExprId l, ExprId r) { return matchTree(a, l, b, r, tol, meaning); };
  auto sameT = [&](TypeId l, TypeId r) { return matchType(a, l, b, r, tol, meaning); };
  switch (a.kind(x)) {
    case ExprKind::EConst: {
      Const c = a.constant(x);
      Const d = b.constant(y);
      // The interpolation flag only tells the parser what to do next; it is not compared.
      if (c.kind != d.kind) return false;
      if (c.kind == ConstKind::CString) return c.s == d.s;
      // The tolerance is relative to the larger of the two: with tol 0.01, 100 and 100.5 match
      // (0.5 <= 1.005), while 100 and 102 do not (2 > 1.02). Infinities and NaN are left to the
      // exact comparison, because their difference would be NaN or infinite. Int constants are
      // always compared exactly.
      if (c.kind == ConstKind::CFloat && tol > 0 && std::isfinite(c.f) && std::isfinite(d.f))
        return std::fabs(c.f - d.f) <= tol * std::max(std::fabs(c.f), std::fabs(d.f));
      return c == d;
    }
    case ExprKind::EIdent:
      return sameName(a.name(x), b.name(y)) && a.identFinal(x) == b.identFinal(y);
    case ExprKind::EVar:
    case ExprKind::EFinal:
      return sameName(a.name(x), b.name(y)) && sameT(a.varType(x), b.varType(y)) &&
             same(a.varValue(x), b.varValue(y)) && a.modifier(x).encode() == b.modifier(y).encode() &&
             a.varHasAccessors(x) == b.varHasAccessors(y) && sameName(a.varGetter(x), b.varGetter(y)) &&
             sameName(a.varSetter(x), b.varSetter(y));
    case ExprKind::EParent:
    case ExprKind::EThrow:
    case ExprKind::EReturn:
      // A return without a value has an absent child, and same treats two of those as equal.
      return same(a.child(x), b.child(y));
    case ExprKind::EBlock:
    case ExprKind::EArrayDecl:
      return sameList(a.items(x), b.items(y));
    case ExprKind::EField:
      return sameName(a.name(x), b.name(y)) && same(a.child(x), b.child(y));
    case ExprKind::EBinop:
      return a.op(x) == b.op(y) && same(a.left(x), b.left(y)) && same(a.right(x), b.right(y));
    case ExprKind::EUnop:
      return a.op(x) == b.op(y) && a.unopPrefix(x) == b.unopPrefix(y) && same(a.child(x), b.child(y));
    case ExprKind::ECall:
      return same(a.child(x), b.child(y)) && sameList(a.items(x), b.items(y));
    case ExprKind::EIf:
    case ExprKind::ETernary:
      return same(a.cond(x), b.cond(y)) && same(a.thenBranch(x), b.thenBranch(y)) &&
             same(a.elseBranch(x), b.elseBranch(y));
    case ExprKind::EWhile:
    case ExprKind::EDoWhile:
      return same(a.cond(x), b.cond(y)) && same(a.body(x), b.body(y));
    case ExprKind::EFor:
      return sameName(a.name(x), b.name(y)) && same(a.iterated(x), b.iterated(y)) && same(a.body(x), b.body(y));
    case ExprKind::ECoalesce:
      return a.coalesceAssign(x) == b.coalesceAssign(y) && same(a.left(x), b.left(y)) && same(a.right(x), b.right(y));
    case ExprKind::EBreak:
    case ExprKind::EContinue:
      return true;
    case ExprKind::EFunction: {
      auto l = a.functionArgs(x);
      auto r = b.functionArgs(y);
      if (l.size() != r.size()) return false;
      // Arguments are compared by name as well as by type, so functions that differ just in an
      // argument's name are different, even for sameMeaning.
      for (std::size_t i = 0; i < l.size(); ++i)
        if (!sameName(l[i].name, r[i].name) || l[i].opt != r[i].opt || !sameT(l[i].t, r[i].t) ||
            !same(l[i].value, r[i].value))
          return false;
      return sameName(a.name(x), b.name(y)) && sameT(a.functionRet(x), b.functionRet(y)) &&
             a.modifier(x).encode() == b.modifier(y).encode() && a.functionDynamic(x) == b.functionDynamic(y) &&
             same(a.body(x), b.body(y));
    }
    case ExprKind::EArray:
      return same(a.left(x), b.left(y)) && same(a.right(x), b.right(y));
    case ExprKind::ENew:
      return sameName(a.name(x), b.name(y)) && sameList(a.items(x), b.items(y));
    case ExprKind::ETry:
      return sameName(a.name(x), b.name(y)) && sameT(a.tryType(x), b.tryType(y)) && same(a.body(x), b.body(y)) &&
             same(a.catchBody(x), b.catchBody(y));
    case ExprKind::EObject: {
      auto l = a.objectFields(x);
      auto r = b.objectFields(y);
      if (l.size() != r.size()) return false;
      // Fields are matched by place: { a: 1, b: 2 } and { b: 2, a: 1 } are different.
      for (std::size_t i = 0; i < l.size(); ++i)
        if (!sameName(l[i].name, r[i].name) || !same(l[i].e, r[i].e)) return false;
      return true;
    }
    case ExprKind::ESwitch: {
      auto l = a.switchCases(x);
      auto r = b.switchCases(y);
      // The number of cases is compared before the loop indexes both lists. A default on one side
      // alone is a difference.
      if (l.size() != r.size() || !same(a.cond(x), b.cond(y)) || !same(a.switchDefault(x), b.switchDefault(y)))
        return false;
      for (std::size_t i = 0; i < l.size(); ++i)
        if (!sameList(l[i].values, r[i].values) || !same(l[i].expr, r[i].expr)) return false;
      return true;
    }
    case ExprKind::EUsing:
      return sameName(a.name(x), b.name(y));
    case ExprKind::EImport: {
      const ImportInfo& l = a.importInfo(x);
      const ImportInfo& r = b.importInfo(y);
      return sameName(a.name(x), b.name(y)) && l.path == r.path && l.star == r.star && l.alias == r.alias &&
             l.classPath == r.classPath && l.rest == r.rest;
    }
    case ExprKind::EPackage:
      return sameName(a.name(x), b.name(y));
    case ExprKind::EMeta:
      // An empty list of arguments is as good as none.
      return sameName(a.name(x), b.name(y)) && (meaning || a.metaHasArgs(x) == b.metaHasArgs(y)) &&
             sameList(a.items(x), b.items(y)) && same(a.child(x), b.child(y));
    case ExprKind::ECheckType:
      return sameT(a.checkType(x), b.checkType(y)) && same(a.child(x), b.child(y));
  }
  // Each kind returns in its own case, so this is reached just for a kind value outside the
  // enumeration.
  return false;
}

}  // namespace hscriptBase

namespace {

// The result is a view into keep, so keep has to live as long as the result is used and must not
// be shared by two calls. A script's null becomes a missing name, which differs from the text
// "null".
std::optional<std::string_view> optName(const runtime::Dynamic& v, std::string& keep) {
  if (v.isNull()) return std::nullopt;
  keep = v.toString();
  return keep;
}

}  // namespace

// Scripts reach the reserved words, the type checks and the tree helpers by name; the
// helpers take the trees in the form scripts hold (ValueTools).
VORTA_REGISTER_STATIC(hscriptBase::Tools, "hscriptBase.Tools") {
  using hscriptBase::ValueTools;
  b.staticProp(
       "keys", [] { return runtime::Array::from(hscriptBase::Tools::keys()); },
       [](const runtime::Dynamic& v) {
         // Tested before the assignment, so a refused value leaves the old words in place. A valid
         // array replaces the whole list, each item turned into text.
         if (!v.as<runtime::ArrayBase>()) throw runtime::ScriptError("Tools.keys must be an array");
         hscriptBase::Tools::keys() = runtime::ArrayBase::collect(v, &runtime::Dynamic::toString);
       })
      .staticMethod("iter", &ValueTools::iter)
      .staticMethod("map", &ValueTools::map)
      .staticMethod("mk", &ValueTools::mk)
      .staticMethod("expr", &ValueTools::expr)
      .staticMethod("getIdent", &ValueTools::getIdent)
      .staticMethod("ctToType", &ValueTools::ctToType)
      .staticMethod("getType",
                    [](const runtime::Dynamic& v, const runtime::Dynamic& full) {
                      // A second argument that is left out as null means the short name, without
                      // the package.
                      return hscriptBase::Tools::getType(v, !full.isNull() && full.truthy());
                    })
      .staticMethod("compatibleWithEachOther",
                    [](const runtime::Dynamic& expected, const runtime::Dynamic& actual) {
                      // One buffer per name: with a shared one, the second call would overwrite
                      // the text the first view points to.
                      std::string e, a;
                      return hscriptBase::Tools::compatibleWithEachOther(optName(expected, e), optName(actual, a));
                    })
      .staticMethod("compatibleWithEachOtherObjects", [](const runtime::Dynamic& cls, const runtime::Dynamic& name) {
        std::string n;
        return hscriptBase::Tools::compatibleWithEachOtherObjects(cls, optName(name, n));
      });
}
