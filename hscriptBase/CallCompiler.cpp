#include "hscriptBase/CallCompiler.h"

#include <alloca.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "hscriptBase/Containers.h"
#include "hscriptBase/MethodCache.h"
#include "hscriptBase/NumberCompiler.h"
#include "hscriptBase/Operators.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"

namespace hscriptBase {

using runtime::Dynamic;

std::vector<Compiler::Operand> CallCompiler::arguments(ExprId e) {
  std::vector<Operand> out;
  const std::int32_t* list = c_.lists_ + c_.steps_[e].c;
  for (std::int32_t i = 1, n = list[0]; i <= n; ++i) {
    Operand o;
    o.node = list[i];
    o.leaf = c_.leaf(o.node);
    if (o.leaf && c_.steps_[o.node].kind == ExprKind::EIdent) o.name = c_.steps_[o.node].sym;
    c_.fill(o);
    out.push_back(std::move(o));
  }
  return out;
}

inline CallCompiler::DirectFrame::~DirectFrame() {
  if (entered) in.restoreScope(top, base, locals, frame, frameSize, depth);
  for (std::size_t i = 0; i < built; ++i) slots[i].~FrameSlot();
  if (entered && --in.busy_ == 0 && in.disposePending_) in.dispose();
}

[[gnu::always_inline]] inline Dynamic CallCompiler::enterDirect(Interp& in, ScriptFunction& f, const Body& body,
                                                                DirectFrame& frame) {
  // What Interp::callOwned and enterFunction do, on the frame already filled.
  in.checkStack();
  const Layout& layout = *body.layout;
  const std::size_t n = frame.built;
  for (std::size_t i = 0; i < n; ++i) frame.slots[i].sym = layout.params[i];
  for (std::size_t i = n; i < layout.size; ++i) {
    new (frame.slots + i) FrameSlot();
    ++frame.built;
  }
  frame.base = in.base_;
  frame.locals = in.locals_;
  frame.top = in.stack_.size();
  frame.frame = in.frame_;
  frame.frameSize = in.frameSize_;
  frame.depth = in.depth;
  frame.entered = true;
  ++in.busy_;
  // A closure holds a few captured locals: copied one by one, without the general insert.
  for (const LocalSlot& c : f.captured) in.stack_.push_back(c);
  in.base_ = frame.top;
  in.locals_ = in.stack_.size();
  in.frame_ = frame.slots;
  in.frameSize_ = std::uint32_t(layout.size);
  ++in.depth;
  if (body.resultAt == kNoExpr) return body.inner(in);
  Compiler::enter(in, body.resultAt);
  if (body.arith) {
    // As the arithmetic's own closure, without the call into it.
    Compiler::enter(in, body.arithAt);
    Interp::Number r = Compiler::compute(in, *body.arith);
    if (r.ok) [[likely]]
      return Operators::box(r.value);
    Compiler::enter(in, body.resultAt);
  }
  Dynamic v = body.result(in);
  if (in.sig_ != Stop::None) [[unlikely]]
    in.takeSignal(v);
  return v;
}

Dynamic CallCompiler::callBuilt(Interp& in, const Dynamic& fn, ScriptFunction* f, DirectFrame& frame) {
  ArgList list;
  for (std::size_t i = 0; i < frame.built; ++i) list.push(std::move(frame.slots[i].entry.r));
  if (f) return in.callOwned(*f, list.args());
  return in.call(Dynamic(), fn, list.args());
}

void CallCompiler::learn(Interp& in, Callee& callee, const ScriptFunction& f, std::size_t count) {
  if (!f.compiled || f.program.get() != in.ctx_) return;
  const Body* body = f.compiled->target<Body>();
  if (body && (!body->layout->plain || body->layout->params.size() != count)) body = nullptr;
  callee.seen = f.compiled;
  callee.body = body;
  if (body && body->layout->size > callee.room) callee.room = body->layout->size;
}

Compiler::Code CallCompiler::generalCall(ExprId e) {
  const Step& s = c_.steps_[e];
  std::vector<Code> args;
  const std::int32_t* list = c_.lists_ + s.c;
  for (std::int32_t i = 1, n = list[0]; i <= n; ++i) args.push_back(c_.value(list[i], 0));
  ExprId callee = s.a;
  if (callee >= 0 && c_.steps_[callee].kind == ExprKind::EField) {
    // A method through fcall(), its object worked out after the arguments.
    Code object = c_.value(c_.steps_[callee].a, 0);
    Symbol name = c_.steps_[callee].sym;
    return [e, name, args = std::move(args), object = std::move(object)](Interp& in) -> Dynamic {
      Compiler::enter(in, e);
      ArgList list;
      if (!evaluate(in, args, list)) return Dynamic();
      Dynamic o;
      if (!Compiler::run(in, object, o)) return Dynamic();
      if (o.isNull()) in.raise(ErrorDef::make(ErrorKind::EInvalidAccess, Names::text(name)));
      return in.fcall(o, name, list.args());
    };
  }
  // A constant callee is read in place; anything else is worked out and called.
  const Dynamic* constant = (s.leaves & Step::kBConst) ? c_.consts_ + s.b : nullptr;
  ExprId fnNode = s.b;
  Code fnCode = constant ? Code() : c_.value(callee, 0);
  return [e, constant, fnNode, args = std::move(args), fnCode = std::move(fnCode)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    ArgList list;
    if (!evaluate(in, args, list)) return Dynamic();
    if (constant) {
      Compiler::enter(in, fnNode);
      if (ScriptFunction* f = in.ownFunction(*constant)) {
        runtime::Ref<ScriptFunction> keep(f);
        return in.callFunction(*f, list.args());
      }
      return in.call(Dynamic(), *constant, list.args());
    }
    Dynamic fn;
    if (!Compiler::run(in, fnCode, fn)) return Dynamic();
    return in.call(Dynamic(), fn, list.args());
  };
}

bool CallCompiler::evaluate(Interp& in, const std::vector<Code>& codes, ArgList& out) {
  for (const Code& c : codes) {
    out.emplace([&] { return c(in); });
    if (in.sig_ != Stop::None) [[unlikely]]
      return false;
  }
  return true;
}

Compiler::Code CallCompiler::call(ExprId e) {
  const Step& s = c_.steps_[e];
  ExprId callee = s.a;
  const bool method = callee >= 0 && c_.steps_[callee].kind == ExprKind::EField;
  if (method) {
    if (Code direct = mapMethod(e)) return direct;
    if (Code direct = arrayPush(e)) return direct;
  } else if (s.leaves & (Step::kBConst | Step::kBName)) {
    return byName(e);
  }
  std::vector<Code> args;
  const std::int32_t* list = c_.lists_ + s.c;
  for (std::int32_t i = 1, n = list[0]; i <= n; ++i) args.push_back(c_.value(list[i], 0));
  if (method) {
    Code object = c_.value(c_.steps_[callee].a, 0);
    Symbol name = c_.steps_[callee].sym;
    // An engine object's or class's method is the one the site found last for that class
    // (what Interp::fcall's by-name call finds and runs); anything else as fcall calls it.
    return [e, name, args = std::move(args), object = std::move(object),
            methods = MethodCache()](Interp& in) mutable -> Dynamic {
      Compiler::enter(in, e);
      ArgList list;
      if (!evaluate(in, args, list)) return Dynamic();
      Dynamic o;
      if (!Compiler::run(in, object, o)) return Dynamic();
      return callMethod(in, o, name, methods, list);
    };
  }
  Code fnCode = c_.value(callee, 0);
  return [e, args = std::move(args), fnCode = std::move(fnCode)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    ArgList list;
    if (!evaluate(in, args, list)) return Dynamic();
    Dynamic fn;
    if (!Compiler::run(in, fnCode, fn)) return Dynamic();
    return in.call(Dynamic(), fn, list.args());
  };
}

Compiler::Code CallCompiler::byName(ExprId e) {
  const Step& s = c_.steps_[e];
  bool isConst = (s.leaves & Step::kBConst) != 0;
  // A function called by name is read in place and held for the call.
  ExprId fnNode = s.b;
  const Dynamic* constant = isConst ? c_.consts_ + fnNode : nullptr;
  Symbol name = c_.steps_[fnNode].sym;
  int slot = constant ? -1 : c_.slotOf(name);
  // The arguments go straight into slots of a frame; when the callee is the script
  // function whose body the site entered last, that frame is the callee's own.
  std::vector<Operand> operands = arguments(e);
  // An argument that is arithmetic on names and numbers is worked out here, as its own
  // closure would (which takes the rest: a name that holds no number).
  std::vector<std::shared_ptr<const Arith>> ariths(operands.size());
  for (std::size_t k = 0; k < operands.size(); ++k) {
    ExprId node = operands[k].node;
    if (!operands[k].leaf && node >= 0 && c_.steps_[node].kind == ExprKind::EBinop && c_.numbers().numberTree(node))
      ariths[k] = std::make_shared<const Arith>(c_.numbers().arithOf(node));
  }
  return [e, fnNode, constant, name, slot, args = std::move(operands), ariths = std::move(ariths),
          callee = Callee()](Interp& in) mutable -> Dynamic {
    Compiler::enter(in, e);
    const std::size_t room = std::max(args.size(), callee.room);
    DirectFrame frame{in, static_cast<FrameSlot*>(alloca(room * sizeof(FrameSlot)))};
    for (std::size_t k = 0; k < args.size(); ++k) {
      const Operand& a = args[k];
      // (A new slot holds null, which holds nothing: its value is made in its place.)
      FrameSlot* to = new (frame.slots + frame.built) FrameSlot();
      ++frame.built;
      if (a.leaf) {
        Dynamic unused;
        new (&to->entry.r) Dynamic(*Compiler::fetch(in, a, unused));
        continue;
      }
      if (const Arith* arith = ariths[k].get()) {
        Compiler::enter(in, a.node);
        Interp::Number r = Compiler::compute(in, *arith);
        if (r.ok) [[likely]] {
          new (&to->entry.r) Dynamic(Operators::box(r.value));
          continue;
        }
      }
      new (&to->entry.r) Dynamic(a.code(in));
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
    }
    const Dynamic* fn = constant ? constant : Compiler::readName(in, fnNode, name, slot);
    if (constant) Compiler::enter(in, fnNode);
    ScriptFunction* f = in.ownFunction(*fn);
    if (!f) return callBuilt(in, *fn, nullptr, frame);
    if (f->compiled == callee.seen && callee.body && callee.body->layout->size <= room && f->program.get() == in.ctx_ &&
        !in.generalPathsOnly_) [[likely]]
      return enterDirect(in, *f, *callee.body, frame);
    runtime::Ref<ScriptFunction> keep(f);
    Dynamic v = callBuilt(in, *fn, f, frame);
    if (f->compiled != callee.seen) learn(in, callee, *f, args.size());
    return v;
  };
}

Dynamic CallCompiler::callMethod(Interp& in, const Dynamic& o, Symbol name, MethodCache& methods, const ArgList& list) {
  if (runtime::Object* obj = o.asObject()) {
    if (const runtime::Member* m = methods.find(*obj, name)) {
      Interp::gameCallStep();
      return m->call(methods.receiver(obj), list.args());
    }
  } else if (o.isNull()) {
    in.raise(ErrorDef::make(ErrorKind::EInvalidAccess, Names::text(name)));
  }
  return in.fcall(o, name, list.args());
}

Compiler::Code CallCompiler::mapMethod(ExprId e) {
  const Step& s = c_.steps_[e];
  ExprId callee = s.a;
  Symbol name = c_.steps_[callee].sym;
  std::string_view text = Names::text(name);
  enum class Kind : std::uint8_t { Exists, Get, Set, Remove };
  Kind kind;
  if (text == "exists")
    kind = Kind::Exists;
  else if (text == "get")
    kind = Kind::Get;
  else if (text == "set")
    kind = Kind::Set;
  else if (text == "remove")
    kind = Kind::Remove;
  else
    return Code();
  const std::int32_t* list = c_.lists_ + s.c;
  if (list[0] != (kind == Kind::Set ? 2 : 1)) return Code();
  auto isLeaf = [&](ExprId x) {
    return c_.steps_[x].kind == ExprKind::EConst || c_.steps_[x].kind == ExprKind::EIdent;
  };
  Code item = list[0] == 2 ? c_.value(list[2], 0) : Code();
  // A named map is read in place (nothing runs after it); so is a named or constant key
  // when nothing runs between its read and the call either.
  Operand key, object;
  object.node = c_.steps_[callee].a;
  object.leaf = isLeaf(object.node);
  key.node = list[1];
  key.leaf = object.leaf && (list[0] == 1 || isLeaf(list[2])) && isLeaf(key.node);
  c_.fill(key);
  c_.fill(object);
  // Both map kinds take these methods from the base the registry gives them; a class of
  // their own (a subclass, a script class) is no map here and takes the general call.
  return [e, name, kind, key = std::move(key), item = std::move(item), object = std::move(object),
          methods = MethodCache()](Interp& in) mutable -> Dynamic {
    Compiler::enter(in, e);
    // The arguments first, then the object, as every call.
    Dynamic heldKey, heldObject;
    const Dynamic* k = Compiler::fetch(in, key, heldKey);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    Dynamic v;
    if (item) {
      v = item(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
    }
    const Dynamic* o = Compiler::fetch(in, object, heldObject);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    if (runtime::haxe::IMap* m = Containers::map(*o)) [[likely]] {
      switch (kind) {
        case Kind::Exists:
          return Dynamic(m->exists(*k));
        case Kind::Get:
          return m->get(*k);
        case Kind::Set:
          m->set(*k, v);
          return Dynamic();
        case Kind::Remove:
          return Dynamic(m->remove(*k));
      }
    }
    ArgList args;
    args.push(*k);
    if (kind == Kind::Set) args.push(std::move(v));
    if (o != &heldObject) heldObject = *o;
    return callMethod(in, heldObject, name, methods, args);
  };
}

Compiler::Code CallCompiler::arrayPush(ExprId e) {
  const Step& s = c_.steps_[e];
  ExprId callee = s.a;
  Symbol name = c_.steps_[callee].sym;
  const std::int32_t* list = c_.lists_ + s.c;
  if (Names::text(name) != "push" || list[0] != 1) return Code();
  // The argument first, then the array: a named array is read in place (nothing runs
  // after it), and so is a named or constant argument then (nothing runs between).
  auto isLeaf = [&](ExprId x) {
    return c_.steps_[x].kind == ExprKind::EConst || c_.steps_[x].kind == ExprKind::EIdent;
  };
  Operand item, object;
  object.node = c_.steps_[callee].a;
  object.leaf = isLeaf(object.node);
  item.node = list[1];
  item.leaf = object.leaf && isLeaf(item.node);
  c_.fill(item);
  c_.fill(object);
  // An untyped array pushes in place, as the method the registry gives it does, with the
  // budget's step of every call of a game function; anything else takes the general call.
  return [e, name, item = std::move(item), object = std::move(object),
          methods = MethodCache()](Interp& in) mutable -> Dynamic {
    Compiler::enter(in, e);
    Dynamic heldItem, held;
    const Dynamic* v = Compiler::fetch(in, item, heldItem);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    const Dynamic* o = Compiler::fetch(in, object, held);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    if (runtime::Array* a = Containers::array(*o)) [[likely]] {
      Interp::gameCallStep();
      a->push(*v);
      return Dynamic(a->length());
    }
    ArgList args;
    args.push(*v);
    if (o != &held) held = *o;
    return callMethod(in, held, name, methods, args);
  };
}

}  // namespace hscriptBase
