/*
 * Runs one instance of a class declared in script. `create` gives it an interpreter of its own
 * whose variables hold the member values, evaluates the initialisers, then runs the script
 * constructor or builds the super-class object directly. That object is a second instance held in
 * `superClass`, either another `ScriptClass` or a native object, and calls the class does not
 * declare are passed on to it. The registration at the end exposes all this to scripts as
 * `ex.ScriptClass`.
 */
#include "ex/ScriptClass.h"

#include <optional>
#include <vector>

#include "ex/AbstractScriptClass.h"
#include "ex/InterpEx.h"
#include "ex/Param.h"
#include "hscriptBase/ExprValues.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Printer.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ScriptObjects.h"
#include "runtime/ScriptError.h"

namespace ex {

using hscriptBase::ErrorDef;
using hscriptBase::ErrorKind;
using hscriptBase::ExprId;
using hscriptBase::ExprKind;
using hscriptBase::FieldDecl;
using hscriptBase::Names;
using runtime::Args;
using runtime::Dynamic;
using runtime::Ref;

// Only stores the declaration; the interpreter and the members do not exist until `init` has run,
// which `create` sees to.
ScriptClass::ScriptClass(Ref<ClassDecl> decl) : c_(std::move(decl)) {}

Ref<runtime::haxe::ds::StringMap>& ScriptClass::superClassInstances() {
  static Ref<runtime::haxe::ds::StringMap> map = runtime::make<runtime::haxe::ds::StringMap>();
  return map;
}

Ref<ScriptClass> ScriptClass::create(Ref<ClassDecl> decl, Args args) {
  // Built in two steps so the constructor body may hand the instance around.
  Ref<ScriptClass> self(new ScriptClass(std::move(decl)));
  // `init` may only run while a `Ref` is held. `callFunction` and `createSuperClass` take a
  // temporary one on `this`, and if it were the sole reference, its release would destroy the
  // object during set-up.
  self->init(args);
  return self;
}

// The order matters: initialisers need the interpreter, and the constructor needs the members they
// set. Arguments go to the script's `new` if there is one, otherwise unchanged to the super class.
void ScriptClass::init(Args args) {
  interp_ = runtime::make<InterpEx>(this, true);
  buildCaches();
  if (findField("new")) {
    callFunction("new", args);
    // Checked after the body because `super(...)` may stand anywhere in it. A super-class object
    // that is still null counts as not called.
    if (superClass.isNull() && c_->extend) interp_->raise(ErrorDef::make(ErrorKind::ECustom, "super() not called"));
  } else if (c_->extend) {
    createSuperClass(args);
  }
}

// Scripts can hold the interpreter through `_interp` and keep it alive longer than the instance,
// so its plain back pointer is cleared before it is disposed.
ScriptClass::~ScriptClass() {
  if (interp_) {
    interp_->proxy = nullptr;
    interp_->dispose();
  }
}

// Entries point into the field list of `c_`, which the instance keeps alive. If a name is declared
// twice, the later declaration wins. Calling this again evaluates the initialisers again and
// overwrites the current values of those members.
void ScriptClass::buildCaches() {
  fields_.clear();
  functions_.clear();
  vars_.clear();
  // Set before the loop, so while an initialiser runs, lookups already use the maps and find the
  // fields entered so far, its own included.
  cached_ = true;
  for (const FieldDecl& f : c_->fields) {
    fields_[f.name] = &f;
    if (f.kind == hscriptBase::FieldKindTag::KFunction) {
      functions_[f.name] = &f;
    } else {
      vars_[f.name] = &f;
      if (f.expr != hscriptBase::kNoExpr) {
        Dynamic v = evaluate(f.expr);
        interp_->variables().put(Names::intern(f.name), v);
      }
    }
  }
}

// Builds a new map on each call, so a script that changes the result does not alter the instance's
// own lookup tables.
Dynamic ScriptClass::cachedDecls(Cache which) const {
  const auto& cache = which == Cache::Fields ? fields_ : which == Cache::Functions ? functions_ : vars_;
  auto map = runtime::make<runtime::haxe::ds::StringMap>();
  hscriptBase::ExprValues values(c_->program->tree());
  for (const auto& [name, field] : cache) map->set(Dynamic(name), values.field(*field));
  return Dynamic(map);
}

Dynamic ScriptClass::evaluate(ExprId node) { return interp_->run(c_->program, node); }

namespace {

// Once the class is set up its maps answer; before that, the first field of the name,
// when it is of the kind asked for (any kind when none is).
const FieldDecl* lookUp(bool cached, const std::map<std::string, const FieldDecl*>& cache,
                        const std::vector<FieldDecl>& fields, const std::string& name,
                        std::optional<hscriptBase::FieldKindTag> kind) {
  if (cached) {
    auto it = cache.find(name);
    return it == cache.end() ? nullptr : it->second;
  }
  // The first field of the name decides even if its kind does not fit: a variable `f` declared
  // before a function `f` makes a function lookup answer null.
  for (const FieldDecl& f : fields)
    if (f.name == name) return !kind || f.kind == *kind ? &f : nullptr;
  return nullptr;
}

}  // namespace

const FieldDecl* ScriptClass::findField(const std::string& name) const {
  return lookUp(cached_, fields_, c_->fields, name, std::nullopt);
}

const FieldDecl* ScriptClass::findFunction(const std::string& name) const {
  return lookUp(cached_, functions_, c_->fields, name, hscriptBase::FieldKindTag::KFunction);
}

const FieldDecl* ScriptClass::findVar(const std::string& name) const {
  return lookUp(cached_, vars_, c_->fields, name, hscriptBase::FieldKindTag::KVar);
}

// The names come in the sorted order of the map, not in declaration order, and the list is empty
// until `buildCaches` has run.
std::vector<std::string> ScriptClass::listFunctions() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : functions_) out.push_back(name);
  return out;
}

