#pragma once
// The declarations the compiler makes: variables with their modifiers and types (a
// public or inline one is a global too), function values with the locals they capture,
// imports and the package. Their checks are the ones a script meets at run time, in the
// order the language makes them.
#include <cstdint>

#include "hscriptBase/Compiler.h"

namespace hscriptBase {

class DeclarationCompiler {
 public:
  using Code = Compiler::Code;
  explicit DeclarationCompiler(Compiler& c) : c_(c) {}

  // var or final with a modifier or a type (outer: the enclosing construct's modifier).
  Code var(ExprId e, std::uint8_t outer);
  // A function value (named ones are locals in a call, globals outside any).
  Code function(ExprId e);
  Code import(ExprId e);
  Code package(ExprId e);

 private:
  // The function value of node e, made in the running scope.
  static runtime::Dynamic makeFunction(Interp& in, ExprId e);
  Compiler& c_;
};

}  // namespace hscriptBase
