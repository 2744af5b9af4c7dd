#include "hscriptBase/Compiler.h"

#include <alloca.h>

#include <algorithm>
#include <utility>

#include "hscriptBase/ArgList.h"
#include "hscriptBase/Containers.h"
#include "hscriptBase/ErrorValue.h"
#include "hscriptBase/FieldCache.h"
#include "hscriptBase/InterpAccess.h"
#include "hscriptBase/InterpSteps.h"
#include "hscriptBase/MethodCache.h"
#include "hscriptBase/Operators.h"
#include "hscriptBase/ScriptFunction.h"
#include "hscriptBase/CallCompiler.h"
#include "hscriptBase/NumberCompiler.h"
#include "hscriptBase/StoreCompiler.h"
#include "hscriptBase/DeclarationCompiler.h"
#include "hscriptBase/SwitchTable.h"
#include "hscriptBase/Tools.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/EnumValue.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptError.h"
#include "runtime/WorkBudget.h"
#include "runtime/haxe/ds/EnumValueMap.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/ObjectMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

using runtime::Dynamic;
Compiler::Compiler(const Program& p) : p_(p), steps_(p.steps()), consts_(p.constants()), lists_(p.lists()) {}

NumberCompiler Compiler::numbers() { return NumberCompiler(*this); }

Compiler::Code Compiler::body(const Program& p, const ScriptFunction& f, std::uint8_t outer, bool general) {
  // First as a body whose locals live in its frame; when it makes a function value,
  // again with entries for them. On the general paths names are found by name: entries.
  auto layout = std::make_shared<Layout>();
  for (const FunctionArg& a : f.args) layout->params.push_back(p.symbol(a.name));
  Compiler c(p);
  c.general_ = general;
  c.slots_ = !general && c.declaresInBlocksOnly(f.body, false);
  c.plain_ = c.slots_;
  Code code = c.bodyOf(f.body, outer, *layout);
  if (c.plain_ && c.captures_) {
    Compiler again(p);
    again.slots_ = c.slots_;
    Code inner = again.bodyOf(f.body, outer, *layout);
    return Body{layout,
                std::move(inner),
                std::move(again.result_),
                again.resultAt_,
                std::move(again.resultArith_),
                again.resultArithAt_};
  }
  layout->plain = c.plain_;
  layout->size = c.frameSize_;
  return Body{layout, std::move(code), std::move(c.result_), c.resultAt_, std::move(c.resultArith_), c.resultArithAt_};
}

Compiler::Code Compiler::program(const Program& p, bool general) {
  const ExprId root = p.root();
  const Step* steps = p.steps();
  const std::size_t count = p.tree().size();
  // A script that reaches the interpreter's operator table may switch every operator to
  // it halfway: it runs on the general paths. A local the script spells as text is kept
  // where the host finds it by name.
  std::unordered_set<std::string_view> texts;
  for (std::size_t i = 0; i < count; ++i) {
    if (p.nodeText(ExprId(i)) == "binops") general = true;
    if (steps[i].kind == ExprKind::EConst && p.constant(ExprId(i)).isString())
      texts.insert(p.constant(ExprId(i)).asString().view());
  }
  std::unordered_set<Symbol> named;
  for (std::size_t i = 0; i < count; ++i)
    if (steps[i].sym != kNoSymbol && texts.count(p.nodeText(ExprId(i)))) named.insert(steps[i].sym);
  auto layout = std::make_shared<Layout>();
  for (;;) {
    Compiler c(p);
    c.topLevel_ = true;
    c.general_ = general;
    c.slots_ = c.plain_ = !general && c.declaresInBlocksOnly(root, false);
    c.named_ = named;
    Code inner = c.bodyOf(root, 0, *layout);
    // Compiled again while the function values name locals that were given slots.
    std::size_t before = named.size();
    named.insert(c.reached_.begin(), c.reached_.end());
    if (c.plain_ && named.size() != before) continue;
    layout->plain = c.plain_;
    layout->size = c.frameSize_;
    return [layout, inner = std::move(inner)](Interp& in) -> Dynamic {
      Frame frame(in, *layout, alloca(layout->size * sizeof(FrameSlot)));
      struct Keep {
        Interp& in;
        ~Keep() {
          if (in.frame_) Interp::ExposedFrame::declare(in);
        }
      } keep{in};
      return inner(in);
    };
  }
}

Compiler::Code Compiler::node(const Program& p, ExprId e, std::uint8_t outer, bool asBody, bool general) {
  Compiler c(p);
  c.general_ = general;
  if (!asBody) return c.value(e, outer);
  return c.bodyOf(e, outer, Layout());
}

Compiler::Code Compiler::assignTo(const Program& p, ExprId target, ExprId value, bool general) {
  Compiler c(p);
  c.general_ = general;
  return StoreCompiler(c).assign(kNoExpr, target, value);
}

void Compiler::captures(ExprId e) {
  captures_ = true;
  if (!topLevel_ || e < 0) return;
  if (steps_[e].sym != kNoSymbol) reached_.insert(steps_[e].sym);
  Tools::iter(p_.tree(), e, [&](ExprId child) { captures(child); });
}

Dynamic Compiler::Body::operator()(Interp& in) const {
  Frame frame(in, *layout, alloca(layout->size * sizeof(FrameSlot)));
  return inner(in);
}

void Compiler::Frame::entries(Interp& in, const Layout& layout) {
  runtime::Args args = in.callArgs_;
  std::size_t n = layout.params.size();
  if (in.callArgsOwned_)
    for (std::size_t i = 0; i < n; ++i)
      in.declareLocal(layout.params[i], LocalEntry::taking(const_cast<Dynamic&>(args[i])));
  else
    for (std::size_t i = 0; i < n; ++i) in.declareLocal(layout.params[i], LocalEntry::copyOf(args[i]));
}

