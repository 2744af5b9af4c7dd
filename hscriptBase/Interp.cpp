/*
 * Runs compiled script code against one shared state: a stack of local slots, the global table in
 * variables_, the running program with its current node, and a pending stop signal. execute() and
 * run() fetch or build the code of a root and pass it to runProgram(), which resets the scope
 * first. Function calls go through callFunction() to enterFunction(), whose CallFrame puts the
 * caller's scope back by destructor. The member, element and map helpers try exact types before
 * the general by-name rules. Errors sent through raise() carry the current node's position and are
 * dropped when resumeError is set.
 */
#include "hscriptBase/Interp.h"

#include <pthread.h>

#include <algorithm>
#include <optional>
#include <cctype>
#include <cmath>
#include <typeinfo>

#include "hscriptBase/ArgList.h"
#include "hscriptBase/BinopTable.h"
#include "hscriptBase/Compiler.h"
#include "hscriptBase/Containers.h"
#include "hscriptBase/ErrorValue.h"
#include "hscriptBase/IntIterator.h"
#include "hscriptBase/InterpAccess.h"
#include "hscriptBase/InterpSteps.h"
#include "hscriptBase/Operators.h"
#include "hscriptBase/ScriptFunction.h"
#include "hscriptBase/Tools.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/BuiltinClasses.h"
#include "runtime/ClassValue.h"
#include "runtime/EnumValue.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptObjects.h"
#include "runtime/ScriptOutput.h"
#include "runtime/WorkBudget.h"
#include "runtime/Trace.h"
#include "runtime/haxe/IMap.h"
#include "runtime/haxe/ds/EnumValueMap.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/ObjectMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

using runtime::Args;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// Whether o is exactly of class T. The type records are compared by address only (not
// even their names read): a miss there costs a string comparison in the usual test, and
// callers take the general path on a miss anyway.
template <class T>
bool exactly(const runtime::Object& o) {
  return &typeid(o) == &typeid(T);
}

// Field names are short: compared in line, without a call to memcmp.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Looked up once, so that asArray() can settle the usual case with one comparison of pointers.
const runtime::ClassInfo* arrayClass() {
  static const runtime::ClassInfo* c = runtime::ArrayBase::staticClass();
  return c;
}

// The lowest usable address of this thread's stack (plus a safety margin), found once.
std::uintptr_t stackLimit() {
  // Scripts run on the main thread only, so the limit is found once.
  static const std::uintptr_t limit = [] {
    pthread_attr_t attr;
    std::uintptr_t low = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr) {
        // The limit lies above the stack's low end by a quarter of its size, at most 1 MiB: an 8
        // MiB stack keeps 1 MiB in reserve, a 2 MiB stack 512 KiB. If the attributes can't be
        // read, low stays 0 and the address test in runProgram() never trips.
        std::size_t margin = std::min<std::size_t>(size / 4, 1u << 20);
        low = reinterpret_cast<std::uintptr_t>(addr) + margin;
      }
      pthread_attr_destroy(&attr);
    }
    return low;
  }();
  return limit;
}

}  // namespace

// Must be called from inside a catch handler, because the bare throw raises the exception being
// handled again to find its type; with none active it would end the process. Handlers are tried in
// order, so the specific types stand before std::exception.
Dynamic Interp::caughtValue() {
  try {
    throw;
  } catch (const Error& e) {
    return Dynamic(runtime::make<ErrorValue>(e));
  } catch (const runtime::ScriptError& e) {
    return e.value();
  } catch (const std::exception& e) {
    return Dynamic(e.what());
  } catch (...) {
    return Dynamic("Unknown error");
  }
}

// Anything that is not an array gives an empty list, so the call made with it goes on without
// arguments.
std::vector<Dynamic> Interp::argList(const Dynamic& args) {
  if (auto* a = args.as<runtime::ArrayBase>()) return a->toVector();
  return {};
}

// Turning the caught value into text can itself throw, so a second failure ends here in a fixed
// text instead of leaving the caller's handler.
std::string Interp::caughtText() {
  try {
    return caughtValue().toString();
  } catch (...) {
    return "Unknown error";
  }
}

// Counts the runs and calls in progress. A dispose() asked for while the count is above zero is
// only noted in disposePending_, and the last Busy to end carries it out, so running code doesn't
// lose its stack from under it.
struct Interp::Busy {
  Interp& in;
  explicit Busy(Interp& i) : in(i) { ++in.busy_; }
  ~Busy() {
    if (--in.busy_ == 0 && in.disposePending_) in.dispose();
  }
};

// ---------------------------------------------------------------------------------
// Construction and globals

Interp::Interp() : link_(std::make_shared<InterpLink>()) {
  // The link has to point here before scripts can run: the trace function made by resetVariables()
  // reaches the interpreter through it, and dispose() clears the pointer to tell such holders that
  // the interpreter is gone.
  link_->interp = this;
  stackLimit_ = stackLimit();
  stack_.reserve(64);
  resetVariables();
}

void Interp::resetVariables() {
  // The table is replaced, not emptied. findGlobalSlot() tells by the table's id whether a place
  // remembered by a node belongs to the table in use.
  variables_ = runtime::make<Variables>();
  const auto& builtins = runtime::BuiltinClasses::get();
  Variables& v = *variables_;
  v.put(Names::intern("null"), Dynamic());
  v.put(Names::intern("true"), Dynamic(true));
  v.put(Names::intern("false"), Dynamic(false));
  // The trace function can be stored somewhere that outlives the interpreter, so it holds the link
  // weakly and returns null once the interpreter has been disposed or destroyed.
  std::weak_ptr<InterpLink> weak = link_;
  v.put(Names::intern("trace"),
        Dynamic(runtime::makeFunction(
            [weak](Args args) -> Dynamic {
              auto l = weak.lock();
              if (!l || !l->interp) return Dynamic();
              Interp& in = *l->interp;
              Dynamic p = in.posInfos();
              Dynamic first = args.empty() ? Dynamic() : args[0];
              std::string line =
                  p.get("fileName").toString() + ":" + p.get("lineNumber").toString() + ": " + first.toString();
              if (args.size() > 1) {
                auto rest = runtime::make<runtime::Array>(std::vector<Dynamic>(args.begin() + 1, args.end()));
                p.set("customParams", Dynamic(rest));
                for (const Dynamic& extra : rest->items) line += ", " + extra.toString();
              }
              // A line the output allowance refuses is dropped, and the script goes on as if it
              // had been written.
              if (runtime::ScriptOutput::allow(line.size() + 1)) runtime::trace(line);
              return Dynamic();
            },
            -1, runtime::FunctionWork::Script)));
  v.put(Names::intern("Bool"), Dynamic(runtime::ClassValue::of(builtins.boolClass)));
  v.put(Names::intern("Int"), Dynamic(runtime::ClassValue::of(builtins.intClass)));
  v.put(Names::intern("Float"), Dynamic(runtime::ClassValue::of(builtins.floatClass)));
  v.put(Names::intern("String"), Dynamic(runtime::ClassValue::of(builtins.stringClass)));
  v.put(Names::intern("Dynamic"), Dynamic(runtime::ClassValue::of(builtins.dynamicClass)));
  v.put(Names::intern("Array"), Dynamic(runtime::ClassValue::of(arrayClass())));
}

