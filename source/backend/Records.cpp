/*
 * Reads loosely typed script values and answers missing or mistyped data with null, false or an
 * empty result. The by-name helpers look up a class in the registry, then its static, and stop
 * with null if either lookup finds nothing.
 */
#include "backend/Records.h"

#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/TypedArray.h"

namespace backend {

using runtime::Dynamic;

bool Records::flag(const Dynamic& value) {
  if (value.isBool()) return value.asBool();
  // The number is cut to its integer part first, so 1.9 counts as set and 0.5 does not.
  if (value.isNumber()) return value.toInt() != 0;
  return false;
}

Dynamic Records::get(const Dynamic& record, std::string_view key) {
  runtime::Object* o = record.asObject();
  return o ? o->getField(key) : Dynamic();
}

std::string Records::text(const Dynamic& record, std::string_view key) {
  Dynamic v = get(record, key);
  return v.isString() ? v.asString().str() : std::string();
}

std::vector<std::string> Records::strings(const runtime::ArrayBase* list) {
  std::vector<std::string> out;
  if (!list) return out;
  int n = list->length();
  out.reserve(n);
  // Elements that are not text are converted, so a number in the list appears here in its text
  // form.
  for (int i = 0; i < n; ++i) out.push_back(list->at(i).toString());
  return out;
}

std::vector<std::string> Records::strings(const Dynamic& list) { return strings(list.as<runtime::ArrayBase>()); }

bool Records::contains(const runtime::ArrayBase* list, std::string_view name) {
  if (!list) return false;
  for (int i = 0, n = list->length(); i < n; ++i) {
    Dynamic v = list->at(i);
    // Only text elements can match. A number whose text form equals the name is not found,
    // although strings() would list it.
    if (v.isString() && v.asString() == name) return true;
  }
  return false;
}

Dynamic Records::optionalText(const std::optional<std::string>& text) { return text ? Dynamic(*text) : Dynamic(); }

std::optional<std::string> Records::optionalText(const Dynamic& value) {
  // Null alone means no text; another kind of value is converted, unlike in text(), which gives ""
  // for it.
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

Dynamic Records::classStatic(std::string_view className, std::string_view name) {
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(className);
  const runtime::Member* member = cls ? cls->findStatic(name) : nullptr;
  return member && member->get ? member->get(nullptr) : Dynamic();
}

// Tells a static that holds null from one that does not exist, which classStatic cannot do.
bool Records::hasStatic(std::string_view className, std::string_view name) {
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(className);
  return cls && cls->findStatic(name);
}

Dynamic Records::callStatic(std::string_view className, std::string_view name, runtime::Args args) {
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(className);
  const runtime::Member* member = cls ? cls->findStatic(name) : nullptr;
  if (!member) return Dynamic();
  // A declared static function is called directly. Otherwise the static may be a variable holding
  // a function object, which is fetched and called instead.
  if (member->call) return member->call(nullptr, args);
  Dynamic value = member->get ? member->get(nullptr) : Dynamic();
  runtime::Function* f = value.as<runtime::Function>();
  return f ? f->call(args) : Dynamic();
}

Dynamic Records::callOn(const Dynamic& object, std::string_view name, runtime::Args args) {
  runtime::Object* o = object.asObject();
  if (!o) return Dynamic();
  const runtime::ClassInfo* cls = o->classInfo();
  // The name may belong to the class or be a field set on this one object, so both are checked
  // before the call.
  if (!(cls && cls->findMember(name)) && !o->hasField(name)) return Dynamic();
  return o->callMethod(name, args);
}

runtime::Ref<runtime::ArrayBase> Records::stringList(const std::vector<std::string>& names) {
  auto list = runtime::make<runtime::TypedArray<std::string>>();
  list->items = names;
  return list;
}

}  // namespace backend
