#pragma once
// The interpreter of the script language. One instance belongs to each script host; it
// runs parsed programs (Program) as the code the compiler makes of them (Compiler, the
// one evaluator), keeps the script's globals (Variables) and its local scopes, and
// reaches the game's objects only through the runtime's registry and by-name access.
// What is not evaluation stays here: the overridable operations, calls and their frames,
// scopes, signals, errors, the budget's steps and the heap count.
//
// Locals live on one stack of (name, entry) slots: a function call pushes the locals its
// function value captured and its parameters, a block or loop cuts the stack back to
// where it began, and lookups search from the top down to the current call's base.
// break, continue and return set a signal that every evaluation step checks; no C++
// exception is thrown for them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hscriptBase/BinaryOps.h"
#include "hscriptBase/Error.h"
#include "hscriptBase/LocalEntry.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Operators.h"
#include "hscriptBase/Program.h"
#include "hscriptBase/ScriptFunction.h"
#include "hscriptBase/ScriptHost.h"
#include "hscriptBase/Stop.h"
#include "hscriptBase/Variables.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/WorkBudget.h"

namespace runtime {
class ArrayBase;
struct Member;
}  // namespace runtime

namespace hscriptBase {

class BinopTable;
class Compiler;
class Parser;
class ScriptFunction;
struct InterpLink;

class Interp : public runtime::Object {
  VORTA_CLASS(Interp)
  Interp();
  ~Interp() override;

  // Nested script calls deeper than this raise "Stack overflow" (so does a C++ stack that
  // is nearly used up, whichever comes first).
  static constexpr int kMaxCallDepth = 5000;

  // Fields scripts and hosts reach by name.
  bool typecheck = false;
  bool resumeError = false;
  bool inFunc = false;
  bool inTry = false;
  int depth = 0;
  runtime::Dynamic returnValue;
  Parser* parser = nullptr;
  ScriptHost* script = nullptr;

  Variables& variables() { return *variables_; }
  // Replaces the globals with a new table of the initial names (null, true, false, trace
  // and the basic classes).
  void resetVariables();
  runtime::Ref<Variables> variablesRef() const { return variables_; }
  std::unordered_set<Symbol>& dynamicFuncs() { return dynamicFuncs_; }

  // Runs a whole program: a fresh local scope, depth 0; the value of the program or of
  // its top-level return. Placement of package and import is checked afterwards. The top
  // level runs compiled (see Compiler::program), as bodies do.
  runtime::Dynamic execute(std::shared_ptr<const Program> program);
  // The same for one node of a program (a class member's body or initial value), as a
  // body; the placement check applies only to a whole program.
  runtime::Dynamic run(std::shared_ptr<const Program> program, ExprId root);

  // Evaluates one node of the program being run, in the running scope (outer: the
  // encoded modifier passed by the enclosing construct, see Program::declModifier). Its
  // code is compiled on its first evaluation and kept in the program.
  runtime::Dynamic expr(ExprId e, std::uint8_t outer = 0);
  // A function or program body: turns the return signal into the value.
  runtime::Dynamic exprReturn(ExprId e, std::uint8_t outer = 0);

  // The overridable operations, in table order.
  virtual runtime::Dynamic posInfos();
  virtual runtime::Dynamic assign(ExprId target, ExprId value);
  virtual runtime::Dynamic resolve(Symbol name);
  virtual runtime::Dynamic get(const runtime::Dynamic& o, Symbol field);
  virtual runtime::Dynamic set(const runtime::Dynamic& o, Symbol field, const runtime::Dynamic& value);
  virtual runtime::Dynamic fcall(const runtime::Dynamic& o, Symbol field, runtime::Args args);
  virtual runtime::Dynamic call(const runtime::Dynamic& receiver, const runtime::Dynamic& fn, runtime::Args args);
  virtual runtime::Dynamic cnew(Symbol className, runtime::Args args);

  // The write of a global, with the type check of typed globals.
  void setVar(Symbol name, const runtime::Dynamic& value);

  static bool isMap(const runtime::Dynamic& v);
  static runtime::Dynamic getMapValue(const runtime::Dynamic& map, const runtime::Dynamic& key);
  static void setMapValue(const runtime::Dynamic& map, const runtime::Dynamic& key, const runtime::Dynamic& value);

  // Calls a function value of this interpreter with an argument list.
  runtime::Dynamic callFunction(ScriptFunction& f, runtime::Args args);

  // Raises a running error at the current node (nothing when resumeError is set).
  void raise(ErrorDef e);
  Error makeError(ErrorDef e) const;

  // The current local scope.
  LocalEntry* findLocal(Symbol name) const;
  std::vector<std::pair<Symbol, runtime::Dynamic>> currentLocals() const;

