#pragma once
// The language's Type class: classes and enumerations by name, instance creation,
// the kind of a value (Type.typeof gives a ValueType) and enumeration helpers.
#include <string>
#include <vector>

#include "runtime/ClassValue.h"
#include "runtime/EnumType.h"

namespace runtime {

class Type {
 public:
  // The class of a value: registered objects and strings have one; null, numbers,
  // structures, functions and enumeration values do not.
  static Ref<ClassValue> getClass(const Dynamic& v);
  static Ref<EnumType> getEnum(const Dynamic& v);
  static Ref<ClassValue> getSuperClass(const Dynamic& cls);
  static std::string getClassName(const Dynamic& cls);  // "" when not a class
  static std::string getEnumName(const Dynamic& e);
  static Ref<ClassValue> resolveClass(std::string_view name) { return ClassValue::find(name); }
  static Ref<EnumType> resolveEnum(std::string_view name) { return EnumType::find(name); }
  // Raises a ScriptError when cls is not a class or cannot be constructed.
  static Dynamic createInstance(const Dynamic& cls, const Dynamic& args);
  // Fields and methods, base classes first.
  static std::vector<std::string> getInstanceFields(const Dynamic& cls);
  static std::vector<std::string> getClassFields(const Dynamic& cls);
  static std::vector<std::string> getEnumConstructs(const Dynamic& e);
  // A ValueType: TNull, TInt, TFloat, TBool, TObject, TFunction, TClass(c), TEnum(e),
  // TUnknown.
  static Dynamic typeOf(const Dynamic& v);
  static bool enumEq(const Dynamic& a, const Dynamic& b);
};

}  // namespace runtime