// Nothing can be postponed past the destructor, so the count is zeroed first; otherwise dispose()
// might only note the request and return.
Interp::~Interp() {
  busy_ = 0;
  dispose();
}

void Interp::dispose() {
  if (busy_ > 0) {
    disposePending_ = true;
    return;
  }
  disposePending_ = false;
  link_->interp = nullptr;
  // Destroying a captured value can destroy another function and change the list being walked. The
  // captures are therefore moved out of all live functions first, then the links are cut, and only
  // when the list is empty are the values let go. Emptying the captures also releases functions
  // that hold one another through captured locals.
  std::vector<std::vector<LocalSlot>> dropped;
  for (ScriptFunction* f = liveFunctions_; f; f = f->nextLive) dropped.push_back(std::move(f->captured));
  for (ScriptFunction* f = liveFunctions_; f;) {
    ScriptFunction* next = f->nextLive;
    f->prevLive = f->nextLive = nullptr;
    f = next;
  }
  liveFunctions_ = nullptr;
  // The slots are moved aside and stack_ and base_ reset before the values are destroyed, so
  // anything a destructor sets off finds an empty stack, not a half-destroyed one.
  std::vector<LocalSlot> stack = std::move(stack_);
  stack_.clear();
  base_ = 0;
  dropped.clear();
  stack.clear();
  variables_->clearAll();
}

// Puts f at the head of the list. f must not be in it already, and its prevLive must be null, as
// unlinkFunction() and dispose() leave it, since only nextLive is set here.
void Interp::linkFunction(ScriptFunction* f) {
  f->nextLive = liveFunctions_;
  if (liveFunctions_) liveFunctions_->prevLive = f;
  liveFunctions_ = f;
}

// Changes nothing for a function that is already out of the list: both its links are null and the
// head is another function or null. Functions that outlive dispose() rely on this, as their links
// were cut there.
void Interp::unlinkFunction(ScriptFunction* f) {
  if (f->prevLive) f->prevLive->nextLive = f->nextLive;
  if (f->nextLive) f->nextLive->prevLive = f->prevLive;
  if (liveFunctions_ == f) liveFunctions_ = f->nextLive;
  f->prevLive = f->nextLive = nullptr;
}

// ---------------------------------------------------------------------------------
// Errors and positions

Error Interp::makeError(ErrorDef e) const {
  // Before any node has been entered there is no position to report, so the error gets zeros and
  // the fixed origin "SScript".
  if (!curProgram_ || cur_ < 0) return Error(std::move(e), 0, 0, "SScript", 0);
  const Tree& t = curProgram_->tree();
  return Error(std::move(e), t.pmin(cur_), t.pmax(cur_), t.origin(), t.line(cur_));
}

// Returns normally when resumeError is set, so a caller must have a value to go on with: resolve()
// then returns null, and set() returns the value it was given.
void Interp::raise(ErrorDef e) {
  if (resumeError) return;
  throw makeError(std::move(e));
}

void Interp::countHeap(const std::string& script, std::size_t grown) {
  using runtime::ScriptMemory;
  if (script.empty()) return;
  try {
    // Measuring walks all the script's values, so most of the time the stored figure plus the
    // growth is simply recorded. A measurement is made once that estimate passes the last measured
    // size by a quarter of the limit, or passes the limit itself. With a limit of 400 and a last
    // measurement of 100, an estimate of 200 is only recorded and one of 201 is measured.
    std::size_t heap = ScriptMemory::heap(script) + grown;
    if (heap > measuredHeap_ + ScriptMemory::perScript / 4 || heap > ScriptMemory::perScript) {
      // The game's own work: the measuring is not the script's.
      runtime::WorkBudget::HostWork host;
      std::vector<Dynamic> values;
      for (Symbol name : variables_->names())
        if (Variables::Slot* slot = variables_->lookup(name)) values.push_back(slot->value);
      // Every function value the script made, wherever it is kept (a list of its own, a
      // timer of the game), with what it captured: a top-level local lives on in them.
      for (ScriptFunction* f = liveFunctions_; f; f = f->nextLive) values.push_back(Dynamic(f));
      heap = measuredHeap_ = ScriptMemory::sizeOf(std::move(values), ScriptMemory::perScript);
    }
    ScriptMemory::setHeap(script, heap);
  } catch (...) {
    // Run at the end of a call that may be unwinding: a failed count waits for the next.
  }
}

std::string Interp::currentOrigin() const {
  return curProgram_ && cur_ >= 0 ? curProgram_->origin() : std::string("SScript");
}

int Interp::currentLine() const { return curProgram_ && cur_ >= 0 ? curProgram_->tree().line(cur_) : 0; }

// Here "e" holds the name of the node's kind as text, not an enum value with the node's parts as
// in the records made by ExprValues. Null before any node has been entered.
Dynamic Interp::curExprRecord() const {
  if (!curProgram_ || cur_ < 0) return Dynamic();
  const Tree& t = curProgram_->tree();
  auto r = runtime::make<runtime::Anon>();
  r->setField("e", Dynamic(std::string(exprKindName(t.kind(cur_)))));
  r->setField("pmin", Dynamic(t.pmin(cur_)));
  r->setField("pmax", Dynamic(t.pmax(cur_)));
  r->setField("origin", Dynamic(t.origin()));
  r->setField("line", Dynamic(t.line(cur_)));
  return Dynamic(r);
}

Dynamic Interp::posInfos() {
  auto p = runtime::make<runtime::Anon>();
  p->setField("fileName", Dynamic(currentOrigin()));
  p->setField("lineNumber", Dynamic(currentLine()));
  return Dynamic(p);
}

std::string Interp::modifierText(std::uint8_t code) const {
  // The inline forms are tested first, so an inline declaration reads "inline" whatever its
  // visibility; the others read "public" or "private".
  Modifier m = Modifier::decode(code);
  switch (m.f) {
    case ModifierField::InlineFunc:
    case ModifierField::InlineVar:
    case ModifierField::InlineFinal:
      return "inline";
    default:
      return m.isPublic ? "public" : "private";
  }
}

