#pragma once
// The loops of the interpreter, written once for the tree walk and for compiled function
// bodies: cond, iterable and body are what evaluates the loop's parts.
#include "hscriptBase/IntIterator.h"
#include "hscriptBase/Interp.h"
#include "hscriptBase/Operators.h"
#include "runtime/Array.h"

namespace hscriptBase {

template <class Cond, class Body>
void Interp::whileLoopWith(Cond&& cond, Body&& body) {
  std::size_t mark = stack_.size();
  for (;;) {
    bool c = cond();
    if (sig_ != Stop::None) return;
    if (!c) break;
    body();
    if (loopSignal()) break;
  }
  if (sig_ == Stop::SReturn) return;
  restoreTo(mark);
}

template <class Iterable, class Body>
void Interp::forLoopWith(Symbol name, Iterable&& iterable, Body&& body) {
  std::size_t mark = stack_.size();
  std::size_t slot = stack_.size();
  declareLocal(name, LocalEntry::make(runtime::Dynamic()));
  // Until the first round the name keeps meaning what it meant before the loop.
  LocalRef before;
  for (std::size_t i = slot; i > base_; --i)
    if (stack_[i - 1].sym == name) {
      before = stack_[i - 1].entry;
      break;
    }
  if (before.get())
    stack_[slot].entry = before;
  else
    stack_.pop_back();
  bool bound = before.get() != nullptr;
  auto bind = [&](runtime::Dynamic v) {
    if (!bound) {
      stack_.resize(slot);
      declareLocal(name, LocalEntry::make(std::move(v)));
      bound = true;
    } else if (LocalEntry* cur = stack_[slot].entry.get(); cur && cur->refs == 1 && cur->flags == 0) {
      // Nothing captured the last round's variable, so it can take this round's value.
      cur->r = std::move(v);
    } else {
      stack_[slot].entry = LocalRef(LocalEntry::make(std::move(v)));
    }
  };
  runtime::Dynamic it = iterable();
  if (sig_ != Stop::None) return;
  it = makeIterator(it);
  if (auto* range = it.as<IntIterator>()) {
    runtime::Ref<IntIterator> keep(range);
    while (range->cur < range->max) {
      bind(runtime::Dynamic(range->cur++));
      body();
      if (loopSignal()) break;
    }
  } else if (runtime::ArrayBase* arr = asArray(it)) {
    runtime::Ref<runtime::Object> keep(arr);
    for (int i = 0; i < arr->length(); ++i) {
      bind(arr->at(i));
      body();
      if (loopSignal()) break;
    }
  } else {
    for (;;) {
      runtime::Dynamic more = it.call("hasNext", {});
      if (!(Operators::isTrue(more) || (more.isNumber() && more.toInt() != 0))) break;
      bind(it.call("next", {}));
      body();
      if (loopSignal()) break;
    }
  }
  if (sig_ == Stop::SReturn) return;
  restoreTo(mark);
}

}  // namespace hscriptBase
