/*
 * Resolves a method name after a cache miss and records the key that find compares next time.
 */
#include "hscriptBase/MethodCache.h"

namespace hscriptBase {

const runtime::Member* MethodCache::lookUp(const runtime::ClassInfo* c, bool statics, unsigned generation,
                                           Symbol name) {
  const runtime::Member* m = nullptr;
  if (c && statics)
    m = c->findStatic(Names::text(name));
  else if (c && c->plainCalls())
    m = c->findMember(Names::text(name));
  class_ = c;
  statics_ = statics;
  generation_ = generation;
  // Null is kept too, so a by-name call repeats no search.
  method_ = m && m->kind == runtime::Member::Kind::Method && m->call ? m : nullptr;
  return method_;
}

}  // namespace hscriptBase