  // Position of the node evaluated last: origin and line, or "SScript"/0 before any.
  std::string currentOrigin() const;
  int currentLine() const;
  // The node evaluated last, as a record {e, pmin, pmax, origin, line}; null before any.
  runtime::Dynamic curExprRecord() const;

  // Drops the captured locals of every function value this interpreter made, which
  // breaks the reference cycles closures form; afterwards they return null when called.
  // While a run or call is in progress the drop waits until it has ended.
  void dispose();

  // The value of the exception being handled: an error record as an ErrorValue, a
  // thrown script value as itself, any other failure as its text.
  static runtime::Dynamic caughtValue();
  // Its text; never throws itself (a thrown value's text form could fail in turn).
  static std::string caughtText();
  // The items of an argument array handed over by name (null or a non-array: none).
  static std::vector<runtime::Dynamic> argList(const runtime::Dynamic& args);

  // At the end of a call for `script`: what the call grew things by (`grown`) goes onto
  // the script's running heap count, and once that count has grown by a quarter of what
  // one script may hold (or passes it) since the variables (and the locals its closures
  // keep) were last measured, they are measured again and the count becomes what they
  // hold.
  void countHeap(const std::string& script, std::size_t grown);

  // Bookkeeping of live function values (ScriptFunction's constructor and destructor).
  void linkFunction(ScriptFunction* f);
  void unlinkFunction(ScriptFunction* f);
  const std::shared_ptr<InterpLink>& link() const { return link_; }

 protected:
  // Every step takes the general path: code is compiled in the general mode (names are
  // found through resolve(), fields read and written through get() and set(), every
  // operator offered to the operator table, calls made through call()). Set, for good, by
  //  - the class-capable interpreter (InterpEx), whose names resolve through its class;
  //  - a script reading this interpreter's `binops` (InterpAccess::binops), so that every
  //    operator meets the table, which the script may change.
  bool generalPathsOnly_ = false;
  const Program* program() const { return ctx_; }
  std::string_view text(Symbol s) const { return Names::text(s); }

 private:
  friend class ScriptFunction;
  friend class Compiler;
  friend class StoreCompiler;
  friend class DeclarationCompiler;
  friend class CallCompiler;
  friend class NumberCompiler;
  // Scripts drive an interpreter's steps one at a time through it.
  friend class InterpAccess;
  struct CallFrame;
  // While it lives, the declared slots of the running call's frame are entries on the
  // stack, found by name by code compiled for a node on its own; then their values go
  // back.
  struct ExposedFrame {
    explicit ExposedFrame(Interp& in);
    // The declared slots of the frame made entries on the stack, their values moved there.
    static void declare(Interp& in);
    ~ExposedFrame();
    ExposedFrame(const ExposedFrame&) = delete;
    ExposedFrame& operator=(const ExposedFrame&) = delete;
    Interp& in;
    std::size_t mark;
    FrameSlot* frame;
    std::uint32_t size;
  };

  // The code of node e of p for a use, in the mode the interpreter is in: compiled on its
  // first use, then kept in the program (bodies and assignments, which need more than a
  // node, are made by their callers).
  const Program::Compiled* codeOf(const Program& p, ExprId e, std::uint8_t outer, Program::Use use);
  // A block left by a signal. Break and continue drop its locals, so a loop that
  // continues a million times does not keep a million of them; a return leaves them to
  // the call, which drops them all.
  runtime::Dynamic leaveBlock(std::size_t mark) {
    if (sig_ != Stop::SReturn && stack_.size() > mark) restoreTo(mark);
    return runtime::Dynamic();
  }
  // An element of an array or map read or written; on null, an error (other values: a
  // read gives null, a write does nothing).
  runtime::Dynamic readElement(const runtime::Dynamic& container, const runtime::Dynamic& index);
  void writeElement(const runtime::Dynamic& container, const runtime::Dynamic& index, const runtime::Dynamic& v);
  // The field an EField node names in a plain structure, read in place (null for other
  // values, and when the structure lacks it).
  const runtime::Dynamic* anonField(const runtime::Dynamic& o, ExprId node);
  // The registered field or property an EField node names on an engine object whose
  // class reads fields the plain way (null otherwise: the by-name read applies).
  const runtime::Member* engineField(const runtime::Dynamic& o, ExprId node);
  // run(), or execute() with the top level's compiled code.
  runtime::Dynamic runProgram(std::shared_ptr<const Program> program, ExprId root, const Program::Compiled* code);
  void checkPlacement(const Program& program);