namespace {

// True for `super` itself and for a field read directly from it, such as `super.twice`.
// `super.a.b` does not match, since its inner part is a field access and not the identifier.
// Negative ids mean there is no node.
bool isSuperRef(const hscriptBase::Tree& t, ExprId e) {
  if (e < 0) return false;
  auto isSuperIdent = [&](ExprId x) { return x >= 0 && t.kind(x) == ExprKind::EIdent && t.text(t.name(x)) == "super"; };
  if (isSuperIdent(e)) return true;
  return t.kind(e) == ExprKind::EField && isSuperIdent(t.child(e));
}

}  // namespace

bool ScriptClass::superHas(const std::string& name) const {
  if (superClass.isNull()) return false;
  // A script super class that lacks the member raises on the read: that is a no.
  try {
    // A member that exists but holds null counts as absent.
    return !superClass.get(name).isNull();
  } catch (const runtime::ScriptError&) {
    return false;
  }
}

// Calls the class's own method if the name is declared, otherwise passes the call to the
// super-class object. Arguments are bound as ordinary variables of the instance's interpreter,
// which is why they are saved and restored around the body.
Dynamic ScriptClass::callFunction(const std::string& name, Args args) {
  // The script may drop the last outside reference to this instance during the call; this one
  // keeps it alive to the end.
  Ref<ScriptClass> self(this);
  if (!findField(name)) {
    if (superClass.isNull())
      throw runtime::ScriptError("field '" + name + "' does not exist in script class '" + className() + "'");
    std::vector<Dynamic> passed;
    for (const Dynamic& a : args) {
      auto* sc = a.as<ScriptClass>();
      // A script instance given as an argument is replaced by its super-class object, which is
      // what a native method can work with. An instance without one is passed as null.
      passed.push_back(sc ? sc->superClass : a);
    }
    runtime::Object* target = superClass.asObject();
    if (!target)
      throw runtime::ScriptError("field '" + name + "' does not exist in script class '" + className() + "'");
    // Holds the target for the length of the call, in case the callee leads to `superClass` being
    // replaced.
    Ref<runtime::Object> keep(target);
    return target->callMethod(name, Args(passed.data(), passed.size()));
  }
  const FieldDecl* fn = findFunction(name);
  const FieldDecl* fd = findField(name);
  // Reached when the name is declared, but as a variable.
  if (!fn) throw runtime::ScriptError(name + " is not a function in script class '" + className() + "'");
  bool isOverride = false;
  for (hscriptBase::FieldAccess a : fd->access) isOverride = isOverride || a == hscriptBase::FieldAccess::AOverride;
  if (!isOverride) {
    auto* superCls = superClass.as<runtime::ClassValue>();
    std::string s = superCls && superCls->info() ? superCls->info()->name() : superClassName;
    std::string message =
        "Field " + name + " should be declared with 'override' since it is inherited from superclass " + s;
    // The first of two reasons to demand `override`: the super-class object already has a member
    // of this name. While a constructor runs before `super(...)`, that object is null and only the
    // check below can apply.
    if (superHas(name)) throw runtime::ScriptError(message);
    const hscriptBase::Tree& t = c_->program->tree();
    // The second reason is a body that uses `super` as a statement, called or not. This is why
    // `function new(v) { super(v); }` needs `override`. Only the direct statements of the block
    // are examined, so a `super` inside a condition or an initialiser is not noticed.
    if (fn->expr >= 0 && t.kind(fn->expr) == ExprKind::EBlock) {
      for (ExprId stmt : t.items(fn->expr)) {
        if (stmt < 0) continue;
        if (isSuperRef(t, stmt) || (t.kind(stmt) == ExprKind::ECall && isSuperRef(t, t.child(stmt))))
          throw runtime::ScriptError(message);
      }
    }
  }
  // Parameters shadow members of the same name for the call only.
  std::vector<std::pair<hscriptBase::Symbol, std::optional<Dynamic>>> previous;
  hscriptBase::Variables& vars = interp_->variables();
  for (std::size_t i = 0; i < fn->args.size(); ++i) {
    const hscriptBase::FunctionArg& a = fn->args[i];
    Dynamic value;
    // An argument that was passed wins even if it is null; the default is for positions beyond the
    // end of the list. It is evaluated after the earlier parameters have been bound, so it can
    // read them. Surplus arguments are ignored.
    if (i < args.size())
      value = args[i];
    else if (a.value != hscriptBase::kNoExpr)
      value = evaluate(a.value);
    hscriptBase::Symbol s = c_->program->symbol(a.name);
    auto* slot = vars.lookup(s);
    // Copies the old value before `put` replaces it. An empty optional records that the name did
    // not exist, so that it is erased afterwards rather than left behind as null.
    previous.emplace_back(s, slot ? std::optional<Dynamic>(slot->value) : std::nullopt);
    vars.put(s, value);
  }
  // A nested call of the same method does its own saving: when `down(1)` returns inside `down(0)`,
  // `n` is 0 again.
  Dynamic result = evaluate(fn->expr);
  for (auto& [s, old] : previous) {
    if (old)
      vars.put(s, *old);
    else
      vars.erase(s);
  }
  return result;
}

