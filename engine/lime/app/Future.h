#pragma once
// The result of a load that may finish later. Loads here finish before they return, so
// a future is usually complete when its owner sees it; handlers added then run at once.
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace lime::app {

class Future : public runtime::Object {
  VORTA_CLASS(Future)

  Future() = default;
  static runtime::Ref<Future> withValue(const runtime::Dynamic& value);
  static runtime::Ref<Future> withError(const runtime::Dynamic& error);

  void complete(const runtime::Dynamic& value);
  void fail(const runtime::Dynamic& error);
  // Each handler runs once: now when the future has already finished, else on finishing.
  Future* onComplete(const runtime::Dynamic& handler);
  Future* onError(const runtime::Dynamic& handler);

  bool isComplete = false;
  bool isError = false;
  runtime::Dynamic value;
  runtime::Dynamic error;

 private:
  std::vector<runtime::Dynamic> completeHandlers_;
  std::vector<runtime::Dynamic> errorHandlers_;
};

}  // namespace lime::app
