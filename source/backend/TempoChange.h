#pragma once
// One entry of the song clock's tempo-change map: where a tempo region begins (in steps
// and in milliseconds), its tempo and its step length.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace backend {

class TempoChange : public runtime::Object {
  VORTA_CLASS(TempoChange)
  TempoChange() = default;
  TempoChange(int stepTime, double songTime, double bpm, double stepCrochet)
      : stepTime(stepTime), songTime(songTime), bpm(bpm), stepCrochet(stepCrochet) {}

  int stepTime = 0;
  double songTime = 0;
  double bpm = 0;
  double stepCrochet = 0;

  std::string toString() const override;
};

}  // namespace backend