Compiler::Code Compiler::bodyOf(ExprId e, std::uint8_t outer, const Layout& layout) {
  Compiler& c = *this;
  const Program& p = p_;
  c.scope_ = layout.params;
  c.grew(c.scope_.size());
  const Step* steps = p.steps();
  if (e >= 0 && steps[e].kind == ExprKind::EBlock) {
    // A block ending in the return of a value gives that value without the return
    // signal, the statements before it run as the block would run them.
    const std::int32_t* list = p.lists() + steps[e].c;
    const std::int32_t n = list[0];
    const ExprId last = n > 0 ? list[n] : kNoExpr;
    if (last >= 0 && steps[last].kind == ExprKind::EReturn && steps[last].a >= 0) {
      std::vector<Code> before;
      for (std::int32_t i = 1; i < n; ++i) {
        before.push_back(c.statement(list[i], 0));
        c.declares(list[i]);
      }
      Code result = c.value(steps[last].a, 0);
      if (before.empty()) c.noteResult(result, last, steps[last].a);
      // A name returned (a counter a closure steps) is read in place.
      const ExprId returned = steps[last].a;
      const Symbol name = !c.general_ && steps[returned].kind == ExprKind::EIdent ? steps[returned].sym : kNoSymbol;
      const int slot = name != kNoSymbol ? c.slotOf(name) : -1;
      return [e, last, returned, name, slot, before = std::move(before),
              result = std::move(result)](Interp& in) -> Dynamic {
        enter(in, e);
        for (const Code& statement : before) {
          statement(in);
          if (in.sig_ != Stop::None) [[unlikely]] {
            Dynamic v;
            in.takeSignal(v);
            return v;
          }
        }
        enter(in, last);
        if (name != kNoSymbol) return *readName(in, returned, name, slot);
        Dynamic v = result(in);
        if (in.sig_ != Stop::None) [[unlikely]]
          in.takeSignal(v);
        return v;
      };
    }
  }
  if (e >= 0 && steps[e].kind == ExprKind::EReturn && steps[e].a >= 0) {
    Code result = c.value(steps[e].a, 0);
    c.noteResult(result, e, steps[e].a);
    return [e, result = std::move(result)](Interp& in) -> Dynamic {
      enter(in, e);
      Dynamic v = result(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        in.takeSignal(v);
      return v;
    };
  }
  Code all = c.value(e, outer);
  return [all = std::move(all)](Interp& in) -> Dynamic {
    Dynamic v = all(in);
    if (in.sig_ != Stop::None) [[unlikely]]
      in.takeSignal(v);
    return v;
  };
}

void Compiler::noteResult(Code result, ExprId at, ExprId value) {
  result_ = std::move(result);
  resultAt_ = at;
  const Step& s = steps_[value];
  if (s.kind != ExprKind::EBinop || !(s.leaves & Step::kArith)) return;
  auto a = std::make_shared<const Arith>(numbers().arithOf(value));
  if (!pure(*a)) return;
  resultArith_ = std::move(a);
  resultArithAt_ = value;
}

bool Compiler::pure(const Arith& a) {
  // Worked out twice when an operand is no number (then by the general rules): only
  // operands that run no code may be.
  auto pureOperand = [](const NumOperand& o) {
    using Kind = NumOperand::Kind;
    return o.kind == Kind::Local || o.kind == Kind::Const || (o.kind == Kind::Nested && pure(*o.nested));
  };
  return pureOperand(a.x) && (a.divisor || pureOperand(a.y));
}

int Compiler::slotOf(Symbol name) const {
  if (!slots_ || named(name)) return -1;
  for (std::size_t i = scope_.size(); i > 0; --i)
    if (scope_[i - 1] == name) return int(i - 1);
  return kOuter;
}

bool Compiler::declaresHere(ExprId e) const {
  if (e < 0) return false;
  ExprKind k = steps_[e].kind;
  return k == ExprKind::EVar || k == ExprKind::EFinal || (k == ExprKind::EFunction && p_.nodeSymbol(e) != kNoSymbol);
}

void Compiler::declares(ExprId item) {
  if (slots_ && declaresHere(item)) {
    scope_.push_back(p_.nodeSymbol(item));
    grew(scope_.size());
  }
}

bool Compiler::declaresInBlocksOnly(ExprId e, bool inBlock) const {
  if (e < 0) return true;
  ExprKind k = steps_[e].kind;
  if (declaresHere(e) && !inBlock) return false;
  if (k == ExprKind::EFunction) return true;  // its body is a function of its own
  bool only = true;
  Tools::iter(p_.tree(), e, [&](ExprId child) {
    if (only) only = declaresInBlocksOnly(child, k == ExprKind::EBlock);
  });
  return only;
}

Compiler::Code Compiler::value(ExprId e, std::uint8_t outer) {
  if (e < 0) return [](Interp&) { return Dynamic(); };
  const Step& s = steps_[e];
  switch (s.kind) {
    case ExprKind::EConst: {
      const Dynamic* c = consts_ + e;
      return [e, c](Interp& in) -> Dynamic {
        enter(in, e);
        return *c;
      };
    }
    case ExprKind::EIdent:
      return name(e);
    case ExprKind::EBinop:
      if (general_) return generalBinop(e);
      return numbers().numberTree(e) ? arithmetic(e) : binop(e, true);
    case ExprKind::EField:
      return field(e);
    case ExprKind::EArray:
      return arrayRead(e);
    case ExprKind::EBlock:
      return block(e, true);
    case ExprKind::ECall:
      return general_ ? CallCompiler(*this).generalCall(e) : CallCompiler(*this).call(e);
    case ExprKind::EIf:
    case ExprKind::ETernary:
      return ifOf(e, true);
    case ExprKind::EReturn:
      return returnOf(e);
    case ExprKind::ESwitch:
      return switchOf(e, true);
    case ExprKind::EVar:
    case ExprKind::EFinal:
      return var(e, outer);
    case ExprKind::EParent:
    case ExprKind::EMeta:
    case ExprKind::ECheckType: {
      // Parentheses pass the modifier of a declaration they hold; the others none.
      ExprId inner = p_.tree().child(e);
      Code c = value(inner, s.kind == ExprKind::EParent ? p_.declModifier(inner) : 0);
      return [e, c = std::move(c)](Interp& in) {
        enter(in, e);
        return c(in);
      };
    }
    case ExprKind::EWhile:
      return whileOf(e);
    case ExprKind::EDoWhile:
      return doWhileOf(e);
    case ExprKind::EFor:
      return forOf(e);
    case ExprKind::EBreak:
    case ExprKind::EContinue: {
      Stop signal = s.kind == ExprKind::EBreak ? Stop::SBreak : Stop::SContinue;
      return [e, signal](Interp& in) -> Dynamic {
        enter(in, e);
        in.sig_ = signal;
        return Dynamic();
      };
    }
    case ExprKind::EUnop:
      return unop(e);
    case ExprKind::EObject:
      return object(e);
    case ExprKind::EArrayDecl:
      return arrayLiteral(e);
    case ExprKind::ECoalesce:
      return coalesce(e);
    case ExprKind::EFunction:
      return DeclarationCompiler(*this).function(e);
    case ExprKind::ENew:
      return construction(e);
    case ExprKind::EThrow:
      return throwOf(e);
    case ExprKind::ETry:
      return tryOf(e);
    case ExprKind::EUsing:
    case ExprKind::EImport:
      return DeclarationCompiler(*this).import(e);
    case ExprKind::EPackage:
      return DeclarationCompiler(*this).package(e);
  }
  return [](Interp&) { return Dynamic(); };
}

Compiler::Code Compiler::name(ExprId e) {
  Symbol n = steps_[e].sym;
  if (general_)
    return [e, n](Interp& in) -> Dynamic {
      enter(in, e);
      return in.resolve(n);
    };
  int slot = slotOf(n);
  return [e, n, slot](Interp& in) -> Dynamic { return *readName(in, e, n, slot); };
}

Compiler::Code Compiler::arithmetic(ExprId e) {
  // Arithmetic on names and numbers: worked out on plain numbers, boxed once; the
  // general rules when a name does not hold a number.
  Arith a = numbers().arithOf(e);
  Code general = binop(e, false);
  return [e, a = std::move(a), general = std::move(general)](Interp& in) -> Dynamic {
    enter(in, e);
    Interp::Number r = compute(in, a);
    if (r.ok) return Operators::box(r.value);
    return general(in);
  };
}

Compiler::Code Compiler::field(ExprId e) {
  const Step& s = steps_[e];
  ExprId object = s.a;
  Symbol field = s.sym;
  if (!general_ && object >= 0 && steps_[object].kind == ExprKind::EIdent) {
    // A field of a named value, read in place.
    Symbol objectName = steps_[object].sym;
    int slot = slotOf(objectName);
    return [e, object, objectName, slot, field, cache = FieldCache(field)](Interp& in) mutable -> Dynamic {
      enter(in, e);
      const Dynamic& o = *readName(in, object, objectName, slot);
      if (const Dynamic* v = cache.find(o)) return *v;
      return in.readField(o, e, field);
    };
  }
  Code objectCode = value(object, 0);
  const bool general = general_;
  return [e, field, general, objectCode = std::move(objectCode)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic o;
    if (!run(in, objectCode, o)) return Dynamic();
    if (general) return in.get(o, field);
    return in.readField(o, e, field);
  };
}

Compiler::Code Compiler::returnOf(ExprId e) {
  const Step& s = steps_[e];
  Code v = s.a >= 0 ? value(s.a, 0) : Code();
  return [e, v = std::move(v)](Interp& in) -> Dynamic {
    enter(in, e);
    if (v) {
      Dynamic r;
      if (!run(in, v, r)) return Dynamic();
      in.returnValue = std::move(r);
    } else {
      in.returnValue = Dynamic();
    }
    in.sig_ = Stop::SReturn;
    return Dynamic();
  };
}

Compiler::Code Compiler::whileOf(ExprId e) {
  const Tree& t = p_.tree();
  ExprId bodyNode = t.body(e);
  Cond cond = numbers().condition(t.cond(e));
  Code loopBody = statement(bodyNode, p_.declModifier(bodyNode));
  return [e, cond = std::move(cond), loopBody = std::move(loopBody)](Interp& in) -> Dynamic {
    enter(in, e);
    in.whileLoopWith([&] { return test(in, cond); }, [&] { loopBody(in); });
    return Dynamic();
  };
}

Compiler::Code Compiler::doWhileOf(ExprId e) {
  const Tree& t = p_.tree();
  ExprId bodyNode = t.body(e);
  Code loopBody = statement(bodyNode, p_.declModifier(bodyNode));
  Cond cond = numbers().condition(t.cond(e));
  return [e, cond = std::move(cond), loopBody = std::move(loopBody)](Interp& in) -> Dynamic {
    enter(in, e);
    std::size_t mark = in.stack_.size();
    for (;;) {
      Interp::budgetStep();
      loopBody(in);
      if (in.loopSignal()) break;
      bool c = test(in, cond);
      if (in.sig_ != Stop::None) return Dynamic();
      if (!c) break;
    }
    if (in.sig_ == Stop::SReturn) return Dynamic();
    in.restoreTo(mark);
    return Dynamic();
  };
}

Compiler::Code Compiler::forOf(ExprId e) {
  const Tree& t = p_.tree();
  ExprId bodyNode = t.body(e);
  Symbol name = p_.nodeSymbol(e);
  ExprId iterated = t.iterated(e);
  // (A loop variable kept by name is an entry, which the interpreter's loop makes.)
  const bool inFrame = plain_ && !named(name);
  const bool counted =
      inFrame && iterated >= 0 && steps_[iterated].kind == ExprKind::EBinop && Op(steps_[iterated].op) == Op::Interval;
  Code iterable = counted ? Code() : value(iterated, 0);
  int slot = int(scope_.size());
  scope_.push_back(name);
  grew(scope_.size());
  Code loopBody = statement(bodyNode, p_.declModifier(bodyNode));
  scope_.pop_back();
  if (counted) return range(e, iterated, slot, std::move(loopBody));
  if (inFrame)
    return [e, name, slot, iterable = std::move(iterable), loopBody = std::move(loopBody)](Interp& in) -> Dynamic {
      // The loop variable is a slot of the frame, given each round's value in place.
      enter(in, e);
      Dynamic it;
      if (!run(in, iterable, it)) return Dynamic();
      FrameSlot* s = in.frame_ + slot;
      in.iterateWith(
          std::move(it),
          [&](Dynamic v) {
            s->entry.r = std::move(v);
            s->sym = name;
          },
          [&] { loopBody(in); });
      leaveLoop(in, *s);
      return Dynamic();
    };
  return [e, name, iterable = std::move(iterable), loopBody = std::move(loopBody)](Interp& in) -> Dynamic {
    enter(in, e);
    in.forLoopWith(
        name, [&] { return iterable(in); }, [&] { loopBody(in); });
    return Dynamic();
  };
}

Compiler::Code Compiler::unop(ExprId e) {
  const Step& s = steps_[e];
  Op op = Op(s.op);
  ExprId operand = s.a;
  const bool steps = op == Op::Incr || op == Op::Decr;
  if (steps && operand >= 0 && (steps_[operand].kind == ExprKind::EField || steps_[operand].kind == ExprKind::EArray))
    return StoreCompiler(*this).accessStep(e);
  if (op == Op::Not || op == Op::Sub || op == Op::BitNot || op == Op::Cast || op == Op::Untyped) return unary(e);
  if (!steps) {
    std::string text(opText(op));
    return [e, text](Interp& in) -> Dynamic {
      enter(in, e);
      in.raise(ErrorDef::make(ErrorKind::EInvalidOp, text));
      return Dynamic();
    };
  }
  if (general_ || operand < 0 || steps_[operand].kind != ExprKind::EIdent) return StoreCompiler(*this).step(e);
  // A counter stepped in place; anything but a number local by the general rules.
  bool prefix = (s.leaves & Step::kPrefix) != 0;
  int step = op == Op::Incr ? 1 : -1;
  Symbol name = steps_[operand].sym;
  int slot = slotOf(name);
  return [e, operand, prefix, step, name, slot](Interp& in) -> Dynamic {
    enter(in, e);
    enter(in, operand);
    if (Dynamic r; Interp::stepLocal(local(in, name, slot), prefix, step, r)) return r;
    return StoreCompiler::stepName(in, name, slot, prefix, step);
  };
}

Compiler::Code Compiler::coalesce(ExprId e) {
  // "a ?? b" works out both; "a ??= b" stores b when a is null.
  const Tree& t = p_.tree();
  ExprId left = t.left(e), right = t.right(e);
  Code l = value(left, 0);
  if (!t.coalesceAssign(e)) {
    Code r = value(right, 0);
    return [e, l = std::move(l), r = std::move(r)](Interp& in) -> Dynamic {
      enter(in, e);
      Dynamic a;
      if (!run(in, l, a)) return Dynamic();
      Dynamic b;
      if (!run(in, r, b)) return Dynamic();
      return a.isNull() ? b : a;
    };
  }
  // (The store is the interpreter's overridable assign on the general paths.)
  Code store = general_ ? Code() : StoreCompiler(*this).assign(kNoExpr, left, right);
  return [e, left, right, l = std::move(l), store = std::move(store)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic a;
    if (!run(in, l, a)) return Dynamic();
    if (!a.isNull()) return a;
    return store ? store(in) : in.assign(left, right);
  };
}

Compiler::Code Compiler::throwOf(ExprId e) {
  Code v = value(p_.tree().child(e), 0);
  return [e, v = std::move(v)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic thrown;
    if (!run(in, v, thrown)) return Dynamic();
    if (auto* ev = thrown.as<ErrorValue>()) throw ev->error;
    throw runtime::ScriptError(thrown);
  };
}

Compiler::Code Compiler::tryOf(ExprId e) {
  // The body; on a failure (but the budget's end, which is not the script's to catch)
  // the locals it declared dropped, and the catch body run with the caught value in its
  // variable, which takes the next place as a loop's variable does.
  const Tree& t = p_.tree();
  ExprId bodyNode = t.body(e), catchNode = t.catchBody(e);
  Symbol name = p_.nodeSymbol(e);
  Code body = value(bodyNode, p_.declModifier(bodyNode));
  const bool inFrame = plain_ && !named(name);
  const int slot = int(scope_.size());
  scope_.push_back(name);
  grew(scope_.size());
  Code caught = value(catchNode, p_.declModifier(catchNode));
  scope_.pop_back();
  return [e, name, slot, inFrame, body = std::move(body), caught = std::move(caught)](Interp& in) -> Dynamic {
    enter(in, e);
    const std::size_t mark = in.stack_.size();
    const bool oldInTry = in.inTry;
    in.inTry = true;
    Dynamic failure;
    try {
      Dynamic v = body(in);
      in.inTry = oldInTry;
      if (in.sig_ != Stop::None) return Dynamic();  // signals pass through a try
      in.restoreTo(mark);
      return v;
    } catch (...) {
      in.inTry = oldInTry;
      if (runtime::WorkBudget::spent()) throw;
      failure = Interp::caughtValue();
    }
    in.restoreTo(mark);
    if (in.frame_ && inFrame)
      for (std::uint32_t k = std::uint32_t(slot); k < in.frameSize_; ++k) {
        FrameSlot& s = in.frame_[k];
        s.sym = kNoSymbol;
        s.entry.flags = 0;
        s.entry.t = nullptr;
        s.entry.r = Dynamic();
      }
    if (inFrame) {
      FrameSlot& s = in.frame_[slot];
      s.entry.r = std::move(failure);
      s.sym = name;
    } else {
      in.declareLocal(name, LocalEntry::make(std::move(failure)));
    }
    Dynamic v = caught(in);
    if (inFrame) leaveLoop(in, in.frame_[slot]);
    if (in.sig_ != Stop::None) return Dynamic();
    in.restoreTo(mark);
    return v;
  };
}

Compiler::Code Compiler::construction(ExprId e) {
  std::vector<Code> args;
  for (ExprId a : p_.tree().items(e)) args.push_back(value(a, 0));
  Symbol className = p_.nodeSymbol(e);
  return [e, className, args = std::move(args)](Interp& in) -> Dynamic {
    enter(in, e);
    ArgList list;
    for (const Code& a : args) {
      Dynamic v;
      if (!run(in, a, v)) return Dynamic();
      list.push(std::move(v));
    }
    return in.cnew(className, list.args());
  };
}

Compiler::Code Compiler::unary(ExprId e) {
  // The operand, then the operator on its value.
  const Step& s = steps_[e];
  Op op = Op(s.op);
  Code operand = value(s.a, 0);
  if (op == Op::Cast || op == Op::Untyped)
    return [e, operand = std::move(operand)](Interp& in) {
      enter(in, e);
      return operand(in);
    };
  return [e, op, operand = std::move(operand)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic v;
    if (!run(in, operand, v)) return Dynamic();
    if (op == Op::Not) return Dynamic(!Operators::isTrue(v));
    if (op == Op::BitNot) return Dynamic(~Operators::toInt(v));
    double d = -Operators::toFloat(v);
    return Operators::box(d == 0 ? 0.0 : d);
  };
}

Compiler::Code Compiler::object(ExprId e) {
  // The fields' values in order, each under its name's shared string, which field reads
  // know by identity (set() puts them on the general paths, as the class mode's own).
  std::vector<std::pair<const runtime::String*, Code>> fields;
  for (const ObjectField& f : p_.tree().objectFields(e))
    fields.emplace_back(&Names::string(p_.symbol(f.name)), value(f.e, 0));
  if (general_)
    return [e, fields = std::move(fields)](Interp& in) -> Dynamic {
      enter(in, e);
      Dynamic o(runtime::make<runtime::Anon>());
      for (const auto& [name, code] : fields) {
        Dynamic v;
        if (!run(in, code, v)) return Dynamic();
        in.set(o, Names::intern(name->view()), v);
      }
      return o;
    };
  return [e, fields = std::move(fields)](Interp& in) -> Dynamic {
    enter(in, e);
    auto obj = runtime::make<runtime::Anon>();
    Dynamic o(obj);
    for (const auto& [name, code] : fields) {
      Dynamic v;
      if (!run(in, code, v)) return Dynamic();
      obj->put(*name, v);
    }
    return o;
  };
}

Compiler::Code Compiler::arrayLiteral(ExprId e) {
  // The items in order; a literal whose first item is a key pair is a map's.
  const Tree& t = p_.tree();
  std::span<const std::int32_t> items = t.items(e);
  if (!items.empty() && isPair(items[0])) return mapLiteral(e);
  std::vector<Code> codes;
  for (ExprId c : items) codes.push_back(value(c, 0));
  return [e, codes = std::move(codes)](Interp& in) -> Dynamic {
    enter(in, e);
    auto arr = runtime::make<runtime::Array>();
    arr->items.reserve(codes.size());
    for (const Code& c : codes) {
      Dynamic v;
      if (!run(in, c, v)) return Dynamic();
      arr->items.push_back(std::move(v));
    }
    return Dynamic(arr);
  };
}

Compiler::Code Compiler::mapLiteral(ExprId e) {
  // The keys' kinds choose the map: all Ints, all texts, all enum values, all objects.
  const Tree& t = p_.tree();
  struct Pair {
    Code key, value;  // no key: the item is no pair, an error when it is reached
  };
  std::vector<Pair> pairs;
  for (ExprId c : t.items(e)) pairs.push_back(isPair(c) ? Pair{value(t.left(c), 0), value(t.right(c), 0)} : Pair{});
  return [e, pairs = std::move(pairs)](Interp& in) -> Dynamic {
    enter(in, e);
    bool allInt = true, allString = true, allEnum = true, allObject = true;
    std::vector<Dynamic> keys, values;
    for (const Pair& pair : pairs) {
      if (!pair.key) throw runtime::ScriptError("=> expected");
      Dynamic k = pair.key(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      Dynamic v = pair.value(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      allInt = allInt && k.isInt();
      allString = allString && k.isString();
      allEnum = allEnum && k.as<runtime::EnumValue>() != nullptr;
      allObject = allObject && runtime::Reflect::isObject(k);
      keys.push_back(std::move(k));
      values.push_back(std::move(v));
    }
    runtime::Ref<runtime::haxe::IMap> map;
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
  };
}

Compiler::Code Compiler::logical(ExprId e, bool enters) {
  // "||" and "&&": the right side only when the left one leaves it open; a Bool.
  const Step& s = steps_[e];
  bool isOr = Op(s.op) == Op::BoolOr;
  Code left = value(s.a, 0), right = value(s.b, 0);
  return [e, enters, isOr, left = std::move(left), right = std::move(right)](Interp& in) -> Dynamic {
    if (enters) enter(in, e);
    Dynamic x;
    if (!run(in, left, x)) return Dynamic();
    if (BinaryOps::leftDecides(isOr, x)) return Dynamic(isOr);
    Dynamic y;
    if (!run(in, right, y)) return Dynamic();
    return Dynamic(Operators::isTrue(y));
  };
}

Compiler::Code Compiler::generalBinop(ExprId e) {
  const Step& s = steps_[e];
  Op op = Op(s.op);
  Code inner;
  switch (BinaryOps::form(op)) {
    case BinaryOps::Form::Logical:
      inner = logical(e, false);
      break;
    case BinaryOps::Form::Assign: {
      // Through the interpreter's overridable assign.
      const Expr& n = p_.tree().node(e);
      ExprId target = n.a, v = n.b;
      inner = [target, v](Interp& in) { return in.assign(target, v); };
      break;
    }
    case BinaryOps::Form::Compound:
      inner = StoreCompiler(*this).generalCompound(e, BinaryOps::compoundRule(op));
      break;
    case BinaryOps::Form::Plain: {
      Operand a, b;
      operands(e, a, b);
      inner = [op, a = std::move(a), b = std::move(b)](Interp& in) -> Dynamic {
        Dynamic ta, tb;
        auto [x, y] = fetchBoth(in, a, b, ta, tb);
        if (!x) [[unlikely]]
          return Dynamic();
        return BinaryOps::apply(op, x, y);
      };
      break;
    }
    case BinaryOps::Form::Other: {
      std::string text(opText(op));
      inner = [text](Interp& in) -> Dynamic {
        in.raise(ErrorDef::make(ErrorKind::EInvalidOp, text));
        return Dynamic();
      };
      break;
    }
  }
  return [e, inner = std::move(inner)](Interp& in) -> Dynamic {
    enter(in, e);
    if (in.binops_) [[unlikely]] {
      Dynamic replaced;
      if (InterpAccess::replacedBinop(in, e, replaced)) return replaced;
    }
    return inner(in);
  };
}

void Compiler::leaveLoop(Interp& in, FrameSlot& variable) {
  if (in.sig_ == Stop::SReturn) return;
  variable.sym = kNoSymbol;
  variable.entry.r = Dynamic();
}

Compiler::Code Compiler::range(ExprId e, ExprId interval, int slot, Code loopBody) {
  // "for (i in a...b)" on a frame slot: the rounds counted here, as the iterator the
  // operator makes would count them (both ends as Ints), the slot given each one.
  Symbol name = p_.nodeSymbol(e);
  Operand a, b;
  operands(interval, a, b);
  return [e, interval, name, slot, a = std::move(a), b = std::move(b),
          loopBody = std::move(loopBody)](Interp& in) -> Dynamic {
    enter(in, e);
    enter(in, interval);
    Dynamic ta, tb;
    auto [x, y] = fetchBoth(in, a, b, ta, tb);
    if (!x) [[unlikely]]
      return Dynamic();
    const int from = Operators::toInt(*x), to = Operators::toInt(*y);
    FrameSlot* s = in.frame_ + slot;
    for (int i = from; i < to; ++i) {
      Interp::budgetStep();
      s->entry.r = Dynamic(i);
      s->sym = name;
      loopBody(in);
      if (in.loopSignal()) break;
    }
    leaveLoop(in, *s);
    return Dynamic();
  };
}

Compiler::Code Compiler::statement(ExprId e, std::uint8_t outer, LocalArith* fast) {
  if (e >= 0 && steps_[e].kind == ExprKind::EBlock) return block(e, false);
  if (e >= 0 && steps_[e].kind == ExprKind::EIf) return ifOf(e, false);
  if (e >= 0 && steps_[e].kind == ExprKind::ESwitch) return switchOf(e, false);
  if (!general_ && e >= 0 && steps_[e].kind == ExprKind::EBinop)
    if (Code s = StoreCompiler(*this).store(e, false, fast)) return s;
  return value(e, outer);
}

Compiler::Code Compiler::block(ExprId e, bool used) {
  const std::int32_t* list = lists_ + steps_[e].c;
  std::int32_t n = list[0];
  if (n == 0)
    return [e](Interp& in) -> Dynamic {
      enter(in, e);
      return Dynamic();
    };
  // In a body of fixed layout, a block of one statement that declares nothing is that
  // statement: it enters its own node first and leaves the locals as they were.
  if (n == 1 && slots_ && !declaresHere(list[1])) return used ? value(list[1], 0) : statement(list[1], 0);
  Statements items;
  std::size_t scope = scope_.size();
  // Unused, the last is one more statement.
  for (std::int32_t i = 1; i < n + (used ? 0 : 1); ++i) {
    LocalArith& fast = items.fast.emplace_back();
    items.code.push_back(statement(list[i], 0, &fast));
    if (i < n) declares(list[i]);
  }
  Code last = used ? value(list[n], 0) : Code();
  std::size_t declared = scope_.size() + (slots_ && declaresHere(list[n]) ? 1 : 0);
  // (The last may be a declaration of its own kind: its slot is dropped all the same.)
  grew(declared);
  scope_.resize(scope);
  if (plain_ && declared > scope) {
    // Its locals are slots of the frame, dropped however the block ends but by a return
    // (which leaves them to the call, as it leaves entries); at the top level those kept by
    // name are entries on the stack.
    std::uint32_t from = std::uint32_t(scope), to = std::uint32_t(declared);
    const bool entries = topLevel_;
    auto drop = [from, to, entries](Interp& in, std::size_t mark) {
      if (in.sig_ == Stop::SReturn) [[unlikely]]
        return;
      for (std::uint32_t k = from; k < to; ++k) {
        FrameSlot& s = in.frame_[k];
        s.sym = kNoSymbol;
        s.entry.flags = 0;
        s.entry.t = nullptr;
        s.entry.r = Dynamic();
      }
      if (entries && in.stack_.size() > mark) in.restoreTo(mark);
    };
    return [e, drop, items = std::move(items), last = std::move(last)](Interp& in) -> Dynamic {
      enter(in, e);
      const std::size_t mark = in.stack_.size();
      if (!items.run(in)) [[unlikely]] {
        drop(in, mark);
        return Dynamic();
      }
      Dynamic v = last ? last(in) : Dynamic();
      drop(in, mark);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      return v;
    };
  }
  return [e, items = std::move(items), last = std::move(last)](Interp& in) -> Dynamic {
    enter(in, e);
    std::size_t mark = in.stack_.size();
    if (!items.run(in)) [[unlikely]]
      return in.leaveBlock(mark);
    Dynamic v = last ? last(in) : Dynamic();
    if (in.sig_ != Stop::None) [[unlikely]]
      return in.leaveBlock(mark);
    if (in.stack_.size() > mark) in.restoreTo(mark);
    return v;
  };
}

Compiler::Code Compiler::ifOf(ExprId e, bool used) {
  const Step& s = steps_[e];
  Cond cond = numbers().condition(s.a);
  // A ternary passes its branches no modifier; an if passes each its own.
  bool ternary = s.kind == ExprKind::ETernary;
  auto branch = [&](ExprId b) -> Code {
    if (b < 0) return Code();
    std::uint8_t mod = ternary ? 0 : steps_[b].mod;
    return used ? value(b, mod) : statement(b, mod);
  };
  if (used && s.b >= 0 && s.c >= 0 && steps_[s.b].kind == ExprKind::EConst && steps_[s.c].kind == ExprKind::EConst) {
    // A choice between two constants (a ternary's usual kind) gives one in place.
    ExprId yes = s.b, no = s.c;
    const Dynamic* consts = consts_;
    return [e, yes, no, consts, cond = std::move(cond)](Interp& in) -> Dynamic {
      enter(in, e);
      bool c = test(in, cond);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      ExprId chosen = c ? yes : no;
      enter(in, chosen);
      return consts[chosen];
    };
  }
  Code yes = branch(s.b), no = branch(s.c);
  return [e, cond = std::move(cond), yes = std::move(yes), no = std::move(no)](Interp& in) -> Dynamic {
    enter(in, e);
    bool c = test(in, cond);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    const Code& chosen = c ? yes : no;
    if (!chosen) return Dynamic();
    return chosen(in);
  };
}

Compiler::Code Compiler::switchOf(ExprId e, bool used) {
  const Step& s = steps_[e];
  struct Case {
    std::vector<ExprId> constants;  // or kNoExpr where a value is evaluated
    std::vector<Code> values;
    Code body;
  };
  std::vector<Case> cases;
  std::vector<std::pair<ExprId, std::int32_t>> all;  // every case value in order, and its case
  const std::int32_t* list = lists_ + s.c;
  const std::int32_t* end = list + 1 + list[0];
  for (const std::int32_t* at = list + 1; at < end;) {
    Case c;
    const std::int32_t count = *at++;
    for (std::int32_t i = 0; i < count; ++i) {
      ExprId v = at[i];
      bool isConst = v >= 0 && steps_[v].kind == ExprKind::EConst;
      c.constants.push_back(isConst ? v : kNoExpr);
      c.values.push_back(isConst ? Code() : value(v, 0));
      all.emplace_back(isConst ? v : kNoExpr, std::int32_t(cases.size()));
    }
    at += count;
    c.body = used ? value(*at, 0) : statement(*at, 0);
    ++at;
    cases.push_back(std::move(c));
  }
  Code fallback = s.b < 0 ? Code() : used ? value(s.b, 0) : statement(s.b, 0);
  const Dynamic* consts = consts_;
  // The case the subject equals, compared in order (null for none,
  // or when a signal stopped a case value).
  auto inOrder = [consts](Interp& in, const std::vector<Case>& cases, const Dynamic& subject) -> const Case* {
    for (const Case& c : cases) {
      for (std::size_t i = 0; i < c.constants.size(); ++i) {
        bool same;
        if (ExprId v = c.constants[i]; v >= 0) {
          // A constant case (the usual kind) is compared in place.
          enter(in, v);
          const Dynamic& k = consts[v];
          same = k.isNumber() && subject.isNumber() ? Operators::numEq(k, subject) : Operators::equals(k, subject);
        } else {
          Dynamic candidate = c.values[i](in);
          if (in.sig_ != Stop::None) [[unlikely]]
            return nullptr;
          same = Operators::equals(candidate, subject);
        }
        if (same) return &c;
      }
    }
    return nullptr;
  };
  SwitchTable table = SwitchTable::of(all, consts_);
  if (table.usable()) {
    // Only constant cases: the subject is found in the table. A named subject is read in
    // place, since no case runs code before the chosen body.
    Operand subject;
    subject.node = s.a;
    subject.leaf = leaf(s.a);
    fill(subject);
    ExprId last = all.back().first;
    return [e, last, inOrder, table = std::move(table), cases = std::move(cases), subject = std::move(subject),
            fallback = std::move(fallback)](Interp& in) -> Dynamic {
      enter(in, e);
      Dynamic held;
      const Dynamic* v = fetch(in, subject, held);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      SwitchTable::Hit hit;
      switch (table.find(*v, hit)) {
        case SwitchTable::Result::Match:
          enter(in, hit.node);
          return cases[std::size_t(hit.at)].body(in);
        case SwitchTable::Result::NoMatch:
          // (Comparing in order enters every case value by then.)
          enter(in, last);
          break;
        case SwitchTable::Result::General:
          if (const Case* c = inOrder(in, cases, *v)) return c->body(in);
          break;
      }
      return fallback ? fallback(in) : Dynamic();
    };
  }
  Code subjectCode = value(s.a, 0);
  return [e, inOrder, cases = std::move(cases), subjectCode = std::move(subjectCode),
          fallback = std::move(fallback)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic subject;
    if (!run(in, subjectCode, subject)) return Dynamic();
    if (const Case* c = inOrder(in, cases, subject)) return c->body(in);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    return fallback ? fallback(in) : Dynamic();
  };
}

Compiler::Code Compiler::var(ExprId e, std::uint8_t outer) {
  const Tree& t = p_.tree();
  // Declarations with a modifier or a type take their checks.
  if (Modifier::decode(outer).present() || t.modifier(e).present() || t.varType(e) >= 0)
    return DeclarationCompiler(*this).var(e, outer);
  std::uint8_t flags = steps_[e].kind == ExprKind::EFinal ? LocalEntry::kFinal : 0;
  Symbol name = p_.nodeSymbol(e);
  Code init = value(t.varValue(e), 0);
  if (plain_ && !named(name)) {
    // Its place in the frame: the next one, as it would be on the stack.
    int slot = int(scope_.size());
    grew(scope_.size() + 1);
    return [e, flags, name, slot, init = std::move(init)](Interp& in) -> Dynamic {
      enter(in, e);
      Dynamic v;
      if (!run(in, init, v)) return Dynamic();
      FrameSlot& s = in.frame_[slot];
      s.entry.r = std::move(v);
      s.entry.flags = flags;
      s.entry.t = nullptr;
      s.sym = name;
      return Dynamic();
    };
  }
  return [e, flags, name, init = std::move(init)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic v;
    if (!run(in, init, v)) return Dynamic();
    in.declareLocal(name, LocalEntry::make(std::move(v), flags, nullptr));
    return Dynamic();
  };
}

// ---------------------------------------------------------------------------------
// Operators

void Compiler::operands(ExprId e, Operand& a, Operand& b) {
  // Leaf operands are read in place (names but on the general paths); the left one only
  // when the right one is a leaf too, so nothing can change it in between.
  const Step& s = steps_[e];
  bool bConst = (s.leaves & Step::kBConst) != 0;
  bool aConst = (s.leaves & Step::kAConst) != 0;
  b.node = s.b;
  b.leaf = bConst || (!general_ && (s.leaves & Step::kBName));
  a.node = s.a;
  a.leaf = b.leaf && (aConst || (!general_ && (s.leaves & Step::kAName)));
  fill(a);
  fill(b);
}

void Compiler::fill(Operand& o) {
  if (!o.leaf)
    o.code = value(o.node, 0);
  else if (steps_[o.node].kind == ExprKind::EConst)
    o.constant = consts_ + o.node;
  else
    o.slot = slotOf(o.name = steps_[o.node].sym);
}

void Compiler::elementOperands(ExprId element, bool inPlace, Operand& container, Operand& index) {
  const Step& s = steps_[element];
  index.node = s.b;
  index.leaf = inPlace && leaf(s.b);
  container.node = s.a;
  container.leaf = index.leaf && leaf(s.a) && steps_[s.a].kind == ExprKind::EIdent;
  fill(container);
  fill(index);
}

Compiler::Code Compiler::arrayRead(ExprId e) {
  // A constant or named index is read in place; so is a named
  // container then, since nothing runs between the two reads that could change it.
  Operand container, index;
  elementOperands(e, true, container, index);
  // An index worked out by arithmetic on numbers (`stack[top - 1]`, `words[i % 8]`) is
  // worked out here, as its own closure would (which takes the rest: a name that holds
  // no number; the arithmetic runs no code, so it may be worked out again).
  std::shared_ptr<const Arith> indexArith;
  if (!index.leaf && index.node >= 0 && steps_[index.node].kind == ExprKind::EBinop && numbers().numberTree(index.node))
    indexArith = std::make_shared<const Arith>(numbers().arithOf(index.node));
  return [e, indexArith = std::move(indexArith), container = std::move(container),
          index = std::move(index)](Interp& in) -> Dynamic {
    enter(in, e);
    Dynamic heldContainer, heldIndex;
    const Dynamic* c = fetch(in, container, heldContainer);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    const Dynamic* i = nullptr;
    if (indexArith) {
      enter(in, index.node);
      if (Interp::Number r = compute(in, *indexArith); r.ok) [[likely]] {
        heldIndex = Operators::box(r.value);
        i = &heldIndex;
      }
    }
    if (!i) {
      i = fetch(in, index, heldIndex);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
    }
    if (const Dynamic* v = Containers::item(*c, *i)) return *v;
    return in.readElement(*c, *i);
  };
}

Compiler::Code Compiler::binop(ExprId e, bool enters) {
  const Step& s = steps_[e];
  Op op = Op(s.op);
  switch (BinaryOps::form(op)) {
    case BinaryOps::Form::Logical:
      return logical(e, enters);
    case BinaryOps::Form::Assign:
    case BinaryOps::Form::Compound:
      if (Code c = StoreCompiler(*this).store(e, true)) return c;
      break;
    case BinaryOps::Form::Plain: {
      Operand a, b;
      operands(e, a, b);
      if (Code c = remainderByConstant(e, enters, a, b)) return c;
      return BinaryOps::withOp(op, [&]<Op o>() -> Code {
        return [e, enters, a = std::move(a), b = std::move(b)](Interp& in) -> Dynamic {
          if (enters) enter(in, e);
          Dynamic ta, tb;
          auto [x, y] = fetchBoth(in, a, b, ta, tb);
          if (!x) [[unlikely]]
            return Dynamic();
          return BinaryOps::plain<o>(x, y);
        };
      });
    }
    case BinaryOps::Form::Other:
      break;
  }
  // Compound assignments that never step numbers in place take the general rules; an
  // operator that is no binary operator is an error.
  if (BinaryOps::form(op) == BinaryOps::Form::Compound)
    return StoreCompiler(*this).generalCompound(e, BinaryOps::compoundRule(op));
  std::string text(opText(op));
  return [e, text](Interp& in) -> Dynamic {
    enter(in, e);
    in.raise(ErrorDef::make(ErrorKind::EInvalidOp, text));
    return Dynamic();
  };
}

bool Compiler::runLocalArith(Interp& in, const LocalArith& s) {
  enter(in, s.node);
  LocalEntry& l = in.frame_[s.slot].entry;
  if (!l.plain()) [[unlikely]]
    return false;
  in.cur_ = s.value;
  Interp::Number r = s.number.fn(in, s.number);
  if (!r.ok) [[unlikely]]
    return false;
  l.r = Operators::box(r.value);
  return true;
}

Interp::Number Compiler::fieldAs(Interp& in, const NumOperand& o) {
  in.cur_ = o.node;
  const Dynamic& v = *readName(in, o.object, o.name, o.slot);
  if (!FieldCache::structure(v)) return in.engineNumber(v, o.node);
  // (A structure without the field holds no number.)
  const Dynamic* f = o.field->find(v);
  return f && f->isNumber() ? Interp::Number{Operators::num(*f), true} : Interp::Number{0, false};
}

bool Compiler::leaf(ExprId e) const {
  if (e < 0) return false;
  ExprKind k = steps_[e].kind;
  return k == ExprKind::EConst || (k == ExprKind::EIdent && !general_);
}

bool Compiler::isPair(ExprId e) const {
  return e >= 0 && steps_[e].kind == ExprKind::EBinop && Op(steps_[e].op) == Op::Arrow;
}

Compiler::Code Compiler::remainderByConstant(ExprId e, bool enters, const Operand& a, const Operand& b) {
  if (Op(steps_[e].op) != Op::Mod || !b.constant || !b.constant->isNumber()) return Code();
  double d = Operators::num(*b.constant);
  if (d == 0 || d == -1 || d < -2147483647.0 || d > 2147483647.0 || d != double(std::int32_t(d))) return Code();
  // "% n" on a value that is not plain arithmetic (a call's result, an element): a whole
  // Int-sized left operand takes the integer remainder, anything else the general rule.
  ConstantRemainder remainder{std::int32_t(d)};
  return [e, enters, remainder, a, b](Interp& in) -> Dynamic {
    if (enters) enter(in, e);
    Dynamic ta, tb;
    auto [x, y] = fetchBoth(in, a, b, ta, tb);
    if (!x) [[unlikely]]
      return Dynamic();
    if (x->isInt()) return Operators::box(double(remainder.of(x->asInt())));
    if (x->isFloat()) {
      double f = x->asFloat();
      if (f >= -2147483648.0 && f < 2147483648.0) {
        auto xi = std::int32_t(f);
        // (+0.0: a zero remainder of a negative dividend is the Int 0, as fmod's -0 boxes.)
        if (xi == f) return Operators::box(double(remainder.of(xi)) + 0.0);
      }
    }
    return BinaryOps::plain<Op::Mod>(x, y);
  };
}

}  // namespace hscriptBase