  // The loops, on the code of their parts (InterpSteps.h).
  template <class Cond, class Body>
  void whileLoopWith(Cond&& cond, Body&& body);
  template <class Iterable, class Body>
  void forLoopWith(Symbol name, Iterable&& iterable, Body&& body);
  // The rounds of a for loop over it: bind gives the loop variable each value.
  template <class Bind, class Body>
  void iterateWith(runtime::Dynamic it, Bind&& bind, Body&& body);
  static runtime::ArrayBase* asArray(const runtime::Dynamic& v);
  runtime::Dynamic makeIterator(const runtime::Dynamic& v);
  // After a loop body: true when the loop must stop (break or a passing signal).
  bool loopSignal() {
    switch (sig_) {
      case Stop::None:
        return false;
      case Stop::SContinue:
        sig_ = Stop::None;
        return false;
      case Stop::SBreak:
        sig_ = Stop::None;
        return true;
      case Stop::SReturn:
        return true;
    }
    return true;
  }

  // The new value of "++" or "--" on a name or field: a text appends the step's text,
  // anything else adds it as a number.
  static runtime::Dynamic stepped(const runtime::Dynamic& old, int step);
  // A compound assignment to a field or element whose object, or container and index,
  // are known: the old value, then the operand (value(), which may stop on a signal:
  // null then), the result stored (InterpSteps.h).
  template <class Value>
  runtime::Dynamic assignOpField(const runtime::Dynamic& o, Symbol field, Value&& value, BinaryOps::Rule fop);
  template <class Value>
  runtime::Dynamic assignOpElement(const runtime::Dynamic& container, const runtime::Dynamic& index, Value&& value,
                                   BinaryOps::Rule fop);
  // "++" or "--" on a field or element so known.
  runtime::Dynamic stepField(const runtime::Dynamic& o, Symbol field, bool prefix, int step);
  runtime::Dynamic stepElement(const runtime::Dynamic& container, const runtime::Dynamic& index, bool prefix, int step);
  // "++" or "--" on a local holding a number (the usual counter), in place; false, with
  // nothing done, for any other value.
  static bool stepLocal(LocalEntry* l, bool prefix, int step, runtime::Dynamic& result) {
    if (!l) return false;
    if (l->r.isInt()) {
      int old = l->r.asInt();
      std::int64_t now = std::int64_t(old) + step;
      l->r = now >= -1 && now <= 255 ? runtime::Dynamic(int(now)) : runtime::Dynamic(double(now));
      result = prefix ? l->r : runtime::Dynamic(old);
      return true;
    }
    if (l->r.isFloat()) {
      double old = l->r.asFloat();
      l->r = Operators::box(old + step);
      result = prefix ? l->r : runtime::Dynamic(old);
      return true;
    }
    return false;
  }

