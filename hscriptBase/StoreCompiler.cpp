#include "hscriptBase/StoreCompiler.h"

#include <string>
#include <utility>

#include "hscriptBase/InterpSteps.h"
#include "hscriptBase/Operators.h"
#include "runtime/Function.h"

namespace hscriptBase {

using runtime::Dynamic;

Dynamic StoreCompiler::storeName(Interp& in, Symbol name, int slot, Dynamic v) {
  LocalRef l(Compiler::local(in, name, slot));
  if (l.get() && l->plain()) {
    l->r = std::move(v);
    return l->r;
  }
  if (l.get() && (l->flags & LocalEntry::kFinal)) {
    in.raise(ErrorDef::make(ErrorKind::EInvalidFinal, Names::text(name)));
    return Dynamic();
  }
  if (!l.get()) {
    Variables::Slot* global = in.variables_->lookup(name);
    if (!global)
      in.raise(ErrorDef::make(ErrorKind::ECustom, "Expected var or final for " + Names::text(name)));
    else if (global->value.as<runtime::Function>() && !in.dynamicFuncs_.count(name))
      in.raise(ErrorDef::make(ErrorKind::EFunctionAssign, Names::text(name)));
    in.setVar(name, v);
    return v;
  }
  if (l->t) in.checkTyped(l->t, v, name);
  if ((l->flags & LocalEntry::kHasDynamic) && !(l->flags & LocalEntry::kDynamic) && l->r.as<runtime::Function>())
    in.raise(ErrorDef::make(ErrorKind::EFunctionAssign, Names::text(name)));
  l->r = std::move(v);
  return l->r;
}

Dynamic StoreCompiler::stepName(Interp& in, Symbol name, int slot, bool prefix, int step) {
  LocalRef l(Compiler::local(in, name, slot));
  if (Dynamic r; Interp::stepLocal(l.get(), prefix, step, r)) return r;
  Dynamic old = l.get() ? l->r : in.resolve(name);
  Dynamic now = Interp::stepped(old, step);
  if (l.get())
    l->r = now;
  else
    in.setVar(name, now);
  return prefix ? now : old;
}

Compiler::Code StoreCompiler::assign(ExprId e, ExprId target, ExprId value) {
  const Tree& t = c_.p_.tree();
  Code v = c_.value(value, 0);
  const ExprKind kind = target < 0 ? ExprKind::EConst : t.kind(target);
  if (kind == ExprKind::EIdent) {
    Symbol name = c_.p_.nodeSymbol(target);
    int slot = c_.slotOf(name);
    return [e, name, slot, v = std::move(v)](Interp& in) -> Dynamic {
      if (e >= 0) Compiler::enter(in, e);
      Dynamic x = v(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      return storeName(in, name, slot, std::move(x));
    };
  }
  if (kind == ExprKind::EField) {
    // A structure's field in its place on the usual paths; set() on the general ones.
    Code object = c_.value(t.child(target), 0);
    Symbol field = c_.p_.nodeSymbol(target);
    const bool general = c_.general_;
    return [e, target, field, general, v = std::move(v), object = std::move(object)](Interp& in) -> Dynamic {
      if (e >= 0) Compiler::enter(in, e);
      Dynamic x = v(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      Dynamic o = object(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      if (!general) return in.writeField(o, target, field, x);
      return in.set(o, field, x);
    };
  }
  if (kind == ExprKind::EArray) {
    Code container = c_.value(t.left(target), 0), index = c_.value(t.right(target), 0);
    return [e, v = std::move(v), container = std::move(container), index = std::move(index)](Interp& in) -> Dynamic {
      if (e >= 0) Compiler::enter(in, e);
      Dynamic x = v(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      Dynamic c = container(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      Dynamic i = index(in);
      if (in.sig_ != Stop::None) [[unlikely]]
        return Dynamic();
      in.writeElement(c, i, x);
      return x;
    };
  }
  return [e, v = std::move(v)](Interp& in) -> Dynamic {
    if (e >= 0) Compiler::enter(in, e);
    Dynamic x = v(in);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    in.raise(ErrorDef::make(ErrorKind::EInvalidOp, "="));
    return x;
  };
}

Compiler::Code StoreCompiler::nameCompound(ExprId e, BinaryOps::Rule fop) {
  const Tree& t = c_.p_.tree();
  ExprId target = t.left(e);
  Symbol name = c_.p_.nodeSymbol(target);
  int slot = c_.slotOf(name);
  // The old value as reading the name gives it (an unknown name is an error).
  Code current = c_.value(target, 0), operand = c_.value(t.right(e), 0);
  return [e, name, slot, fop, current = std::move(current), operand = std::move(operand)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    LocalRef l(Compiler::local(in, name, slot));
    Dynamic cur = current(in);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    Dynamic rhs = operand(in);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    if (l.get() && BinaryOps::appendInPlace(fop, *l.get(), cur, rhs)) return l->r;
    Dynamic v = BinaryOps::applyRule(fop, cur, rhs);
    if (!l.get()) {
      in.setVar(name, v);
      return v;
    }
    l->r = std::move(v);
    return l->r;
  };
}

Compiler::Code StoreCompiler::compound(ExprId e, BinaryOps::Rule fop) {
  const Tree& t = c_.p_.tree();
  ExprId target = t.left(e);
  Code operand = c_.value(t.right(e), 0);
  switch (target < 0 ? ExprKind::EConst : t.kind(target)) {
    case ExprKind::EIdent:
      return nameCompound(e, fop);
    case ExprKind::EField: {
      Code object = c_.value(t.child(target), 0);
      Symbol field = c_.p_.nodeSymbol(target);
      return [e, field, fop, object = std::move(object), operand = std::move(operand)](Interp& in) -> Dynamic {
        Compiler::enter(in, e);
        Dynamic o = object(in);
        if (in.sig_ != Stop::None) [[unlikely]]
          return Dynamic();
        return in.assignOpField(
            o, field, [&] { return operand(in); }, fop);
      };
    }
    case ExprKind::EArray: {
      Code container = c_.value(t.left(target), 0), index = c_.value(t.right(target), 0);
      return [e, fop, container = std::move(container), index = std::move(index),
              operand = std::move(operand)](Interp& in) -> Dynamic {
        Compiler::enter(in, e);
        Dynamic c = container(in);
        if (in.sig_ != Stop::None) [[unlikely]]
          return Dynamic();
        Dynamic i = index(in);
        if (in.sig_ != Stop::None) [[unlikely]]
          return Dynamic();
        return in.assignOpElement(
            c, i, [&] { return operand(in); }, fop);
      };
    }
    default:
      break;
  }
  std::string op(opText(t.op(e)));
  return [e, op](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    in.raise(ErrorDef::make(ErrorKind::EInvalidOp, op));
    return Dynamic();
  };
}

Compiler::Code StoreCompiler::step(ExprId e) {
  const Compiler::Step& s = c_.steps_[e];
  ExprId operand = s.a;
  bool prefix = (s.leaves & Compiler::Step::kPrefix) != 0;
  int step = Op(s.op) == Op::Incr ? 1 : -1;
  if (operand >= 0 && c_.steps_[operand].kind == ExprKind::EIdent) {
    Symbol name = c_.steps_[operand].sym;
    int slot = c_.slotOf(name);
    return [e, operand, prefix, step, name, slot](Interp& in) -> Dynamic {
      Compiler::enter(in, e);
      Compiler::enter(in, operand);
      return stepName(in, name, slot, prefix, step);
    };
  }
  // Nothing else can be stepped.
  return [e, operand, step](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    in.cur_ = operand;
    in.raise(ErrorDef::make(ErrorKind::EInvalidOp, step > 0 ? "++" : "--"));
    return Dynamic();
  };
}

}  // namespace hscriptBase
