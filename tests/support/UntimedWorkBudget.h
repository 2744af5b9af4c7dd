#pragma once
// For a test about what a script does, not how long it takes: while one lives, a slow
// build (a sanitizer, a loaded machine) does not meet the work budget first.
#include "runtime/WorkBudget.h"

namespace vorta::testing {

class UntimedWorkBudget {
 public:
  UntimedWorkBudget() { runtime::WorkBudget::bound = runtime::WorkBudget::hardBound = 1e9; }
  ~UntimedWorkBudget() {
    runtime::WorkBudget::bound = bound_;
    runtime::WorkBudget::hardBound = hardBound_;
  }
  UntimedWorkBudget(const UntimedWorkBudget&) = delete;
  UntimedWorkBudget& operator=(const UntimedWorkBudget&) = delete;

 private:
  double bound_ = runtime::WorkBudget::bound, hardBound_ = runtime::WorkBudget::hardBound;
};

}  // namespace vorta::testing