int Interp::activeRuns_ = 0;

void Interp::budgetEnded() { runtime::WorkBudget::raise(); }

// Throws directly instead of going through raise(), so that resumeError can't let runaway
// recursion carry on.
void Interp::stackOverflow() { throw makeError(ErrorDef::make(ErrorKind::ECustom, "Stack overflow")); }

// ---------------------------------------------------------------------------------
// Scopes

LocalEntry* Interp::findLocal(Symbol name) const {
  // Searched from the top down, so the latest declaration of a name hides earlier ones, and only
  // as far as base_, below which lie the callers' locals. Locals kept in frame_ are not seen here;
  // ExposedFrame moves them onto the stack for code that looks names up.
  for (std::size_t i = stack_.size(); i > base_; --i)
    if (stack_[i - 1].sym == name) return stack_[i - 1].entry.get();
  return nullptr;
}

// Collects from newest to oldest and keeps the first value met for each name, then reverses.
// Declaring x = 1, y = 2 and a second x = 3 gives y = 2, x = 3. The search for shadowed names is
// linear, so the cost grows with the square of the number of locals.
std::vector<std::pair<Symbol, Dynamic>> Interp::currentLocals() const {
  std::vector<std::pair<Symbol, Dynamic>> out;
  auto add = [&](Symbol sym, const Dynamic& v) {
    bool shadowed = std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == sym; });
    if (!shadowed) out.emplace_back(sym, v);
  };
  // A call whose locals live in its frame: those sit between what it captured and
  // anything put on the stack since.
  std::size_t own = frameSize_ ? locals_ : base_;
  // Without a frame, own equals base_ and this loop covers the whole scope, leaving nothing for
  // the two after it.
  for (std::size_t i = stack_.size(); i > own; --i) add(stack_[i - 1].sym, stack_[i - 1].entry->r);
  for (std::uint32_t k = frameSize_; k > 0; --k)
    if (frame_[k - 1].sym != kNoSymbol) add(frame_[k - 1].sym, frame_[k - 1].entry.r);
  for (std::size_t i = own; i > base_; --i) add(stack_[i - 1].sym, stack_[i - 1].entry->r);
  std::reverse(out.begin(), out.end());
  return out;
}

const Dynamic* Interp::findGlobalSlot(ExprId node, Symbol name) {
  Variables& vars = *variables_;
  // The node remembers the slot it found last, which holds as long as the table's id is the same.
  // A name that isn't found is not remembered, so a global defined later is picked up on the next
  // evaluation.
  Program::GlobalCache& cache = ctx_->globalCache(node);
  auto* slot = static_cast<Variables::Slot*>(cache.slot);
  if (cache.table != vars.id() || !slot) {
    slot = vars.find(name);
    if (slot) {
      cache.table = vars.id();
      cache.slot = slot;
    }
  }
  // A slot can exist for a name that has no value at present, so presence is checked on each read,
  // even when the slot comes from the cache.
  if (slot && slot->present) return &slot->value;
  if (!resumeError) throw makeError(ErrorDef::make(ErrorKind::EUnknownVariable, Names::text(name)));
  // The caller gets a pointer, so the null it reads under resumeError must outlive this call.
  static const Dynamic null;
  return &null;
}

// Locals come before globals. An unknown name raises an error, or reads as null under resumeError.
Dynamic Interp::resolve(Symbol name) {
  if (LocalEntry* l = findLocal(name)) return l->r;
  if (Variables::Slot* s = variables_->lookup(name)) return s->value;
  raise(ErrorDef::make(ErrorKind::EUnknownVariable, Names::text(name)));
  return Dynamic();
}

void Interp::setVar(Symbol name, const Dynamic& value) {
  Variables::Slot* slot = variables_->lookup(name);
  // With typecheck on, the type of the value held now limits what may replace it; a variable that
  // doesn't exist yet counts as holding null. The type names are compared first. If they don't
  // fit, the old type's name is looked up among the globals, and a class found there is checked
  // against the new value's type. An old value of type "Anon" accepts anything.
  if (typecheck) {
    Dynamic old = slot ? slot->value : Dynamic();
    std::string oldType = Tools::getType(old, false);
    std::string newType = Tools::getType(value, false);
    if (!Tools::compatibleWithEachOther(oldType, newType) && oldType != newType && oldType != "Anon") {
      Variables::Slot* cls = variables_->lookup(Names::intern(oldType));
      Dynamic c = cls ? cls->value : Dynamic();
      if (!c.as<runtime::ClassValue>()) c = Dynamic();
      if (!Tools::compatibleWithEachOtherObjects(c, Tools::getType(value, true)))
        raise(ErrorDef::unmatchingType(oldType, newType, Names::text(name)));
    }
  }
  // Reached under resumeError after a mismatch too, in which case the new value is stored all the
  // same.
  variables_->put(name, value);
}

bool Interp::typeAccepts(const std::string& declared, const Dynamic& v, std::string& actual) {
  // Filled in before any return, because checkTyped() puts the actual type into its error text.
  actual = Tools::getType(v, false);
  Variables::Slot* cls = variables_->lookup(Names::intern(declared));
  Dynamic c = cls ? cls->value : Dynamic();
  if (!typecheck) return true;
  if (Tools::compatibleWithEachOther(declared, actual)) return true;
  if (actual == declared) return true;
  if (declared == "Anon") return true;
  // A global that has the declared name but is not a class counts as no class at all.
  if (!c.as<runtime::ClassValue>()) c = Dynamic();
  return Tools::compatibleWithEachOtherObjects(c, Tools::getType(v, true));
}

// A null t means that no type was written, and nothing is checked. The annotation is read through
// the running program's tree, so t must belong to that program.
void Interp::checkTyped(const CType* t, const Dynamic& v, Symbol name) {
  if (!t) return;
  // Only annotations that name a type are checked (Null<T> names T).
  std::optional<std::string> named = Tools::ctToType(ctx_->tree(), *t);
  if (!named) return;
  const std::string& declared = *named;
  std::string actual;
  if (!typeAccepts(declared, v, actual)) raise(ErrorDef::unmatchingType(declared, actual, Names::text(name)));
}

// ---------------------------------------------------------------------------------
// Running programs and function bodies

const Program::Compiled* Interp::codeOf(const Program& p, ExprId e, std::uint8_t outer, Program::Use use) {
  const Program::CodeKey key{e, outer, use, generalPathsOnly_};
  if (const Program::Compiled* code = p.compiled(key)) [[likely]]
    return code;
  switch (use) {
    case Program::Use::TopLevel:
      return p.keepCompiled(key, Compiler::program(p, generalPathsOnly_));
    case Program::Use::Value:
    case Program::Use::AsBody:
      return p.keepCompiled(key, Compiler::node(p, e, outer, use == Program::Use::AsBody, generalPathsOnly_));
    default:
      return nullptr;  // bodies and assignments know more than a node (see their callers)
  }
}

