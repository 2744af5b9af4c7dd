#include "backend/Countdown.h"

#include "runtime/ClassBuilder.h"

// Scripts see the ticks under "Countdown"; the countdown hook hands them the tick by its
// name, so each constant is that name and the two compare equal.
VORTA_REGISTER_STATIC(backend::Countdown, "backend.Countdown") {
  for (const char* tick : {"THREE", "TWO", "ONE", "GO", "START"}) b.constant(tick, runtime::Dynamic(tick));
}