void ScriptClass::createSuperClass(Args args) {
  Ref<ScriptClass> self(this);
  std::string ext = c_->extend ? ClassDecl::dotted(c_->extend->path) : std::string();
  // A name without a dot is taken to be in the class's own package: `Mid` in package `chain`
  // becomes `chain.Mid`, while `cm.Base` stays as it is.
  if (c_->pkg && ext.find('.') == std::string::npos) ext = c_->packageText() + "." + ext;
  superClassName = ext;
  // Declared script classes are tried before native ones, so they win when both have the same full
  // name. Creating one runs these same steps for its own super class, up the chain.
  if (Ref<ClassDecl> decl = InterpEx::findScriptClassDescriptor(ext)) {
    superClass = Dynamic(ScriptClass::create(decl, args));
    return;
  }
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(ext);
  if (!cls) {
    interp_->raise(ErrorDef::make(ErrorKind::ECustom, "could not resolve super class: " + ext));
    return;
  }
  // An object stored in `superClassInstances` under the full name is taken as the super-class
  // object instead of a new one, and `args` then go unused. Its class must be exactly the one
  // named; a subclass or any other object is passed over.
  Dynamic existing = superClassInstances() ? superClassInstances()->get(Dynamic(ext)) : Dynamic();
  runtime::Object* o = existing.asObject();
  if (o && o->classInfo() && o->classInfo()->name() == ext) {
    superClass = existing;
    return;
  }
  // If the class is not admitted, `superClass` stays null.
  if (runtime::ScriptObjects::admitNew(*cls)) superClass = cls->create(args);
}

// Looks at the first four arguments and leaves out those that are null or the unused marker. The
// rest move up: (1, null, 3) reaches the super class as (1, 3).
void ScriptClass::superConstructor(Args args) {
  std::vector<Dynamic> given;
  for (std::size_t i = 0; i < args.size() && i < 4; ++i)
    if (!args[i].isNull() && !Param::isUnused(args[i])) given.push_back(args[i]);
  createSuperClass(Args(given.data(), given.size()));
}

// Produces a callable form of `superConstructor`. It holds a reference to the instance, so it
// remains usable if a script stores it, and calling it yields null.
Dynamic ScriptClass::superConstructorValue() {
  Ref<ScriptClass> self(this);
  return Dynamic(runtime::makeFunction([self](Args a) {
    self->superConstructor(a);
    return Dynamic();
  }, -1, runtime::FunctionWork::Script));
}

Dynamic ScriptClass::getField(std::string_view name) {
  return AbstractScriptClass::resolveField(*this, std::string(name));
}

void ScriptClass::setField(std::string_view name, const Dynamic& value) {
  AbstractScriptClass::fieldWrite(*this, std::string(name), value);
}

bool ScriptClass::hasField(std::string_view name) const {
  std::string n(name);
  // Covers declared members and what the native base reports; members found only on the
  // super-class object are not included.
  return findField(n) != nullptr || Object::hasField(name);
}

Dynamic ScriptClass::callMethod(std::string_view name, Args args) {
  std::string n(name);
  // A member declared in script takes precedence over a registered native method of the same name.
  // Names known to neither also go to `callFunction`, which tries the super-class object.
  if (findField(n) || !Object::hasField(name)) return callFunction(n, args);
  return Object::callMethod(name, args);
}

}  // namespace ex

