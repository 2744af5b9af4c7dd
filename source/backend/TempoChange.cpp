/*
 * Formats a tempo-change entry as text and registers the class with the runtime, so that scripts
 * can build one and reach its fields.
 */
#include "backend/TempoChange.h"

#include "runtime/ClassBuilder.h"

namespace backend {

std::string TempoChange::toString() const {
  return "{ stepTime : " + std::to_string(stepTime) + ", songTime : " + runtime::numberToString(songTime) +
         ", bpm : " + runtime::numberToString(bpm) + ", stepCrochet : " + runtime::numberToString(stepCrochet) + " }";
}

}  // namespace backend

VORTA_REGISTER(backend::TempoChange, "backend.TempoChange", runtime::Object) {
  using backend::TempoChange;
  // The arguments are positional and the last three are all doubles, so a swapped order would
  // still compile.
  b.ctor<int, double, double, double>()
      .field("stepTime", &TempoChange::stepTime)
      .field("songTime", &TempoChange::songTime)
      .field("bpm", &TempoChange::bpm)
      .field("stepCrochet", &TempoChange::stepCrochet);
}
