/*
 * Puts a released entry back on the free list, or deletes it when the list is full.
 */
#include "hscriptBase/LocalEntry.h"

namespace hscriptBase {

#if !defined(__SANITIZE_ADDRESS__)
void LocalEntry::recycle() noexcept {
  if (freeCount_ == kKept) {
    delete this;
    return;
  }
  if (r.isObject() || r.isString()) {
    runtime::Dynamic old = std::move(r);  // its release may free other entries
    free_[freeCount_++] = this;
    return;
  }
  // take resets only refs, so the value is cleared here.
  r = runtime::Dynamic();
  free_[freeCount_++] = this;
}
#endif

}  // namespace hscriptBase