  void declareLocal(Symbol name, LocalEntry* entry) { stack_.push_back(LocalSlot{name, LocalRef(entry)}); }
  void restoreTo(std::size_t mark) {
    while (stack_.size() > mark) stack_.pop_back();
  }
  // Puts a caller's scope back as it was before a call entered its callee.
  void restoreScope(std::size_t top, std::size_t base, std::size_t locals, FrameSlot* frame, std::uint32_t frameSize,
                    int callDepth) {
    restoreTo(top);
    base_ = base;
    locals_ = locals;
    frame_ = frame;
    frameSize_ = frameSize;
    depth = callDepth;
  }
  const runtime::Dynamic* globalSlot(ExprId node, Symbol name) {
    // The place found last time, while the globals are the same table.
    Program::GlobalCache& cache = ctx_->globalCache(node);
    auto* slot = static_cast<Variables::Slot*>(cache.slot);
    if (slot && cache.table == variables_->id() && slot->present) [[likely]]
      return &slot->value;
    return findGlobalSlot(node, name);
  }
  const runtime::Dynamic* findGlobalSlot(ExprId node, Symbol name);
  // A number worked out on plain numbers, or none (a name that does not hold one).
  // (Returned in registers: the value and whether there is one.)
  struct Number {
    double value;
    bool ok;
  };
  // The field an EField node names, read the plain way: a structure's in place, an engine
  // object's registered member, anything else by name (which may run code, so o is held).
  runtime::Dynamic readField(const runtime::Dynamic& o, ExprId node, Symbol field);
  // Its number, when it holds one, on an object that is no structure: an engine object's
  // plain data member (properties, which may run code to read, count as none).
  Number engineNumber(const runtime::Dynamic& o, ExprId node);
  // The same field written: a structure's in its place, as setting it by name would,
  // anything else set by name.
  runtime::Dynamic writeField(const runtime::Dynamic& o, ExprId node, Symbol field, const runtime::Dynamic& v);
  // Makes a program the one being run.
  void enter(const Program* p) {
    ctx_ = p;
    steps_ = p ? p->steps() : nullptr;
    consts_ = p ? p->constants() : nullptr;
    lists_ = p ? p->lists() : nullptr;
  }
  void checkTyped(const CType* t, const runtime::Dynamic& v, Symbol name);
  bool typeAccepts(const std::string& declared, const runtime::Dynamic& v, std::string& actual);
  std::string modifierText(std::uint8_t code) const;
  // fn as a function value of this interpreter, or null.
  ScriptFunction* ownFunction(const runtime::Dynamic& fn) const {
    // The type records are compared by address only: a miss costs the general call.
    runtime::Object* o = fn.asObject();
    if (!o || &typeid(*o) != &typeid(ScriptFunction)) return nullptr;
    auto* f = static_cast<ScriptFunction*>(o);
    return f->link.get() == link_.get() ? f : nullptr;
  }
  // One step of the work budget, at every call and loop round: a call from the game
  // that runs too long ends here.
  static void budgetStep() {
    if (runtime::WorkBudget::step()) [[unlikely]]
      budgetEnded();
  }
  // The same before a call of a game function.
  static void gameCallStep() {
    if (runtime::WorkBudget::gameCallStep()) [[unlikely]]
      budgetEnded();
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void budgetEnded();
  void checkStack() {
    budgetStep();
    char here;
    if (depth >= kMaxCallDepth || reinterpret_cast<std::uintptr_t>(&here) < stackLimit_) [[unlikely]]
      stackOverflow();
  }
  [[noreturn]] void stackOverflow();
  // After a body: turns a return signal into the value; break or continue outside a loop
  // is an error.
  void takeSignal(runtime::Dynamic& v);
  // The arguments of a call whose count differs from the declaration's: optional
  // parameters filled from the left, missing ones null (too few required: an error).
  // (owned: the arguments are the caller's temporaries, which the parameters take over.)
  runtime::Dynamic enterFunction(ScriptFunction& f, runtime::Args args, bool owned = false);
  // callFunction on arguments the caller made for the call alone.
  runtime::Dynamic callOwned(ScriptFunction& f, runtime::Args args) {
    if (args.size() != f.args.size()) [[unlikely]]
      return callFunction(f, args);
    checkStack();
    return enterFunction(f, args, true);
  }
  runtime::Args fitArguments(const ScriptFunction& f, runtime::Args args, std::vector<runtime::Dynamic>& rebuilt);

  runtime::Ref<Variables> variables_;
  // What the variables held when last measured.
  std::size_t measuredHeap_ = 0;
  std::unordered_set<Symbol> dynamicFuncs_;
  std::vector<LocalSlot> stack_;
  std::size_t base_ = 0;
  // Where a compiled call's own locals (its parameters, then what its body declares)
  // begin: past the locals its function value captured.
  std::size_t locals_ = 0;
  // The own locals of the running compiled call when nothing can capture them: slots of
  // its frame (null when they are entries on the stack past locals_), and how many are
  // in view of code that lists locals (none while exposed).
  FrameSlot* frame_ = nullptr;
  std::uint32_t frameSize_ = 0;
  // The arguments handed to the compiled body about to run (owned: its to take over).
  runtime::Args callArgs_;
  bool callArgsOwned_ = false;
  std::uintptr_t stackLimit_ = 0;  // lowest usable address of the C++ stack
  static int activeRuns_;          // runs under way in every interpreter, see run()
  Stop sig_ = Stop::None;

  // The program being run, and the node entered last (which error positions use).
  const Program* ctx_ = nullptr;
  const Program::Step* steps_ = nullptr;      // ctx_'s
  const runtime::Dynamic* consts_ = nullptr;  // ctx_'s
  const std::int32_t* lists_ = nullptr;       // ctx_'s
  const Program* curProgram_ = nullptr;
  ExprId cur_ = kNoExpr;
  // Keeps the programs above alive between runs.
  std::shared_ptr<const Program> ctxHold_;
  std::shared_ptr<const Program> curHold_;

  std::shared_ptr<InterpLink> link_;
  ScriptFunction* liveFunctions_ = nullptr;
  // The operator table scripts read as `binops`, made on its first read; from then on
  // every binary operator of code on the general paths calls an entry a script replaced
  // (InterpAccess).
  runtime::Ref<BinopTable> binops_;
  // The parser object a script linked with setPsr or by writing `parser`.
  runtime::Dynamic parserValue_;
  // Runs and calls in progress; dispose() waits for them.
  int busy_ = 0;
  bool disposePending_ = false;
  struct Busy;
};

}  // namespace hscriptBase
