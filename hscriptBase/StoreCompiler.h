#pragma once
// The stores the compiler makes: assignments, compound assignments, "++" and "--". On the
// usual paths a plain local is stored in place, numbers are stepped in place (locals,
// structures' fields, elements of arrays and maps) and arithmetic stored in a local is
// worked out on plain numbers; the general rules take what they leave: an assignment to
// any target (Interp::assign's), a compound assignment that steps nothing in place, and
// the rules of a store into a name (finals, typed locals, globals, methods that may not
// be rebound).
#include <cstdint>

#include "hscriptBase/BinaryOps.h"
#include "hscriptBase/Compiler.h"

namespace hscriptBase {

class StoreCompiler {
 public:
  using Code = Compiler::Code;
  using LocalArith = Compiler::LocalArith;
  explicit StoreCompiler(Compiler& c) : c_(c) {}

  // An assignment or compound assignment as such (nothing for other operators); used:
  // its value is used (else stores skip handing back a copy of what they stored).
  // Arithmetic stored in an own local is also described in *fast, when given, for the
  // block to run in place.
  Code store(ExprId e, bool used, LocalArith* fast = nullptr);
  // "++" or "--" on a field or element (e: the EUnop): the object, or container and
  // index, then the step.
  Code accessStep(ExprId e);

  // value stored into target (e: the assignment's node, entered first, or none): the
  // value, then the target's parts, then the store; its value handed back.
  Code assign(ExprId e, ExprId target, ExprId value);
  // A compound assignment by the general rules: the target's old value, the operand, the
  // rule, the store (e: the EBinop).
  Code generalCompound(ExprId e, BinaryOps::Rule fop);
  // The same on a name whose local is at slot (Compiler::slotOf).
  Code nameCompound(ExprId e, BinaryOps::Rule fop);
  // "++" or "--" on an operand that is no field or element (e: the EUnop).
  Code step(ExprId e);

  // A store into a name by the general rules: a plain local in place, a final refused, a
  // typed local checked, a global written (an unknown name or a method refused).
  static runtime::Dynamic storeName(Interp& in, Symbol name, int slot, runtime::Dynamic v);
  // "++" or "--" on a name: a number local in place, a text takes the step's text.
  static runtime::Dynamic stepName(Interp& in, Symbol name, int slot, bool prefix, int step);

 private:
  using Operand = Compiler::Operand;
  using Arith = Compiler::Arith;
  using Element = Compiler::Element;
  using Step = Program::Step;
  Code assignment(ExprId e, bool used, LocalArith* fast);
  Code fieldAssignment(ExprId e, bool used);
  Code arrayAssignment(ExprId e, bool used);
  Code compound(ExprId e, bool used, BinaryOps::Rule fop);
  // A compound assignment to an element or a field.
  Code elementCompound(ExprId e, bool used, BinaryOps::Rule fop);
  Code fieldCompound(ExprId e, bool used, BinaryOps::Rule fop);
  Compiler& c_;
};

}  // namespace hscriptBase
