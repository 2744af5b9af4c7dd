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

// A sub-evaluation that may have raised a signal: stop and let it travel.
#define HS_EVAL(var, node)             \
  Dynamic var = eval((node), 0);       \
  if (sig_ != Stop::None) [[unlikely]] \
  return Dynamic()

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

const runtime::ClassInfo* arrayClass() {
  static const runtime::ClassInfo* c = runtime::ArrayBase::staticClass();
  return c;
}

bool isDeclarationKind(ModifierField f, bool isFinal) {
  switch (f) {
    case ModifierField::PrivateField:
    case ModifierField::PublicField:
      return true;
    case ModifierField::InlineVar:
      return !isFinal;
    case ModifierField::InlineFinal:
      return isFinal;
    default:
      return false;
  }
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

std::vector<Dynamic> Interp::argList(const Dynamic& args) {
  if (auto* a = args.as<runtime::ArrayBase>()) return a->toVector();
  return {};
}

std::string Interp::caughtText() {
  try {
    return caughtValue().toString();
  } catch (...) {
    return "Unknown error";
  }
}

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
  link_->interp = this;
  stackLimit_ = stackLimit();
  stack_.reserve(64);
  resetVariables();
}

void Interp::resetVariables() {
  variables_ = runtime::make<Variables>();
  const auto& builtins = runtime::BuiltinClasses::get();
  Variables& v = *variables_;
  v.put(Names::intern("null"), Dynamic());
  v.put(Names::intern("true"), Dynamic(true));
  v.put(Names::intern("false"), Dynamic(false));
  std::weak_ptr<InterpLink> weak = link_;
  v.put(Names::intern("trace"), Dynamic(runtime::makeFunction([weak](Args args) -> Dynamic {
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
          if (runtime::ScriptOutput::allow(line.size() + 1)) runtime::trace(line);
          return Dynamic();
        }, -1, runtime::FunctionWork::Script)));
  v.put(Names::intern("Bool"), Dynamic(runtime::ClassValue::of(builtins.boolClass)));
  v.put(Names::intern("Int"), Dynamic(runtime::ClassValue::of(builtins.intClass)));
  v.put(Names::intern("Float"), Dynamic(runtime::ClassValue::of(builtins.floatClass)));
  v.put(Names::intern("String"), Dynamic(runtime::ClassValue::of(builtins.stringClass)));
  v.put(Names::intern("Dynamic"), Dynamic(runtime::ClassValue::of(builtins.dynamicClass)));
  v.put(Names::intern("Array"), Dynamic(runtime::ClassValue::of(arrayClass())));
}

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
  std::vector<std::vector<LocalSlot>> dropped;
  for (ScriptFunction* f = liveFunctions_; f; f = f->nextLive) dropped.push_back(std::move(f->captured));
  for (ScriptFunction* f = liveFunctions_; f;) {
    ScriptFunction* next = f->nextLive;
    f->prevLive = f->nextLive = nullptr;
    f = next;
  }
  liveFunctions_ = nullptr;
  std::vector<LocalSlot> stack = std::move(stack_);
  stack_.clear();
  base_ = 0;
  dropped.clear();
  stack.clear();
  variables_->clearAll();
}

void Interp::linkFunction(ScriptFunction* f) {
  f->nextLive = liveFunctions_;
  if (liveFunctions_) liveFunctions_->prevLive = f;
  liveFunctions_ = f;
}

void Interp::unlinkFunction(ScriptFunction* f) {
  if (f->prevLive) f->prevLive->nextLive = f->nextLive;
  if (f->nextLive) f->nextLive->prevLive = f->prevLive;
  if (liveFunctions_ == f) liveFunctions_ = f->nextLive;
  f->prevLive = f->nextLive = nullptr;
}

// ---------------------------------------------------------------------------------
// Errors and positions

Error Interp::makeError(ErrorDef e) const {
  if (!curProgram_ || cur_ < 0) return Error(std::move(e), 0, 0, "SScript", 0);
  const Tree& t = curProgram_->tree();
  return Error(std::move(e), t.pmin(cur_), t.pmax(cur_), t.origin(), t.line(cur_));
}

void Interp::raise(ErrorDef e) {
  if (resumeError) return;
  throw makeError(std::move(e));
}

void Interp::countHeap(const std::string& script, std::size_t grown) {
  using runtime::ScriptMemory;
  if (script.empty()) return;
  try {
    std::size_t heap = ScriptMemory::heap(script) + grown;
    if (heap > measuredHeap_ + ScriptMemory::perScript / 4 || heap > ScriptMemory::perScript) {
      // The game's own work: the walk is not the script's.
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

void Interp::stackOverflow() { throw makeError(ErrorDef::make(ErrorKind::ECustom, "Stack overflow")); }

// ---------------------------------------------------------------------------------
// Scopes

LocalEntry* Interp::findLocal(Symbol name) const {
  for (std::size_t i = stack_.size(); i > base_; --i)
    if (stack_[i - 1].sym == name) return stack_[i - 1].entry.get();
  return nullptr;
}

std::vector<std::pair<Symbol, Dynamic>> Interp::currentLocals() const {
  std::vector<std::pair<Symbol, Dynamic>> out;
  auto add = [&](Symbol sym, const Dynamic& v) {
    bool shadowed = std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == sym; });
    if (!shadowed) out.emplace_back(sym, v);
  };
  // A call whose locals live in its frame: those sit between what it captured and
  // anything put on the stack since.
  std::size_t own = frameSize_ ? locals_ : base_;
  for (std::size_t i = stack_.size(); i > own; --i) add(stack_[i - 1].sym, stack_[i - 1].entry->r);
  for (std::uint32_t k = frameSize_; k > 0; --k)
    if (frame_[k - 1].sym != kNoSymbol) add(frame_[k - 1].sym, frame_[k - 1].entry.r);
  for (std::size_t i = own; i > base_; --i) add(stack_[i - 1].sym, stack_[i - 1].entry->r);
  std::reverse(out.begin(), out.end());
  return out;
}

const Dynamic* Interp::findGlobalSlot(ExprId node, Symbol name) {
  Variables& vars = *variables_;
  Program::GlobalCache& cache = ctx_->globalCache(node);
  auto* slot = static_cast<Variables::Slot*>(cache.slot);
  if (cache.table != vars.id() || !slot) {
    slot = vars.find(name);
    if (slot) {
      cache.table = vars.id();
      cache.slot = slot;
    }
  }
  if (slot && slot->present) return &slot->value;
  if (!resumeError) throw makeError(ErrorDef::make(ErrorKind::EUnknownVariable, Names::text(name)));
  static const Dynamic null;
  return &null;
}

Dynamic Interp::readGlobal(ExprId node, Symbol name) { return *globalSlot(node, name); }

const Dynamic* Interp::readLeaf(ExprId e, bool isConst) {
  cur_ = e;
  curProgram_ = ctx_;
  if (isConst) return &consts_[e];
  Symbol name = steps_[e].sym;
  if (LocalEntry* l = findLocal(name)) return &l->r;
  return globalSlot(e, name);
}

Dynamic Interp::resolve(Symbol name) {
  if (LocalEntry* l = findLocal(name)) return l->r;
  if (Variables::Slot* s = variables_->lookup(name)) return s->value;
  raise(ErrorDef::make(ErrorKind::EUnknownVariable, Names::text(name)));
  return Dynamic();
}

Dynamic Interp::evalIdent(ExprId e) {
  Symbol name = steps_[e].sym;
  if (generalPathsOnly_) return resolve(name);
  if (LocalEntry* l = findLocal(name)) return l->r;
  return readGlobal(e, name);
}

void Interp::setVar(Symbol name, const Dynamic& value) {
  Variables::Slot* slot = variables_->lookup(name);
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
  variables_->put(name, value);
}

bool Interp::typeAccepts(const std::string& declared, const Dynamic& v, std::string& actual) {
  actual = Tools::getType(v, false);
  Variables::Slot* cls = variables_->lookup(Names::intern(declared));
  Dynamic c = cls ? cls->value : Dynamic();
  if (!typecheck) return true;
  if (Tools::compatibleWithEachOther(declared, actual)) return true;
  if (actual == declared) return true;
  if (declared == "Anon") return true;
  if (!c.as<runtime::ClassValue>()) c = Dynamic();
  return Tools::compatibleWithEachOtherObjects(c, Tools::getType(v, true));
}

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

Dynamic Interp::execute(std::shared_ptr<const Program> program) {
  ExprId root = program->root();
  const Program::Compiled* code = nullptr;
  if (!generalPathsOnly_ && root >= 0) {
    code = program->compiled(root);
    if (!code) code = program->keepCompiled(root, Compiler::program(*program));
  }
  return runProgram(std::move(program), root, code && *code ? code : nullptr);
}

Dynamic Interp::run(std::shared_ptr<const Program> program, ExprId root) {
  return runProgram(std::move(program), root, nullptr);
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
  sig_ = Stop::None;
  ctxHold_ = program;
  enter(program.get());
  Dynamic r = code ? (*code)(*this) : exprReturn(root);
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
      if (first > 0)
        raise(ErrorDef::make(ErrorKind::ECustom, "Unexpected package"));
      else if (packages > 1)
        raise(ErrorDef::make(ErrorKind::ECustom, "Multiple packages declared"));
      ++packages;
    } else if (k == ExprKind::EImport) {
      if (first > packages + imports)
        raise(ErrorDef::make(ErrorKind::ECustom, "Unexpected import"));
      else
        ++imports;
    }
  }
  if (packages >= 2)
    raise(ErrorDef::make(ErrorKind::ECustom, "Multiple packages (" + std::to_string(packages) + ") declared"));
}

