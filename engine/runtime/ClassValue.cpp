/*
 * Presents a registered class to scripts as an object whose fields and methods are the class's
 * statics. of() hands out one value per ClassInfo from a table that is never freed, and find()
 * reaches it through the Registry. Reads, writes and calls look the name up in the ClassInfo and
 * pass a null instance to the member found.
 */
#include "runtime/ClassValue.h"

#include <unordered_map>

#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"

namespace runtime {

Ref<ClassValue> ClassValue::of(const ClassInfo* info) {
  if (!info) return nullptr;
  // Class values live as long as the registry does.
  static auto* values = new std::unordered_map<const ClassInfo*, ClassValue*>();
  ClassValue*& slot = (*values)[info];
  // The table stores a bare pointer, so this retain() is its own reference and keeps the value
  // alive between uses.
  if (!slot) {
    slot = new ClassValue(info);
    slot->retain();
  }
  return Ref<ClassValue>(slot);
}

Ref<ClassValue> ClassValue::find(std::string_view dotted) { return of(Registry::instance().findClass(dotted)); }

Dynamic ClassValue::getField(std::string_view name) {
  const Member* m = info_->findStatic(name);
  if (!m) return Dynamic();
  if (m->kind == Member::Kind::Method)
    return Dynamic(makeFunction([m](Args a) { return m->call(nullptr, a); }, m->arity, FunctionWork::Script));
  return m->get(nullptr);
}

void ClassValue::setField(std::string_view name, const Dynamic& value) {
  const Member* m = info_->findStatic(name);
  if (!m || !m->set) throw ScriptError("Invalid field:" + std::string(name));
  m->set(nullptr, value);
}

bool ClassValue::hasField(std::string_view name) const { return info_->findStatic(name) != nullptr; }

Dynamic ClassValue::callMethod(std::string_view name, Args args) {
  const Member* m = info_->findStatic(name);
  if (m && m->kind == Member::Kind::Method) return m->call(nullptr, args);
  // A static field may hold a function: its value is read, then called. An unknown name gives null
  // and ends in the error below.
  Dynamic value = m ? m->get(nullptr) : Dynamic();
  if (Function* f = value.as<Function>()) return f->call(args);
  throw ScriptError("Invalid call: " + info_->name() + "." + std::string(name));
}

void ClassValue::fieldNames(std::vector<std::string>& out) const {
  auto names = info_->staticNames();
  out.insert(out.end(), names.begin(), names.end());
}

std::string ClassValue::toString() const { return info_->name(); }

}  // namespace runtime
