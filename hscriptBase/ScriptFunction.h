#pragma once
// A function value made by a script: its declaration node, the program it lives in, the
// locals it captured when it was made, and a link to the interpreter that runs it. To the
// game it is a plain callable taking any number of arguments.
#include <memory>
#include <span>
#include <vector>

#include "hscriptBase/LocalEntry.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Program.h"
#include "runtime/Function.h"

namespace hscriptBase {

class Interp;

// Cleared when the interpreter goes away, so a function kept by the game (a timer's
// callback) then does nothing instead of reaching a dead interpreter.
struct InterpLink {
  Interp* interp = nullptr;
};

class ScriptFunction : public runtime::Function {
 public:
  ScriptFunction(std::shared_ptr<InterpLink> link, std::shared_ptr<const Program> program, ExprId node);
  ~ScriptFunction() override;

  runtime::Dynamic call(runtime::Args args) override;
  int arity() const override { return params; }
  // Itself and its captured locals (each entry once, however many functions share it).
  std::size_t keeps(std::vector<runtime::Dynamic>& values, std::unordered_set<const void*>& seen) const override;
  // Bytes one function value takes with `captures` captured locals, before their values.
  static std::size_t bytesWith(std::size_t captures);

  std::shared_ptr<InterpLink> link;
  std::shared_ptr<const Program> program;
  ExprId node;
  ExprId body = kNoExpr;
  std::span<const FunctionArg> args;  // the declaration's, in the program's tree
  Symbol name = kNoSymbol;
  int params = 0;
  int minArgs = 0;
  std::vector<LocalSlot> captured;
  // The body, once first called on the usual paths, and on the general ones.
  const Program::Compiled* compiled = nullptr;
  const Program::Compiled* compiledGeneral = nullptr;

  // The interpreter's list of its live function values (to break reference cycles
  // through captured locals when it goes away).
  ScriptFunction* prevLive = nullptr;
  ScriptFunction* nextLive = nullptr;
};

}  // namespace hscriptBase