Dynamic Interp::exprReturn(ExprId e, std::uint8_t outer) {
  // A body that ends in a return of a value (the usual short function), bare or as the
  // last statement of a block, gives that value without going through the return signal;
  // the statements before it run as the block would run them.
  ExprId ret = e;
  if (ret >= 0 && steps_[ret].kind == ExprKind::EBlock) {
    const std::int32_t* list = lists_ + steps_[ret].c;
    const std::int32_t n = list[0];
    const ExprId last = n > 0 ? list[n] : kNoExpr;
    if (last >= 0 && steps_[last].kind == ExprKind::EReturn && steps_[last].a >= 0) {
      cur_ = ret;
      curProgram_ = ctx_;
      for (std::int32_t i = 1; i < n; ++i) {
        eval(list[i], 0);
        if (sig_ != Stop::None) [[unlikely]] {
          Dynamic v;
          takeSignal(v);
          return v;
        }
      }
      ret = last;
    }
  }
  ExprId value = ret >= 0 && steps_[ret].kind == ExprKind::EReturn ? steps_[ret].a : kNoExpr;
  if (value >= 0) {
    cur_ = ret;
    curProgram_ = ctx_;
  }
  Dynamic v = value >= 0 ? eval(value, 0) : eval(e, outer);
  if (sig_ != Stop::None) [[unlikely]]
    takeSignal(v);
  return v;
}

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
    in.restoreScope(top, base, locals, frame, frameSize, depth);
    if (in.ctx_ != ctx) {
      // The node entered last stays the callee's; keep its program alive.
      if (in.curProgram_ != ctx) in.curHold_ = in.ctxHold_;
      in.enter(ctx);
      in.ctxHold_ = std::move(hold);
    }
  }
};

Args Interp::fitArguments(const ScriptFunction& f, Args args, std::vector<Dynamic>& rebuilt) {
  std::span<const FunctionArg> params = f.args;
  std::size_t count = args.size();
  if (int(count) < f.minArgs) {
    std::string msg =
        "Invalid number of parameters. Got " + std::to_string(count) + ", required " + std::to_string(f.minArgs);
    if (f.name != kNoSymbol) msg += " for function '" + Names::text(f.name) + "'";
    raise(ErrorDef::make(ErrorKind::ECustom, msg));
  }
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
      rebuilt.push_back(pos < count ? args[pos] : Dynamic());
      ++pos;
    }
  }
  return Args(rebuilt.data(), rebuilt.size());
}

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
  std::span<const FunctionArg> params = f.args;
  CallFrame frame{Busy(*this), *this, ctx_, nullptr, base_, locals_, stack_.size(), depth, frame_, frameSize_};
  if (ctx_ != &prog) {
    frame.hold = std::move(ctxHold_);
    ctxHold_ = f.program;
    enter(&prog);
  }
  std::size_t newBase = stack_.size();
  if (!f.captured.empty()) stack_.insert(stack_.end(), f.captured.begin(), f.captured.end());
  locals_ = stack_.size();
  base_ = newBase;
  frame_ = nullptr;
  frameSize_ = 0;
  ++depth;
  if (generalPathsOnly_) {
    // Class mode, which routes every name through resolve(), walks the tree.
    if (owned)
      for (std::size_t i = 0; i < params.size(); ++i)
        declareLocal(prog.symbol(params[i].name), LocalEntry::taking(const_cast<Dynamic&>(args[i])));
    else
      for (std::size_t i = 0; i < params.size(); ++i)
        declareLocal(prog.symbol(params[i].name), LocalEntry::copyOf(args[i]));
    return exprReturn(f.body, prog.declModifier(f.body));
  }
  // Plain interpreters run a body compiled on its first call, which binds its parameters.
  if (!f.compiled) {
    f.compiled = prog.compiled(f.body);
    if (!f.compiled) f.compiled = prog.keepCompiled(f.body, Compiler::body(prog, f, prog.declModifier(f.body)));
  }
  callArgs_ = args;
  callArgsOwned_ = owned;
  return (*f.compiled)(*this);
}

Interp::ExposedFrame::ExposedFrame(Interp& i) : in(i), mark(i.stack_.size()), frame(i.frame_), size(i.frameSize_) {
  declare(in);
  in.frameSize_ = 0;
}

