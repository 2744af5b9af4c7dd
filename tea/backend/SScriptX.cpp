/*
 * Runs script classes on behalf of a host: source text becomes a module in an interpreter, the
 * registered class names become a list of instances, and calls are tried on those instances.
 * Construction and doString share one sequence: add the module, clear the class list, then create
 * it anew, since creation appends and uses the interpreter held at that moment. A class call
 * catches what the script throws and returns a record of the outcome. The registration at the end
 * gives scripts the same operations, turning null script values into null pointers.
 */
#include "tea/backend/SScriptX.h"

#include "hscriptBase/Names.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"
#include "runtime/haxe/ds/StringMap.h"
#include "runtime/sys/Sandbox.h"
#include "tea/SScript.h"
#include "tea/ScriptException.h"

namespace tea::backend {

using runtime::Dynamic;
using runtime::Ref;

std::map<std::string, Dynamic>& SScriptX::sharedVariables() { return ex::InterpEx::sharedVariables(); }

// Successful calls share this one object, so callers may compare by identity; adding an item to it
// would show up in the record of every earlier success.
const Ref<runtime::Array>& SScriptX::NONE() {
  static const Ref<runtime::Array> none = runtime::make<runtime::Array>();
  return none;
}

// scriptPath is tried as a file first; if it cannot be read, the string itself is loaded as source
// and scriptFile stays empty. An empty string loads no module, yet instances are still made for
// class names already registered. The owner is stored last, so tea is still null while instances
// are being created.
SScriptX::SScriptX(const std::string& scriptPath, SScript* owner) {
  interpEX = runtime::make<ex::InterpEx>(nullptr, false);
  if (!scriptPath.empty()) {
    std::string text;
    if (SScript::readSource(scriptPath, text)) {
      scriptFile = scriptPath;
      interpEX->origin = scriptPath;
      interpEX->addModule(text);
    } else {
      interpEX->addModule(scriptPath);
    }
  }
  clearClasses();
  createClasses();
  tea = owner;
}

void SScriptX::clearClasses() {
  classes.clear();
  set_currentClass(nullptr);
}

// Appends to the list without emptying it, so clearClasses has to run first when a fresh list is
// wanted.
void SScriptX::createClasses() {
  // Every class any class-mode script registered gets an instance; one whose creation
  // fails is listed without one instead of stopping the others.
  for (const std::string& name : ex::InterpEx::scriptClassNames()) {
    Ref<ex::ScriptClass> instance;
    try {
      instance = interpEX->createScriptClassInstance(name, {});
    } catch (...) {
      runtime::trace("Could not create script class " + name + ": " + hscriptBase::Interp::caughtText());
    }
    classes.emplace_back(name, instance);
  }
  // The first entry becomes current even if its creation failed; currentClass then has a name
  // while currentScriptClass is null.
  if (!classes.empty()) set_currentClass(&classes.front().first);
}

// Null means either an unknown name or a listed class without an instance; callers cannot tell the
// two apart.
ex::ScriptClass* SScriptX::classNamed(const std::string& name) const {
  for (const auto& [n, instance] : classes)
    if (n == name) return instance.get();
  return nullptr;
}

// An unknown name is still stored in currentClass, with a null instance beside it. A null name
// clears both and returns an empty string.
std::string SScriptX::set_currentClass(const std::string* name) {
  currentScriptClass = Ref<ex::ScriptClass>(name ? classNamed(*name) : nullptr);
  currentClass = name ? std::optional<std::string>(*name) : std::nullopt;
  return name ? *name : std::string();
}

Dynamic SScriptX::get_currentSuperClass() const {
  if (!currentScriptClass || currentScriptClass->superClass.isNull()) return Dynamic();
  runtime::Object* o = currentScriptClass->superClass.asObject();
  return o ? Dynamic(runtime::ClassValue::of(o->classInfo())) : Dynamic();
}

SScriptX* SScriptX::doString(const std::string& code, const std::string* originIn) {
  std::string origin = originIn ? *originIn : std::string();
  if (originIn && origin == "SScript") origin = "SScriptX";
  auto fresh = runtime::make<ex::InterpEx>(nullptr, false);
  // Variables move to the new interpreter before the module is added, so values set earlier are
  // already there when the new code loads.
  if (interpEX) {
    hscriptBase::Variables& old = interpEX->variables();
    for (hscriptBase::Symbol s : old.names()) fresh->variables().put(s, old.lookup(s)->value);
  }
  interpEX = fresh;
  if (originIn) interpEX->origin = origin;
  interpEX->addModule(code);
  clearClasses();
  createClasses();
  return this;
}

// A named class with an instance is the only one called, whether it succeeds or throws. Otherwise
// the classes are tried in order until one returns. With A throwing and B returning 3, the record
// names B, holds 3 and has the empty list as its exceptions, A's failure being dropped; a class C
// after them is not called.
Ref<ClassCallResult> SScriptX::callFunction(const std::string& func, const Dynamic& args,
                                            const std::string* className) {
  std::vector<Dynamic> list = hscriptBase::Interp::argList(args);
  runtime::Args callArgs(list.data(), list.size());
  auto record = runtime::make<ClassCallResult>();
  record->calledFunction = Dynamic(func);
  if (className) {
    if (ex::ScriptClass* target = classNamed(*className)) {
      // Holds the instance for the length of the call, because the script may clear or rebuild the
      // class list meanwhile.
      Ref<ex::ScriptClass> keep(target);
      record->className = Dynamic(*className);
      try {
        record->returnValue = target->callFunction(func, callArgs);
        record->succeeded = true;
        record->exceptions = NONE();
      } catch (...) {
        record->report(hscriptBase::Interp::caughtText());
      }
      return record;
    }
  }
  Ref<ex::ScriptClass> last;
  // Indexing with a fresh size check, and copying name and instance, keeps the loop valid if a
  // called function changes the list.
  for (std::size_t i = 0; i < classes.size(); ++i) {
    std::string name = classes[i].first;
    last = classes[i].second;
    // The scan moves the current class along, so after a total failure the last class tried stays
    // current. The named path above leaves it alone.
    set_currentClass(&name);
    try {
      // Turns a missing instance into an ordinary recorded failure, and the scan goes on.
      if (!last) throw runtime::ScriptError("Null object reference");
      Dynamic r = last->callFunction(func, callArgs);
      record->className = Dynamic(name);
      record->succeeded = true;
      record->returnValue = r;
      record->exceptions = NONE();
      return record;
    } catch (...) {
      record->exceptions->items.push_back(Dynamic(runtime::make<ScriptException>(hscriptBase::Interp::caughtText())));
    }
  }
  // An empty class list skips the loop and arrives here, so that failure also carries an
  // exception.
  if (!last)
    record->exceptions->items.push_back(Dynamic(
        runtime::make<ScriptException>((scriptFile.empty() ? std::string("This instance of SScript") : scriptFile) +
                                       " does not have any valid classes in it, returning null.")));
  record->className = className ? Dynamic(*className) : Dynamic();
  return record;
}

// The key goes into this interpreter only. The loop then hands the shared names to each listed
// interpreter that lacks them, leaving existing values untouched. Returns null when there is no
// interpreter.
SScriptX* SScriptX::set(const std::string& key, const Dynamic& value) {
  if (!interpEX) return nullptr;
  interpEX->variables().put(hscriptBase::Names::intern(key), value);
  for (ex::InterpEx* in : ex::InterpEx::interps()) {
    for (const auto& [name, v] : sharedVariables()) {
      hscriptBase::Symbol s = hscriptBase::Names::intern(name);
      if (!in->variables().has(s)) in->variables().put(s, v);
    }
  }
  return this;
}

}  // namespace tea::backend

