/*
 * Answers scripts' questions about classes and enumerations and builds instances and enum values
 * from them. A script value first goes through classOf or enumOf, which turn it into the
 * registry's description or null. The queries answer a wrong kind of value with null, an empty
 * string or an empty list, while the calls that create or take apart a value go through the
 * require helpers and raise a ScriptError. The registration block at the end binds all this to
 * script names, with small lambdas where the script's result differs from the C++ one.
 */
#include "runtime/Type.h"

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/BuiltinClasses.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptObjects.h"

namespace runtime {

namespace {

// The static local runs declareEnum once, on the first call, so an initializer in another file
// that calls typeOf early still finds the enum declared.
const EnumInfo* valueTypeEnum() {
  static const EnumInfo* info = [] {
    // The names must match the strings typeOf passes to make, and the 1 after TClass and TEnum
    // matches the single parameter it gives them.
    return Registry::instance().declareEnum("ValueType", {{"TNull"},
                                                          {"TInt"},
                                                          {"TFloat"},
                                                          {"TBool"},
                                                          {"TObject"},
                                                          {"TFunction"},
                                                          {"TClass", 1},
                                                          {"TEnum", 1},
                                                          {"TUnknown"}});
  }();
  return info;
}
// Declared at load time so scripts can name ValueType before calling Type.typeof.
const EnumInfo* const kValueTypeDeclared = valueTypeEnum();

// Takes a class value, not an instance: an object of some class gives null here, and getClass is
// the way from the object to its class.
const ClassInfo* classOf(const Dynamic& cls) {
  auto* c = cls.as<ClassValue>();
  return c ? c->info() : nullptr;
}
const EnumInfo* enumOf(const Dynamic& e) {
  auto* t = e.as<EnumType>();
  return t ? t->info() : nullptr;
}

// Null or anything else that is not an array counts as no arguments, which is how
// createEmptyInstance can pass an empty Dynamic.
std::vector<Dynamic> items(const Dynamic& array) {
  auto* a = array.as<ArrayBase>();
  return a ? a->toVector() : std::vector<Dynamic>();
}

// what is the script-side name of the call and opens the error text, so the script's author sees
// which call failed.
const ClassInfo* requireClass(const Dynamic& cls, const char* what) {
  const ClassInfo* c = classOf(cls);
  if (!c) throw ScriptError(std::string(what) + ": " + cls.toString() + " is not a class");
  return c;
}
const EnumInfo* requireEnum(const Dynamic& e, const char* what) {
  const EnumInfo* info = enumOf(e);
  if (!info) throw ScriptError(std::string(what) + ": " + e.toString() + " is not an enum");
  return info;
}
// The reference points into the object v holds and owns nothing, so use it only while v is alive.
EnumValue& requireEnumValue(const Dynamic& v, const char* what) {
  auto* ev = v.as<EnumValue>();
  if (!ev) throw ScriptError(std::string(what) + ": " + v.toString() + " is not an enum value");
  return *ev;
}

}  // namespace

// Strings are tested first because they are a kind of their own in Dynamic, apart from objects,
// and take their class from the built-in ones.
Ref<ClassValue> Type::getClass(const Dynamic& v) {
  if (v.isString()) return ClassValue::of(BuiltinClasses::get().stringClass);
  Object* o = v.asObject();
  return o ? ClassValue::of(o->classInfo()) : nullptr;
}

Ref<EnumType> Type::getEnum(const Dynamic& v) {
  auto* ev = v.as<EnumValue>();
  return ev ? EnumType::of(ev->type) : nullptr;
}

Ref<ClassValue> Type::getSuperClass(const Dynamic& cls) {
  const ClassInfo* c = classOf(cls);
  return c ? ClassValue::of(c->super()) : nullptr;
}

std::string Type::getClassName(const Dynamic& cls) {
  const ClassInfo* c = classOf(cls);
  return c ? c->name() : std::string();
}

std::string Type::getEnumName(const Dynamic& e) {
  const EnumInfo* info = enumOf(e);
  return info ? info->name : std::string();
}

// The checks run before anything is built: a wrong class raises an error, but a refusal by
// admitNew quietly gives null, so callers must expect a null result.
Dynamic Type::createInstance(const Dynamic& cls, const Dynamic& args) {
  const ClassInfo* c = requireClass(cls, "Type.createInstance");
  if (!c->canCreate()) throw ScriptError("Type.createInstance: class " + c->name() + " cannot be constructed");
  std::vector<Dynamic> a = items(args);
  if (!ScriptObjects::admitNew(*c)) return Dynamic();
  return c->create(a);
}

// Fields come first, then methods, and the two lists are joined without removing duplicates.
std::vector<std::string> Type::getInstanceFields(const Dynamic& cls) {
  const ClassInfo* c = classOf(cls);
  if (!c) return {};
  std::vector<std::string> out = c->instanceFieldNames();
  auto methods = c->methodNames();
  out.insert(out.end(), methods.begin(), methods.end());
  return out;
}

std::vector<std::string> Type::getClassFields(const Dynamic& cls) {
  const ClassInfo* c = classOf(cls);
  return c ? c->staticNames() : std::vector<std::string>();
}

// Names keep the declaration order, so a name's position in the list is the index that
// createEnumIndex takes.
std::vector<std::string> Type::getEnumConstructs(const Dynamic& e) {
  std::vector<std::string> out;
  if (const EnumInfo* info = enumOf(e))
    for (const auto& c : info->constructors) out.push_back(c.name);
  return out;
}

// Plain kinds are settled by the switch; only objects leave it and are told apart by the tests
// below. For example, a string gives TClass holding the string class.
Dynamic Type::typeOf(const Dynamic& v) {
  Ref<EnumType> vt = EnumType::of(valueTypeEnum());
  switch (v.kind()) {
    case Dynamic::Kind::Null:
      return Dynamic(vt->make("TNull"));
    case Dynamic::Kind::Int:
      return Dynamic(vt->make("TInt"));
    case Dynamic::Kind::Float:
      return Dynamic(vt->make("TFloat"));
    case Dynamic::Kind::Bool:
      return Dynamic(vt->make("TBool"));
    case Dynamic::Kind::String:
      return Dynamic(vt->make("TClass", {Dynamic(getClass(v))}));
    case Dynamic::Kind::Object:
      break;
  }
  // Functions and enum values are objects too, so they are picked out before the class test; an
  // object left without class information is a TObject.
  if (v.as<Function>()) return Dynamic(vt->make("TFunction"));
  if (auto* ev = v.as<EnumValue>()) return Dynamic(vt->make("TEnum", {Dynamic(EnumType::of(ev->type))}));
  if (const ClassInfo* c = v.asObject()->classInfo()) return Dynamic(vt->make("TClass", {Dynamic(ClassValue::of(c))}));
  return Dynamic(vt->make("TObject"));
}

// Two enum values are compared by sameAs; if either side is something else, ordinary equality
// decides.
bool Type::enumEq(const Dynamic& a, const Dynamic& b) {
  auto* x = a.as<EnumValue>();
  auto* y = b.as<EnumValue>();
  if (x && y) return x->sameAs(*y);
  return a.equals(b);
}

}  // namespace runtime

