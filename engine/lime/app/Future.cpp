/*
 * A future settles once, with a value or an error, and the first outcome stays. Handlers added
 * earlier wait in two lists; settling runs the matching list and drops the other. Handlers added
 * later run at once or are ignored.
 */
#include "lime/app/Future.h"

#include "runtime/ClassBuilder.h"

namespace lime::app {

runtime::Ref<Future> Future::withValue(const runtime::Dynamic& value) {
  auto f = runtime::make<Future>();
  f->complete(value);
  return f;
}

runtime::Ref<Future> Future::withError(const runtime::Dynamic& error) {
  auto f = runtime::make<Future>();
  f->fail(error);
  return f;
}

void Future::complete(const runtime::Dynamic& v) {
  // After complete(5), a later fail leaves value at 5 and runs no handler.
  if (isComplete || isError) return;
  isComplete = true;
  value = v;
  // With the flag set and the list moved out first, a handler that adds another has it run at
  // once, and the vector being looped over does not change.
  auto handlers = std::move(completeHandlers_);
  errorHandlers_.clear();
  for (auto& h : handlers) runtime::invoke(h, value);
}

void Future::fail(const runtime::Dynamic& e) {
  if (isComplete || isError) return;
  isError = true;
  error = e;
  auto handlers = std::move(errorHandlers_);
  completeHandlers_.clear();
  for (auto& h : handlers) runtime::invoke(h, error);
}

Future* Future::onComplete(const runtime::Dynamic& handler) {
  if (isComplete)
    runtime::invoke(handler, value);
  else if (!isError)
    completeHandlers_.push_back(handler);
  return this;
}

Future* Future::onError(const runtime::Dynamic& handler) {
  if (isError)
    runtime::invoke(handler, error);
  else if (!isComplete)
    errorHandlers_.push_back(handler);
  return this;
}

}  // namespace lime::app

VORTA_REGISTER(lime::app::Future, "lime.app.Future", runtime::Object) {
  using lime::app::Future;
  // complete and fail are not registered here, only the observing side.
  b.ctor<>()
      .readonly("isComplete", &Future::isComplete)
      .readonly("isError", &Future::isError)
      .readonly("value", &Future::value)
      .readonly("error", &Future::error)
      .method("onComplete", &Future::onComplete)
      .method("onError", &Future::onError);
}
