/*
 * Finds, reads and writes the members of a script-class instance by name. A lookup tries the
 * class's own declarations before the super-class object; when that object is itself a script
 * class the call recurses, climbing one level at a time. Values of script variables live in the
 * instance's interpreter, and an initial value is run on the first read that finds no stored
 * value. A name found nowhere ends in the ScriptError text built by missing.
 */
#include "ex/AbstractScriptClass.h"

#include "ex/InterpEx.h"
#include "ex/ScriptClass.h"
#include "hscriptBase/Names.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"

namespace ex {

using runtime::Dynamic;
using runtime::Ref;

std::string AbstractScriptClass::missing(ScriptClass& o, const std::string& name) {
  std::string text = "field '" + name + "' does not exist in script class '" + o.className() + "'";
  if (!o.superClass.isNull()) {
    runtime::Object* s = o.superClass.asObject();
    const runtime::ClassInfo* c = s ? s->classInfo() : nullptr;
    std::string superName = dynamic_cast<ScriptClass*>(s) ? static_cast<ScriptClass*>(s)->className()
                            : c                           ? c->name()
                                                          : o.superClass.typeName();
    text += " or super class '" + superName + "'";
  }
  return text;
}

Dynamic AbstractScriptClass::resolveField(ScriptClass& o, const std::string& name) {
  // The closure below captures this reference, so a function value taken from the instance keeps
  // it alive for as long as the value exists.
  Ref<ScriptClass> self(&o);
  if (name == "superClass") return o.superClass;
  // Tested before the script's own functions, so a script function of the same name cannot replace
  // these three. The qualified call goes straight to the lookup in runtime::Object.
  if (name == "createSuperClass" || name == "findFunction" || name == "callFunction") return o.Object::getField(name);
  if (const hscriptBase::FieldDecl* fn = o.findFunction(name)) {
    std::size_t n = fn->args.size();
    if (n <= 4) {
      return Dynamic(runtime::makeFunction(
          [self, name, n](runtime::Args a) {
            // The function always gets n arguments: with n = 3 and one value passed, the other two
            // stay null, and values past n are dropped. The array size must match the limit of 4
            // tested above.
            Dynamic list[4];
            for (std::size_t i = 0; i < n && i < a.size(); ++i) list[i] = a[i];
            return self->callFunction(name, runtime::Args(list, n));
          },
          int(n), runtime::FunctionWork::Script));
    }
    o.interp()->raise(hscriptBase::ErrorDef::make(
        hscriptBase::ErrorKind::ECustom, "only 4 params allowed in script class functions (.bind limitation)"));
  } else if (const hscriptBase::FieldDecl* v = o.findVar(name)) {
    // A stored value wins over the initial one, so a variable written before its first read never
    // has its initial expression run.
    hscriptBase::Symbol s = hscriptBase::Names::intern(name);
    if (auto* slot = o.interp()->variables().lookup(s)) return slot->value;
    if (v->expr != hscriptBase::kNoExpr) {
      // The expression id points into the tree of the declaration's program, so it has to run with
      // that program.
      Dynamic value = o.interp()->run(o.decl().program, v->expr);
      o.interp()->variables().put(s, value);
      return value;
    }
    return Dynamic();
  }
  // The instance's own registered members (className, superClassName, its caches,
  // declaration and interpreter), which mods read by name: they describe this instance,
  // so a super-class instance's members of the same names never stand in for them.
  if (o.Object::hasField(name)) return o.Object::getField(name);
  if (!o.superClass.isNull()) {
    runtime::Object* s = o.superClass.asObject();
    if (auto* parent = dynamic_cast<ScriptClass*>(s)) {
      // A failure further up still names this class.
      try {
        return fieldRead(*parent, name);
      } catch (...) {
      }
    } else {
      Dynamic member = o.superClass.get(name);
      // Two tests, because a function is accepted even when hasField does not report it, while a
      // plain member may hold null and is then known only by hasField.
      if (member.as<runtime::Function>()) return member;
      if (s && s->hasField(name)) return member;
    }
  }
  throw runtime::ScriptError(missing(o, name));
}

// Stores into a script variable of this class, else passes the write up to the super-class object.
// Script functions are not looked at, so a name that is only a function here is not replaced.
Dynamic AbstractScriptClass::fieldWrite(ScriptClass& o, const std::string& name, const Dynamic& value) {
  Ref<ScriptClass> self(&o);
  if (o.findVar(name)) {
    o.interp()->variables().put(hscriptBase::Names::intern(name), value);
    return value;
  }
  if (!o.superClass.isNull()) {
    runtime::Object* s = o.superClass.asObject();
    if (auto* parent = dynamic_cast<ScriptClass*>(s)) {
      try {
        return fieldWrite(*parent, name, value);
      } catch (...) {
      }
    } else if (s && s->hasField(name)) {
      o.superClass.set(name, value);
      return value;
    }
  }
  throw runtime::ScriptError(missing(o, name));
}

}  // namespace ex

namespace {
ex::ScriptClass& scriptClassOf(const runtime::Dynamic& o) {
  auto* p = o.as<ex::ScriptClass>();
  if (!p) throw runtime::ScriptError("Not a script class: " + o.toString());
  return *p;
}
}  // namespace

VORTA_REGISTER_STATIC(ex::AbstractScriptClass, "ex.AbstractScriptClass") {
  b.staticMethod("resolveField",
                 [](const runtime::Dynamic& o, const std::string& name) {
                   return ex::AbstractScriptClass::resolveField(scriptClassOf(o), name);
                 })
      .staticMethod("fieldRead",
                    [](const runtime::Dynamic& o, const std::string& name) {
                      return ex::AbstractScriptClass::fieldRead(scriptClassOf(o), name);
                    })
      .staticMethod("fieldWrite", [](const runtime::Dynamic& o, const std::string& name, const runtime::Dynamic& v) {
        return ex::AbstractScriptClass::fieldWrite(scriptClassOf(o), name, v);
      });
}