void Interp::ExposedFrame::declare(Interp& in) {
  for (std::uint32_t k = 0; k < in.frameSize_; ++k)
    if (FrameSlot& slot = in.frame_[k]; slot.sym != kNoSymbol) {
      LocalEntry& l = slot.entry;
      in.declareLocal(slot.sym, LocalEntry::make(std::move(l.r), l.flags, l.t));
    }
}

Interp::ExposedFrame::~ExposedFrame() {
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
// Expression evaluation

Dynamic Interp::expr(ExprId e, std::uint8_t outer) { return eval(e, outer); }

// The common kinds are dispatched from a small function to their own; the rest go to
// evalNode.
Dynamic Interp::eval(ExprId e, std::uint8_t outer) {
  if (e < 0) return Dynamic();
  cur_ = e;
  curProgram_ = ctx_;
  switch (steps_[e].kind) {
    case ExprKind::EConst:
      return consts_[e];
    case ExprKind::EIdent:
      return evalIdent(e);
    case ExprKind::EBinop:
      if ((steps_[e].leaves & Program::Step::kArith) && !generalPathsOnly_) {
        // Arithmetic on names and numbers: worked out on plain numbers, boxed once. Int
        // operands give the same values this way, since every result is boxed from a
        // double.
        Number r = evalNumber(e);
        if (r.ok) return Operators::box(r.value);
      }
      return evalBinop(e);
    case ExprKind::EBlock:
      return evalBlock(e);
    case ExprKind::ECall:
      return evalCall(e);
    case ExprKind::EUnop:
      return evalUnop(e);
    case ExprKind::EIf:
    case ExprKind::ETernary:
      return evalIf(e);
    case ExprKind::EReturn:
      return evalReturn(e);
    case ExprKind::EField:
      return evalField(e);
    case ExprKind::ESwitch:
      return evalSwitch(e);
    default:
      return evalNode(e, outer);
  }
}

Dynamic Interp::evalField(ExprId e) {
  const Program::Step& s = steps_[e];
  ExprId child = s.a;
  if (!generalPathsOnly_ && child >= 0 && steps_[child].kind == ExprKind::EIdent) {
    // A field of a named value: the value is read in place; a by-name read, which may run
    // code that changes the name, holds it.
    return readField(*readLeaf(child, false), e, s.sym);
  }
  HS_EVAL(o, child);
  if (!generalPathsOnly_) return readField(o, e, s.sym);
  return get(o, s.sym);
}

Dynamic Interp::readField(const Dynamic& o, ExprId node, Symbol field) {
  if (const Dynamic* v = anonField(o, node)) return *v;
  Dynamic hold = o;
  if (const runtime::Member* m = engineField(hold, node)) return m->get(hold.asObject());
  return get(hold, field);
}

Interp::Number Interp::numberField(const Dynamic& o, ExprId node) {
  if (const Dynamic* v = anonField(o, node)) return v->isNumber() ? Number{Operators::num(*v), true} : Number{0, false};
  return engineNumber(o, node);
}

Interp::Number Interp::engineNumber(const Dynamic& o, ExprId node) {
  const runtime::Member* m = engineField(o, node);
  if (!m || m->kind != runtime::Member::Kind::Field) return {0, false};
  Dynamic v = m->get(o.asObject());
  return v.isNumber() ? Number{Operators::num(v), true} : Number{0, false};
}

Dynamic Interp::writeField(const Dynamic& o, ExprId node, Symbol field, const Dynamic& v) {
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
  if (!m || m->kind == runtime::Member::Kind::Method || !m->get) return nullptr;
  cache.owner = c;
  cache.generation = generation;
  cache.slot = const_cast<runtime::Member*>(m);
  return m;
}

Dynamic Interp::evalBlock(ExprId e) {
  const std::int32_t* list = lists_ + steps_[e].c;
  std::int32_t n = list[0];
  if (n == 0) return Dynamic();
  const std::int32_t* items = list + 1;
  std::size_t mark = stack_.size();
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    eval(items[i], 0);
    if (sig_ != Stop::None) [[unlikely]]
      return leaveBlock(mark);
  }
  Dynamic last = eval(items[n - 1], 0);
  if (sig_ != Stop::None) [[unlikely]]
    return leaveBlock(mark);
  if (stack_.size() > mark) restoreTo(mark);
  return last;
}

Dynamic Interp::evalIf(ExprId e) {
  const Program::Step& s = steps_[e];
  bool c = evalTruth(s.a);
  if (sig_ != Stop::None) [[unlikely]]
    return Dynamic();
  // A ternary passes its branches no modifier; an if passes each its own.
  ExprId chosen = c ? s.b : s.c;
  if (chosen < 0) return Dynamic();
  return eval(chosen, s.kind == ExprKind::ETernary ? 0 : steps_[chosen].mod);
}

Dynamic Interp::evalReturn(ExprId e) {
  ExprId v = steps_[e].a;
  if (v >= 0) {
    Dynamic r = eval(v, 0);
    if (sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    returnValue = std::move(r);
  } else {
    returnValue = Dynamic();
  }
  sig_ = Stop::SReturn;
  return Dynamic();
}

Dynamic Interp::evalNode(ExprId e, std::uint8_t outer) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  cur_ = e;
  curProgram_ = ctx_;
  const Expr& n = t.node(e);
  switch (n.kind) {
    case ExprKind::EConst:
      return p.constant(e);
    case ExprKind::EIdent:
      return evalIdent(e);
    case ExprKind::EVar:
      return evalVar(e, outer, false);
    case ExprKind::EFinal:
      return evalVar(e, outer, true);
    case ExprKind::EParent: {
      ExprId inner = t.child(e);
      return eval(inner, p.declModifier(inner));
    }
    case ExprKind::EBlock:
      return evalBlock(e);
    case ExprKind::EField:
      return evalField(e);
    case ExprKind::EBinop:
      return evalBinop(e);
    case ExprKind::EUnop:
      return evalUnop(e);
    case ExprKind::ECall:
      return evalCall(e);
    case ExprKind::EIf:
      return evalIf(e);
    case ExprKind::EWhile: {
      ExprId body = t.body(e);
      whileLoop(t.cond(e), body, p.declModifier(body));
      return Dynamic();
    }
    case ExprKind::EDoWhile: {
      ExprId body = t.body(e);
      doWhileLoop(t.cond(e), body, p.declModifier(body));
      return Dynamic();
    }
    case ExprKind::EFor: {
      ExprId body = t.body(e);
      forLoop(p.nodeSymbol(e), t.iterated(e), body, p.declModifier(body));
      return Dynamic();
    }
    case ExprKind::ECoalesce:
      return t.coalesceAssign(e) ? coalesce2(t.left(e), t.right(e)) : coalesce(t.left(e), t.right(e));
    case ExprKind::EBreak:
      sig_ = Stop::SBreak;
      return Dynamic();
    case ExprKind::EContinue:
      sig_ = Stop::SContinue;
      return Dynamic();
    case ExprKind::EFunction:
      return evalFunction(e, outer);
    case ExprKind::EReturn:
      return evalReturn(e);
    case ExprKind::EArray:
      return evalArrayRead(e);
    case ExprKind::EArrayDecl:
      return evalArrayDecl(e);
    case ExprKind::ENew:
      return evalNew(e);
    case ExprKind::EThrow: {
      HS_EVAL(v, t.child(e));
      if (auto* ev = v.as<ErrorValue>()) throw ev->error;
      throw runtime::ScriptError(v);
    }
    case ExprKind::ETry:
      return evalTry(e, outer);
    case ExprKind::EObject:
      return evalObject(e);
    case ExprKind::ETernary:
      return evalIf(e);
    case ExprKind::ESwitch:
      return evalSwitch(e);
    case ExprKind::EUsing:
    case ExprKind::EImport:
      evalImport(e);
      return Dynamic();
    case ExprKind::EPackage:
      evalPackage(e);
      return Dynamic();
    case ExprKind::EMeta:
    case ExprKind::ECheckType:
      return eval(t.child(e), 0);
  }
  return Dynamic();
}