VORTA_REGISTER_STATIC(runtime::Type, "Type") {
  using runtime::Array;
  using runtime::Dynamic;
  using runtime::String;
  using runtime::Type;
  // The C++ getClassName and getEnumName return an empty string for a wrong value; these bindings
  // test first and give the script null instead.
  b.staticMethod("getClass", &Type::getClass)
      .staticMethod("getEnum", &Type::getEnum)
      .staticMethod("getSuperClass", &Type::getSuperClass)
      .staticMethod("getClassName",
                    [](const Dynamic& c) { return runtime::classOf(c) ? Dynamic(Type::getClassName(c)) : Dynamic(); })
      .staticMethod("getEnumName",
                    [](const Dynamic& e) { return runtime::enumOf(e) ? Dynamic(Type::getEnumName(e)) : Dynamic(); })
      .staticMethod("resolveClass", [](const String& n) { return Type::resolveClass(n.view()); })
      .staticMethod("resolveEnum", [](const String& n) { return Type::resolveEnum(n.view()); })
      .staticMethod("createInstance", &Type::createInstance)
      .staticMethod("createEmptyInstance", [](const Dynamic& c) { return Type::createInstance(c, Dynamic()); })
      .staticMethod("getInstanceFields", [](const Dynamic& c) { return Array::from(Type::getInstanceFields(c)); })
      .staticMethod("getClassFields", [](const Dynamic& c) { return Array::from(Type::getClassFields(c)); })
      .staticMethod("getEnumConstructs", [](const Dynamic& e) { return Array::from(Type::getEnumConstructs(e)); })
      .staticMethod("typeof", &Type::typeOf)
      .staticMethod("enumEq", &Type::enumEq)
      .staticMethod("enumConstructor",
                    [](const Dynamic& v) { return runtime::requireEnumValue(v, "Type.enumConstructor").name(); })
      .staticMethod("enumParameters",
                    [](const Dynamic& v) {
                      return runtime::make<Array>(runtime::requireEnumValue(v, "Type.enumParameters").params);
                    })
      .staticMethod("enumIndex", [](const Dynamic& v) { return runtime::requireEnumValue(v, "Type.enumIndex").index; })
      .staticMethod("createEnum",
                    [](const Dynamic& e, const String& name, const Dynamic& params) {
                      // Called for its check alone: it guarantees that the as<EnumType> on the
                      // next line is not null.
                      runtime::requireEnum(e, "Type.createEnum");
                      return e.as<runtime::EnumType>()->make(name.view(), runtime::items(params));
                    })
      .staticMethod("createEnumIndex",
                    [](const Dynamic& e, int index, const Dynamic& params) {
                      runtime::requireEnum(e, "Type.createEnumIndex");
                      return e.as<runtime::EnumType>()->make(index, runtime::items(params));
                    })
      .staticMethod("allEnums", [](const Dynamic& e) {
        const runtime::EnumInfo* info = runtime::requireEnum(e, "Type.allEnums");
        auto out = runtime::make<Array>();
        // Constructors that take parameters are skipped, since no value can be made without them.
        // The index passed to make stays the constructor's own, so it may run ahead of the
        // position in the result: for ValueType, TClass and TEnum at 6 and 7 are left out and
        // TUnknown is still made with 8.
        for (size_t i = 0; i < info->constructors.size(); ++i)
          if (info->constructors[i].params == 0)
            out->items.emplace_back(e.as<runtime::EnumType>()->make(static_cast<int>(i)));
        return out;
      });
}
