#include "hscriptBase/LocalEntry.h"

#include <vector>

namespace hscriptBase {

// Every call makes an entry per parameter, so entries come from a free list rather
// than the general allocator. Sanitizer builds use plain new/delete so that misuse is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
LocalEntry* LocalEntry::make(runtime::Dynamic value, std::uint8_t flags, const CType* type) {
  auto* e = new LocalEntry();
  e->r = std::move(value);
  e->flags = flags;
  e->t = type;
  return e;
}
void LocalEntry::release() noexcept {
  if (--refs == 0) delete this;
}
#else
namespace {
std::vector<LocalEntry*>& freeList() {
  static auto* list = new std::vector<LocalEntry*>();
  return *list;
}
}  // namespace

LocalEntry* LocalEntry::make(runtime::Dynamic value, std::uint8_t flags, const CType* type) {
  auto& list = freeList();
  LocalEntry* e;
  if (list.empty()) {
    e = new LocalEntry();
  } else {
    e = list.back();
    list.pop_back();
  }
  e->r = std::move(value);
  e->flags = flags;
  e->t = type;
  e->refs = 0;
  return e;
}

void LocalEntry::release() noexcept {
  if (--refs != 0) return;
  runtime::Dynamic old = std::move(r);  // its release may free other entries
  r = runtime::Dynamic();
  auto& list = freeList();
  if (list.size() < 4096) {
    list.push_back(this);
  } else {
    delete this;
  }
}
#endif

}  // namespace hscriptBase
