#pragma once
// The rules of the binary operators, written once for every path of the code Compiler
// makes: what form an operator takes, the plain operators on two values, the rule a
// compound assignment applies, when it steps a number in place and when it grows a
// string local in place. The compiled code only decides where the operands come from;
// what is done with them is decided here.
#include <cstdint>
#include <string>

#include "hscriptBase/IntIterator.h"
#include "hscriptBase/LocalEntry.h"
#include "hscriptBase/Operators.h"
#include "runtime/Object.h"

namespace hscriptBase {

class BinaryOps {
 public:
  // What a compound assignment applies to the old value and the operand.
  using Rule = runtime::Dynamic (*)(const runtime::Dynamic&, const runtime::Dynamic&);

  enum class Form : std::uint8_t {
    Logical,   // "||", "&&": evaluate their right operand only when the left leaves it open
    Assign,    // "="
    Compound,  // "+=" ... ">>>=": compoundRule(op) on the old value and the operand
    Plain,     // both operands evaluated, then plain<op> on their values
    Other,     // no binary operator the engines evaluate (an error there)
  };

  static constexpr Form form(Op op) {
    switch (op) {
      case Op::BoolOr:
      case Op::BoolAnd:
        return Form::Logical;
      case Op::Assign:
        return Form::Assign;
      case Op::Add:
      case Op::Sub:
      case Op::Mul:
      case Op::Div:
      case Op::Mod:
      case Op::And:
      case Op::Or:
      case Op::Xor:
      case Op::Shl:
      case Op::Shr:
      case Op::UShr:
      case Op::Eq:
      case Op::NotEq:
      case Op::Lt:
      case Op::Le:
      case Op::Gt:
      case Op::Ge:
      case Op::Interval:
        return Form::Plain;
      default:
        return compoundRule(op) ? Form::Compound : Form::Other;
    }
  }

  // Whether the left operand of "||" (isOr) or "&&" decides it alone: the value is then
  // isOr; else the right operand's truth is the value.
  static bool leftDecides(bool isOr, const runtime::Dynamic& left) { return Operators::isTrue(left) == isOr; }

  // The rule of a compound assignment; null for any other operator.
  static constexpr Rule compoundRule(Op op) {
    switch (op) {
      case Op::AddAssign:
        return &Operators::add;
      case Op::SubAssign:
        return &Operators::sub;
      case Op::MulAssign:
        return &Operators::mul;
      case Op::DivAssign:
        return &Operators::div;
      case Op::ModAssign:
        return &Operators::mod;
      case Op::AndAssign:
        return &Operators::bitAnd;
      case Op::OrAssign:
        return &Operators::bitOr;
      case Op::XorAssign:
        return &Operators::bitXor;
      case Op::ShlAssign:
        return &Operators::shl;
      case Op::ShrAssign:
        return &Operators::shr;
      case Op::UShrAssign:
        return &Operators::ushr;
      default:
        return nullptr;
    }
  }

  // The compound assignments that step a number by a number in place ("+=", "-=", "*=",
  // the counters and sums of loops); the others always take their rule.
  static bool stepsNumbers(Rule rule) {
    return rule == &Operators::add || rule == &Operators::sub || rule == &Operators::mul;
  }

  // A number target stepped by a number operand in place, as the rule would store it;
  // false, with nothing done, for any other rule or value.
  static bool stepNumber(Rule rule, runtime::Dynamic& target, const runtime::Dynamic& operand) {
    if (!target.isNumber() || !operand.isNumber() || !stepsNumbers(rule)) return false;
    target = applyRule(rule, target, operand);
    return true;
  }

  // The rule of "+=", "-=" or "*=" (O: Add, Sub or Mul) on two numbers already read (an
  // Int sum is exact in a double, and boxing takes it back).
  template <Op O>
  static runtime::Dynamic steppedNumber(double x, double y) {
    static_assert(O == Op::Add || O == Op::Sub || O == Op::Mul);
    if constexpr (O == Op::Add) return Operators::box(x + y);
    if constexpr (O == Op::Sub) return Operators::box(x - y);
    if constexpr (O == Op::Mul) return Operators::box(x * y);
  }
  // f.operator()<O>() for the plain operator of a rule that steps numbers.
  template <class F>
  static decltype(auto) withStepOp(Rule rule, F&& f) {
    if (rule == &Operators::add) return f.template operator()<Op::Add>();
    if (rule == &Operators::sub) return f.template operator()<Op::Sub>();
    return f.template operator()<Op::Mul>();
  }

  // A compound assignment's rule on the old value and the operand: two numbers stepped by
  // "+=", "-=" or "*=" as steppedNumber says, anything else by the rule itself.
  static runtime::Dynamic applyRule(Rule rule, const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isNumber() && b.isNumber() && stepsNumbers(rule))
      return withStepOp(rule, [&]<Op O>() { return steppedNumber<O>(Operators::num(a), Operators::num(b)); });
    return rule(a, b);
  }

  // "s += x" on an untyped local string that still holds the text read before the operand
  // (`before`, dropped here so the text is held once): the text grows in place, so a
  // string built in a loop costs linear time, not quadratic. False, with nothing done,
  // when the rule must make a new value instead.
  static bool appendInPlace(Rule rule, LocalEntry& local, runtime::Dynamic& before, const runtime::Dynamic& operand) {
    if (rule != &Operators::add || local.t || !local.r.isString() || !before.isString() ||
        !local.r.asString().sameText(before.asString()))
      return false;
    // A string operand is held, not copied. It may be this very local (s += s): held
    // twice, its text is then copied once as it grows.
    const runtime::String tail = operand.isString() ? operand.asString() : runtime::String(operand.toString());
    before = runtime::Dynamic();
    local.r.mutableString()->append(tail.view());
    return true;
  }

