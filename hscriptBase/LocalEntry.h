#pragma once
// One local variable: its value and the flags of its declaration. Shared by reference
// between the scope that declared it and every function value that captured it, so an
// assignment on one side is seen on the other.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "hscriptBase/CType.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

struct LocalEntry {
  static constexpr std::uint8_t kFinal = 1;
  static constexpr std::uint8_t kHasInline = 2;  // isInline present
  static constexpr std::uint8_t kInline = 4;
  static constexpr std::uint8_t kHasDynamic = 8;  // dynamicFunc present
  static constexpr std::uint8_t kDynamic = 16;

  runtime::Dynamic r;
  const CType* t = nullptr;  // declared type of a typed variable
  std::uint8_t flags = 0;
  int refs = 0;

  static LocalEntry* make(runtime::Dynamic value, std::uint8_t flags = 0, const CType* type = nullptr) {
    LocalEntry* e = take();
    e->r = std::move(value);
    e->flags = flags;
    e->t = type;
    return e;
  }
  // A parameter's entry, holding a copy of the argument.
  static LocalEntry* copyOf(const runtime::Dynamic& value) {
    LocalEntry* e = take();
    e->r.~Dynamic();  // null: taken entries hold no value
    new (&e->r) runtime::Dynamic(value);
    e->flags = 0;
    e->t = nullptr;
    return e;
  }
  // A parameter's entry, taking over a value the caller no longer needs.
  static LocalEntry* taking(runtime::Dynamic& value) {
    LocalEntry* e = take();
    e->r.~Dynamic();
    new (&e->r) runtime::Dynamic(std::move(value));
    e->flags = 0;
    e->t = nullptr;
    return e;
  }
  // A plain local, which fast paths may store into: not final, untyped, no function binding.
  bool plain() const noexcept { return (flags & (kFinal | kHasDynamic)) == 0 && !t; }
  void retain() noexcept { ++refs; }
  void release() noexcept {
    if (--refs == 0) recycle();
  }

 private:
  // Every call makes an entry per parameter, so entries come from a free list rather
  // than the general allocator. Sanitizer builds use plain new/delete so that misuse is
  // still caught.
#if defined(__SANITIZE_ADDRESS__)
  static LocalEntry* take() { return new LocalEntry(); }
  void recycle() noexcept { delete this; }
#else
  // Each library keeps a list of its own (entries are plain heap objects, taken and given
  // back anywhere), which it reaches without an indirection.
  static constexpr std::size_t kKept = 4096;
  [[gnu::visibility("hidden")]] static inline LocalEntry* free_[kKept];
  [[gnu::visibility("hidden")]] static inline std::size_t freeCount_ = 0;
  static LocalEntry* take() {
    if (freeCount_ == 0) return new LocalEntry();
    LocalEntry* e = free_[--freeCount_];
    e->refs = 0;
    return e;
  }
  // Taken entries hold no value, except that an object or string is let go of only
  // after the entry is back on the list (its release may free other entries).
  void recycle() noexcept {
    if (freeCount_ == kKept) {
      delete this;
      return;
    }
    if (r.isObject() || r.isString()) {
      runtime::Dynamic old = std::move(r);
      free_[freeCount_++] = this;
      return;
    }
    r.~Dynamic();  // holds nothing to let go of
    new (&r) runtime::Dynamic();
    free_[freeCount_++] = this;
  }
#endif
};

// Holding reference to a LocalEntry.
class LocalRef {
 public:
  LocalRef() noexcept = default;
  explicit LocalRef(LocalEntry* e) noexcept : e_(e) {
    if (e_) e_->retain();
  }
  LocalRef(const LocalRef& o) noexcept : LocalRef(o.e_) {}
  LocalRef(LocalRef&& o) noexcept : e_(std::exchange(o.e_, nullptr)) {}
  ~LocalRef() {
    if (e_) e_->release();
  }
  LocalRef& operator=(LocalRef o) noexcept {
    std::swap(e_, o.e_);
    return *this;
  }
  LocalEntry* get() const noexcept { return e_; }
  LocalEntry* operator->() const noexcept { return e_; }

 private:
  LocalEntry* e_ = nullptr;
};

// One name bound in a scope.
struct LocalSlot {
  std::int32_t sym;
  LocalRef entry;
};

// A local of a compiled call that nothing can capture: it lives in the call's own frame
// rather than on the heap. Its entry is held for the frame's lifetime (never recycled),
// so code that works on an entry works on it unchanged.
struct FrameSlot {
  FrameSlot() noexcept { entry.retain(); }
  FrameSlot(std::int32_t name, runtime::Dynamic&& value) noexcept : sym(name) {
    entry.r = std::move(value);
    entry.retain();
  }
  FrameSlot(std::int32_t name, const runtime::Dynamic& value) noexcept : sym(name) {
    entry.r = value;
    entry.retain();
  }
  LocalEntry entry;
  std::int32_t sym = -1;  // the name while it is declared, else none
};

}  // namespace hscriptBase
