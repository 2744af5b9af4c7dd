/*
 * Keeps an Object alive through the count stored in the object itself: taking a pointer or copying
 * a Ref adds one, and destroying or replacing a Ref drops one. Moves pass the pointer on without
 * touching the count. The release that brings the count to zero frees the object.
 */
#pragma once
// Intrusive reference to a runtime::Object (or derived). Null by default.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace runtime {

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept : p_(p) {
    if (p_) p_->retain();
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(const Ref& o) noexcept {
    // The copy is counted before the old pointer is let go, so assigning a Ref to itself never
    // brings the count to zero.
    Ref(o).swap(*this);
    return *this;
  }
  // A plain pointer hand-over: lists of references shift by moves, one per member.
  Ref& operator=(Ref&& o) noexcept {
    // The new pointer is in place before the old object is released, so code run by that release
    // sees the final value. Moving a Ref onto itself leaves old null and the pointer kept.
    T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
    if (old) old->release();
    return *this;
  }
  void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  bool operator==(const Ref& o) const noexcept { return p_ == o.p_; }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }
  void reset() noexcept { *this = Ref(); }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> make(A&&... args) {
  return Ref<T>(new T(std::forward<A>(args)...));
}

template <class T, class U>
Ref<T> cast(const Ref<U>& r) {
  // An object of another class gives a null Ref; a match is counted once more, beside r's own
  // hold.
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace runtime
