#pragma once
// The arithmetic and the conditions the compiler makes on the usual paths. Arithmetic on
// numbers, names, structures' fields and elements of plain arrays, which reads nothing
// that runs code, is worked out on plain numbers by code made for its operator and its
// operands' kinds (and worked out again by the general rules when a name holds no
// number); a comparison deciding a condition is decided without making its Bool value,
// its leaves read in place. On the general paths a condition is a comparison of values
// or a value tested.
#include <memory>

#include "hscriptBase/Compiler.h"

namespace hscriptBase {

class NumberCompiler {
 public:
  using Code = Compiler::Code;
  using Truth = Compiler::Truth;
  using Arith = Compiler::Arith;
  using NumOperand = Compiler::NumOperand;
  using Element = Compiler::Element;
  using Cond = Compiler::Cond;
  explicit NumberCompiler(Compiler& c) : c_(c) {}

  // Whether e is arithmetic on numbers, names, structure fields and plain elements
  // (elementLeaf) that reads nothing that runs code.
  bool numberTree(ExprId e) const;
  // Whether e is an element of a plain array at a constant or named index, of a named
  // container or of such an element.
  bool elementLeaf(ExprId e) const;
  std::shared_ptr<const Element> elementOf(ExprId e);
  // (operand: e is an operand of more arithmetic.)
  Arith arithOf(ExprId e, bool operand = false);
  Cond condition(ExprId e);
  // Whether a condition holds (numbers compared without boxing; only true, 1 and 1.0
  // are true). A condition that is a plain value (a call's result, a name) gives an
  // empty Truth and its value's code in *plain, when asked, for the caller to test.
  Truth truth(ExprId e, Code* plain = nullptr);

 private:
  using Operand = Compiler::Operand;
  using ArithFn = Compiler::ArithFn;
  using CondFn = Compiler::CondFn;
  using LeafKind = Compiler::LeafKind;
  using Step = Program::Step;
  // Whether a comparison can read e as a number: a number constant, or a name, field,
  // element or arithmetic of numbers.
  bool numeric(ExprId e) const;
  NumOperand numOperand(ExprId e);
  // (Operand: the result is an operand of more arithmetic.)
  template <Op O, NumOperand::Kind X, NumOperand::Kind Y, bool Operand>
  static Interp::Number arithAs(Interp& in, const Arith& a);
  template <NumOperand::Kind X>
  static Interp::Number remainderAs(Interp& in, const Arith& a);
  // The code for a, when its operator is one of + - * / %.
  static ArithFn typed(const Arith& a, bool operand);
  template <bool Operand>
  static ArithFn typedAs(const Arith& a);
  template <Op O, LeafKind X, LeafKind Y>
  static bool leavesAs(Interp& in, const Cond& c);
  template <Op O, NumOperand::Kind X, NumOperand::Kind Y>
  static bool numbersAs(Interp& in, const Cond& c);
  template <Op O>
  static bool valuesAs(Interp& in, const Cond& c);
  static CondFn comparison(const Cond& c, bool leaves, bool numbers);
  Compiler& c_;
};

}  // namespace hscriptBase
