/*
 * Runs the code of script classes on top of the base interpreter and keeps the process-wide table
 * of class declarations. registerModule turns a parsed module into declarations, and cnew finds
 * one by name and creates the instance. An interpreter with a proxy belongs to that script-class
 * instance: names its code uses are looked up in locals and variables first, then in the instance
 * and its super-class object. resolve leaves the object a name was found on in nextCallObject, and
 * call picks it up and clears it. The table, the shared variables and the interpreter list are
 * statics common to all interpreters.
 */
#include "ex/InterpEx.h"

#include <algorithm>

#include "ex/AbstractScriptClass.h"
#include "ex/ParserEx.h"
#include "ex/ScriptClass.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Printer.h"
#include "hscriptBase/Tree.h"
#include "hscriptBase/ParserObject.h"
#include "runtime/Array.h"
#include "runtime/ScriptError.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Registry.h"
#include "runtime/ScriptObjects.h"

namespace ex {

using hscriptBase::ExprId;
using hscriptBase::ExprKind;
using hscriptBase::Names;
using hscriptBase::Symbol;
using runtime::Args;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// byName holds the current declaration for each full name, while order keeps the names as first
// registered, which the map's sorted keys would lose. Both change together in registerScriptClass.
struct Registry {
  std::map<std::string, Ref<ClassDecl>> byName;
  std::vector<std::string> order;
};

// A local static is built on first use, so a class can be registered whatever order the program's
// other statics are set up in.
Registry& classes() {
  static Registry r;
  return r;
}

bool hasMember(const Dynamic& o, const std::string& name) {
  runtime::Object* obj = o.asObject();
  return obj && obj->hasField(name);
}

}  // namespace

InterpEx::InterpEx(ScriptClass* proxy_, bool registered) : registered_(registered) {
  generalPathsOnly_ = true;
  proxy = proxy_;
  for (const char* name : {"Type", "Math", "Std"})
    if (Ref<runtime::ClassValue> c = runtime::ClassValue::find(name)) variables().put(Names::intern(name), Dynamic(c));
  // The list holds plain pointers and keeps no interpreter alive, so the destructor must take this
  // one out. For an unregistered interpreter that removal finds nothing.
  if (registered_) interps().push_back(this);
  // Shared variables are copied in once, at construction, and only under names still free, so an
  // entry called Math does not replace the class put in above.
  for (const auto& [key, value] : sharedVariables()) {
    Symbol s = Names::intern(key);
    if (!variables().has(s)) variables().put(s, value);
  }
}