// Runs the whole program from its own root, compiled as top-level code. A program without a root
// has no code and gives null. The code pointer belongs to the program, which runProgram() keeps
// alive through ctxHold_.
Dynamic Interp::execute(std::shared_ptr<const Program> program) {
  ExprId root = program->root();
  const Program::Compiled* code = root >= 0 ? codeOf(*program, root, 0, Program::Use::TopLevel) : nullptr;
  return runProgram(std::move(program), root, code);
}

// Runs the given node, compiled the way a function body's node is. When root is not the program's
// own root, runProgram() leaves out the placement check.
Dynamic Interp::run(std::shared_ptr<const Program> program, ExprId root) {
  const Program::Compiled* code = root >= 0 ? codeOf(*program, root, 0, Program::Use::AsBody) : nullptr;
  return runProgram(std::move(program), root, code);
}

Dynamic Interp::runProgram(std::shared_ptr<const Program> program, ExprId root, const Program::Compiled* code) {
  // A run started from inside another (a script asking its host to run more text)
  // gives the outer run its scope back afterwards.
  struct Outer {
    Interp& in;
    bool nested;
    std::vector<LocalSlot> stack;
    std::size_t base;
    int depth;
    const Program* ctx;
    std::shared_ptr<const Program> hold;
    std::size_t locals;
    FrameSlot* frame;
    std::uint32_t frameSize;
    ~Outer() {
      // A run that was not nested leaves its scope and program as they are, so the locals can
      // still be read through currentLocals() after it ends. A nested run always hands back what
      // it took, also when it ends in an exception.
      if (!nested) return;
      in.stack_ = std::move(stack);
      in.base_ = base;
      in.locals_ = locals;
      in.frame_ = frame;
      in.frameSize_ = frameSize;
      in.depth = depth;
      in.enter(ctx);
      in.ctxHold_ = std::move(hold);
    }
  } outer{*this, busy_ > 0, {}, base_, depth, ctx_, nullptr, locals_, frame_, frameSize_};
  if (outer.nested) {
    // Taken only for a nested run, since the stack is cleared below and the outer run needs its
    // slots again afterwards.
    outer.stack = std::move(stack_);
    outer.hold = ctxHold_;
  }
  // Runs inside runs are calls made through the host (class-mode methods and
  // constructors, each instance with an interpreter of its own): runaway recursion
  // there ends in "Stack overflow" too, counted over every interpreter.
  struct Nesting {
    Nesting() { ++activeRuns_; }
    ~Nesting() { --activeRuns_; }
  } nesting;
  {
    // The address of a local shows how far the stack has grown downwards. The test comes before
    // the scope is reset, so the error still reports the node of the outer run that went too deep.
    char here;
    if (activeRuns_ > kMaxCallDepth || reinterpret_cast<std::uintptr_t>(&here) < stackLimit_) stackOverflow();
  }
  Busy busy(*this);
  depth = 0;
  stack_.clear();
  base_ = 0;
  locals_ = 0;
  frame_ = nullptr;
  frameSize_ = 0;
  // A stop signal left from earlier must not be taken for one of this run.
  sig_ = Stop::None;
  // ctx_ is a bare pointer, so the owner is stored before the program is entered.
  ctxHold_ = program;
  enter(program.get());
  Dynamic r = code ? (*code)(*this) : Dynamic();
  // Checked after the code has run: the program's effects have already happened when a misplaced
  // package or import is reported, and a run that throws doesn't get this far.
  if (root == program->root()) checkPlacement(*program);
  return r;
}

void Interp::checkPlacement(const Program& program) {
  const Tree& t = program.tree();
  ExprId root = program.root();
  if (root < 0 || t.kind(root) != ExprKind::EBlock) return;
  auto children = t.items(root);
  int packages = 0, imports = 0;
  for (std::size_t idx = 0; idx < children.size(); ++idx) {
    ExprId c = children[idx];
    if (c < 0) continue;
    // The index of the child's first occurrence (a node appears once in a block).
    auto first = int(std::find(children.begin(), children.end(), c) - children.begin());
    ExprKind k = t.kind(c);
    if (k == ExprKind::EPackage) {
      // A package statement has to be the very first child of the block.
      if (first > 0)
        raise(ErrorDef::make(ErrorKind::ECustom, "Unexpected package"));
      else if (packages > 1)
        raise(ErrorDef::make(ErrorKind::ECustom, "Multiple packages declared"));
      ++packages;
    } else if (k == ExprKind::EImport) {
      // Imports must follow the package and one another without a gap. In "package; import A;
      // import B;" the imports sit at 1 and 2, and the counts before them are 1 and 2, so both
      // pass. In "import A; x; import B;" the second sits at 2 with only 1 counted, which raises
      // the error.
      if (first > packages + imports)
        raise(ErrorDef::make(ErrorKind::ECustom, "Unexpected import"));
      else
        ++imports;
    }
  }
  if (packages >= 2)
    raise(ErrorDef::make(ErrorKind::ECustom, "Multiple packages (" + std::to_string(packages) + ") declared"));
}

// Turns the signal a piece of code stopped with into its outcome: a return gives its value, while
// a break or continue that no loop took becomes a script error. The signal is cleared before the
// throw so that it can't stop whatever runs next, and returnValue is emptied so that it doesn't
// keep the result alive.
void Interp::takeSignal(Dynamic& v) {
  switch (sig_) {
    case Stop::None:
      return;
    case Stop::SReturn:
      sig_ = Stop::None;
      v = std::move(returnValue);
      returnValue = Dynamic();
      return;
    case Stop::SBreak:
      sig_ = Stop::None;
      throw runtime::ScriptError("Invalid break");
    case Stop::SContinue:
      sig_ = Stop::None;
      throw runtime::ScriptError("Invalid continue");
  }
}

// Puts the caller's scope back however the call ends (and counts as a call in progress).
struct Interp::CallFrame : Busy {
  Interp& in;
  const Program* ctx;
  std::shared_ptr<const Program> hold;
  std::size_t base;
  std::size_t locals;
  std::size_t top;
  int depth;
  FrameSlot* frame;
  std::uint32_t frameSize;
  ~CallFrame() {
    // This body runs before the destructor of the Busy base, so the caller's scope is already back
    // when a postponed dispose() clears the stack. The other order would restore into a stack that
    // had just been emptied.
    in.restoreScope(top, base, locals, frame, frameSize, depth);
    if (in.ctx_ != ctx) {
      // The node entered last stays the callee's; keep its program alive.
      if (in.curProgram_ != ctx) in.curHold_ = in.ctxHold_;
      in.enter(ctx);
      in.ctxHold_ = std::move(hold);
    }
  }
};

