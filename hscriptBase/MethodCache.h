#pragma once
// A call site's method of an engine object: looked up by name once for the class met
// there, and again only when another class comes or the registry changes.
#include "hscriptBase/Names.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"

namespace hscriptBase {

class MethodCache {
 public:
  // The method a call of name on o runs, when calling it by name does just that (the
  // class keeps Object's by-name call); null otherwise, for the by-name call.
  const runtime::Member* find(const runtime::Object& o, Symbol name) {
    const runtime::ClassInfo* c = o.classInfo();
    unsigned generation = runtime::Registry::instance().generation();
    if (c == class_ && generation == generation_ && c) [[likely]]
      return method_;
    return lookUp(c, generation, name);
  }

 private:
  const runtime::Member* lookUp(const runtime::ClassInfo* c, unsigned generation, Symbol name);
  const runtime::ClassInfo* class_ = nullptr;
  unsigned generation_ = 0;
  const runtime::Member* method_ = nullptr;
};

}  // namespace hscriptBase