InterpEx::~InterpEx() {
  // Instances come and go; the list holds only the living ones.
  auto& list = interps();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::map<std::string, Dynamic>& InterpEx::sharedVariables() {
  static std::map<std::string, Dynamic> table;
  return table;
}

std::vector<InterpEx*>& InterpEx::interps() {
  static std::vector<InterpEx*> list;
  return list;
}

// Registering a full name again replaces its declaration but keeps its first place in the order.
// The key is taken before decl is moved from.
void InterpEx::registerScriptClass(Ref<ClassDecl> decl) {
  Registry& r = classes();
  std::string key = decl->fullName();
  if (!r.byName.count(key)) r.order.push_back(key);
  r.byName[key] = std::move(decl);
}

Ref<ClassDecl> InterpEx::findScriptClassDescriptor(const std::string& name) {
  auto it = classes().byName.find(name);
  return it == classes().byName.end() ? Ref<ClassDecl>() : it->second;
}

std::vector<std::string> InterpEx::scriptClassNames() { return classes().order; }

void InterpEx::addModule(const std::string& text) {
  ParserEx parser;
  registerModule(parser.parseModule(text, origin));
}

// Walks the declarations in order, so a package line applies to the classes after it. Every class
// shares one program and one import map. The import map may still grow after a class is
// registered, but the super-class path is settled when its class is reached, so only imports
// written above the class affect it.
void InterpEx::registerModule(const hscriptBase::Module& module) {
  auto program = std::make_shared<const hscriptBase::Program>(module.tree, hscriptBase::kNoExpr);
  const hscriptBase::Tree& tree = *module.tree;
  std::shared_ptr<const std::vector<std::string>> currentPkg;
  auto imports = std::make_shared<ClassDecl::Imports>();
  hscriptBase::Printer printer;
  for (const hscriptBase::ModuleDecl& d : module.decls) {
    switch (d.kind) {
      case hscriptBase::ModuleDeclKind::DPackage: {
        currentPkg = std::make_shared<const std::vector<std::string>>(d.path);
        std::string joined = ClassDecl::dotted(d.path);
        pkg = joined.empty() ? std::nullopt : std::optional<std::string>(joined);
        break;
      }
      case hscriptBase::ModuleDeclKind::DImport:
        // Keyed by the last part: importing a.b.C stores "C" with the path {a, b, C}. A later
        // import ending in the same name replaces the earlier one.
        if (!d.path.empty()) (*imports)[d.path.back()] = d.path;
        break;
      case hscriptBase::ModuleDeclKind::DClass: {
        auto decl = runtime::make<ClassDecl>();
        decl->name = d.name;
        decl->pkg = currentPkg;
        decl->imports = imports;
        decl->fields = d.fields;
        decl->isPrivate = d.isPrivate;
        decl->isExtern = d.isExtern;
        decl->program = program;
        if (d.extend != hscriptBase::kNoType) {
          // Works on a copy, so the shared tree keeps the type as written. With game.Base imported
          // above, a class extending Base gets the path game.Base; a type that is not a plain path
          // is left alone.
          hscriptBase::CType e = tree.type(d.extend);
          std::string text = printer.typeToString(tree, d.extend);
          auto imported = imports->find(text);
          if (imported != imports->end() && e.kind == hscriptBase::CTypeKind::CTPath) e.path = imported->second;
          decl->extend = e;
        }
        registerScriptClass(decl);
        break;
      }
      case hscriptBase::ModuleDeclKind::DTypedef:
        break;
    }
  }
}

// The result is empty when the name leads to something other than a script class, since cnew can
// also create built-in classes.
Ref<ScriptClass> InterpEx::createScriptClassInstance(const std::string& name, Args args) {
  Dynamic r = cnew(Names::intern(name), args);
  return Ref<ScriptClass>(r.as<ScriptClass>());
}

Dynamic InterpEx::posInfos() {
  auto p = runtime::make<runtime::Anon>();
  bool any = !curExprRecord().isNull();
  p->setField("fileName", Dynamic(any ? currentOrigin() : std::string("SScriptX")));
  p->setField("lineNumber", Dynamic(any ? currentLine() : 0));
  return Dynamic(p);
}

Dynamic InterpEx::assign(ExprId target, ExprId value) {
  const hscriptBase::Tree& t = program()->tree();
  if (target >= 0 && t.kind(target) == ExprKind::EIdent && proxy && !proxy->superClass.isNull()) {
    Symbol name = program()->nodeSymbol(target);
    const std::string& n = Names::text(name);
    if (hasMember(proxy->superClass, n)) {
      // The value is run here, once. This path returns without reaching the base assign, which is
      // handed the expression and not its result.
      Dynamic v = expr(value);
      proxy->superClass.set(n, v);
      return v;
    }
  }
  return Interp::assign(target, value);
}

// Looks a bare name up from the nearest scope outwards: super and this, locals, interpreter
// variables, script functions, the super-class object, then whatever else resolveField knows.
// nextCallObject is reset first, so a name found as a local or a variable leaves no receiver from
// an earlier lookup behind.
Dynamic InterpEx::resolve(Symbol name) {
  nextCallObject = Dynamic();
  const std::string& n = Names::text(name);
  // Until the super-class object exists, super stands for its constructor, which lets a script
  // call super(...) to create it; afterwards it is the object itself.
  if (proxy && n == "super") return proxy->superClass.isNull() ? proxy->superConstructorValue() : proxy->superClass;
  if (proxy && n == "this") return Dynamic(static_cast<runtime::Object*>(proxy));
  if (hscriptBase::LocalEntry* l = findLocal(name)) return l->r;
  if (auto* slot = variables().lookup(name)) return slot->value;
  if (proxy) {
    if (proxy->findFunction(n)) {
      nextCallObject = Dynamic(static_cast<runtime::Object*>(proxy));
      return AbstractScriptClass::resolveField(*proxy, n);
    }
    if (!proxy->superClass.isNull()) {
      Dynamic member = proxy->superClass.get(n);
      // A member holding null still counts when hasField knows it, and a non-null value counts
      // even when hasField does not report it.
      if (hasMember(proxy->superClass, n) || !member.isNull()) {
        nextCallObject = proxy->superClass;
        return member;
      }
    }
    // A script variable with an initial value comes here on its first read, because it has no slot
    // in variables() yet; resolveField runs and stores the value, and later reads stop at the
    // variable lookup above. A name unknown there too ends as EUnknownVariable below.
    try {
      Dynamic member = AbstractScriptClass::resolveField(*proxy, n);
      nextCallObject = Dynamic(static_cast<runtime::Object*>(proxy));
      return member;
    } catch (...) {
    }
  }
  raise(hscriptBase::ErrorDef::make(hscriptBase::ErrorKind::EUnknownVariable, n));
  return Dynamic();
}

// For a script-class instance this searches that instance's own interpreter, not the one running
// the code, then its super-class object, then resolveField. Any other value goes to the base
// interpreter.
Dynamic InterpEx::get(const Dynamic& o, Symbol field) {
  if (auto* p = o.as<ScriptClass>()) {
    // Holds the instance for the whole lookup, which may run script code for an initial value.
    Ref<ScriptClass> keep(p);
    const std::string& n = Names::text(field);
    if (auto* slot = p->interp()->variables().lookup(field)) return slot->value;
    if (!p->superClass.isNull() && hasMember(p->superClass, n)) return p->superClass.get(n);
    try {
      return AbstractScriptClass::resolveField(*p, n);
    } catch (...) {
    }
    raise(hscriptBase::ErrorDef::make(hscriptBase::ErrorKind::EUnknownVariable, n));
  }
  return Interp::get(o, field);
}

// Writes only to what already exists: a slot in the instance's interpreter, or else a member of
// its super-class object. An unknown name raises an error and does not create a variable. The
// value is returned, as an assignment yields it.
Dynamic InterpEx::set(const Dynamic& o, Symbol field, const Dynamic& value) {
  if (auto* p = o.as<ScriptClass>()) {
    Ref<ScriptClass> keep(p);
    const std::string& n = Names::text(field);
    if (auto* slot = p->interp()->variables().lookup(field)) {
      slot->value = value;
    } else if (!p->superClass.isNull() && hasMember(p->superClass, n)) {
      p->superClass.set(n, value);
    } else {
      raise(hscriptBase::ErrorDef::make(hscriptBase::ErrorKind::EUnknownVariable, n));
    }
    return value;
  }
  return Interp::set(o, field, value);
}

// A method call on a script-class instance goes to its callFunction by name, with no function
// value made first, so the limit of 4 parameters in resolveField is not met on this path.
Dynamic InterpEx::fcall(const Dynamic& o, Symbol field, Args args) {
  if (auto* p = o.as<ScriptClass>()) {
    Ref<ScriptClass> keep(p);
    nextCallObject = Dynamic();
    return p->callFunction(Names::text(field), args);
  }
  return Interp::fcall(o, field, args);
}

Dynamic InterpEx::call(const Dynamic& receiver, const Dynamic& fn, Args args) {
  // Function values here are already bound to their object, so the receiver chosen by
  // resolve only needs clearing.
  // Cleared before the call: an error thrown out of it must not leave the instance
  // held by its own interpreter.
  Dynamic self = receiver.isNull() ? nextCallObject : receiver;
  // self must be read before this line, since it may come from nextCallObject; an explicit
  // receiver takes precedence over it.
  nextCallObject = Dynamic();
  return Interp::call(self, fn, args);
}

// Tries the name as written, then inside the package of the running class, then through its
// imports, and last the base interpreter. For code in package a.b, new Foo looks for "Foo", then
// "a.b.Foo", then the path imported as Foo. Script classes come before built-in ones at each step
// here.
Dynamic InterpEx::cnew(Symbol className, Args args) {
  const std::string& name = Names::text(className);
  if (Ref<ClassDecl> decl = findScriptClassDescriptor(name)) return Dynamic(ScriptClass::create(decl, args));
  if (proxy) {
    const ClassDecl& c = proxy->decl();
    if (c.pkg) {
      if (Ref<ClassDecl> decl = findScriptClassDescriptor(c.packageText() + "." + name))
        return Dynamic(ScriptClass::create(decl, args));
    }
    if (c.imports) {
      auto it = c.imports->find(name);
      if (it != c.imports->end()) {
        std::string full = ClassDecl::dotted(it->second);
        if (Ref<ClassDecl> decl = findScriptClassDescriptor(full)) return Dynamic(ScriptClass::create(decl, args));
        // An import may also name a built-in class. When admitNew turns the creation down, the
        // script gets null and no other lookup is tried.
        if (const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(full))
          return runtime::ScriptObjects::admitNew(*cls) ? cls->create(args) : Dynamic();
      }
    }
  }
  return Interp::cnew(className, args);
}

}  // namespace ex