// Lays the arguments out so that each parameter has exactly one. The result points into rebuilt,
// which must come in empty and outlive the call made with it.
Args Interp::fitArguments(const ScriptFunction& f, Args args, std::vector<Dynamic>& rebuilt) {
  std::span<const FunctionArg> params = f.args;
  std::size_t count = args.size();
  if (int(count) < f.minArgs) {
    std::string msg =
        "Invalid number of parameters. Got " + std::to_string(count) + ", required " + std::to_string(f.minArgs);
    if (f.name != kNoSymbol) msg += " for function '" + Names::text(f.name) + "'";
    raise(ErrorDef::make(ErrorKind::ECustom, msg));
  }
  // Optional parameters are filled from left to right, and only by arguments beyond the required
  // number. For (a, ?b, c) with minArgs 2, the call (1, 2) has extra 0 and gives a = 1, b = null,
  // c = 2; the call (1, 2, 3) has extra 1 and fills all three. Arguments past the last parameter
  // are dropped.
  std::size_t extra = count > std::size_t(f.minArgs) ? count - std::size_t(f.minArgs) : 0;
  std::size_t pos = 0;
  rebuilt.reserve(params.size());
  for (const FunctionArg& p : params) {
    if (p.opt) {
      if (extra > 0) {
        rebuilt.push_back(pos < count ? args[pos] : Dynamic());
        ++pos;
        --extra;
      } else {
        rebuilt.emplace_back();
      }
    } else {
      // Too few arguments get this far only under resumeError; the parameters left over then
      // receive null.
      rebuilt.push_back(pos < count ? args[pos] : Dynamic());
      ++pos;
    }
  }
  return Args(rebuilt.data(), rebuilt.size());
}

// A call with the right number of arguments passes them on untouched. Only the list rebuilt here,
// which nothing else refers to, is handed over as owned.
Dynamic Interp::callFunction(ScriptFunction& f, Args args) {
  checkStack();
  if (args.size() != f.args.size()) [[unlikely]] {
    std::vector<Dynamic> rebuilt;
    Args fitted = fitArguments(f, args, rebuilt);
    return enterFunction(f, fitted, true);
  }
  return enterFunction(f, args);
}

Dynamic Interp::enterFunction(ScriptFunction& f, Args args, bool owned) {
  const Program& prog = *f.program;
  // Records the caller's scope before anything below changes it, the depth included, so that each
  // way out of the call restores the same state.
  CallFrame frame{Busy(*this), *this, ctx_, nullptr, base_, locals_, stack_.size(), depth, frame_, frameSize_};
  // Only a function from another program needs the switch. The frame then owns the caller's
  // program while ctxHold_ owns the callee's, so neither is freed during the call.
  if (ctx_ != &prog) {
    frame.hold = std::move(ctxHold_);
    ctxHold_ = f.program;
    enter(&prog);
  }
  // The captured locals come first and the function's own follow. With 5 slots on the stack and 2
  // captured, base_ becomes 5 and locals_ 7, so findLocal() reaches the function's own locals and
  // its captures but none of the caller's.
  std::size_t newBase = stack_.size();
  if (!f.captured.empty()) stack_.insert(stack_.end(), f.captured.begin(), f.captured.end());
  locals_ = stack_.size();
  base_ = newBase;
  // Cleared so that the caller's frame can't be read as the callee's before the body has one.
  frame_ = nullptr;
  frameSize_ = 0;
  ++depth;
  // A body is compiled on its first call in the mode the interpreter is in, and binds its
  // parameters itself.
  const Program::Compiled*& code = generalPathsOnly_ ? f.compiledGeneral : f.compiled;
  if (!code) [[unlikely]] {
    const std::uint8_t mod = prog.declModifier(f.body);
    const Program::CodeKey key{f.body, mod, Program::Use::Body, generalPathsOnly_};
    code = prog.compiled(key);
    if (!code) code = prog.keepCompiled(key, Compiler::body(prog, f, mod, generalPathsOnly_));
  }
  // Compiled code receives only the interpreter, so the arguments travel in members. The next call
  // overwrites them, so a body has to take its arguments before it calls anything.
  callArgs_ = args;
  callArgsOwned_ = owned;
  return (*code)(*this);
}

// Puts the frame's locals on the stack for as long as this object lives, so that code looking
// names up can find them. The frame's size is set to 0 only after declare() has walked it; from
// then on currentLocals() sees each local once, on the stack.
Interp::ExposedFrame::ExposedFrame(Interp& i) : in(i), mark(i.stack_.size()), frame(i.frame_), size(i.frameSize_) {
  declare(in);
  in.frameSize_ = 0;
}

void Interp::ExposedFrame::declare(Interp& in) {
  for (std::uint32_t k = 0; k < in.frameSize_; ++k)
    if (FrameSlot& slot = in.frame_[k]; slot.sym != kNoSymbol) {
      LocalEntry& l = slot.entry;
      // The value is moved, not copied, so until the destructor brings it back the stack entry is
      // the only place that holds it.
      in.declareLocal(slot.sym, LocalEntry::make(std::move(l.r), l.flags, l.t));
    }
}

Interp::ExposedFrame::~ExposedFrame() {
  // Walks the frame in the order declare() used, stepping along the stack only for named slots:
  // with x, an unnamed slot and y, x is read at mark and y at mark + 1. Changes made meanwhile
  // reach the frame this way, while locals added above them are dropped by restoreTo().
  std::size_t at = mark;
  for (std::uint32_t k = 0; k < size && at < in.stack_.size(); ++k)
    if (frame[k].sym != kNoSymbol) {
      LocalEntry& from = *in.stack_[at++].entry.get();
      frame[k].entry.r = from.r;
      frame[k].entry.flags = from.flags;
    }
  in.restoreTo(mark);
  in.frameSize_ = size;
}

// ---------------------------------------------------------------------------------
// Nodes evaluated on their own, in the running scope

Dynamic Interp::expr(ExprId e, std::uint8_t outer) {
  // e must be a node of the running program, since the code is looked up in ctx_. No node gives
  // null.
  if (e < 0) return Dynamic();
  return (*codeOf(*ctx_, e, outer, Program::Use::Value))(*this);
}

// Differs from expr() in the use alone: the node is compiled as a body, under a key of its own.
Dynamic Interp::exprReturn(ExprId e, std::uint8_t outer) {
  if (e < 0) return Dynamic();
  return (*codeOf(*ctx_, e, outer, Program::Use::AsBody))(*this);
}

