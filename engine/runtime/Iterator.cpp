/*
 * Builds iterators over lists as pairs of closures that share one position, and registers hasNext
 * and next for scripts.
 */
#include "runtime/Iterator.h"

#include <memory>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace runtime {

Ref<Iterator> Iterator::over(const Ref<ArrayBase>& list) {
  // The counter lives on the heap because both closures need the same one; list is captured by
  // reference count, so it outlives the caller's handle.
  auto i = std::make_shared<int>(0);
  return make<Iterator>([list, i] { return *i < list->length(); }, [list, i] { return list->at((*i)++); });
}

Ref<Iterator> Iterator::keyValueOver(const Ref<ArrayBase>& list) {
  auto i = std::make_shared<int>(0);
  return make<Iterator>([list, i] { return *i < list->length(); },
                        [list, i] {
                          // The index is saved before it advances, so key and item match.
                          int k = (*i)++;
                          return pair(Dynamic(k), list->at(k));
                        });
}

Dynamic Iterator::pair(const Dynamic& key, const Dynamic& value) {
  auto p = make<Anon>();
  p->setField("key", key);
  p->setField("value", value);
  return Dynamic(p);
}

}  // namespace runtime

VORTA_REGISTER(runtime::Iterator, "Iterator", runtime::Object) {
  b.method("hasNext", &runtime::Iterator::hasNext).method("next", &runtime::Iterator::next);
}