namespace {

// A temporary that is only constructed (and destroyed) when an operand needs one.
class Temp {
 public:
  Temp() {}
  ~Temp() {
    if (used_) v_.~Dynamic();
  }
  // Constructs the value in place from what make returns (once per temporary).
  template <class Make>
  const Dynamic* emplace(Make&& make) {
    new (&v_) Dynamic(make());
    used_ = true;
    return &v_;
  }

 private:
  union {
    Dynamic v_;
  };
  bool used_ = false;
};

}  // namespace

struct Interp::Operands {
  Temp lv, rv;
  const Dynamic* a = nullptr;
  const Dynamic* b = nullptr;
};

ExprId Interp::unwrap(ExprId e) const { return e >= 0 && steps_[e].kind == ExprKind::EParent ? steps_[e].a : e; }

const Dynamic* Interp::peek(ExprId e) { return peekLeaf(unwrap(e)); }

const Dynamic* Interp::peekLeaf(ExprId e) {
  ExprKind k = steps_[e].kind;
  if (k == ExprKind::EConst) return readLeaf(e, true);
  if (k != ExprKind::EIdent || generalPathsOnly_) return nullptr;
  return readLeaf(e, false);
}

bool Interp::numeric(ExprId e) const {
  const Program::Step& s = steps_[e];
  switch (s.kind) {
    case ExprKind::EConst:
      return consts_[e].isNumber();
    case ExprKind::EIdent:
    case ExprKind::EField:
    case ExprKind::EBinop:
      return (s.leaves & Program::Step::kArith) != 0;
    default:
      return false;
  }
}

Interp::Number Interp::numberOperand(ExprId e) {
  switch (steps_[e].kind) {
    case ExprKind::EConst:
      cur_ = e;
      return {Operators::num(consts_[e]), true};
    case ExprKind::EIdent: {
      const Dynamic* v = readLeaf(e, false);
      if (!v->isNumber()) return {0, false};
      return {Operators::num(*v), true};
    }
    case ExprKind::EField: {
      // A structure's field or an engine object's plain data member: properties may run
      // code to read one.
      cur_ = e;
      return numberField(*readLeaf(steps_[e].a, false), e);
    }
    default:
      return evalNumber(e);
  }
}

Interp::Number Interp::evalNumber(ExprId e) {
  const Program::Step& s = steps_[e];
  Number x = numberOperand(s.a);
  if (!x.ok) return x;
  Number y = numberOperand(s.b);
  if (!y.ok) return y;
  return {Operators::arithmetic(Op(s.op), x.value, y.value), true};
}

bool Interp::operands(const Program::Step& s, Operands& o) {
  // Leaf operands (constants and names) are read in place instead of copied; the left
  // one only when the right one is a leaf too, so nothing can change it in between.
  bool rConst = (s.leaves & Program::Step::kBConst) != 0;
  bool rLeaf = rConst || ((s.leaves & Program::Step::kBName) && !generalPathsOnly_);
  bool lConst = (s.leaves & Program::Step::kAConst) != 0;
  if (rLeaf && (lConst || ((s.leaves & Program::Step::kAName) && !generalPathsOnly_))) {
    o.a = readLeaf(s.a, lConst);
  } else {
    o.a = o.lv.emplace([&] { return eval(s.a, 0); });
    if (sig_ != Stop::None) [[unlikely]]
      return false;
  }
  if (rLeaf) {
    o.b = readLeaf(s.b, rConst);
  } else {
    o.b = o.rv.emplace([&] { return eval(s.b, 0); });
    if (sig_ != Stop::None) [[unlikely]]
      return false;
  }
  return true;
}

bool Interp::evalTruth(ExprId e) {
  e = unwrap(e);
  const Program::Step& s = steps_[e];
  if (s.kind == ExprKind::EBinop && Operators::isComparison(Op(s.op))) {
    // A comparison decides the condition without making its Bool value.
    cur_ = e;
    curProgram_ = ctx_;
    constexpr std::uint8_t kLeaves = Program::Step::kAConst | Program::Step::kAName;
    if ((s.leaves & kLeaves) && (s.leaves & (kLeaves << 2)) && !generalPathsOnly_) {
      const Dynamic* a = readLeaf(s.a, (s.leaves & Program::Step::kAConst) != 0);
      const Dynamic* b = readLeaf(s.b, (s.leaves & Program::Step::kBConst) != 0);
      return Operators::compare(Op(s.op), *a, *b);
    }
    if (!generalPathsOnly_ && s.a >= 0 && s.b >= 0 && numeric(s.a) && numeric(s.b)) {
      // Arithmetic compared with arithmetic or a leaf: on plain numbers when both are
      // numbers (as comparing their boxed values would), else by the general rules.
      Number x = numberOperand(s.a);
      if (x.ok) {
        Number y = numberOperand(s.b);
        if (y.ok) return Operators::compareNumbers(Op(s.op), x.value, y.value);
      }
    }
    Operands o;
    if (!operands(s, o)) return false;
    return Operators::compare(Op(s.op), *o.a, *o.b);
  }
  Dynamic v = eval(e, 0);
  return Operators::isTrue(v);
}

bool Interp::leafNode(ExprId e) const {
  ExprKind k = steps_[e].kind;
  return k == ExprKind::EConst || (k == ExprKind::EIdent && !generalPathsOnly_);
}

