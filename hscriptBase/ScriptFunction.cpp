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

std::size_t ScriptFunction::bytesWith(std::size_t captures) {
  // The object and its list of captured locals as the allocator hands them out.
  constexpr std::size_t kBlock = 16;
  return sizeof(ScriptFunction) + kBlock + (captures ? captures * sizeof(LocalSlot) + kBlock : 0);
}

std::size_t ScriptFunction::keeps(std::vector<runtime::Dynamic>& values, std::unordered_set<const void*>& seen) const {
  std::size_t bytes = bytesWith(captured.capacity());
  for (const LocalSlot& local : captured) {
    const LocalEntry* entry = local.entry.get();
    if (!entry || !seen.insert(entry).second) continue;
    bytes += sizeof(LocalEntry);
    values.push_back(entry->r);
  }
  return bytes;
}

runtime::Dynamic ScriptFunction::call(runtime::Args args) {
  if (!link || !link->interp) return runtime::Dynamic();
  runtime::Ref<ScriptFunction> keep(this);
  // The call may end its own script (a third strike switches it off, a call back into
  // the game may stop it): the interpreter stays until the call is over.
  runtime::Ref<Interp> held(link->interp);
  // The game calls script functions outside hooks too (timers, tweens): those calls
  // have a budget of their own.
  Interp& interp = *held;
  static const std::string kWhat = "a function";
  const std::string where = runtime::WorkBudget::running() ? std::string()
                            : interp.script                 ? interp.script->budgetName()
                                                            : interp.currentOrigin();
  runtime::WorkBudget::Call budget(where, kWhat);
  if (budget.refused()) return runtime::Dynamic();
  runtime::Dynamic result;
  // Counted once the call is over, however it ended, while its budget still runs; not
  // once the interpreter was let go of (its script's memory is forgotten).
  struct CountHeap {
    Interp& interp;
    const InterpLink& link;
    const std::string& where;
    bool outermost;
    ~CountHeap() {
      if (outermost && link.interp == &interp) interp.countHeap(where, runtime::WorkBudget::charged());
    }
  } countHeap{interp, *link, where, budget.outermost()};
  try {
    result = interp.callFunction(*this, args);
  } catch (...) {
    if (!budget.ended()) {
      // Called from inside a script, the failure is that script's to catch.
      if (!budget.outermost()) throw;
      // The game called it outside any script (a timer, a tween, a signal): the failure
      // is said in one line, and the game goes on.
      runtime::trace(where + ": " + kWhat + " failed: " + Interp::caughtText());
      return runtime::Dynamic();
    }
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