using tea::backend::SScriptX;

VORTA_REGISTER(tea::backend::SScriptX, "tea.backend.SScriptX", runtime::Object) {
  // Scripts name the current class, or give null for none.
  auto setCurrentClass = [](SScriptX& x, const runtime::Dynamic& v) {
    std::string n = v.isNull() ? std::string() : v.toString();
    x.set_currentClass(v.isNull() ? nullptr : &n);
  };
  b.ctor(
       [](const std::string& path, tea::SScript* owner) {
         // Comes before construction because the constructor reads the path immediately.
         runtime::sys::Sandbox::checkNamedFile(path, "new SScriptX");
         return runtime::make<SScriptX>(path, owner);
       },
       runtime::arg("scriptPath") = "", runtime::arg("owner") = nullptr)
      .prop("tea", [](SScriptX& x) { return runtime::Dynamic(static_cast<runtime::Object*>(x.tea)); })
      .prop("interpEX", [](SScriptX& x) { return runtime::Dynamic(x.interpEX); })
      .prop("classes",
            [](SScriptX& x) {
              // Built anew on each read, so adding or removing fields on it does not alter the
              // host's list.
              auto o = runtime::make<runtime::Anon>();
              for (const auto& [n, c] : x.classes) o->setField(n, runtime::Dynamic(c));
              return runtime::Dynamic(o);
            })
      .prop(
          "currentClass",
          [](SScriptX& x) { return x.currentClass ? runtime::Dynamic(*x.currentClass) : runtime::Dynamic(); },
          setCurrentClass)
      .prop("currentScriptClass", [](SScriptX& x) { return runtime::Dynamic(x.currentScriptClass); })
      .prop("currentSuperClass", [](SScriptX& x) { return x.get_currentSuperClass(); })
      .field("scriptFile", &SScriptX::scriptFile)
      .method("doString",
              [](SScriptX& x, const std::string& code, const runtime::Dynamic& origin) {
                std::string o = origin.isNull() ? std::string() : origin.toString();
                x.doString(code, origin.isNull() ? nullptr : &o);
                return runtime::Dynamic(static_cast<runtime::Object*>(&x));
              })
      .method("callFunction",
              [](SScriptX& x, const std::string& f, const runtime::Dynamic& args, const runtime::Dynamic& cls) {
                std::string c = cls.isNull() ? std::string() : cls.toString();
                return runtime::Dynamic(x.callFunction(f, args, cls.isNull() ? nullptr : &c));
              })
      .method("createClasses", [](SScriptX& x) { x.createClasses(); })
      .method("clearClasses", [](SScriptX& x) { x.clearClasses(); })
      .method("set",
              [](SScriptX& x, const std::string& k, const runtime::Dynamic& v) {
                return runtime::Dynamic(static_cast<runtime::Object*>(x.set(k, v)));
              })
      .method("set_currentClass",
              [setCurrentClass](SScriptX& x, const runtime::Dynamic& v) {
                setCurrentClass(x, v);
                // Hands back the script's own value, so null stays null where the C++ method would
                // give an empty string.
                return v;
              })
      .method("get_currentSuperClass", [](SScriptX& x) { return x.get_currentSuperClass(); })
      .method("toString", [](SScriptX& x) { return x.toString(); })
      .field("script", &SScriptX::script)
      // A snapshot of the shared table; writing a map replaces its entries (anything else
      // empties it).
      .staticProp(
          "variables",
          [] {
            auto map = runtime::make<runtime::haxe::ds::StringMap>();
            for (const auto& [name, v] : SScriptX::sharedVariables()) map->set(runtime::Dynamic(name), v);
            return map;
          },
          [](const runtime::Dynamic& v) {
            // Clearing first loses nothing when a script assigns back the map it has read, as that
            // map is a separate copy.
            SScriptX::sharedVariables().clear();
            if (auto* map = v.as<runtime::haxe::ds::StringMap>())
              for (const runtime::Dynamic& key : map->keyList())
                SScriptX::sharedVariables()[key.toString()] = map->get(key);
          })
      .staticProp("NONE", [] { return SScriptX::NONE(); });
}