Dynamic Interp::evalBinop(ExprId e) {
  if (binops_) [[unlikely]] {
    Dynamic replaced;
    if (InterpAccess::replacedBinop(*this, e, replaced)) return replaced;
  }
  const Program::Step& s = steps_[e];
  Op op = Op(s.op);
  // Operators that evaluate their operands themselves.
  switch (BinaryOps::form(op)) {
    case BinaryOps::Form::Logical: {
      HS_EVAL(x, s.a);
      const bool isOr = op == Op::BoolOr;
      if (BinaryOps::leftDecides(isOr, x)) return Dynamic(isOr);
      HS_EVAL(y, s.b);
      return Dynamic(Operators::isTrue(y));
    }
    case BinaryOps::Form::Assign: {
      const Expr& n = ctx_->tree().node(e);
      return assign(n.a, n.b);
    }
    case BinaryOps::Form::Compound:
      return evalAssignOp(e, BinaryOps::compoundRule(op));
    case BinaryOps::Form::Plain:
      break;
    case BinaryOps::Form::Other:
      raise(ErrorDef::make(ErrorKind::EInvalidOp, std::string(opText(op))));
      return Dynamic();
  }
  // (Arithmetic marked kArith was tried on plain numbers by eval already.)
  Operands o;
  if (!operands(s, o)) return Dynamic();
  return BinaryOps::apply(op, o.a, o.b);
}

Dynamic Interp::evalUnop(ExprId e) {
  const Program::Step& s = steps_[e];
  Op op = Op(s.op);
  bool prefix = (s.leaves & Program::Step::kPrefix) != 0;
  ExprId operand = s.a;
  switch (op) {
    case Op::Not: {
      HS_EVAL(v, operand);
      return Dynamic(!Operators::isTrue(v));
    }
    case Op::Incr:
      return increment(operand, prefix, 1);
    case Op::Sub: {
      HS_EVAL(v, operand);
      double d = -Operators::toFloat(v);
      return Operators::box(d == 0 ? 0.0 : d);
    }
    case Op::Decr:
      return increment(operand, prefix, -1);
    case Op::Cast:
    case Op::Untyped:
      return eval(operand, 0);
    case Op::BitNot: {
      HS_EVAL(v, operand);
      return Dynamic(~Operators::toInt(v));
    }
    default:
      break;
  }
  raise(ErrorDef::make(ErrorKind::EInvalidOp, std::string(opText(op))));
  return Dynamic();
}

Dynamic Interp::evalCall(ExprId e) {
  const Program::Step& s = steps_[e];
  ArgList list;
  const std::int32_t* args = lists_ + s.c;
  for (std::int32_t i = 1, n = args[0]; i <= n; ++i) {
    list.emplace([&] { return eval(args[i], 0); });
    if (sig_ != Stop::None) [[unlikely]]
      return Dynamic();
  }
  ExprId callee = s.a;
  if (callee >= 0 && steps_[callee].kind == ExprKind::EField) {
    HS_EVAL(o, steps_[callee].a);
    Symbol name = steps_[callee].sym;
    if (o.isNull()) raise(ErrorDef::make(ErrorKind::EInvalidAccess, Names::text(name)));
    return fcall(o, name, list.args());
  }
  bool isConst = (s.leaves & Program::Step::kBConst) != 0;
  if (isConst || ((s.leaves & Program::Step::kBName) && !generalPathsOnly_)) {
    // A function called by name is read in place and held for the call. (The class-mode
    // interpreter, which has calls of its own, routes names through resolve() instead.)
    const Dynamic* fn = readLeaf(s.b, isConst);
    if (ScriptFunction* f = ownFunction(*fn)) {
      Ref<ScriptFunction> keep(f);
      return callFunction(*f, list.args());
    }
    return call(Dynamic(), *fn, list.args());
  }
  HS_EVAL(fn, callee);
  return call(Dynamic(), fn, list.args());
}

Dynamic Interp::evalArrayRead(ExprId e) {
  const Program::Step& s = steps_[e];
  // A constant or named index is read in place; so is a named container then, since
  // nothing runs between the two reads that could change it.
  const bool leafIndex = s.a >= 0 && s.b >= 0 && leafNode(s.b);
  Temp targetTemp, indexTemp;
  const Dynamic* target;
  if (leafIndex && !generalPathsOnly_ && steps_[s.a].kind == ExprKind::EIdent) {
    target = readLeaf(s.a, false);
  } else {
    target = targetTemp.emplace([&] { return eval(s.a, 0); });
    if (sig_ != Stop::None) [[unlikely]]
      return Dynamic();
  }
  const Dynamic* index;
  if (leafIndex) {
    index = readLeaf(s.b, steps_[s.b].kind == ExprKind::EConst);
  } else {
    index = indexTemp.emplace([&] { return eval(s.b, 0); });
    if (sig_ != Stop::None) [[unlikely]]
      return Dynamic();
  }
  return readElement(*target, *index);
}

Dynamic Interp::readElement(const Dynamic& container, const Dynamic& index) {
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
    if (i >= 0) a->setAt(i, v);
  } else if (isMap(container)) {
    setMapValue(container, index, v);
  } else if (container.isNull()) {
    raise(ErrorDef::make(ErrorKind::EInvalidAccess, index.toString()));
  }
}

Dynamic Interp::evalArrayDecl(ExprId e) {
  const Tree& t = ctx_->tree();
  auto items = t.items(e);
  auto isPair = [&](ExprId c) { return c >= 0 && t.kind(c) == ExprKind::EBinop && t.op(c) == Op::Arrow; };
  if (!items.empty() && isPair(items[0])) {
    bool allInt = true, allString = true, allEnum = true, allObject = true;
    std::vector<Dynamic> keys, values;
    for (ExprId c : items) {
      if (!isPair(c)) throw runtime::ScriptError("=> expected");
      HS_EVAL(k, t.left(c));
      HS_EVAL(v, t.right(c));
      allInt = allInt && k.isInt();
      allString = allString && k.isString();
      allEnum = allEnum && k.as<runtime::EnumValue>() != nullptr;
      allObject = allObject && runtime::Reflect::isObject(k);
      keys.push_back(std::move(k));
      values.push_back(std::move(v));
    }
    Ref<runtime::haxe::IMap> map;
    if (allInt)
      map = runtime::make<runtime::haxe::ds::IntMap>();
    else if (allString)
      map = runtime::make<runtime::haxe::ds::StringMap>();
    else if (allEnum)
      map = runtime::make<runtime::haxe::ds::EnumValueMap>();
    else if (allObject)
      map = runtime::make<runtime::haxe::ds::ObjectMap>();
    else
      throw runtime::ScriptError("Inconsistent key types");
    for (std::size_t i = 0; i < keys.size(); ++i) map->set(keys[i], values[i]);
    return Dynamic(map);
  }
  auto arr = runtime::make<runtime::Array>();
  arr->items.reserve(items.size());
  for (ExprId c : items) {
    HS_EVAL(v, c);
    arr->items.push_back(std::move(v));
  }
  return Dynamic(arr);
}

Dynamic Interp::evalObject(ExprId e) {
  const Program& p = *ctx_;
  auto obj = runtime::make<runtime::Anon>();
  Dynamic o(obj);
  for (const ObjectField& f : p.tree().objectFields(e)) {
    HS_EVAL(v, f.e);
    // The keys are the names' shared strings, which field reads compare by identity
    // first (the class-capable interpreter has its own set).
    if (!generalPathsOnly_)
      obj->put(Names::string(p.symbol(f.name)), v);
    else
      set(o, p.symbol(f.name), v);
  }
  return o;
}