Dynamic Interp::assign(ExprId target, ExprId value) {
  // (A target has one value node in a tree, its assignment's other operand.)
  const Program& p = *ctx_;
  // A missing target has no node to keep code under, so the code is built, run and thrown away
  // each time.
  if (target < 0) return Compiler::assignTo(p, target, value, generalPathsOnly_)(*this);
  const Program::CodeKey key{target, 0, Program::Use::AssignTo, generalPathsOnly_};
  const Program::Compiled* code = p.compiled(key);
  if (!code) code = p.keepCompiled(key, Compiler::assignTo(p, target, value, generalPathsOnly_));
  return (*code)(*this);
}

// ---------------------------------------------------------------------------------
// Member access

Dynamic Interp::readField(const Dynamic& o, ExprId node, Symbol field) {
  // The cheap cases come first: a structure that has the field, then an engine object's plain
  // member, then the by-name read that also deals with null.
  if (const Dynamic* v = anonField(o, node)) return *v;
  // o may refer to a place that reading the member changes, so a copy keeps the object alive until
  // the read is done.
  Dynamic hold = o;
  if (const runtime::Member* m = engineField(hold, node)) return m->get(hold.asObject());
  return get(hold, field);
}

// The flag is false whenever no number was read, which keeps a failed read apart from a field that
// holds 0. Members that are not plain fields are refused before they are read, so their code isn't
// run here.
Interp::Number Interp::engineNumber(const Dynamic& o, ExprId node) {
  const runtime::Member* m = engineField(o, node);
  if (!m || m->kind != runtime::Member::Kind::Field) return {0, false};
  Dynamic v = m->get(o.asObject());
  return v.isNumber() ? Number{Operators::num(v), true} : Number{0, false};
}

Dynamic Interp::writeField(const Dynamic& o, ExprId node, Symbol field, const Dynamic& v) {
  // A field the structure already has is overwritten in place. A new field, or an object of
  // another type, goes through set().
  if (const Dynamic* place = anonField(o, node)) {
    *const_cast<Dynamic*>(place) = v;
    return v;
  }
  Dynamic hold = o;
  return set(hold, field, v);
}

const runtime::Member* Interp::engineField(const Dynamic& o, ExprId node) {
  runtime::Object* obj = o.asObject();
  const runtime::ClassInfo* c = obj ? obj->classInfo() : nullptr;
  if (!c || !c->plainFields()) return nullptr;
  // The member is what reading the field by name would find, kept per node and class
  // until the registry changes.
  Program::GlobalCache& cache = ctx_->globalCache(node);
  unsigned generation = runtime::Registry::instance().generation();
  if (cache.owner == c && cache.generation == generation) return static_cast<const runtime::Member*>(cache.slot);
  const runtime::Member* m = c->findMember(ctx_->nodeText(node));
  // Methods and members that can't be read are not remembered; null sends the caller to the
  // by-name rules.
  if (!m || m->kind == runtime::Member::Kind::Method || !m->get) return nullptr;
  cache.owner = c;
  cache.generation = generation;
  cache.slot = const_cast<runtime::Member*>(m);
  return m;
}

Dynamic Interp::readElement(const Dynamic& container, const Dynamic& index) {
  // From the quickest test to the most general: a place found directly, the maps Containers knows,
  // arrays, then other maps. Null raises an error, and any other value has no elements and reads
  // as null.
  if (const Dynamic* v = Containers::item(container, index)) return *v;
  if (runtime::haxe::IMap* m = Containers::map(container)) return m->get(index);
  if (runtime::ArrayBase* a = asArray(container)) return a->at(index.isInt() ? index.asInt() : Operators::toInt(index));
  if (isMap(container)) return getMapValue(container, index);
  if (container.isNull()) raise(ErrorDef::make(ErrorKind::EInvalidAccess, index.toString()));
  return Dynamic();
}

void Interp::writeElement(const Dynamic& container, const Dynamic& index, const Dynamic& v) {
  if (Dynamic* place = Containers::item(container, index)) {
    *place = v;
  } else if (runtime::haxe::IMap* m = Containers::map(container)) {
    m->set(index, v);
  } else if (runtime::ArrayBase* a = asArray(container)) {
    int i = Operators::toInt(index);
    // A write at a negative index is ignored, as is a write to a value that is neither a map nor
    // an array; only null raises an error.
    if (i >= 0) a->setAt(i, v);
  } else if (isMap(container)) {
    setMapValue(container, index, v);
  } else if (container.isNull()) {
    raise(ErrorDef::make(ErrorKind::EInvalidAccess, index.toString()));
  }
}

// ---------------------------------------------------------------------------------
// Loops

runtime::ArrayBase* Interp::asArray(const Dynamic& v) {
  runtime::Object* o = v.asObject();
  if (!o) return nullptr;
  // Arrays of the base class are known by their class record alone; the slower cast is left for
  // objects whose record is another one.
  if (o->classInfo() == arrayClass()) return static_cast<runtime::ArrayBase*>(o);
  return dynamic_cast<runtime::ArrayBase*>(o);
}

// Gives the loop something to step through. A value with an "iterator" member is asked for its
// iterator, and a value without one is taken as the iterator itself, provided it has both
// "hasNext" and "next".
Dynamic Interp::makeIterator(const Dynamic& v) {
  if (v.as<IntIterator>() || asArray(v)) return v;  // gone through directly by the loop
  Dynamic it = v;
  if (v.isObject() || v.isString()) {
    Dynamic m = v.get("iterator");
    if (!m.isNull()) it = m(Args());
  } else if (v.isNull()) {
    it.get("iterator");  // raises the null-access error
  }
  bool ok = (it.isObject() || it.isString()) && !it.get("hasNext").isNull() && !it.get("next").isNull();
  // Names the value the loop was given, not what its "iterator" member returned.
  if (!ok) raise(ErrorDef::make(ErrorKind::EInvalidIterator, v.toString()));
  return it;
}

// ---------------------------------------------------------------------------------
// Member access, maps and calls

