/*
 * Sorts a value by what it holds and passes the work on: to Object's virtual by-name methods for
 * fields, to Function for calls, to Anon for what only structures support. Queries on a value that
 * doesn't fit give a neutral answer such as null, false or an empty list, while setField and
 * callMethod raise. The registration at the end offers the same functions to scripts, with small
 * lambdas where argument types differ.
 */
#include "runtime/Reflect.h"

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/EnumType.h"
#include "runtime/Function.h"

namespace runtime {

Dynamic Reflect::field(const Dynamic& o, std::string_view name) {
  // Dynamic's own get raises on null, so only objects and strings are asked.
  if (o.isObject() || o.isString()) return o.get(name);
  return Dynamic();
}

void Reflect::setField(const Dynamic& o, std::string_view name, const Dynamic& value) { o.set(name, value); }

bool Reflect::hasField(const Dynamic& o, std::string_view name) {
  Object* obj = o.asObject();
  return obj && obj->hasField(name);
}

std::vector<std::string> Reflect::fields(const Dynamic& o) {
  std::vector<std::string> out;
  if (Object* obj = o.asObject()) obj->fieldNames(out);
  return out;
}

Dynamic Reflect::callMethod(const Dynamic& o, const Dynamic& fn, const Dynamic& args) {
  Function* f = fn.as<Function>();
  if (!f) throw ScriptError("Reflect.callMethod: " + fn.toString() + " is not a function");
  // Holds the function until the call returns, even if the code it runs drops the value it came
  // from.
  Ref<Function> keep(f);
  std::vector<Dynamic> items;
  // The items are copied out, so the called code may change the array without disturbing its
  // arguments. Anything but an array leaves the list empty.
  if (auto* a = args.as<ArrayBase>()) items = a->toVector();
  return f->call(items);
}

bool Reflect::isFunction(const Dynamic& v) { return v.as<Function>() != nullptr; }

bool Reflect::isObject(const Dynamic& v) {
  if (v.isString()) return true;
  // Functions and enum values are Objects too, so they have to be ruled out by type.
  return v.isObject() && !v.as<Function>() && !v.as<EnumValue>();
}

bool Reflect::isEnumValue(const Dynamic& v) { return v.as<EnumValue>() != nullptr; }

bool Reflect::deleteField(const Dynamic& o, std::string_view name) {
  auto* a = o.as<Anon>();
  return a && a->deleteField(name);
}

Dynamic Reflect::copy(const Dynamic& o) {
  auto* a = o.as<Anon>();
  if (!a) return o;
  auto out = make<Anon>();
  for (const auto& [k, v] : a->entries()) out->setField(k.view(), v);
  return Dynamic(out);
}

int Reflect::compare(const Dynamic& a, const Dynamic& b) {
  auto numeric = [](const Dynamic& v) { return v.isNumber() || v.isBool(); };
  if (numeric(a) && numeric(b)) {
    // Both sides are compared as floats, so an Int 2 against a Float 2.5 gives -1.
    double x = a.toFloat(), y = b.toFloat();
    return x == y ? 0 : x > y ? 1 : -1;
  }
  if (a.isString() && b.isString()) {
    int c = a.asString().view().compare(b.asString().view());
    // The text comparison may give any negative or positive number; callers are promised -1 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (a.equals(b)) return 0;
  // For unequal values of other kinds only null on the right counts as smaller: 5 against null
  // gives 1, null against 5 gives -1.
  if (b.isNull()) return 1;
  return -1;
}

Dynamic Reflect::makeVarArgs(const Dynamic& fn) {
  // The lambda keeps its own copy of fn, so the new function can outlive the caller's value.
  // Called with 1 and 2, it hands fn one array holding both.
  return Dynamic(
      makeFunction([fn](Args a) { return invoke(fn, make<Array>(std::vector<Dynamic>(a.begin(), a.end()))); }, -1,
                   FunctionWork::Script));
}

}  // namespace runtime

VORTA_REGISTER_STATIC(runtime::Reflect, "Reflect") {
  using runtime::Dynamic;
  using runtime::Reflect;
  using runtime::String;
  // One lambda serves both field and getProperty, and the next both setField and setProperty,
  // because by-name access already goes through getters and setters.
  auto field = [](const Dynamic& o, const String& n) { return Reflect::field(o, n.view()); };
  auto setField = [](const Dynamic& o, const String& n, const Dynamic& v) { Reflect::setField(o, n.view(), v); };
  b.staticMethod("field", field)
      .staticMethod("getProperty", field)
      .staticMethod("setField", setField)
      .staticMethod("setProperty", setField)
      .staticMethod("hasField", [](const Dynamic& o, const String& n) { return Reflect::hasField(o, n.view()); })
      .staticMethod("fields", [](const Dynamic& o) { return runtime::Array::from(Reflect::fields(o)); })
      .staticMethod("callMethod", &Reflect::callMethod)
      .staticMethod("isFunction", &Reflect::isFunction)
      .staticMethod("isObject", &Reflect::isObject)
      .staticMethod("isEnumValue", &Reflect::isEnumValue)
      .staticMethod("deleteField", [](const Dynamic& o, const String& n) { return Reflect::deleteField(o, n.view()); })
      .staticMethod("copy", &Reflect::copy)
      .staticMethod("compare", &Reflect::compare)
      .staticMethod("compareMethods", [](const Dynamic& a, const Dynamic& b) { return a.equals(b); })
      .staticMethod("makeVarArgs", &Reflect::makeVarArgs);
}