Dynamic Interp::evalSwitch(ExprId e) {
  const Program::Step& s = steps_[e];
  HS_EVAL(subject, s.a);
  const std::int32_t* list = lists_ + s.c;
  const std::int32_t* end = list + 1 + list[0];
  for (const std::int32_t* at = list + 1; at < end;) {
    const std::int32_t count = *at++;
    const std::int32_t* values = at;
    at += count;
    const ExprId body = *at++;
    for (std::int32_t i = 0; i < count; ++i) {
      const ExprId v = values[i];
      bool same;
      if (v >= 0 && steps_[v].kind == ExprKind::EConst) {
        // A constant case (the usual kind) is compared in place.
        cur_ = v;
        curProgram_ = ctx_;
        const Dynamic& c = consts_[v];
        same = c.isNumber() && subject.isNumber() ? Operators::numEq(c, subject) : Operators::equals(c, subject);
      } else {
        HS_EVAL(candidate, v);
        same = Operators::equals(candidate, subject);
      }
      if (same) return eval(body, 0);
    }
  }
  return s.b >= 0 ? eval(s.b, 0) : Dynamic();
}

Dynamic Interp::evalTry(ExprId e, std::uint8_t) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  ExprId body = t.body(e), catchBody = t.catchBody(e);
  std::size_t mark = stack_.size();
  bool oldInTry = inTry;
  inTry = true;
  Dynamic caught;
  try {
    Dynamic v = eval(body, p.declModifier(body));
    inTry = oldInTry;
    if (sig_ != Stop::None) return Dynamic();  // signals pass through a try
    restoreTo(mark);
    return v;
  } catch (...) {
    // A call the budget ended is not the script's to catch.
    if (runtime::WorkBudget::spent()) {
      inTry = oldInTry;
      throw;
    }
    caught = caughtValue();
  }
  restoreTo(mark);
  inTry = oldInTry;
  declareLocal(p.nodeSymbol(e), LocalEntry::make(std::move(caught)));
  Dynamic v = eval(catchBody, p.declModifier(catchBody));
  if (sig_ != Stop::None) return Dynamic();
  restoreTo(mark);
  return v;
}

Dynamic Interp::evalNew(ExprId e) {
  const Program& p = *ctx_;
  ArgList list;
  for (ExprId a : p.tree().items(e)) {
    HS_EVAL(v, a);
    list.push(std::move(v));
  }
  return cnew(p.nodeSymbol(e), list.args());
}

void Interp::evalImport(ExprId e) {
  const Program& p = *ctx_;
  const ImportInfo& info = p.tree().importInfo(e);
  Symbol name = p.nodeSymbol(e);
  if (name != kNoSymbol && !info.value.isNull()) variables_->put(name, info.value);
}

void Interp::evalPackage(ExprId e) {
  Symbol name = ctx_->nodeSymbol(e);
  std::string path = name == kNoSymbol ? std::string() : Names::text(name);
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower != path) raise(ErrorDef::make(ErrorKind::ECustom, "Package path cannot have capital letters."));
  if (script) script->setPackagePath(path);
}

// ---------------------------------------------------------------------------------
// Declarations and function values

Dynamic Interp::evalVar(ExprId e, std::uint8_t outer, bool isFinal) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  Modifier outerMod = Modifier::decode(outer);
  if (outerMod.present() && isDeclarationKind(outerMod.f, isFinal))
    raise(ErrorDef::make(ErrorKind::EUnexpected, modifierText(outer)));
  Modifier own = t.modifier(e);
  bool global = own.present() && isDeclarationKind(own.f, isFinal);
  Symbol name = p.nodeSymbol(e);
  ExprId valueNode = t.varValue(e);
  TypeId typeId = t.varType(e);
  const CType* type = typeId >= 0 ? &t.type(typeId) : nullptr;
  if (type && valueNode >= 0) {
    HS_EVAL(first, valueNode);
    checkTyped(type, first, name);
  }
  std::uint8_t flags = isFinal ? LocalEntry::kFinal : 0;
  const CType* entryType = isFinal ? nullptr : type;
  if (global) {
    if (variables_->has(name)) raise(ErrorDef::make(ErrorKind::EDuplicate, Names::text(name)));
    HS_EVAL(local, valueNode);
    declareLocal(name, LocalEntry::make(std::move(local), flags, entryType));
    HS_EVAL(globalValue, valueNode);
    variables_->put(name, globalValue);
    return Dynamic();
  }
  HS_EVAL(v, valueNode);
  declareLocal(name, LocalEntry::make(std::move(v), flags, entryType));
  return Dynamic();
}

Dynamic Interp::evalFunction(ExprId e, std::uint8_t) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  ExprId body = t.body(e);
  std::uint8_t bodyMod = p.declModifier(body);
  Modifier bm = Modifier::decode(bodyMod);
  if (bm.present() && (bm.f == ModifierField::PrivateField || bm.f == ModifierField::InlineVar ||
                       bm.f == ModifierField::InlineFinal || bm.f == ModifierField::PublicField))
    raise(ErrorDef::make(ErrorKind::EUnexpected, modifierText(bodyMod)));
  Modifier own = t.modifier(e);
  bool flag =
      own.f == ModifierField::InlineFunc || own.f == ModifierField::PublicField || own.f == ModifierField::PrivateField;
  Symbol name = p.nodeSymbol(e);
  if (flag && name != kNoSymbol && (findLocal(name) || variables_->has(name)))
    raise(ErrorDef::make(ErrorKind::EDuplicate, Names::text(name)));

  // Charged before it is made: the object and at most every local of the scope.
  runtime::WorkBudget::claim(ScriptFunction::bytesWith(stack_.size() - base_));
  auto fn = runtime::make<ScriptFunction>(
      link_, ctxHold_ && ctxHold_.get() == ctx_ ? ctxHold_ : std::shared_ptr<const Program>(ctxHold_, ctx_), e);
  fn->name = name;
  auto params = t.functionArgs(e);
  fn->params = int(params.size());
  fn->minArgs = int(std::count_if(params.begin(), params.end(), [](const FunctionArg& a) { return !a.opt; }));
  // The captured locals: the current scope, the latest entry of each name.
  for (std::size_t i = stack_.size(); i > base_; --i) {
    const LocalSlot& s = stack_[i - 1];
    bool shadowed =
        std::any_of(fn->captured.begin(), fn->captured.end(), [&](const LocalSlot& c) { return c.sym == s.sym; });
    if (!shadowed) fn->captured.push_back(s);
  }
  std::reverse(fn->captured.begin(), fn->captured.end());
  Dynamic value(fn);
  if (name != kNoSymbol) {
    if (depth != 0) {
      if (flag) raise(ErrorDef::make(ErrorKind::EUnexpected, modifierText(t.modifier(e).encode())));
      std::uint8_t flags = LocalEntry::kHasInline | (flag ? LocalEntry::kInline : 0);
      LocalEntry* entry = LocalEntry::make(value, flags);
      declareLocal(name, entry);
      fn->captured.push_back(LocalSlot{name, LocalRef(entry)});
    } else {
      variables_->put(name, value);
    }
  }
  if (t.functionDynamic(e) && name != kNoSymbol) {
    dynamicFuncs_.insert(name);
    if (LocalEntry* l = findLocal(name)) l->flags |= LocalEntry::kHasDynamic | LocalEntry::kDynamic;
  }
  return value;
}

