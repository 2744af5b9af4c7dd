/*
 * Flattens a syntax tree into tables with one slot per node id: a step with operands and flags, a
 * constant, a name's text and a cache. fillStep works on one node at a time, while markArithmetic
 * and passBlockModifiers run over the finished steps. Lists of varying length share lists_, and a
 * step keeps the offset of its own.
 */
#include "hscriptBase/Program.h"
#include "hscriptBase/Operators.h"

namespace hscriptBase {

namespace {

// The node inside any parentheses; parentheses around a declaration stay, as they pass
// it their modifier.
ExprId unwrapped(const Tree& t, ExprId e) {
  while (e >= 0 && t.kind(e) == ExprKind::EParent) {
    ExprId inner = t.child(e);
    // An empty pair also stops the walk, so the result is then the parentheses node and not a
    // missing one.
    if (inner < 0 || t.kind(inner) == ExprKind::EVar || t.kind(inner) == ExprKind::EFinal) break;
    e = inner;
  }
  return e;
}

// The caller passes the bits for its side, so one function serves both operands; a missing node or
// another kind adds none.
std::uint8_t leafBits(const Tree& t, ExprId e, std::uint8_t constBit, std::uint8_t nameBit) {
  if (e < 0) return 0;
  ExprKind k = t.kind(e);
  return k == ExprKind::EConst ? constBit : k == ExprKind::EIdent ? nameBit : 0;
}

}  // namespace

// Stores the length before the items and returns its offset: adding 7 and 9 to an empty lists_
// leaves 2, 7, 9 and gives 0.
std::int32_t Program::addList(std::span<const std::int32_t> items) {
  auto at = std::int32_t(lists_.size());
  lists_.push_back(std::int32_t(items.size()));
  lists_.insert(lists_.end(), items.begin(), items.end());
  return at;
}

Program::Program(std::shared_ptr<const Tree> tree, ExprId root) : tree_(std::move(tree)), root_(root) {
  const Tree& t = *tree_;
  names_.resize(t.nameCount());
  for (std::size_t i = 0; i < names_.size(); ++i) names_[i] = Names::intern(t.text(NameId(i)));
  std::size_t n = t.size();
  steps_.resize(n);
  texts_.resize(n);
  consts_.resize(n);
  caches_.resize(n);
  for (std::size_t i = 0; i < n; ++i) fillStep(ExprId(i));
  // Must wait until all steps are filled, because an operand may have a higher id than the node
  // that uses it.
  markArithmetic();
  passBlockModifiers();
}

void Program::fillStep(ExprId id) {
  const Tree& t = *tree_;
  const Expr& node = t.node(id);
  Step& s = steps_[std::size_t(id)];
  s = Step{node.kind, node.op, 0, 0, kNoExpr, kNoExpr, kNoExpr, kNoSymbol};
  switch (node.kind) {
    case ExprKind::EConst: {
      Const c = t.constant(id);
      switch (c.kind) {
        case ConstKind::CInt:
          consts_[std::size_t(id)] = runtime::Dynamic(c.i);
          break;
        case ConstKind::CFloat:
          consts_[std::size_t(id)] = runtime::Dynamic(c.f);
          break;
        case ConstKind::CString:
          consts_[std::size_t(id)] = runtime::Dynamic(runtime::String(c.s));
          break;
      }
      break;
    }
    case ExprKind::EVar:
    case ExprKind::EFinal:
      s.mod = t.modifier(id).encode();
      break;
    case ExprKind::EBinop:
      s.a = unwrapped(t, t.left(id));
      s.b = unwrapped(t, t.right(id));
      s.leaves = leafBits(t, s.a, Step::kAConst, Step::kAName) | leafBits(t, s.b, Step::kBConst, Step::kBName);
      break;
    case ExprKind::EUnop:
      s.a = t.child(id);
      if (t.unopPrefix(id)) s.leaves = Step::kPrefix;
      break;
    case ExprKind::EIf:
    case ExprKind::ETernary:
      s.a = unwrapped(t, t.cond(id));
      s.b = t.thenBranch(id);
      s.c = t.elseBranch(id);
      break;
    case ExprKind::ECall:
      // The callee is kept twice: a as written, b without its parentheses, and the leaf bits
      // describe b.
      s.a = t.child(id);
      s.b = unwrapped(t, s.a);
      s.leaves = leafBits(t, s.b, Step::kBConst, Step::kBName);
      s.c = addList(t.items(id));
      break;
    case ExprKind::EBlock:
      s.c = addList(t.items(id));
      break;
    case ExprKind::EParent:
      // Parentheses around a declaration, or around nothing, unwrap to themselves, so a may equal
      // id.
      s.a = unwrapped(t, id);
      break;
    case ExprKind::EReturn:
    case ExprKind::EField:
    case ExprKind::EThrow:
    case ExprKind::EMeta:
    case ExprKind::ECheckType:
      s.a = t.child(id);
      break;
    case ExprKind::EWhile:
    case ExprKind::EDoWhile:
      s.a = t.cond(id);
      s.b = t.body(id);
      break;
    case ExprKind::EArray:
      s.a = t.left(id);
      s.b = t.right(id);
      break;
    case ExprKind::ESwitch: {
      s.a = t.cond(id);
      s.b = t.switchDefault(id);
      // Each case is laid out as its value count, the values, then the body. A single case 1, 2: x
      // gives 2, 1's id, 2's id, x's id, and addList puts the total 4 in front.
      std::vector<std::int32_t> table;
      auto cases = t.switchCases(id);
      for (const SwitchCase& c : cases) {
        table.push_back(std::int32_t(c.values.size()));
        table.insert(table.end(), c.values.begin(), c.values.end());
        table.push_back(c.expr);
      }
      s.c = addList(table);
      s.leaves = 0;
      break;
    }
    default:
      break;
  }
  NameId name = t.name(id);
  if (name >= 0) {
    s.sym = symbol(name);
    texts_[std::size_t(id)] = Names::text(s.sym);
  }
}

// Arithmetic on numbers and names, from the leaves up (a node's operands may have been
// made after it when the parser rebalanced operators).
void Program::markArithmetic() {
  std::size_t n = steps_.size();
  std::vector<std::uint8_t> state(n, 0);  // 0 unknown, 1 being decided, 2 decided
  auto arith = [&](auto& self, ExprId id) -> bool {
    if (id < 0) return false;
    Step& s = steps_[std::size_t(id)];
    std::uint8_t& st = state[std::size_t(id)];
    if (st == 2) return (s.leaves & Step::kArith) != 0;
    // Reaching a node that is still being decided means a cycle; answering no ends the recursion.
    if (st == 1) return false;
    st = 1;
    bool yes = false;
    switch (s.kind) {
      case ExprKind::EConst:
        yes = consts_[std::size_t(id)].isNumber();
        break;
      case ExprKind::EIdent:
        yes = true;
        break;
      case ExprKind::EField:
        // A field of a named value: the interpreter takes it as a number only when it
        // is a structure's field, whose read has no effect.
        yes = s.a >= 0 && steps_[std::size_t(s.a)].kind == ExprKind::EIdent;
        break;
      case ExprKind::EParent:
        // Parentheses that unwrap to themselves are not followed and stay unmarked.
        yes = s.a != id && self(self, s.a);
        break;
      case ExprKind::EBinop:
        // Both sides must qualify: a string constant on one side leaves the node unmarked, while a
        // name passes although its value is unknown until the script runs.
        yes = Operators::isArithmetic(Op(s.op)) && self(self, s.a) && self(self, s.b);
        break;
      default:
        break;
    }
    // Added to the bits fillStep set, so a binary node keeps its notes on constant and name
    // operands.
    if (yes) s.leaves |= Step::kArith;
    st = 2;
    return yes;
  };
  for (std::size_t i = 0; i < n; ++i) arith(arith, ExprId(i));
}

// A block passes on the modifier of its first direct declaration.
void Program::passBlockModifiers() {
  const Tree& t = *tree_;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    auto id = ExprId(i);
    if (t.kind(id) != ExprKind::EBlock) continue;
    // Stops at the first declaration: in { f(); public var a; var b; } the block takes a's
    // modifier. Without one, mod stays 0.
    for (ExprId c : t.items(id)) {
      if (c < 0) continue;
      ExprKind k = t.kind(c);
      if (k == ExprKind::EVar || k == ExprKind::EFinal) {
        steps_[i].mod = t.modifier(c).encode();
        break;
      }
    }
  }
}

}  // namespace hscriptBase
