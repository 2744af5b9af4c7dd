#pragma once
// The language's Reflect class: by-name access on any value. Reading from null or a
// missing field gives null; properties go through their getters and setters.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Reflect {
 public:
  static Dynamic field(const Dynamic& o, std::string_view name);
  // Raises a ScriptError on null, or on a field the object does not have (for classes).
  static void setField(const Dynamic& o, std::string_view name, const Dynamic& value);
  static bool hasField(const Dynamic& o, std::string_view name);
  // Anonymous structures: their keys in order; class instances: their fields; classes:
  // their statics; anything else: none.
  static std::vector<std::string> fields(const Dynamic& o);
  // Calls fn with the items of the `args` array (null: no arguments).
  static Dynamic callMethod(const Dynamic& o, const Dynamic& fn, const Dynamic& args);
  static bool isFunction(const Dynamic& v);
  // Strings, structures, class instances, classes and enumerations; not functions,
  // enumeration values, numbers, booleans or null.
  static bool isObject(const Dynamic& v);
  static bool isEnumValue(const Dynamic& v);
  // Only anonymous structures lose fields; false otherwise.
  static bool deleteField(const Dynamic& o, std::string_view name);
  // A shallow copy of an anonymous structure (other values are returned as they are).
  static Dynamic copy(const Dynamic& o);
  // -1, 0 or 1: numbers by value, strings by text, otherwise 0 only when equal.
  static int compare(const Dynamic& a, const Dynamic& b);
  // A function that passes all its arguments to fn as one array.
  static Dynamic makeVarArgs(const Dynamic& fn);
};

}  // namespace runtime
