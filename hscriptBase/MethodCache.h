#pragma once
// A call site's method of an engine object or class: looked up by name once for the
// class met there, and again only when another class comes or the registry changes.
#include <typeinfo>

#include "hscriptBase/Names.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassValue.h"
#include "runtime/Registry.h"

namespace hscriptBase {

class MethodCache {
 public:
  // The method a call of name on o runs, when calling it by name does just that (the
  // class keeps Object's by-name call, or o is a class value and the method one of its
  // statics); null otherwise, for the by-name call.
  const runtime::Member* find(const runtime::Object& o, Symbol name) {
    // The type records are compared by address only: a miss finds no static here.
    bool statics = &typeid(o) == &typeid(runtime::ClassValue);
    const runtime::ClassInfo* c = statics ? static_cast<const runtime::ClassValue&>(o).info() : o.classInfo();
    unsigned generation = runtime::Registry::instance().generation();
    if (c == class_ && statics == statics_ && generation == generation_ && c) [[likely]]
      return method_;
    return lookUp(c, statics, generation, name);
  }
  // The object the method found last is called on: none for a static.
  runtime::Object* receiver(runtime::Object* o) const { return statics_ ? nullptr : o; }

 private:
  const runtime::Member* lookUp(const runtime::ClassInfo* c, bool statics, unsigned generation, Symbol name);
  const runtime::ClassInfo* class_ = nullptr;
  bool statics_ = false;
  unsigned generation_ = 0;
  const runtime::Member* method_ = nullptr;
};

}  // namespace hscriptBase