const Dynamic* Interp::anonField(const Dynamic& o, ExprId node) {
  // The pointer returned leads into the structure's list of entries, so it is good only until a
  // field is added or removed.
  runtime::Object* obj = o.asObject();
  if (!obj || !exactly<runtime::Anon>(*obj)) return nullptr;
  // A structure's fields keep their places, so the node remembers where it found its
  // field last and looks there first.
  const auto& entries = static_cast<runtime::Anon*>(obj)->entries();
  Program::GlobalCache& cache = ctx_->globalCache(node);
  // The remembered index may come from a structure of another shape, so both the range and the key
  // are checked. After y was found at 1 in {x, y}, a structure {y} fails the range test and {y, x}
  // fails the name test; the scan below then finds y at 0 and remembers that.
  if (cache.table < entries.size()) {
    // A key made from the name's shared string is known without reading its text.
    const runtime::String& key = entries[cache.table].first;
    if (cache.key && key.sameText(*cache.key)) return &entries[cache.table].second;
    if (sameName(key.view(), ctx_->nodeText(node))) {
      // Kept from the first match on, so later visits can compare the shared string before falling
      // back to the text.
      if (Symbol sym = steps_[node].sym; !cache.key && sym >= 0) cache.key = &Names::string(sym);
      return &entries[cache.table].second;
    }
  }
  const std::string_view name = ctx_->nodeText(node);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first.view() == name) {
      cache.table = i;
      if (Symbol sym = steps_[node].sym; !cache.key && sym >= 0) cache.key = &Names::string(sym);
      return &entries[i].second;
    }
  return nullptr;  // a missing field reads as the structure says
}

Dynamic Interp::get(const Dynamic& o, Symbol field) {
  if (o.isNull()) {
    raise(ErrorDef::make(ErrorKind::EInvalidAccess, Names::text(field)));
    // Under resumeError a field of null reads as null.
    return Dynamic();
  }
  return o.get(Names::text(field));
}

Dynamic Interp::set(const Dynamic& o, Symbol field, const Dynamic& value) {
  if (o.isNull()) {
    raise(ErrorDef::make(ErrorKind::EInvalidAccess, Names::text(field)));
    // The value is returned even though nothing was stored, so under resumeError an assignment
    // still has a result.
    return value;
  }
  o.set(Names::text(field), value);
  return value;
}

Dynamic Interp::fcall(const Dynamic& o, Symbol field, Args args) {
  if (o.isNull()) {
    // Only reached with resumeError set: the call goes on with a null function.
    return call(o, Dynamic(), args);
  }
  // One by-name call does what reading the member and calling it would, without
  // making a bound function value first.
  gameCallStep();
  return o.call(Names::text(field), args);
}

Dynamic Interp::call(const Dynamic&, const Dynamic& fn, Args args) {
  if (ScriptFunction* f = ownFunction(fn)) {
    // The body may overwrite the variable that held the last reference to this function, so one is
    // kept here until the call ends.
    Ref<ScriptFunction> keep(f);
    return callFunction(*f, args);
  }
  runtime::Object* o = fn.asObject();
  if (o && typeid(*o) == typeid(ScriptFunction)) {
    // A function of another interpreter runs there.
    Ref<runtime::Object> keep(o);
    return static_cast<ScriptFunction*>(o)->call(args);
  }
  // fn may live in a table the call itself changes.
  Dynamic hold = fn;
  gameCallStep();
  return hold(args);
}

// Registered classes are looked up first, so they win over a variable of the same name. Otherwise
// the name is resolved as a variable, which may hold a class value; an unknown name raises there,
// and a variable holding something else gives null.
Dynamic Interp::cnew(Symbol className, Args args) {
  const std::string& name = Names::text(className);
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(name);
  if (!cls) {
    Dynamic v = resolve(className);
    if (auto* cv = v.as<runtime::ClassValue>()) cls = cv->info();
  }
  // An object that ScriptObjects refuses to admit is not created, and the script gets null in its
  // place.
  if (!cls || !runtime::ScriptObjects::admitNew(*cls)) return Dynamic();
  return cls->create(args);
}

// A table of globals counts as a map too, so scripts can index it. getMapValue() and setMapValue()
// test for the same three types, and a type added here needs a branch in both, or they would throw
// for it.
bool Interp::isMap(const Dynamic& v) {
  if (Containers::map(v)) return true;
  runtime::Object* o = v.asObject();
  return o && (dynamic_cast<runtime::haxe::IMap*>(o) || dynamic_cast<Variables*>(o));
}

Dynamic Interp::getMapValue(const Dynamic& map, const Dynamic& key) {
  if (auto* m = Containers::map(map)) return m->get(key);
  if (auto* m = map.as<runtime::haxe::IMap>()) return m->get(key);
  if (auto* v = map.as<Variables>()) return v->get(key);
  // Thrown directly, so resumeError doesn't suppress it.
  throw runtime::ScriptError("Not a map: " + map.toString());
}

void Interp::setMapValue(const Dynamic& map, const Dynamic& key, const Dynamic& value) {
  if (auto* m = Containers::map(map)) return m->set(key, value);
  if (auto* m = map.as<runtime::haxe::IMap>()) return m->set(key, value);
  if (auto* v = map.as<Variables>()) return v->set(key, value);
  throw runtime::ScriptError("Not a map: " + map.toString());
}

// ---------------------------------------------------------------------------------
// Steps of fields and elements

Dynamic Interp::stepped(const Dynamic& old, int step) {
  // A step on a string appends the step's text: "a" becomes "a1" with step 1 and "a-1" with step
  // -1. Other values are stepped as floats and boxed again, so 2.5 becomes 3.5.
  if (old.isString()) return Dynamic(old.asString().str() + std::to_string(step));
  return Operators::box(Operators::toFloat(old) + step);
}

Dynamic Interp::stepField(const Dynamic& o, Symbol field, bool prefix, int step) {
  Dynamic old = get(o, field);
  Dynamic now = stepped(old, step);
  set(o, field, now);
  // The prefix form gives the value after the step, the postfix form the one before it.
  return prefix ? now : old;
}

// Elements are stepped as ints, unlike fields, which go through stepped(). A container that is
// neither a map nor an array counts as holding 0, and nothing is written to it.
Dynamic Interp::stepElement(const Dynamic& container, const Dynamic& index, bool prefix, int step) {
  int old, now;
  if (isMap(container)) {
    old = Operators::toInt(getMapValue(container, index));
    now = int(unsigned(old) + unsigned(step));
    setMapValue(container, index, Dynamic(now));
  } else {
    runtime::ArrayBase* a = asArray(container);
    int i = Operators::toInt(index);
    old = a ? Operators::toInt(a->at(i)) : 0;
    // Added as unsigned because signed overflow is undefined in C++: 2147483647 stepped by 1 wraps
    // to -2147483648.
    now = int(unsigned(old) + unsigned(step));
    if (a && i >= 0) a->setAt(i, Dynamic(now));
  }
  return Dynamic(prefix ? now : old);
}

}  // namespace hscriptBase

using hscriptBase::Interp;
using hscriptBase::Names;
using runtime::Args;
using runtime::Dynamic;

