#pragma once
// An interpreter's operator table as scripts see it (`binops`): operator text to a function
// of the two operand nodes. It starts with the interpreter's own operators in their
// registration order; an entry a script replaces or removes changes how that operator
// evaluates on that interpreter.
#include <array>

#include "hscriptBase/Expr.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

class BinopTable : public runtime::haxe::ds::StringMap {
 public:
  // The operators in the order the table is filled.
  static const std::array<Op, 32>& order();

  // Whether value is the interpreter's own function for op (so nothing was replaced).
  bool isOwn(Op op, const runtime::Dynamic& value) const {
    const runtime::Dynamic& own = own_[std::size_t(op)];
    return !own.isNull() && own.asObject() == value.asObject();
  }
  void setOwn(Op op, const runtime::Dynamic& fn) {
    own_[std::size_t(op)] = fn;
    set(runtime::Dynamic(std::string(opText(op))), fn);
  }

 private:
  std::array<runtime::Dynamic, kOpCount> own_;
};

}  // namespace hscriptBase
