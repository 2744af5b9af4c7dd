#pragma once
// The calls the compiler makes. On the usual paths a function called by name has its
// arguments put straight into the slots of a frame, which is the callee's own when the
// callee is the script function the site entered last (entered directly, without the
// general call); a method of an engine object or class is the one the site found last
// for that class; "push" on an untyped array and exists, get, set and remove on text and
// integer maps run in place. On the general paths a method goes through fcall() and
// anything else through call().
#include <cstddef>
#include <vector>

#include "hscriptBase/Compiler.h"

namespace hscriptBase {

class CallCompiler {
 public:
  using Code = Compiler::Code;
  explicit CallCompiler(Compiler& c) : c_(c) {}

  Code call(ExprId e);
  Code generalCall(ExprId e);

 private:
  using Operand = Compiler::Operand;
  using Arith = Compiler::Arith;
  using Body = Compiler::Body;
  using Layout = Compiler::Layout;
  using Step = Program::Step;
  // What a call by name found last: the callee's compiled body (Interp's
  // ScriptFunction::compiled), and that body when it can be entered directly (a frame of
  // plain slots, as many parameters as the site passes); the frame room to make.
  struct Callee {
    const Program::Compiled* seen = nullptr;
    const Body* body = nullptr;
    std::size_t room = 0;
  };
  // The frame a call by name fills with its arguments before it knows the callee, and
  // the caller's scope it puts back, however the call ends.
  struct DirectFrame {
    Interp& in;
    FrameSlot* slots;
    std::size_t built = 0;
    bool entered = false;
    std::size_t base = 0, locals = 0, top = 0;
    FrameSlot* frame = nullptr;
    std::uint32_t frameSize = 0;
    int depth = 0;
    ~DirectFrame();
  };
  // A call by name on the usual paths.
  Code byName(ExprId e);
  // A call of exists, get, set or remove on a text or integer map: run on the map in
  // place; null for other calls.
  Code mapMethod(ExprId e);
  // "push" of one value on an untyped array, in place; null for other calls.
  Code arrayPush(ExprId e);
  // A method call by name on o, as Interp::fcall makes it, through the site's cache.
  static runtime::Dynamic callMethod(Interp& in, const runtime::Dynamic& o, Symbol name, MethodCache& methods,
                                     const ArgList& list);
  // The arguments of a call: names and constants read in place, the rest by closures.
  std::vector<Operand> arguments(ExprId e);
  // The arguments of a call worked out in order into out; false when a signal stopped it.
  static bool evaluate(Interp& in, const std::vector<Code>& codes, ArgList& out);
  static runtime::Dynamic enterDirect(Interp& in, ScriptFunction& f, const Body& body, DirectFrame& frame);
  // The call the usual way, on the arguments in frame (taken over).
  static runtime::Dynamic callBuilt(Interp& in, const runtime::Dynamic& fn, ScriptFunction* f, DirectFrame& frame);
  static void learn(Interp& in, Callee& callee, const ScriptFunction& f, std::size_t count);
  Compiler& c_;
};

}  // namespace hscriptBase
