#pragma once
// Script functions that reach any object, class or member by name through the classes'
// registered tables: read and write object paths, class statics and group members,
// call methods, construct classes into the shared variable store and show them.
#include <string>

#include "runtime/Array.h"

namespace vortalua {

class FunctionTable;

class ReflectionFunctions {
 public:
  static void implement(FunctionTable& table);
  // Walks the method path from root and calls what it names; null when it names nothing.
  static runtime::Dynamic callMethodFromObject(const runtime::Dynamic& root, const std::string& path,
                                               const runtime::Ref<runtime::ArrayBase>& args);
};

}  // namespace vortalua