// Gives scripts the interpreter's operations under their names. The small functions here convert
// between the two sides, turning names into symbols and arrays into argument lists. The "outer"
// and "rethrow" parameters are accepted so that calls passing them fit, but their values are not
// used.
VORTA_REGISTER(hscriptBase::Interp, "hscriptBase.Interp", runtime::Object) {
  using hscriptBase::InterpAccess;
  using runtime::arg;
  b.ctor<>()
      .prop("variables", [](Interp& i) { return Dynamic(i.variablesRef()); })
      .prop("dynamicFuncs", &InterpAccess::dynamicFuncs, &InterpAccess::setDynamicFuncs)
      .prop("locals",
            [](Interp& i) {
              // A new map is filled on each read, so putting entries into it doesn't change the
              // interpreter's own locals.
              auto m = runtime::make<runtime::haxe::ds::StringMap>();
              for (const auto& [sym, v] : i.currentLocals()) m->set(Dynamic(Names::string(sym)), v);
              return Dynamic(m);
            })
      .prop("binops", &InterpAccess::binops)
      .field("depth", &Interp::depth)
      .field("inTry", &Interp::inTry)
      .prop("declared", &InterpAccess::declared)
      .field("returnValue", &Interp::returnValue)
      .field("typecheck", &Interp::typecheck)
      .prop("parser", &InterpAccess::parser, [](Interp& i, const Dynamic& p) { InterpAccess::setPsr(i, p); })
      .prop(
          "script", [](Interp& i) { return Dynamic(i.script ? i.script->hostObject() : nullptr); },
          [](Interp& i, const Dynamic& s) { InterpAccess::setScr(i, s); })
      .prop("curExpr", [](Interp& i) { return i.curExprRecord(); })
      .field("resumeError", &Interp::resumeError)
      .field("inFunc", &Interp::inFunc)
      .method("resetVariables", &Interp::resetVariables)
      .method("initOps", &InterpAccess::initOps)
      .method("setPsr", &InterpAccess::setPsr, arg("p"))
      .method("setScr", &InterpAccess::setScr, arg("s"))
      .method(
          "duplicate", [](Interp&, const Dynamic& h) { return InterpAccess::duplicate(h); }, arg("h"))
      .method("restore", &InterpAccess::restore, arg("old"))
      .method(
          "error", [](Interp& i, const Dynamic& e, bool) { return InterpAccess::error(i, e); }, arg("e"),
          arg("rethrow") = false)
      .method(
          "exprReturn", [](Interp& i, const Dynamic& e, const Dynamic&) { return InterpAccess::exprReturn(i, e); },
          arg("e"), arg("outer") = nullptr)
      .method("execute", &InterpAccess::execute, arg("expr"))
      .method(
          "expr", [](Interp& i, const Dynamic& e, const Dynamic&) { return InterpAccess::expr(i, e); }, arg("e"),
          arg("outer") = nullptr)
      .method(
          "whileLoop",
          [](Interp& i, const Dynamic& c, const Dynamic& e, const Dynamic&) {
            // The last argument separates the two loops: false here, true for "doWhileLoop".
            InterpAccess::whileLoop(i, c, e, false);
          },
          arg("econd"), arg("e"), arg("outer") = nullptr)
      .method(
          "doWhileLoop",
          [](Interp& i, const Dynamic& c, const Dynamic& e, const Dynamic&) { InterpAccess::whileLoop(i, c, e, true); },
          arg("econd"), arg("e"), arg("outer") = nullptr)
      .method(
          "forLoop",
          [](Interp& i, const std::string& v, const Dynamic& it, const Dynamic& e, const Dynamic&) {
            InterpAccess::forLoop(i, v, it, e);
          },
          arg("n"), arg("it"), arg("e"), arg("outer") = nullptr)
      .method("makeIterator", &InterpAccess::makeIterator, arg("v"))
      .method("assign", &InterpAccess::assign, arg("e1"), arg("e2"))
      .method("assignOp", &InterpAccess::assignOp, arg("op"), arg("fop"))
      .method("evalAssignOp", &InterpAccess::evalAssignOp, arg("op"), arg("fop"), arg("e1"), arg("e2"))
      .method("increment", &InterpAccess::increment, arg("e"), arg("prefix"), arg("delta"))
      .method(
          "coalesce",
          [](Interp& i, const Dynamic& l, const Dynamic& r) { return InterpAccess::coalesce(i, l, r, false); },
          arg("e1"), arg("e2"))
      .method(
          "coalesce2",
          [](Interp& i, const Dynamic& l, const Dynamic& r) { return InterpAccess::coalesce(i, l, r, true); },
          arg("e1"), arg("e2"))
      .method("posInfos", [](Interp& i) { return i.posInfos(); })
      .method("resolve", [](Interp& i, const std::string& name) { return i.resolve(Names::intern(name)); })
      .method("setVar", [](Interp& i, const std::string& name, const Dynamic& v) { i.setVar(Names::intern(name), v); })
      .method("get", [](Interp& i, const Dynamic& o, const std::string& f) { return i.get(o, Names::intern(f)); })
      .method("set", [](Interp& i, const Dynamic& o, const std::string& f,
                        const Dynamic& v) { return i.set(o, Names::intern(f), v); })
      .method("fcall",
              [](Interp& i, const Dynamic& o, const std::string& f, const Dynamic& args) {
                // The arguments handed on point into this list, so it has to stay alive until the
                // call returns.
                std::vector<Dynamic> list = Interp::argList(args);
                return i.fcall(o, Names::intern(f), Args(list.data(), list.size()));
              })
      .method("call",
              [](Interp& i, const Dynamic& self, const Dynamic& fn, const Dynamic& args) {
                std::vector<Dynamic> list = Interp::argList(args);
                return i.call(self, fn, Args(list.data(), list.size()));
              })
      .method("cnew",
              [](Interp& i, const std::string& cls, const Dynamic& args) {
                std::vector<Dynamic> list = Interp::argList(args);
                return i.cnew(Names::intern(cls), Args(list.data(), list.size()));
              })
      .method("isMap", [](Interp&, const Dynamic& v) { return Interp::isMap(v); })
      .method("getMapValue", [](Interp&, const Dynamic& m, const Dynamic& k) { return Interp::getMapValue(m, k); })
      .method("setMapValue",
              [](Interp&, const Dynamic& m, const Dynamic& k, const Dynamic& v) { Interp::setMapValue(m, k, v); })
      .method("rethrow", [](Interp&, const Dynamic& v) -> Dynamic {
        // An error value is thrown as the Error it wraps, so caughtValue() can make an ErrorValue
        // of it again, position included. Any other value travels inside a ScriptError and comes
        // out unchanged.
        if (auto* ev = v.as<hscriptBase::ErrorValue>()) throw ev->error;
        throw runtime::ScriptError(v);
      });
}
