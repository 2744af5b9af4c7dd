#include "hscriptBase/ScriptFunction.h"

#include "hscriptBase/Interp.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace hscriptBase {

ScriptFunction::ScriptFunction(std::shared_ptr<InterpLink> link_, std::shared_ptr<const Program> program_, ExprId node_)
    : link(std::move(link_)), program(std::move(program_)), node(node_) {
  if (program) {
    body = program->tree().body(node);
    args = program->tree().functionArgs(node);
  }
  if (link && link->interp) link->interp->linkFunction(this);
}

ScriptFunction::~ScriptFunction() {
  if (link && link->interp) link->interp->unlinkFunction(this);
}

runtime::Dynamic ScriptFunction::call(runtime::Args args) {
  if (!link || !link->interp) return runtime::Dynamic();
  runtime::Ref<ScriptFunction> keep(this);
  // The game calls script functions outside hooks too (timers, tweens): those calls
  // have a budget of their own.
  Interp& interp = *link->interp;
  static const std::string kWhat = "a function";
  const std::string where = runtime::WorkBudget::running() ? std::string() : interp.currentOrigin();
  runtime::WorkBudget::Call budget(where, kWhat);
  if (budget.refused()) return runtime::Dynamic();
  runtime::Dynamic result;
  // Counted once the call is over, however it ended, while its budget still runs; not
  // when the call switched its script off, which takes the interpreter with it.
  struct CountHeap {
    const InterpLink& link;
    const std::string& where;
    bool outermost;
    ~CountHeap() {
      if (outermost && link.interp) link.interp->countHeap(where, runtime::WorkBudget::charged());
    }
  } countHeap{*link, where, budget.outermost()};
  try {
    result = interp.callFunction(*this, args);
  } catch (...) {
    if (!budget.ended()) throw;
  }
  if (!budget.ended()) return result;
  // Ended by the budget: said and counted against the script (its third switches it off,
  // so timers and tweens calling it again cost nothing), and the game that called goes on.
  if (ScriptHost* host = interp.script) {
    runtime::Ref<runtime::Object> hold(host->hostObject());
    host->budgetEnded();
  } else {
    runtime::trace(runtime::WorkBudget::message());
  }
  return runtime::Dynamic();
}

}  // namespace hscriptBase
