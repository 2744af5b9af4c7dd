#include "hscriptBase/StoreCompiler.h"

#include <string>
#include <utility>

#include "hscriptBase/InterpSteps.h"
#include "hscriptBase/NumberCompiler.h"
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
      Dynamic x;
      if (!Compiler::run(in, v, x)) return Dynamic();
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
      Dynamic x;
      if (!Compiler::run(in, v, x)) return Dynamic();
      Dynamic o;
      if (!Compiler::run(in, object, o)) return Dynamic();
      if (!general) return in.writeField(o, target, field, x);
      return in.set(o, field, x);
    };
  }
  if (kind == ExprKind::EArray) {
    Code container = c_.value(t.left(target), 0), index = c_.value(t.right(target), 0);
    return [e, v = std::move(v), container = std::move(container), index = std::move(index)](Interp& in) -> Dynamic {
      if (e >= 0) Compiler::enter(in, e);
      Dynamic x;
      if (!Compiler::run(in, v, x)) return Dynamic();
      Dynamic c;
      if (!Compiler::run(in, container, c)) return Dynamic();
      Dynamic i;
      if (!Compiler::run(in, index, i)) return Dynamic();
      in.writeElement(c, i, x);
      return x;
    };
  }
  return [e, v = std::move(v)](Interp& in) -> Dynamic {
    if (e >= 0) Compiler::enter(in, e);
    Dynamic x;
    if (!Compiler::run(in, v, x)) return Dynamic();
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
    Dynamic cur;
    if (!Compiler::run(in, current, cur)) return Dynamic();
    Dynamic rhs;
    if (!Compiler::run(in, operand, rhs)) return Dynamic();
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

Compiler::Code StoreCompiler::generalCompound(ExprId e, BinaryOps::Rule fop) {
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
        Dynamic o;
        if (!Compiler::run(in, object, o)) return Dynamic();
        return in.assignOpField(
            o, field, [&] { return operand(in); }, fop);
      };
    }
    case ExprKind::EArray: {
      Code container = c_.value(t.left(target), 0), index = c_.value(t.right(target), 0);
      return [e, fop, container = std::move(container), index = std::move(index),
              operand = std::move(operand)](Interp& in) -> Dynamic {
        Compiler::enter(in, e);
        Dynamic c;
        if (!Compiler::run(in, container, c)) return Dynamic();
        Dynamic i;
        if (!Compiler::run(in, index, i)) return Dynamic();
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

Compiler::Code StoreCompiler::arrayAssignment(ExprId e, bool used) {
  // As Interp::assign on an element: the value first, then the container and the index;
  // a named container and a constant or named index are read in place then, since
  // nothing runs between those reads and the store. With such an index, a value that runs
  // no code either (a constant, a name, an element of a plain array) is read in place
  // too, and arithmetic on numbers is worked out on plain numbers (the loop's usual
  // `flags[j] = false`, `a[i] = a[j]`, `row[x] = x * y`); anything else by its closure.
  const Tree& t = c_.p_.tree();
  ExprId target = t.left(e), v = t.right(e);
  Operand container, index;
  c_.elementOperands(target, true, container, index);
  Operand direct;
  direct.node = v;
  direct.leaf = index.leaf && (c_.steps_[v].kind == ExprKind::EConst || c_.steps_[v].kind == ExprKind::EIdent);
  std::shared_ptr<const Element> element =
      index.leaf && c_.numbers().elementLeaf(v) ? c_.numbers().elementOf(v) : nullptr;
  std::shared_ptr<const Arith> number = c_.steps_[v].kind == ExprKind::EBinop && c_.numbers().numberTree(v)
                                            ? std::make_shared<const Arith>(c_.numbers().arithOf(v))
                                            : nullptr;
  c_.fill(direct);
  return [e, v, used, direct = std::move(direct), element = std::move(element), number = std::move(number),
          container = std::move(container), index = std::move(index)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    Dynamic held;
    const Dynamic* x = nullptr;
    if (direct.leaf) {
      x = Compiler::fetch(in, direct, held);
    } else {
      if (element) x = Compiler::place(in, *element);
      if (number) {
        Compiler::enter(in, v);
        if (Interp::Number r = Compiler::compute(in, *number); r.ok) {
          held = Operators::box(r.value);
          x = &held;
        }
      }
      if (!x) {
        held = direct.code(in);
        if (in.sig_ != Stop::None) [[unlikely]]
          return Dynamic();
        x = &held;
      }
    }
    Dynamic heldContainer, heldIndex;
    auto [c, i] = Compiler::fetchBoth(in, container, index, heldContainer, heldIndex);
    if (!c) [[unlikely]]
      return Dynamic();
    if (Dynamic* place = Containers::item(*c, *i)) {
      if (place != x) *place = *x;
      return used ? *place : Dynamic();
    }
    if (x != &held) held = *x;
    in.writeElement(*c, *i, held);
    return used ? held : Dynamic();
  };
}

Compiler::Code StoreCompiler::store(ExprId e, bool used, LocalArith* fast) {
  Op op = Op(c_.steps_[e].op);
  if (op == Op::Assign) return assignment(e, used, fast);
  // The compound assignments with number steps in place are compiled; the others take
  // the interpreter's rules whole.
  BinaryOps::Rule rule = BinaryOps::compoundRule(op);
  if (rule && BinaryOps::stepsNumbers(rule)) return compound(e, used, rule);
  return Code();
}

Compiler::Code StoreCompiler::assignment(ExprId e, bool used, LocalArith* fast) {
  const Tree& t = c_.p_.tree();
  const Expr& n = t.node(e);
  ExprId target = n.a, v = n.b;
  if (target >= 0 && v >= 0 && c_.steps_[target].kind == ExprKind::EField && c_.steps_[target].a >= 0 &&
      c_.steps_[c_.steps_[target].a].kind == ExprKind::EIdent)
    return fieldAssignment(e, used);
  if (target >= 0 && v >= 0 && c_.steps_[target].kind == ExprKind::EArray && t.left(target) >= 0 &&
      t.right(target) >= 0)
    return arrayAssignment(e, used);
  if (target < 0 || v < 0 || c_.steps_[target].kind != ExprKind::EIdent) return assign(e, target, v);
  // A name: the store into a plain local made here, everything else by the interpreter's.
  Symbol name = c_.steps_[target].sym;
  int slot = c_.slotOf(name);
  bool numbers = c_.numbers().numberTree(v) && c_.steps_[v].kind == ExprKind::EBinop;
  Arith number = numbers ? c_.numbers().arithOf(v) : Arith();
  Code valueCode = c_.value(v, 0);
  if (numbers && c_.plain_ && slot >= 0) {
    LocalArith here{e, v, slot, std::move(number)};
    if (fast) *fast = here;
    return [name, slot, used, here = std::move(here), valueCode = std::move(valueCode)](Interp& in) -> Dynamic {
      // Arithmetic stored in a frame slot: the slot found directly.
      if (Compiler::runLocalArith(in, here)) [[likely]]
        return used ? in.frame_[slot].entry.r : Dynamic();
      Dynamic x;
      if (!Compiler::run(in, valueCode, x)) return Dynamic();
      if (LocalEntry& l = in.frame_[slot].entry; l.plain()) {
        l.r = std::move(x);
        return used ? l.r : Dynamic();
      }
      return StoreCompiler::storeName(in, name, slot, std::move(x));
    };
  }
  const Dynamic* constant = c_.steps_[v].kind == ExprKind::EConst ? c_.consts_ + v : nullptr;
  return [e, v, name, slot, numbers, used, constant, number = std::move(number),
          valueCode = std::move(valueCode)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    if (constant) {
      // A constant stored in a plain local (a state set, a flag cleared): copied in place.
      Compiler::enter(in, v);
      LocalEntry* l = Compiler::local(in, name, slot);
      if (l && l->plain()) {
        l->r = *constant;
        return used ? l->r : Dynamic();
      }
    }
    if (numbers) {
      // Arithmetic stored in a plain local: worked out on numbers and stored in place.
      LocalEntry* l = Compiler::local(in, name, slot);
      if (l && l->plain()) {
        Compiler::enter(in, v);
        Interp::Number r = Compiler::compute(in, number);
        if (r.ok) {
          l->r = Operators::box(r.value);
          return used ? l->r : Dynamic();
        }
      }
    }
    Dynamic x;
    if (!Compiler::run(in, valueCode, x)) return Dynamic();
    LocalEntry* l = Compiler::local(in, name, slot);
    if (l && l->plain()) {
      l->r = std::move(x);
      return used ? l->r : Dynamic();
    }
    return StoreCompiler::storeName(in, name, slot, std::move(x));
  };
}

Compiler::Code StoreCompiler::fieldAssignment(ExprId e, bool used) {
  // A field of a named value: a structure's field is written in its place, anything else
  // set by name, in the order Interp::assign keeps.
  const Expr& n = c_.p_.tree().node(e);
  ExprId target = n.a, v = n.b, object = c_.steps_[target].a;
  Symbol objectName = c_.steps_[object].sym, field = c_.steps_[target].sym;
  int slot = c_.slotOf(objectName);
  bool numbers = c_.numbers().numberTree(v) && c_.steps_[v].kind == ExprKind::EBinop;
  Arith number = numbers ? c_.numbers().arithOf(v) : Arith();
  Code valueCode = c_.value(v, 0);
  auto store = [target, object, objectName, slot, field, used, cache = FieldCache(field)](
                   Interp& in, Dynamic x) mutable -> Dynamic {
    const Dynamic& o = *Compiler::readName(in, object, objectName, slot);
    // A structure's field takes the value over in its place (as writeField stores it).
    if (Dynamic* place = cache.find(o)) {
      *place = std::move(x);
      return used ? *place : Dynamic();
    }
    Dynamic r = in.writeField(o, target, field, x);
    return used ? r : Dynamic();
  };
  return [e, v, numbers, number = std::move(number), valueCode = std::move(valueCode),
          store](Interp& in) mutable -> Dynamic {
    Compiler::enter(in, e);
    if (numbers) {
      Compiler::enter(in, v);
      Interp::Number r = Compiler::compute(in, number);
      if (r.ok) return store(in, Operators::box(r.value));
    }
    Dynamic x;
    if (!Compiler::run(in, valueCode, x)) return Dynamic();
    return store(in, std::move(x));
  };
}

Compiler::Code StoreCompiler::compound(ExprId e, bool used, BinaryOps::Rule fop) {
  const Tree& t = c_.p_.tree();
  ExprId target = t.left(e), v = t.right(e);
  if (target >= 0 && v >= 0 && c_.steps_[target].kind == ExprKind::EArray && t.left(target) >= 0 &&
      t.right(target) >= 0)
    return elementCompound(e, used, fop);
  if (target >= 0 && v >= 0 && c_.steps_[target].kind == ExprKind::EField && c_.steps_[target].a >= 0)
    return fieldCompound(e, used, fop);
  if (target < 0 || v < 0 || c_.steps_[target].kind != ExprKind::EIdent) return generalCompound(e, fop);
  // A number local stepped by arithmetic or by a leaf holding a number is worked out in
  // place; everything else by the interpreter's rules (which try the same first, and
  // find the same, since neither reading runs any code).
  Symbol name = c_.steps_[target].sym;
  int slot = c_.slotOf(name);
  bool numbers = c_.steps_[v].kind == ExprKind::EBinop && c_.numbers().numberTree(v);
  Arith arithmetic = numbers ? c_.numbers().arithOf(v) : Arith();
  Operand leaf;
  leaf.node = v;
  leaf.leaf = c_.steps_[v].kind == ExprKind::EConst || c_.steps_[v].kind == ExprKind::EIdent;
  if (c_.steps_[v].kind == ExprKind::EConst) leaf.constant = c_.consts_ + v;
  leaf.name = c_.steps_[v].sym;
  if (c_.steps_[v].kind == ExprKind::EIdent) leaf.slot = c_.slotOf(leaf.name);
  // Any other value stepping a number local: the local's value, then the value, as the
  // interpreter's general rule reads them.
  Code other = numbers || leaf.leaf ? Code() : c_.value(v, 0);
  // The general rule takes what the fast steps leave.
  Code fallback = nameCompound(e, fop);
  // "s += x" on an own string local may grow its text in place (BinaryOps::appendInPlace
  // decides, as for the general rule), reading the value in place.
  bool appends = leaf.leaf && slot >= 0;
  const bool stepsConstant = leaf.constant && leaf.constant->isNumber();
  const int rhsSlot = c_.steps_[v].kind == ExprKind::EIdent ? leaf.slot : -1;
  const double constant = stepsConstant ? Operators::num(*leaf.constant) : 0;
  const Symbol rhsName = leaf.name;
  std::shared_ptr<const Arith> stepArith = numbers ? std::make_shared<const Arith>(arithmetic) : nullptr;
  Code general = [e, target, v, fop, name, slot, numbers, used, appends, arithmetic = std::move(arithmetic),
                  leaf = std::move(leaf), other = std::move(other),
                  fallback = std::move(fallback)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    LocalEntry* l = Compiler::local(in, name, slot);
    if (appends && l->r.isString()) {
      // (The local is read in place: what the rule reads before the operand is its text.)
      Compiler::enter(in, target);
      Dynamic unused, before = l->r;
      if (BinaryOps::appendInPlace(fop, *l, before, *Compiler::fetch(in, leaf, unused))) return used ? l->r : Dynamic();
    }
    if (l && l->r.isNumber()) {
      if (numbers) {
        Compiler::enter(in, v);
        Interp::Number r = Compiler::compute(in, arithmetic);
        if (r.ok && BinaryOps::stepNumber(fop, l->r, Operators::box(r.value))) return used ? l->r : Dynamic();
      } else if (leaf.leaf) {
        Compiler::enter(in, target);
        Dynamic unused;
        if (BinaryOps::stepNumber(fop, l->r, *Compiler::fetch(in, leaf, unused))) return used ? l->r : Dynamic();
      } else if (other) {
        LocalRef hold(l);
        Compiler::enter(in, target);
        Dynamic before = l->r;
        Dynamic rhs;
        if (!Compiler::run(in, other, rhs)) return Dynamic();
        hold->r = BinaryOps::applyRule(fop, before, rhs);
        return used ? hold->r : Dynamic();
      }
    }
    return fallback(in);
  };
  if (slot < 0 || !(stepsConstant || rhsSlot >= 0 || stepArith)) return general;
  // An own number local stepped by a number constant, another own local or arithmetic
  // (the loops' counters and sums: "j += i", "top -= 2", "t += a[k] * b[k]"), in place,
  // by the operator's own code; the general code above takes any other value.
  return BinaryOps::withStepOp(fop, [&]<Op O>() -> Code {
    return [v, name, slot, used, stepsConstant, constant, rhsSlot, rhsName, stepArith,
            general = std::move(general)](Interp& in) -> Dynamic {
      LocalEntry& l = *Compiler::own(in, slot, name);
      if (l.r.isNumber()) [[likely]] {
        if (stepArith) {
          Compiler::enter(in, v);
          if (Interp::Number r = Compiler::compute(in, *stepArith); r.ok) [[likely]] {
            l.r = BinaryOps::steppedNumber<O>(Operators::num(l.r), r.value);
            return used ? l.r : Dynamic();
          }
        } else {
          const Dynamic* r = stepsConstant ? nullptr : &Compiler::own(in, rhsSlot, rhsName)->r;
          if (!r || r->isNumber()) [[likely]] {
            Compiler::enter(in, v);
            l.r = BinaryOps::steppedNumber<O>(Operators::num(l.r), r ? Operators::num(*r) : constant);
            return used ? l.r : Dynamic();
          }
        }
      }
      return general(in);
    };
  });
}

Compiler::Code StoreCompiler::elementCompound(ExprId e, bool used, BinaryOps::Rule fop) {
  // A compound assignment to an element: the container, the index, the old value, the
  // operand. A number element stepped by a number leaf is stepped in place (no read runs
  // any code, so a named container and a constant or named index are read in place
  // too); anything else by the interpreter's rules, on the container and index held.
  const Tree& t = c_.p_.tree();
  ExprId target = t.left(e);
  Operand rhs;
  rhs.node = t.right(e);
  rhs.leaf = c_.steps_[rhs.node].kind == ExprKind::EConst || c_.steps_[rhs.node].kind == ExprKind::EIdent;
  Operand container, index;
  c_.elementOperands(target, rhs.leaf, container, index);
  c_.fill(rhs);
  // (By the operator's own code: the counters of maps and the sums of arrays.)
  return BinaryOps::withStepOp(fop, [&]<Op O>() -> Code {
    return [e, used, fop, container = std::move(container), index = std::move(index),
            rhs = std::move(rhs)](Interp& in) -> Dynamic {
      Compiler::enter(in, e);
      Dynamic heldContainer, heldIndex;
      auto [c, i] = Compiler::fetchBoth(in, container, index, heldContainer, heldIndex);
      if (!c) [[unlikely]]
        return Dynamic();
      if (rhs.leaf) {
        Dynamic* place = Containers::item(*c, *i);
        if (!place)
          if (runtime::haxe::IMap* m = Containers::map(*c)) place = m->find(*i);
        if (place && place->isNumber()) {
          Dynamic unused;
          if (const Dynamic* r = Compiler::fetch(in, rhs, unused); r->isNumber()) {
            *place = BinaryOps::steppedNumber<O>(Operators::num(*place), Operators::num(*r));
            return used ? *place : Dynamic();
          }
        }
      }
      if (c != &heldContainer) heldContainer = *c;
      if (i != &heldIndex) heldIndex = *i;
      Dynamic v = in.assignOpElement(
          heldContainer, heldIndex,
          [&]() -> Dynamic {
            Dynamic temp;
            return *Compiler::fetch(in, rhs, temp);
          },
          fop);
      return used ? v : Dynamic();
    };
  });
}

Compiler::Code StoreCompiler::fieldCompound(ExprId e, bool used, BinaryOps::Rule fop) {
  // A compound assignment to a field: the object, the old value, the operand. A
  // structure's number field of a named value, stepped by a number leaf or by arithmetic
  // on numbers (which reads no field that runs code), is stepped in its place; anything
  // else by the interpreter's rules.
  const Tree& t = c_.p_.tree();
  ExprId target = t.left(e), v = t.right(e), object = c_.steps_[target].a;
  Symbol field = c_.steps_[target].sym;
  Operand named;
  named.node = object;
  named.leaf = c_.steps_[object].kind == ExprKind::EIdent;
  c_.fill(named);
  bool numbers = c_.steps_[v].kind == ExprKind::EBinop && c_.numbers().numberTree(v);
  Arith arithmetic = numbers ? c_.numbers().arithOf(v) : Arith();
  Operand rhs;
  rhs.node = v;
  rhs.leaf = c_.steps_[v].kind == ExprKind::EConst || c_.steps_[v].kind == ExprKind::EIdent;
  c_.fill(rhs);
  return [e, used, fop, v, field, numbers, named = std::move(named), arithmetic = std::move(arithmetic),
          rhs = std::move(rhs), cache = FieldCache(field)](Interp& in) mutable -> Dynamic {
    Compiler::enter(in, e);
    Dynamic held;
    const Dynamic* o = Compiler::fetch(in, named, held);
    if (in.sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    if (named.leaf && (numbers || rhs.leaf)) {
      if (Dynamic* place = cache.find(*o); place && place->isNumber()) {
        if (numbers) {
          Compiler::enter(in, v);
          Interp::Number r = Compiler::compute(in, arithmetic);
          if (r.ok && BinaryOps::stepNumber(fop, *place, Operators::box(r.value))) return used ? *place : Dynamic();
        } else {
          Dynamic unused;
          if (BinaryOps::stepNumber(fop, *place, *Compiler::fetch(in, rhs, unused))) return used ? *place : Dynamic();
        }
      }
    }
    if (o != &held) held = *o;
    Dynamic r = in.assignOpField(
        held, field,
        [&]() -> Dynamic {
          Dynamic temp;
          return *Compiler::fetch(in, rhs, temp);
        },
        fop);
    return used ? r : Dynamic();
  };
}

Compiler::Code StoreCompiler::accessStep(ExprId e) {
  // As Interp::increment on a field or element: the object, or container and index, then
  // the step by the interpreter's rules.
  const Step& s = c_.steps_[e];
  ExprId operand = s.a;
  bool prefix = (s.leaves & Step::kPrefix) != 0;
  int step = Op(s.op) == Op::Incr ? 1 : -1;
  const Tree& t = c_.p_.tree();
  if (c_.steps_[operand].kind == ExprKind::EField) {
    Code objectCode = c_.value(t.child(operand), 0);
    Symbol field = c_.steps_[operand].sym;
    return [e, operand, prefix, step, field, objectCode = std::move(objectCode)](Interp& in) -> Dynamic {
      Compiler::enter(in, e);
      Compiler::enter(in, operand);
      Dynamic o;
      if (!Compiler::run(in, objectCode, o)) return Dynamic();
      return in.stepField(o, field, prefix, step);
    };
  }
  Code containerCode = c_.value(t.left(operand), 0), indexCode = c_.value(t.right(operand), 0);
  return [e, operand, prefix, step, containerCode = std::move(containerCode),
          indexCode = std::move(indexCode)](Interp& in) -> Dynamic {
    Compiler::enter(in, e);
    Compiler::enter(in, operand);
    Dynamic container;
    if (!Compiler::run(in, containerCode, container)) return Dynamic();
    Dynamic index;
    if (!Compiler::run(in, indexCode, index)) return Dynamic();
    return in.stepElement(container, index, prefix, step);
  };
}

}  // namespace hscriptBase
