/*
 * Hands out triggers, counts them down as they fire and invokes one call-back whenever the count
 * reaches zero. add() files a trigger under a unique key; calling it leads to fire(), which moves
 * the key from the unfired map to the fired list. Add all triggers before firing the first, or the
 * count can reach zero early.
 */
#include "states/MultiCallback.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

namespace states {

using runtime::Dynamic;

MultiCallback::MultiCallback(Dynamic callback, Dynamic logId)
    : callback(std::move(callback)), logId(std::move(logId)) {}

// The cell is shared with the triggers and can outlive this object; without the reset they would
// follow a dangling pointer.
MultiCallback::~MultiCallback() { *self_ = nullptr; }

Dynamic MultiCallback::add(const std::string& id) {
  // The running count keeps equal ids apart: two calls with "untitled" give "0:untitled" and
  // "1:untitled".
  const std::string key = std::to_string(length) + ":" + id;
  ++length;
  ++numRemaining;
  Dynamic trigger(runtime::makeFunction(
      [self = self_, key](runtime::Args) {
        if (*self) (*self)->fire(key);
        return Dynamic();
      },
      0));
  // The map owns the trigger, but the trigger holds only the shared cell, so no reference cycle
  // keeps the collector alive.
  unfired->set(Dynamic(key), trigger);
  return trigger;
}

void MultiCallback::fire(const std::string& id) {
  if (!unfired->remove(Dynamic(id))) {
    log("already fired " + id);
    return;
  }
  fired->push(Dynamic(id));
  --numRemaining;
  log("fired " + id + ", " + std::to_string(numRemaining) + " remaining");
  // A trigger added after zero raises the count again, so firing it runs the final call a second
  // time.
  if (numRemaining != 0) return;
  log("all callbacks fired");
  // The call-back may drop the last reference to this collector.
  runtime::Ref<MultiCallback> keep(this);
  runtime::invoke(callback);
}

void MultiCallback::log(const std::string& message) const {
  if (!logId.isNull()) runtime::trace(logId.toString() + ": " + message);
}

runtime::Ref<runtime::Array> MultiCallback::getFired() const { return runtime::Array::from(fired->toVector()); }

runtime::Ref<runtime::Array> MultiCallback::getUnfired() const { return runtime::Array::from(unfired->keyList()); }

}  // namespace states

VORTA_REGISTER(states::MultiCallback, "states.MultiCallback", runtime::Object) {
  using runtime::Dynamic;
  using states::MultiCallback;
  b.ctor<Dynamic, Dynamic>(runtime::arg("callback"), runtime::arg("logId") = nullptr)
      .field("callback", &MultiCallback::callback)
      .field("logId", &MultiCallback::logId)
      .field("length", &MultiCallback::length)
      .field("numRemaining", &MultiCallback::numRemaining)
      .field("unfired", &MultiCallback::unfired)
      .field("fired", &MultiCallback::fired)
      .method("add", &MultiCallback::add, runtime::arg("id") = "untitled")
      .method("log", [](MultiCallback& m, const std::string& message) { m.log(message); })
      .method("getFired", [](MultiCallback& m) { return m.getFired(); })
      .method("getUnfired", [](MultiCallback& m) { return m.getUnfired(); });
}
