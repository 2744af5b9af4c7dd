#pragma once
// The stores the compiler makes by the language's general rules: an assignment to any
// target (Interp::assign's), a compound assignment that steps nothing in place, "++" and
// "--" on a name, and the rules of a store into a name (finals, typed locals, globals,
// methods that may not be rebound). The fast paths before them (a plain local stored in
// place, numbers stepped in place) are the compiler's own; these take what they leave.
#include <cstdint>

#include "hscriptBase/BinaryOps.h"
#include "hscriptBase/Compiler.h"

namespace hscriptBase {

class StoreCompiler {
 public:
  using Code = Compiler::Code;
  explicit StoreCompiler(Compiler& c) : c_(c) {}

  // value stored into target (e: the assignment's node, entered first, or none): the
  // value, then the target's parts, then the store; its value handed back.
  Code assign(ExprId e, ExprId target, ExprId value);
  // A compound assignment by the general rules: the target's old value, the operand, the
  // rule, the store (e: the EBinop).
  Code compound(ExprId e, BinaryOps::Rule fop);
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
  Compiler& c_;
};

}  // namespace hscriptBase
