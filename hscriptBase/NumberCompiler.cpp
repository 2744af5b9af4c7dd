#include "hscriptBase/NumberCompiler.h"

#include <utility>

#include "hscriptBase/BinaryOps.h"
#include "hscriptBase/Operators.h"

namespace hscriptBase {

using runtime::Dynamic;

namespace {

// The kinds typed code is made for; any other operand is read by Compiler::number.
// (Elements only where asked: code made for every kind in all arithmetic would crowd out
// the inlining the rest of this file gets.)
template <bool Elements = false, class Kind, class F>
auto byKind(Kind k, F&& f) {
  switch (k) {
    case Kind::Local:
      return f.template operator()<Kind::Local>();
    case Kind::Const:
      return f.template operator()<Kind::Const>();
    case Kind::Nested:
      return f.template operator()<Kind::Nested>();
    case Kind::Element:
      if constexpr (Elements) return f.template operator()<Kind::Element>();
      [[fallthrough]];
    default:
      return f.template operator()<Kind::Name>();
  }
}

}  // namespace

bool NumberCompiler::numeric(ExprId e) const {
  if (c_.general_) return false;
  const Step& s = c_.steps_[e];
  switch (s.kind) {
    case ExprKind::EConst:
      return c_.consts_[e].isNumber();
    case ExprKind::EIdent:
    case ExprKind::EField:
      return (s.leaves & Step::kArith) != 0;
    case ExprKind::EBinop:
    case ExprKind::EArray:
      return numberTree(e);
    default:
      return false;
  }
}

Compiler::NumOperand NumberCompiler::numOperand(ExprId e) {
  NumOperand o;
  o.node = e;
  switch (c_.steps_[e].kind) {
    case ExprKind::EConst:
      o.kind = NumOperand::Kind::Const;
      o.constant = Operators::num(c_.consts_[e]);
      break;
    case ExprKind::EIdent:
      o.name = c_.steps_[e].sym;
      o.slot = c_.slotOf(o.name);
      o.kind = o.slot >= 0 ? NumOperand::Kind::Local : NumOperand::Kind::Name;
      break;
    case ExprKind::EBinop:
      o.kind = NumOperand::Kind::Nested;
      o.nested = std::make_shared<const Arith>(arithOf(e, true));
      break;
    case ExprKind::EField:
      if (c_.steps_[e].a >= 0 && c_.steps_[c_.steps_[e].a].kind == ExprKind::EIdent) {
        o.kind = NumOperand::Kind::Field;
        o.object = c_.steps_[e].a;
        o.name = c_.steps_[o.object].sym;
        o.slot = c_.slotOf(o.name);
        o.field = std::make_shared<FieldCache>(c_.steps_[e].sym);
        break;
      }
      [[fallthrough]];
    case ExprKind::EArray:
      if (elementLeaf(e)) {
        o.kind = NumOperand::Kind::Element;
        o.element = elementOf(e);
        break;
      }
      [[fallthrough]];
    default:
      // Anything else by its value, when that is a number.
      o.code = [read = c_.value(e, 0)](Interp& in) -> Interp::Number {
        Dynamic v = read(in);
        if (in.sig_ != Stop::None || !v.isNumber()) return {0, false};
        return {Operators::num(v), true};
      };
      break;
  }
  return o;
}

bool NumberCompiler::elementLeaf(ExprId e) const {
  if (c_.general_ || e < 0 || c_.steps_[e].kind != ExprKind::EArray) return false;
  const Step& s = c_.steps_[e];
  if (s.a < 0 || s.b < 0) return false;
  ExprKind index = c_.steps_[s.b].kind;
  if (index != ExprKind::EConst && index != ExprKind::EIdent) return false;
  return c_.steps_[s.a].kind == ExprKind::EIdent || elementLeaf(s.a);
}

bool NumberCompiler::numberTree(ExprId e) const {
  if (c_.general_ || e < 0) return false;
  const Step& s = c_.steps_[e];
  if (s.leaves & Step::kArith) return true;
  if (s.kind == ExprKind::EArray) return elementLeaf(e);
  return s.kind == ExprKind::EBinop && Operators::isArithmetic(Op(s.op)) && numberTree(s.a) && numberTree(s.b);
}

std::shared_ptr<const Compiler::Element> NumberCompiler::elementOf(ExprId e) {
  auto el = std::make_shared<Element>();
  const Step& s = c_.steps_[e];
  el->node = e;
  if (c_.steps_[s.a].kind == ExprKind::EIdent) {
    el->container.node = s.a;
    el->container.leaf = true;
    c_.fill(el->container);
  } else {
    el->inner = elementOf(s.a);
  }
  el->index.node = s.b;
  el->index.leaf = true;
  c_.fill(el->index);
  return el;
}

template <Op O, Compiler::NumOperand::Kind X, Compiler::NumOperand::Kind Y, bool Operand>
Interp::Number NumberCompiler::arithAs(Interp& in, const Arith& a) {
  using Kind = NumOperand::Kind;
  Interp::Number x = Compiler::operandAs<X>(in, a.x);
  if (!x.ok) return x;
  Interp::Number y = Compiler::operandAs<Y>(in, a.y);
  if (!y.ok) return y;
  // The right operand read last: entered as its read would have entered it.
  if constexpr (Y == Kind::Local) Compiler::enter(in, a.y.node);
  if constexpr (Y == Kind::Const) in.cur_ = a.y.node;
  // As an operand of more arithmetic a zero of either sign is the Int 0 it boxes to (+0
  // turns -0 into +0); a result that is boxed or compared needs no such care.
  constexpr double zero = Operand ? 0.0 : -0.0;
  if constexpr (O == Op::Add) return {x.value + y.value + zero, true};
  if constexpr (O == Op::Sub) return {x.value - y.value + zero, true};
  if constexpr (O == Op::Mul) return {x.value * y.value + zero, true};
  if constexpr (O == Op::Div) return {x.value / y.value + zero, true};
  return {Operators::modNumbers(x.value, y.value) + zero, true};
}

template <Compiler::NumOperand::Kind X>
Interp::Number NumberCompiler::remainderAs(Interp& in, const Arith& a) {
  if constexpr (X == NumOperand::Kind::Local) {
    // An Int counter wraps without the round trip through a Float.
    const Dynamic& v = Compiler::own(in, a.x.slot, a.x.name)->r;
    if (v.isInt()) {
      in.cur_ = a.y.node;
      return {double(a.remainder.of(v.asInt())) + 0.0, true};
    }
  }
  Interp::Number x = Compiler::operandAs<X>(in, a.x);
  if (!x.ok) return x;
  return Compiler::remainderOf(in, a, x.value);
}

Compiler::ArithFn NumberCompiler::typed(const Arith& a, bool operand) {
  return operand ? typedAs<true>(a) : typedAs<false>(a);
}

template <bool Operand>
Compiler::ArithFn NumberCompiler::typedAs(const Arith& a) {
  using Kind = NumOperand::Kind;
  if (a.divisor) return byKind(a.x.kind, []<Kind X>() -> ArithFn { return &remainderAs<X>; });
  auto forOp = [&]<Op O>() -> ArithFn {
    return byKind(a.x.kind, [&]<Kind X>() -> ArithFn {
      return byKind(a.y.kind, []<Kind Y>() -> ArithFn { return &arithAs<O, X, Y, Operand>; });
    });
  };
  switch (a.op) {
    case Op::Add:
      return forOp.template operator()<Op::Add>();
    case Op::Sub:
      return forOp.template operator()<Op::Sub>();
    case Op::Mul:
      return forOp.template operator()<Op::Mul>();
    case Op::Div:
      return forOp.template operator()<Op::Div>();
    case Op::Mod:
      return forOp.template operator()<Op::Mod>();
    default:
      return nullptr;
  }
}

Compiler::Arith NumberCompiler::arithOf(ExprId e, bool operand) {
  const Step& s = c_.steps_[e];
  Arith a;
  a.op = Op(s.op);
  a.x = numOperand(s.a);
  a.y = numOperand(s.b);
  if (double d = a.y.constant; a.op == Op::Mod && a.y.kind == NumOperand::Kind::Const && d != 0 && d != -1 &&
                               d >= -2147483647.0 && d <= 2147483647.0 && d == double(std::int32_t(d)))
    a.remainder = ConstantRemainder(a.divisor = std::int32_t(d));
  a.fn = typed(a, operand);
  return a;
}

namespace {

template <class Kind, class F>
auto byLeafKind(Kind k, F&& f) {
  switch (k) {
    case Kind::Local:
      return f.template operator()<Kind::Local>();
    case Kind::Const:
      return f.template operator()<Kind::Const>();
    default:
      return f.template operator()<Kind::Name>();
  }
}

}  // namespace

Compiler::Cond NumberCompiler::condition(ExprId e) {
  Cond c;
  ExprId inner = e >= 0 && c_.steps_[e].kind == ExprKind::EParent ? c_.steps_[e].a : e;
  if (inner < 0 || c_.steps_[inner].kind != ExprKind::EBinop || !Operators::isComparison(Op(c_.steps_[inner].op))) {
    c.general = truth(e, &c.value);
    return c;
  }
  // A comparison decides the condition without making its Bool value.
  const Step& s = c_.steps_[inner];
  c.node = inner;
  c.op = Op(s.op);
  c_.operands(inner, c.a, c.b);
  constexpr std::uint8_t kLeaves = Step::kAConst | Step::kAName;
  const bool leaves = !c_.general_ && (s.leaves & kLeaves) && (s.leaves & (kLeaves << 2));
  // Arithmetic compared with arithmetic or a leaf: on plain numbers when both are
  // numbers, else by the general rules.
  const bool numbers = !leaves && s.a >= 0 && s.b >= 0 && numeric(s.a) && numeric(s.b);
  if (numbers) {
    c.x = numOperand(s.a);
    c.y = numOperand(s.b);
  }
  c.fn = comparison(c, leaves, numbers);
  return c;
}

template <Op O, Compiler::LeafKind X, Compiler::LeafKind Y>
bool NumberCompiler::leavesAs(Interp& in, const Cond& c) {
  // Both leaves read in place, the node entered last the right one's, as reading each in
  // turn leaves it.
  Compiler::enter(in, c.node);
  const Dynamic* x = Compiler::leafAs<X>(in, c.a);
  const Dynamic* y = Compiler::leafAs<Y>(in, c.b);
  if constexpr (Y != LeafKind::Name) in.cur_ = c.b.node;
  return BinaryOps::compare<O>(*x, *y);
}

template <Op O, Compiler::NumOperand::Kind X, Compiler::NumOperand::Kind Y>
bool NumberCompiler::numbersAs(Interp& in, const Cond& c) {
  using Kind = NumOperand::Kind;
  Compiler::enter(in, c.node);
  Interp::Number x = Compiler::operandAs<X>(in, c.x);
  if (x.ok) {
    Interp::Number y = Compiler::operandAs<Y>(in, c.y);
    if (y.ok) {
      // The right operand read last: entered as its read would have entered it (as
      // arithAs does).
      if constexpr (Y == Kind::Local) Compiler::enter(in, c.y.node);
      if constexpr (Y == Kind::Const) in.cur_ = c.y.node;
      return BinaryOps::ordered<O>(x.value, y.value);
    }
  }
  return valuesAs<O>(in, c);
}

template <Op O>
bool NumberCompiler::valuesAs(Interp& in, const Cond& c) {
  Compiler::enter(in, c.node);
  Dynamic ta, tb;
  auto [x, y] = Compiler::fetchBoth(in, c.a, c.b, ta, tb);
  if (!x) [[unlikely]]
    return false;
  return BinaryOps::compare<O>(*x, *y);
}

Compiler::CondFn NumberCompiler::comparison(const Cond& c, bool leaves, bool numbers) {
  using Kind = NumOperand::Kind;
  auto leafKind = [](const Operand& o) {
    return o.constant ? LeafKind::Const : o.slot >= 0 ? LeafKind::Local : LeafKind::Name;
  };
  return BinaryOps::withComparison(c.op, [&]<Op O>() -> CondFn {
    if (leaves)
      return byLeafKind(leafKind(c.a), [&]<LeafKind X>() -> CondFn {
        return byLeafKind(leafKind(c.b), []<LeafKind Y>() -> CondFn { return &leavesAs<O, X, Y>; });
      });
    if (numbers)
      return byKind<true>(c.x.kind, [&]<Kind X>() -> CondFn {
        return byKind(c.y.kind, []<Kind Y>() -> CondFn { return &numbersAs<O, X, Y>; });
      });
    return &valuesAs<O>;
  });
}

Compiler::Truth NumberCompiler::truth(ExprId e, Code* plain) {
  if (e >= 0 && c_.steps_[e].kind == ExprKind::EParent) e = c_.steps_[e].a;
  // (On the general paths an operator is worked out, as the table may take it over.)
  if (!c_.general_ && e >= 0 && c_.steps_[e].kind == ExprKind::EBinop &&
      (Op(c_.steps_[e].op) == Op::BoolOr || Op(c_.steps_[e].op) == Op::BoolAnd)) {
    // "a || b", "a && b" deciding a condition: each side decided as a condition, the
    // right one only when the left one leaves it open.
    bool isOr = Op(c_.steps_[e].op) == Op::BoolOr;
    Truth left = truth(c_.steps_[e].a), right = truth(c_.steps_[e].b);
    return [e, isOr, left = std::move(left), right = std::move(right)](Interp& in) {
      Compiler::enter(in, e);
      bool x = left(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return false;
      if (x == isOr) return isOr;
      return right(in);
    };
  }
  if (!c_.general_ && e >= 0 && c_.steps_[e].kind == ExprKind::EField && c_.steps_[e].a >= 0 &&
      c_.steps_[c_.steps_[e].a].kind == ExprKind::EIdent) {
    // A flag of a named value: a structure's field tested in its place.
    ExprId object = c_.steps_[e].a;
    Symbol objectName = c_.steps_[object].sym, field = c_.steps_[e].sym;
    int slot = c_.slotOf(objectName);
    return [e, object, objectName, slot, field, cache = FieldCache(field)](Interp& in) mutable {
      Compiler::enter(in, e);
      const Dynamic& o = *Compiler::readName(in, object, objectName, slot);
      if (const Dynamic* v = cache.find(o)) return Operators::isTrue(*v);
      Dynamic v = in.readField(o, e, field);
      return Operators::isTrue(v);
    };
  }
  if (elementLeaf(e)) {
    // A flag in a plain array (a sieve's, a mask's) tested in its place; anything else
    // the element read gives (the reads run no code, so they may be made again).
    std::shared_ptr<const Element> element = elementOf(e);
    Code read = c_.value(e, 0);
    return [element = std::move(element), read = std::move(read)](Interp& in) {
      if (const Dynamic* v = Compiler::place(in, *element)) [[likely]]
        return Operators::isTrue(*v);
      Dynamic v = read(in);
      return Operators::isTrue(v);
    };
  }
  if (e < 0 || c_.steps_[e].kind != ExprKind::EBinop || !Operators::isComparison(Op(c_.steps_[e].op))) {
    Code c = c_.value(e, 0);
    if (plain) {
      *plain = std::move(c);
      return Truth();
    }
    return [c = std::move(c)](Interp& in) {
      Dynamic v = c(in);
      return Operators::isTrue(v);
    };
  }
  return [c = condition(e)](Interp& in) { return Compiler::test(in, c); };
}

}  // namespace hscriptBase