using ex::InterpEx;

VORTA_REGISTER(ex::InterpEx, "ex.InterpEx", hscriptBase::Interp) {
  b.ctor<ex::ScriptClass*, bool>(runtime::arg("proxy") = nullptr, runtime::arg("registered") = true)
      .prop("pkg", [](InterpEx& i) { return i.pkg ? runtime::Dynamic(*i.pkg) : runtime::Dynamic(); })
      .prop("_proxy", [](InterpEx& i) { return runtime::Dynamic(static_cast<runtime::Object*>(i.proxy)); })
      .field("origin", &InterpEx::origin)
      .field("_nextCallObject", &InterpEx::nextCallObject)
      .method("addModule", [](InterpEx& i, const std::string& text) { i.addModule(text); })
      .method("createScriptClassInstance",
              [](InterpEx& i, const std::string& name, const runtime::Dynamic& args) {
                std::vector<runtime::Dynamic> list = hscriptBase::Interp::argList(args);
                return runtime::Dynamic(i.createScriptClassInstance(name, runtime::Args(list.data(), list.size())));
              })
      .prop(
          "changedClasses", [](InterpEx& i) { return i.changedClasses; },
          [](InterpEx& i, const runtime::Dynamic& v) {
            i.changedClasses = runtime::Ref<runtime::haxe::ds::StringMap>(v.as<runtime::haxe::ds::StringMap>());
          })
      // Takes the declaration list parseModule gave: the tree the declarations point into
      // is the one read with them.
      .method(
          "registerModule",
          [](InterpEx& i, const runtime::Dynamic& declarations) {
            const hscriptBase::Module* module = hscriptBase::ParserObject::parsedModule(declarations);
            if (!module)
              throw runtime::ScriptError(
                  "InterpEx.registerModule: expected the declaration list a parser's parseModule returned");
            i.registerModule(*module);
          },
          runtime::arg("decls"))
      .staticMethod("findScriptClassDescriptor",
                    [](const std::string& name) { return runtime::Dynamic(InterpEx::findScriptClassDescriptor(name)); })
      .staticMethod(
          "registerScriptClass",
          [](ex::ClassDecl* decl) {
            if (!decl) throw runtime::ScriptError("InterpEx.registerScriptClass: expected a class declaration");
            InterpEx::registerScriptClass(runtime::Ref<ex::ClassDecl>(decl));
          },
          runtime::arg("c"))
      .staticProp("interps",
                  [] {
                    auto list = runtime::make<runtime::Array>();
                    // Scripts get a fresh array, so changing it does not touch the interpreter
                    // list itself.
                    for (InterpEx* i : InterpEx::interps())
                      list->push(runtime::Dynamic(static_cast<runtime::Object*>(i)));
                    return list;
                  })
      // A snapshot of the registry by full name; writing a map registers its declarations.
      .staticProp(
          "_scriptClassDescriptors",
          [] {
            auto map = runtime::make<runtime::haxe::ds::StringMap>();
            for (const std::string& name : InterpEx::scriptClassNames())
              map->set(runtime::Dynamic(name), runtime::Dynamic(InterpEx::findScriptClassDescriptor(name)));
            return map;
          },
          [](const runtime::Dynamic& v) {
            auto* map = v.as<runtime::haxe::ds::StringMap>();
            if (!map) return;
            // Entries are registered under their own full name and not under the map's key, and
            // values that are not class declarations are passed over. Nothing is removed: a class
            // absent from the map stays registered.
            for (const runtime::Dynamic& key : map->keyList())
              if (auto* decl = map->get(key).as<ex::ClassDecl>())
                InterpEx::registerScriptClass(runtime::Ref<ex::ClassDecl>(decl));
          });
}