using ex::ScriptClass;

namespace {
// Copies the arguments into a vector, since `Args` only refers to storage that has to last through
// the call.
runtime::Dynamic callN(ScriptClass& s, const std::string& name, std::initializer_list<runtime::Dynamic> args) {
  std::vector<runtime::Dynamic> list(args);
  return s.callFunction(name, runtime::Args(list.data(), list.size()));
}
}  // namespace

VORTA_REGISTER(ex::ScriptClass, "ex.ScriptClass", runtime::Object) {
  b.ctor(
       [](ex::ClassDecl* decl, const runtime::Dynamic& args) {
         if (!decl) throw runtime::ScriptError("ex.ScriptClass needs a class declaration");
         auto list = hscriptBase::Interp::argList(args);
         return ScriptClass::create(runtime::Ref<ex::ClassDecl>(decl), runtime::Args(list.data(), list.size()));
       },
       runtime::arg("c"), runtime::arg("args") = nullptr)
      .field("superClass", &ScriptClass::superClass)
      .field("superClassName", &ScriptClass::superClassName)
      .prop("className", &ScriptClass::className)
      .prop("_c",
            [](ScriptClass& s) {
              // The declaration is const to C++ callers, but a `Dynamic` is made from a non-const
              // object pointer, hence the cast.
              return runtime::Dynamic(static_cast<runtime::Object*>(const_cast<ex::ClassDecl*>(&s.decl())));
            })
      .prop("_interp", [](ScriptClass& s) { return runtime::Dynamic(static_cast<runtime::Object*>(s.interp())); })
      .prop("_cachedFieldDecls", [](ScriptClass& s) { return s.cachedDecls(ScriptClass::Cache::Fields); })
      .prop("_cachedFunctionDecls", [](ScriptClass& s) { return s.cachedDecls(ScriptClass::Cache::Functions); })
      .prop("_cachedVarDecls", [](ScriptClass& s) { return s.cachedDecls(ScriptClass::Cache::Vars); })
      .method("buildCaches", &ScriptClass::buildCaches)
      .method("get_className", &ScriptClass::className)
      .method("findField",
              [](ScriptClass& s, const std::string& n) {
                // Scripts get the name back instead of the declaration, or null when there is
                // none, so the result serves as a yes-or-no answer.
                return s.findField(n) ? runtime::Dynamic(n) : runtime::Dynamic();
              })
      .method("findFunction",
              [](ScriptClass& s, const std::string& n) {
                return s.findFunction(n) ? runtime::Dynamic(n) : runtime::Dynamic();
              })
      .method("findVar", [](ScriptClass& s,
                            const std::string& n) { return s.findVar(n) ? runtime::Dynamic(n) : runtime::Dynamic(); })
      .method("listFunctions", [](ScriptClass& s) { return runtime::Array::from(s.listFunctions()); })
      .method("callFunction",
              [](ScriptClass& s, const std::string& n, const runtime::Dynamic& args) {
                auto list = hscriptBase::Interp::argList(args);
                return s.callFunction(n, runtime::Args(list.data(), list.size()));
              })
      .method("callFunction0", [](ScriptClass& s, const std::string& n) { return s.callFunction(n, {}); })
      .method("callFunction1",
              [](ScriptClass& s, const std::string& n, const runtime::Dynamic& a) { return callN(s, n, {a}); })
      .method("callFunction2",
              [](ScriptClass& s, const std::string& n, const runtime::Dynamic& a, const runtime::Dynamic& b2) {
                return callN(s, n, {a, b2});
              })
      .method("callFunction3",
              [](ScriptClass& s, const std::string& n, const runtime::Dynamic& a, const runtime::Dynamic& b2,
                 const runtime::Dynamic& c) {
                return callN(s, n, {a, b2, c});
              })
      .method("callFunction4",
              [](ScriptClass& s, const std::string& n, const runtime::Dynamic& a, const runtime::Dynamic& b2,
                 const runtime::Dynamic& c, const runtime::Dynamic& d) {
                return callN(s, n, {a, b2, c, d});
              })
      .method("createSuperClass",
              [](ScriptClass& s, const runtime::Dynamic& args) {
                auto list = hscriptBase::Interp::argList(args);
                s.createSuperClass(runtime::Args(list.data(), list.size()));
              })
      // By hand: the super-class constructor takes any number of arguments.
      .method("superConstructor", [](ScriptClass& s, runtime::Args a) {
        // Receives the arguments as passed, unlike `createSuperClass` above, which takes them as
        // one value and unpacks it.
        s.superConstructor(a);
        return runtime::Dynamic();
      });
}