  // A comparison (== != < <= > >=) on two numbers of one type; an Int compares as its
  // double does.
  template <Op op, class T>
  static bool ordered(T a, T b) {
    static_assert(Operators::isComparison(op));
    if constexpr (op == Op::Eq) return a == b;
    if constexpr (op == Op::NotEq) return !(a == b);
    if constexpr (op == Op::Lt) return a < b;
    if constexpr (op == Op::Le) return a <= b;
    if constexpr (op == Op::Gt) return b < a;
    if constexpr (op == Op::Ge) return b <= a;
  }
  // A comparison on two values: numbers compared as numbers, anything else by the
  // general rules.
  template <Op op>
  static bool compare(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isInt() && b.isInt()) return ordered<op>(a.asInt(), b.asInt());
    if (a.isNumber() && b.isNumber()) return ordered<op>(Operators::num(a), Operators::num(b));
    return Operators::compare(op, a, b);
  }
  // f.operator()<op>() for op, a comparison.
  template <class F>
  static decltype(auto) withComparison(Op op, F&& f) {
    switch (op) {
      case Op::Eq:
        return f.template operator()<Op::Eq>();
      case Op::NotEq:
        return f.template operator()<Op::NotEq>();
      case Op::Lt:
        return f.template operator()<Op::Lt>();
      case Op::Le:
        return f.template operator()<Op::Le>();
      case Op::Gt:
        return f.template operator()<Op::Gt>();
      default:
        return f.template operator()<Op::Ge>();
    }
  }

  // A plain operator (Form::Plain) on its two values.
  template <Op op>
  static runtime::Dynamic plain(const runtime::Dynamic* a, const runtime::Dynamic* b) {
    using runtime::Dynamic;
    bool nums = a->isNumber() && b->isNumber();
    if constexpr (op == Op::Add) {
      return nums ? Operators::numAdd(*a, *b) : Operators::add(*a, *b);
    } else if constexpr (op == Op::Sub) {
      return nums ? Operators::numSub(*a, *b) : Operators::sub(*a, *b);
    } else if constexpr (op == Op::Mul) {
      if (a->isInt() && b->isInt()) {
        std::int64_t p = std::int64_t(a->asInt()) * b->asInt();
        return p >= -1 && p <= 255 ? Dynamic(int(p)) : Dynamic(double(p));
      }
      return nums ? Operators::box(Operators::num(*a) * Operators::num(*b)) : Operators::mul(*a, *b);
    } else if constexpr (op == Op::Div) {
      return nums ? Operators::box(Operators::num(*a) / Operators::num(*b)) : Operators::div(*a, *b);
    } else if constexpr (op == Op::Mod) {
      return nums ? Operators::numMod(*a, *b) : Operators::mod(*a, *b);
    } else if constexpr (op == Op::And) {
      return Operators::bitAnd(*a, *b);
    } else if constexpr (op == Op::Or) {
      return Operators::bitOr(*a, *b);
    } else if constexpr (op == Op::Xor) {
      return Operators::bitXor(*a, *b);
    } else if constexpr (op == Op::Shl) {
      return Operators::shl(*a, *b);
    } else if constexpr (op == Op::Shr) {
      return Operators::shr(*a, *b);
    } else if constexpr (op == Op::UShr) {
      return Operators::ushr(*a, *b);
    } else if constexpr (Operators::isComparison(op)) {
      return Dynamic(compare<op>(*a, *b));
    } else {
      return Dynamic(runtime::make<IntIterator>(Operators::toInt(*a), Operators::toInt(*b)));  // Interval
    }
  }

  // f.operator()<op>() for op, a plain operator.
  template <class F>
  static decltype(auto) withOp(Op op, F&& f) {
    switch (op) {
      case Op::Add:
        return f.template operator()<Op::Add>();
      case Op::Sub:
        return f.template operator()<Op::Sub>();
      case Op::Mul:
        return f.template operator()<Op::Mul>();
      case Op::Div:
        return f.template operator()<Op::Div>();
      case Op::Mod:
        return f.template operator()<Op::Mod>();
      case Op::And:
        return f.template operator()<Op::And>();
      case Op::Or:
        return f.template operator()<Op::Or>();
      case Op::Xor:
        return f.template operator()<Op::Xor>();
      case Op::Shl:
        return f.template operator()<Op::Shl>();
      case Op::Shr:
        return f.template operator()<Op::Shr>();
      case Op::UShr:
        return f.template operator()<Op::UShr>();
      case Op::Eq:
        return f.template operator()<Op::Eq>();
      case Op::NotEq:
        return f.template operator()<Op::NotEq>();
      case Op::Lt:
        return f.template operator()<Op::Lt>();
      case Op::Le:
        return f.template operator()<Op::Le>();
      case Op::Gt:
        return f.template operator()<Op::Gt>();
      case Op::Ge:
        return f.template operator()<Op::Ge>();
      default:
        return f.template operator()<Op::Interval>();
    }
  }

  // A plain operator known only when it runs.
  static runtime::Dynamic apply(Op op, const runtime::Dynamic* a, const runtime::Dynamic* b) {
    return withOp(op, [&]<Op o>() { return plain<o>(a, b); });
  }
};

}  // namespace hscriptBase
