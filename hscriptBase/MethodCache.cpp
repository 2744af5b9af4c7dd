#include "hscriptBase/MethodCache.h"

namespace hscriptBase {

const runtime::Member* MethodCache::lookUp(const runtime::ClassInfo* c, unsigned generation, Symbol name) {
  const runtime::Member* m = c && c->plainCalls() ? c->findMember(Names::text(name)) : nullptr;
  class_ = c;
  generation_ = generation;
  method_ = m && m->kind == runtime::Member::Kind::Method && m->call ? m : nullptr;
  return method_;
}

}  // namespace hscriptBase
