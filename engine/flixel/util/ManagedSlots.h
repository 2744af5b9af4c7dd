#pragma once
// The list a manager keeps its tweens or timers in. Removing an item leaves a hole, so a
// pass walking the list by index is never shifted under it; each item keeps its slot
// number in a member the manager names, so removing needs no search.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/Ref.h"

namespace flixel::util {

template <class T>
class ManagedSlots {
 public:
  explicit ManagedSlots(size_t T::*slotOf) : slotOf_(slotOf) {}

  void push(T* item) {
    item->*slotOf_ = items_.size();
    items_.emplace_back(item);
  }

  // Empties item's slot; the reference handed back keeps it alive until the caller is done.
  runtime::Ref<T> release(T* item) {
    size_t i = item->*slotOf_;
    if (i >= items_.size() || items_[i].get() != item) return {};
    runtime::Ref<T> keep = std::move(items_[i]);
    items_[i].reset();
    ++holes_;
    compact();
    return keep;
  }

  // Takes every item out. A pass still running keeps walking the slots, now empty.
  std::vector<runtime::Ref<T>> takeAll() {
    std::vector<runtime::Ref<T>> old;
    old.swap(items_);
    if (updating_) items_.resize(old.size());
    holes_ = items_.size();
    return old;
  }

  // Steps every active item that was in the list when the pass began; items added by
  // the steps wait for the next pass. The step is called directly, not through a
  // function object: it runs for each of thousands of fades a frame.
  template <class Step>
  void pass(Step&& step) {
    updating_ = true;
    const size_t count = items_.size();
    for (size_t i = 0; i < count && i < items_.size(); ++i) {
      // The memory of an item a few ahead is asked for first: a song's thousands of
      // pop-up fades wait on memory more than they work.
      if (i + kAhead < items_.size())
        if (const char* ahead = reinterpret_cast<const char*>(items_[i + kAhead].get()))
          for (size_t line = 0; line < kItemBytes; line += 64) __builtin_prefetch(ahead + line);
      T* t = items_[i].get();
      if (t && t->active) step(t);
    }
    updating_ = false;
  }

  void compact() {
    if (updating_ || holes_ == 0) return;
    // Closing gaps one at a time would be quadratic when many one-shot items end in the
    // same frame; wait until the holes are a good share of the list. Closing renumbers
    // every item, a touch of each one's memory: a song's thousands of pop-up fades, ending
    // a few each frame, would pay for it nearly as often as for their own steps.
    if (holes_ * 4 < items_.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      if (out != i) items_[out] = std::move(items_[i]);
      items_[out].get()->*slotOf_ = out;
      ++out;
    }
    items_.resize(out);
    holes_ = 0;
  }

  // Every item, each held while fn runs, so fn may add or remove items.
  void forEach(const std::function<void(T*)>& fn) {
    std::vector<runtime::Ref<T>> all;
    for (auto& t : items_)
      if (t) all.push_back(t);
    for (auto& t : all) fn(t.get());
  }

  // The slots as they stand, holes included.
  const std::vector<runtime::Ref<T>>& slots() const { return items_; }
  size_t size() const { return items_.size() - holes_; }

 private:
  static constexpr size_t kAhead = 6, kItemBytes = 192;
  size_t T::*slotOf_;
  std::vector<runtime::Ref<T>> items_;
  bool updating_ = false;
  size_t holes_ = 0;
};

}  // namespace flixel::util