// ---------------------------------------------------------------------------------
// Loops

void Interp::whileLoop(ExprId cond, ExprId body, std::uint8_t outer) {
  whileLoopWith([&] { return evalTruth(cond); }, [&] { eval(body, outer); });
}

void Interp::doWhileLoop(ExprId cond, ExprId body, std::uint8_t outer) {
  std::size_t mark = stack_.size();
  for (;;) {
    budgetStep();
    eval(body, outer);
    if (loopSignal()) break;
    bool c = evalTruth(cond);
    if (sig_ != Stop::None) return;
    if (!c) break;
  }
  if (sig_ == Stop::SReturn) return;
  restoreTo(mark);
}

void Interp::forLoop(Symbol name, ExprId iterable, ExprId body, std::uint8_t outer) {
  forLoopWith(
      name, [&] { return eval(iterable, 0); }, [&] { eval(body, outer); });
}

runtime::ArrayBase* Interp::asArray(const Dynamic& v) {
  runtime::Object* o = v.asObject();
  if (!o) return nullptr;
  if (o->classInfo() == arrayClass()) return static_cast<runtime::ArrayBase*>(o);
  return dynamic_cast<runtime::ArrayBase*>(o);
}

Dynamic Interp::makeIterator(const Dynamic& v) {
  if (v.as<IntIterator>() || asArray(v)) return v;  // walked directly by forLoop
  Dynamic it = v;
  if (v.isObject() || v.isString()) {
    Dynamic m = v.get("iterator");
    if (!m.isNull()) it = m(Args());
  } else if (v.isNull()) {
    it.get("iterator");  // raises the null-access error
  }
  bool ok = (it.isObject() || it.isString()) && !it.get("hasNext").isNull() && !it.get("next").isNull();
  if (!ok) raise(ErrorDef::make(ErrorKind::EInvalidIterator, v.toString()));
  return it;
}

// ---------------------------------------------------------------------------------
// Member access, maps and calls

