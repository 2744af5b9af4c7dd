#pragma once
// How a press is judged: the song position of the press's own moment, whether a note is
// within the hit zone at that position, and the judgement of the timing error. Plain
// functions of their inputs, beside the rating rules.
#include <vector>

#include "backend/Rating.h"
#include "runtime/Ref.h"

namespace states {

class Judgement {
 public:
  // The song position of a key event stamped `stamp` (seconds on the backend clock): the
  // position of the last update moved on by the time since that update, at the playback
  // rate. Inputs on whole milliseconds give whole milliseconds, not a hair beside them.
  static double pressPosition(double framePosition, double frameClock, double stamp, double rate);
  // A note can be hit at `position` while it lies less than the safe zone (times the
  // note's late and early factors) behind or ahead of it.
  static bool hittable(double strumTime, double position, double safeZone, double earlyMult, double lateMult);
  // The judgement of a timing error (ms, already divided by the playback rate): the first
  // rating whose window holds it, windows including their edge; the last rating past all.
  static backend::Rating* judge(const std::vector<runtime::Ref<backend::Rating>>& ratings, double error);
};

}  // namespace states
