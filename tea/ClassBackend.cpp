/*
 * Serves a script host in class mode by passing each name operation and call to the class-mode
 * host x and, where one exists, its own interpreter. Most methods use x without a check, so
 * SScript selects this backend only while x is set. When x has no interpreter yet, names count as
 * absent.
 */
#include "tea/ClassBackend.h"

#include "hscriptBase/Names.h"
#include "hscriptBase/ScriptFunction.h"
#include "tea/SScript.h"

namespace tea {

using runtime::Dynamic;
using runtime::Ref;

std::string ClassBackend::registryKey() const { return x->scriptFile; }

SScript* ClassBackend::doString(const std::string& text, const std::string& origin, double) {
  // The text itself is the registry key, and it is entered before the text runs.
  host_.registerAs(text);
  x->doString(text, &origin);
  return &host_;
}

void ClassBackend::set(const std::string& name, const Dynamic& value) { x->set(name, value); }

Dynamic ClassBackend::get(const std::string& name) {
  auto* slot = x->interpEX ? x->interpEX->variables().lookup(hscriptBase::Names::intern(name)) : nullptr;
  if (!slot) return Dynamic();
  // A script function is not handed out of its class.
  return slot->value.as<hscriptBase::ScriptFunction>() ? Dynamic("#fun") : slot->value;
}

bool ClassBackend::exists(const std::string& name) {
  return x->interpEX && x->interpEX->variables().has(hscriptBase::Names::intern(name));
}

// Clears the name from the shared variables too, so other class-mode scripts lose it as well. The
// answer is true even for an unknown name.
bool ClassBackend::unset(const std::string& name) {
  if (x->interpEX) x->interpEX->variables().erase(hscriptBase::Names::intern(name));
  backend::SScriptX::sharedVariables().erase(name);
  return true;
}

hscriptBase::Interp* ClassBackend::currentInterp() const {
  return x->interpEX ? x->interpEX.get() : host_.interp.get();
}

void ClassBackend::clear() {
  if (x->interpEX) x->interpEX->variables().clearAll();
}

Ref<ScriptCallResult> ClassBackend::call(const std::string& fname, const Dynamic&, Ref<ScriptCallResult>) {
  // Class mode passes the function name only.
  Ref<backend::SScriptX> keep = x;
  return keep->callFunction(fname, Dynamic(), nullptr);
}

Dynamic ClassBackend::packagePath() const {
  return x->interpEX && x->interpEX->pkg ? Dynamic(*x->interpEX->pkg) : Dynamic();
}

void ClassBackend::listClasses(runtime::haxe::ds::StringMap& out) const {
  for (const auto& [name, instance] : x->classes)
    if (instance) out.set(Dynamic(name), Dynamic(instance));
}

Dynamic ClassBackend::currentClass() const { return x->currentClass ? Dynamic(*x->currentClass) : Dynamic(); }

Dynamic ClassBackend::currentScriptClass() const { return Dynamic(x->currentScriptClass); }

Dynamic ClassBackend::currentSuperClass() const { return x->get_currentSuperClass(); }

Dynamic ClassBackend::setCurrentClass(const Dynamic& name) {
  // The string lives to the end of the method because only its address is passed on. A null name
  // is passed as a null pointer, which keeps it apart from an empty name.
  std::string n = name.isNull() ? std::string() : name.toString();
  x->set_currentClass(name.isNull() ? nullptr : &n);
  return name;
}

void ClassBackend::destroy() {
  if (x->interpEX) x->interpEX->variables().clearAll();
  // Others may still hold the class-mode host, so its pointer back to the script host is cut.
  x->tea = nullptr;
}

}  // namespace tea