const Dynamic* Interp::anonField(const Dynamic& o, ExprId node) {
  runtime::Object* obj = o.asObject();
  if (!obj || !exactly<runtime::Anon>(*obj)) return nullptr;
  // A structure's fields keep their places, so the node remembers where it found its
  // field last and looks there first.
  const auto& entries = static_cast<runtime::Anon*>(obj)->entries();
  Program::GlobalCache& cache = ctx_->globalCache(node);
  if (cache.table < entries.size()) {
    // A key made from the name's shared string is known without reading its text.
    const runtime::String& key = entries[cache.table].first;
    if (cache.key && key.sameText(*cache.key)) return &entries[cache.table].second;
    if (sameName(key.view(), ctx_->nodeText(node))) {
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
    return Dynamic();
  }
  return o.get(Names::text(field));
}

Dynamic Interp::set(const Dynamic& o, Symbol field, const Dynamic& value) {
  if (o.isNull()) {
    raise(ErrorDef::make(ErrorKind::EInvalidAccess, Names::text(field)));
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

Dynamic Interp::cnew(Symbol className, Args args) {
  const std::string& name = Names::text(className);
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(name);
  if (!cls) {
    Dynamic v = resolve(className);
    if (auto* cv = v.as<runtime::ClassValue>()) cls = cv->info();
  }
  if (!cls || !runtime::ScriptObjects::admitNew(*cls)) return Dynamic();
  return cls->create(args);
}

bool Interp::isMap(const Dynamic& v) {
  if (Containers::map(v)) return true;
  runtime::Object* o = v.asObject();
  return o && (dynamic_cast<runtime::haxe::IMap*>(o) || dynamic_cast<Variables*>(o));
}

Dynamic Interp::getMapValue(const Dynamic& map, const Dynamic& key) {
  if (auto* m = Containers::map(map)) return m->get(key);
  if (auto* m = map.as<runtime::haxe::IMap>()) return m->get(key);
  if (auto* v = map.as<Variables>()) return v->get(key);
  throw runtime::ScriptError("Not a map: " + map.toString());
}

void Interp::setMapValue(const Dynamic& map, const Dynamic& key, const Dynamic& value) {
  if (auto* m = Containers::map(map)) return m->set(key, value);
  if (auto* m = map.as<runtime::haxe::IMap>()) return m->set(key, value);
  if (auto* v = map.as<Variables>()) return v->set(key, value);
  throw runtime::ScriptError("Not a map: " + map.toString());
}

// ---------------------------------------------------------------------------------
// Assignment, compound assignment, increment and coalescing

Dynamic Interp::assign(ExprId target, ExprId value) {
  if (value >= 0 && target >= 0 && (steps_[value].leaves & Program::Step::kArith) &&
      steps_[value].kind == ExprKind::EBinop && steps_[target].kind == ExprKind::EIdent && !generalPathsOnly_) {
    // Arithmetic stored in a plain local (the usual loop body): worked out on numbers and
    // stored in place, as the general path below would.
    LocalEntry* l = findLocal(steps_[target].sym);
    if (l && l->plain()) {
      cur_ = value;
      curProgram_ = ctx_;
      Number r = evalNumber(value);
      if (r.ok) {
        l->r = Operators::box(r.value);
        return l->r;
      }
    }
  }
  if (value >= 0 && target >= 0 && (steps_[value].leaves & Program::Step::kArith) &&
      steps_[value].kind == ExprKind::EBinop && steps_[target].kind == ExprKind::EField && !generalPathsOnly_) {
    // Arithmetic stored in a field a named structure has: worked out on numbers, then the
    // structure read and written in place, in the general path's order.
    ExprId object = steps_[target].a;
    if (object >= 0 && steps_[object].kind == ExprKind::EIdent) {
      cur_ = value;
      curProgram_ = ctx_;
      Number r = evalNumber(value);
      if (r.ok) {
        return writeField(*readLeaf(object, false), target, steps_[target].sym, Operators::box(r.value));
      }
    }
  }
  HS_EVAL(v, value);
  return assignValue(target, std::move(v));
}

Dynamic Interp::assignValue(ExprId target, Dynamic v) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  if (target >= 0 && steps_[target].kind == ExprKind::EIdent) {
    // The usual case, a plain local (not final, untyped, no function binding), is stored
    // in place; the rest goes through the checks below.
    LocalEntry* l = findLocal(steps_[target].sym);
    if (l && l->plain()) {
      l->r = std::move(v);
      return l->r;
    }
  }
  switch (target < 0 ? ExprKind::EConst : t.kind(target)) {
    case ExprKind::EIdent: {
      Symbol name = p.nodeSymbol(target);
      LocalRef l(findLocal(name));
      if (l.get() && (l->flags & LocalEntry::kFinal)) {
        raise(ErrorDef::make(ErrorKind::EInvalidFinal, Names::text(name)));
        return Dynamic();
      }
      if (!l.get()) {
        Variables::Slot* slot = variables_->lookup(name);
        if (!slot)
          raise(ErrorDef::make(ErrorKind::ECustom, "Expected var or final for " + Names::text(name)));
        else if (slot->value.as<runtime::Function>() && !dynamicFuncs_.count(name))
          raise(ErrorDef::make(ErrorKind::EFunctionAssign, Names::text(name)));
        setVar(name, v);
        return v;
      }
      if (l->t) checkTyped(l->t, v, name);
      if ((l->flags & LocalEntry::kHasDynamic) && !(l->flags & LocalEntry::kDynamic) && l->r.as<runtime::Function>())
        raise(ErrorDef::make(ErrorKind::EFunctionAssign, Names::text(name)));
      l->r = std::move(v);
      return l->r;
    }
    case ExprKind::EField: {
      HS_EVAL(o, t.child(target));
      if (!generalPathsOnly_) return writeField(o, target, p.nodeSymbol(target), v);
      return set(o, p.nodeSymbol(target), v);
    }
    case ExprKind::EArray: {
      HS_EVAL(container, t.left(target));
      HS_EVAL(index, t.right(target));
      writeElement(container, index, v);
      return v;
    }
    default:
      break;
  }
  raise(ErrorDef::make(ErrorKind::EInvalidOp, "="));
  return v;
}

Dynamic Interp::evalAssignOp(ExprId e, BinaryOps::Rule fop) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  ExprId target = t.left(e), value = t.right(e);
  switch (target < 0 ? ExprKind::EConst : t.kind(target)) {
    case ExprKind::EIdent: {
      Symbol name = p.nodeSymbol(target);
      LocalRef l(findLocal(name));
      const bool steps = l.get() && l->r.isNumber() && !generalPathsOnly_ && value >= 0 && BinaryOps::stepsNumbers(fop);
      if (steps && steps_[value].kind == ExprKind::EBinop && (steps_[value].leaves & Program::Step::kArith)) {
        // The same stepped by arithmetic on numbers (which has no effect to repeat should
        // a name not hold a number).
        cur_ = value;
        curProgram_ = ctx_;
        Number r = evalNumber(value);
        if (r.ok && BinaryOps::stepNumber(fop, l->r, Operators::box(r.value))) return l->r;
      }
      if (steps && leafNode(value)) {
        // A number local stepped by a number or a name (the usual counter or sum): worked
        // out in place, as reading both and storing the result would.
        cur_ = target;
        curProgram_ = ctx_;
        if (BinaryOps::stepNumber(fop, l->r, *peekLeaf(value))) return l->r;
      }
      HS_EVAL(cur, target);
      HS_EVAL(rhs, value);
      if (l.get() && BinaryOps::appendInPlace(fop, *l.get(), cur, rhs)) return l->r;
      Dynamic v = BinaryOps::applyRule(fop, cur, rhs);
      if (!l.get()) {
        setVar(name, v);
        return v;
      }
      l->r = std::move(v);
      return l->r;
    }
    case ExprKind::EField: {
      HS_EVAL(o, t.child(target));
      return assignOpField(o, p.nodeSymbol(target), [&] { return eval(value, 0); }, fop);
    }
    case ExprKind::EArray: {
      HS_EVAL(container, t.left(target));
      HS_EVAL(index, t.right(target));
      return assignOpElement(container, index, [&] { return eval(value, 0); }, fop);
    }
    default:
      break;
  }
  raise(ErrorDef::make(ErrorKind::EInvalidOp, std::string(opText(t.op(e)))));
  return Dynamic();
}

namespace {
// The new value of "++"/"--" on a name or field: strings append the step's text,
// everything else adds it as a number.
Dynamic stepped(const Dynamic& old, int step) {
  if (old.isString()) return Dynamic(old.asString().str() + std::to_string(step));
  return Operators::box(Operators::toFloat(old) + step);
}
}  // namespace

Dynamic Interp::increment(ExprId e, bool prefix, int step) {
  const Program& p = *ctx_;
  const Tree& t = p.tree();
  cur_ = e;
  curProgram_ = ctx_;
  switch (e < 0 ? ExprKind::EConst : t.kind(e)) {
    case ExprKind::EIdent: {
      Symbol name = p.nodeSymbol(e);
      LocalRef l(findLocal(name));
      if (Dynamic r; stepLocal(l.get(), prefix, step, r)) return r;
      Dynamic old = l.get() ? l->r : resolve(name);
      Dynamic now = stepped(old, step);
      if (l.get())
        l->r = now;
      else
        setVar(name, now);
      return prefix ? now : old;
    }
    case ExprKind::EField: {
      HS_EVAL(o, t.child(e));
      return stepField(o, p.nodeSymbol(e), prefix, step);
    }
    case ExprKind::EArray: {
      HS_EVAL(container, t.left(e));
      HS_EVAL(index, t.right(e));
      return stepElement(container, index, prefix, step);
    }
    default:
      break;
  }
  raise(ErrorDef::make(ErrorKind::EInvalidOp, step > 0 ? "++" : "--"));
  return Dynamic();
}

Dynamic Interp::stepField(const Dynamic& o, Symbol field, bool prefix, int step) {
  Dynamic old = get(o, field);
  Dynamic now = stepped(old, step);
  set(o, field, now);
  return prefix ? now : old;
}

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
    now = int(unsigned(old) + unsigned(step));
    if (a && i >= 0) a->setAt(i, Dynamic(now));
  }
  return Dynamic(prefix ? now : old);
}

Dynamic Interp::coalesce(ExprId left, ExprId right) {
  HS_EVAL(a, left);
  HS_EVAL(b, right);
  return a.isNull() ? b : a;
}

Dynamic Interp::coalesce2(ExprId left, ExprId right) {
  HS_EVAL(a, left);
  if (!a.isNull()) return a;
  return assign(left, right);
}

}  // namespace hscriptBase

using hscriptBase::Interp;
using hscriptBase::Names;
using runtime::Args;
using runtime::Dynamic;

VORTA_REGISTER(hscriptBase::Interp, "hscriptBase.Interp", runtime::Object) {
  using hscriptBase::InterpAccess;
  using runtime::arg;
  b.ctor<>()
      .prop("variables", [](Interp& i) { return Dynamic(i.variablesRef()); })
      .prop("dynamicFuncs", &InterpAccess::dynamicFuncs, &InterpAccess::setDynamicFuncs)
      .prop("locals",
            [](Interp& i) {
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
        if (auto* ev = v.as<hscriptBase::ErrorValue>()) throw ev->error;
        throw runtime::ScriptError(v);
      });
}
