#pragma once
// The argument list a call builds before calling, without a heap allocation for the
// usual few arguments.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace hscriptBase {

// Argument lists of calls, on the C++ stack for the usual few arguments; only the slots
// in use are ever constructed.
class ArgList {
 public:
  ArgList() {}
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  ~ArgList() {
    if (!heap_)
      for (std::size_t i = 0; i < n_; ++i) slot(i)->~Dynamic();
  }
  void push(runtime::Dynamic v) {
    if (!heap_ && n_ < kInline) {
      new (slot(n_++)) runtime::Dynamic(std::move(v));
      return;
    }
    if (!heap_) {
      heap_ = std::make_unique<std::vector<runtime::Dynamic>>();
      heap_->reserve(kInline * 2);
      for (std::size_t i = 0; i < n_; ++i) {
        heap_->push_back(std::move(*slot(i)));
        slot(i)->~Dynamic();
      }
    }
    heap_->push_back(std::move(v));
    ++n_;
  }
  // Evaluates straight into the next slot (make returns the value).
  template <class Make>
  void emplace(Make&& make) {
    if (!heap_ && n_ < kInline) {
      new (slot(n_)) runtime::Dynamic(make());
      ++n_;
      return;
    }
    push(make());
  }
  runtime::Args args() const {
    return heap_ ? runtime::Args(heap_->data(), heap_->size()) : runtime::Args(slot(0), n_);
  }

 private:
  static constexpr std::size_t kInline = 6;
  runtime::Dynamic* slot(std::size_t i) const {
    return reinterpret_cast<runtime::Dynamic*>(const_cast<unsigned char*>(buf_)) + i;
  }
  alignas(runtime::Dynamic) unsigned char buf_[sizeof(runtime::Dynamic) * kInline];
  std::size_t n_ = 0;
  std::unique_ptr<std::vector<runtime::Dynamic>> heap_;  // past the first few
};

}  // namespace hscriptBase
