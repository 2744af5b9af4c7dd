#include "states/play/Judgement.h"

#include <cmath>

#include "backend/Conductor.h"

namespace states {

namespace {

// Sums of clock seconds carry rounding far below a microsecond; a result that close to a
// whole millisecond is that millisecond.
double onWholeMillisecond(double ms) {
  const double whole = std::round(ms);
  return std::abs(ms - whole) < 1e-6 ? whole : ms;
}

}  // namespace

double Judgement::pressPosition(double framePosition, double frameClock, double stamp, double rate) {
  return onWholeMillisecond(framePosition + (stamp - frameClock) * 1000 * rate);
}

bool Judgement::hittable(double strumTime, double position, double safeZone, double earlyMult, double lateMult) {
  return strumTime > position - safeZone * lateMult && strumTime < position + safeZone * earlyMult;
}

backend::Rating* Judgement::judge(const std::vector<runtime::Ref<backend::Rating>>& ratings, double error) {
  return backend::Conductor::judgeNote(ratings, onWholeMillisecond(error));
}

}  // namespace states
