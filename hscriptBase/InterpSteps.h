#pragma once
// Steps of the interpreter the compiled code runs on code of its own: the loops (cond,
// iterable and body are what evaluates the loop's parts, each round one step of the
// work budget), and the compound assignments to fields and elements (their rules are
// BinaryOps').
#include "hscriptBase/BinaryOps.h"
#include "hscriptBase/IntIterator.h"
#include "hscriptBase/Interp.h"
#include "hscriptBase/Operators.h"
#include "runtime/Array.h"

namespace hscriptBase {

template <class Cond, class Body>
void Interp::whileLoopWith(Cond&& cond, Body&& body) {
  std::size_t mark = stack_.size();
  for (;;) {
    budgetStep();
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
  // The iterable is worked out first, in the scope around the loop.
  runtime::Dynamic it = iterable();
  if (sig_ != Stop::None) return;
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
  iterateWith(std::move(it), bind, body);
  if (sig_ == Stop::SReturn) return;
  restoreTo(mark);
}

template <class Bind, class Body>
void Interp::iterateWith(runtime::Dynamic it, Bind&& bind, Body&& body) {
  it = makeIterator(it);
  if (auto* range = it.as<IntIterator>()) {
    runtime::Ref<IntIterator> keep(range);
    while (range->cur < range->max) {
      budgetStep();
      bind(runtime::Dynamic(range->cur++));
      body();
      if (loopSignal()) break;
    }
  } else if (runtime::ArrayBase* arr = asArray(it)) {
    runtime::Ref<runtime::Object> keep(arr);
    for (int i = 0; i < arr->length(); ++i) {
      budgetStep();
      bind(arr->at(i));
      body();
      if (loopSignal()) break;
    }
  } else {
    for (;;) {
      budgetStep();
      runtime::Dynamic more = it.call("hasNext", {});
      if (!(Operators::isTrue(more) || (more.isNumber() && more.toInt() != 0))) break;
      bind(it.call("next", {}));
      body();
      if (loopSignal()) break;
    }
  }
}

template <class Value>
runtime::Dynamic Interp::assignOpField(const runtime::Dynamic& o, Symbol field, Value&& value, BinaryOps::Rule fop) {
  runtime::Dynamic cur = get(o, field);
  runtime::Dynamic rhs = value();
  if (sig_ != Stop::None) [[unlikely]]
    return runtime::Dynamic();
  return set(o, field, BinaryOps::applyRule(fop, cur, rhs));
}

template <class Value>
runtime::Dynamic Interp::assignOpElement(const runtime::Dynamic& container, const runtime::Dynamic& index,
                                         Value&& value, BinaryOps::Rule fop) {
  using runtime::Dynamic;
  runtime::ArrayBase* a = asArray(container);
  if (!a && isMap(container)) {
    Dynamic cur = getMapValue(container, index);
    Dynamic rhs = value();
    if (sig_ != Stop::None) [[unlikely]]
      return Dynamic();
    Dynamic v = BinaryOps::applyRule(fop, cur, rhs);
    setMapValue(container, index, v);
    return v;
  }
  Dynamic cur = a ? a->at(Operators::toInt(index)) : Dynamic();
  Dynamic rhs = value();
  if (sig_ != Stop::None) [[unlikely]]
    return Dynamic();
  Dynamic v = BinaryOps::applyRule(fop, cur, rhs);
  int i = Operators::toInt(index);
  if (a && i >= 0) a->setAt(i, v);
  return v;
}

}  // namespace hscriptBase
