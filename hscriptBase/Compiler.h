#pragma once
// Function bodies turned, once, into a tree of closures that do what walking the tree
// does, step for step: the same node entered last (for error positions and traces), the
// same signals, the same fast paths and the same calls to the interpreter's overridable
// operations. What the walk decides again on every visit (which operands are read in
// place, which arithmetic runs on plain numbers, how a callee is reached) is decided
// here once. Node kinds without a closure of their own are handed to the walk.
#include <cstdint>
#include <functional>
#include <vector>

#include "hscriptBase/Interp.h"

namespace hscriptBase {

class Compiler {
 public:
  using Code = Program::Compiled;
  // A function body of p: its value, the return signal taken (as Interp::exprReturn).
  static Code body(const Program& p, ExprId body, std::uint8_t outer);

 private:
  using Truth = std::function<bool(Interp&)>;
  using Num = std::function<Interp::Number(Interp&)>;
  // One operand of a binary operator: a constant or name read in place, or a closure
  // whose value is held in a temporary.
  struct Operand {
    ExprId node = kNoExpr;
    bool leaf = false;
    bool isConst = false;
    Code code;
  };

  explicit Compiler(const Program& p);

  Code value(ExprId e, std::uint8_t outer);  // as Interp::eval
  Code binop(ExprId e, bool enters);         // as evalBinop (enters: sets the node first)
  Code assignment(ExprId e);
  Code call(ExprId e);
  Code block(ExprId e);
  Code ifOf(ExprId e);
  Code switchOf(ExprId e);
  Code var(ExprId e, std::uint8_t outer);
  Code walk(ExprId e, std::uint8_t outer);
  Truth truth(ExprId e);  // as evalTruth
  Num number(ExprId e);   // as numberOperand
  Num arith(ExprId e);    // as evalNumber
  bool numeric(ExprId e) const;
  // The operands of a binary operator, chosen as Interp::operands chooses them.
  void operands(ExprId e, Operand& a, Operand& b);
  static const runtime::Dynamic* fetch(Interp& in, const Operand& o, runtime::Dynamic& temp);
  static void enter(Interp& in, ExprId e) {
    in.cur_ = e;
    in.curProgram_ = in.ctx_;
  }

  const Program& p_;
  const Program::Step* steps_;
  const runtime::Dynamic* consts_;
  const std::int32_t* lists_;
};

}  // namespace hscriptBase
