#pragma once
// The type names and compatibility tests behind typed declarations, typed assignment and
// the typed write of a global, plus the reserved words a host refuses as variable names.
#include <string>
#include <string_view>
#include <vector>

#include "hscriptBase/CType.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class Tree;

class TypeCheck {
 public:
  // "null", "Int", "Float", "Bool", "Function", a class instance's class name (the last
  // part of its dotted name, or the whole name when full), "Object" for anonymous
  // structures and classes, "Enum" for enumeration values.
  static std::string getType(const runtime::Dynamic& v, bool full = false);
  // The name of an annotation: a path as written, "Function", "Anon" or "Null".
  static std::string ctToType(const Tree& tree, const CType& t);
  // The first type accepts a value of the second (see the declarations' rules).
  static bool compatibleWithEachOther(const std::string& first, const std::string& second);
  // A class and a full type name are direct super- or subclass of each other.
  static bool compatibleWithEachOtherObjects(const runtime::Dynamic& cls, const std::string& fullName);
  // The 43 reserved words, in the language's order.
  static const std::vector<std::string>& keys();
  static bool isKeyword(std::string_view word);
};

}  // namespace hscriptBase
