#pragma once
// The song clock: current tempo and position, the tempo-change map of the current chart,
// and the lookups between song time, steps and beats. Lookups binary-search the map,
// which mapBPMChanges builds in time order.
#include <vector>

#include "backend/Rating.h"
#include "backend/TempoChange.h"
#include "runtime/Dynamic.h"
#include "runtime/TypedArray.h"

namespace backend {

class Conductor {
 public:
  using ChangeMap = runtime::TypedArray<runtime::Ref<TempoChange>>;

  static double bpm;
  static double crochet;
  static double stepCrochet;
  static double songPosition;
  static double offset;
  static double safeZoneOffset;
  static runtime::Ref<ChangeMap> bpmChangeMap;

  // A usable tempo: finite and above 0. Anything else would make step lengths endless.
  static bool isValidTempo(double tempo);

  static Rating* judgeNote(const std::vector<runtime::Ref<Rating>>& ratings, double difference = 0);
  static double getCrotchetAtTime(double time);
  // The change in force at a time or step; the start record (step 0, time 0, the
  // current tempo) when none applies. The reference is valid until the next lookup.
  static const TempoChange& changeAtTime(double time);
  static const TempoChange& changeAtStep(double step);
  static runtime::Ref<TempoChange> getBPMFromSeconds(double time);
  static runtime::Ref<TempoChange> getBPMFromStep(double step);
  static double beatToSeconds(double beat);
  static double getStep(double time);
  static double getStepRounded(double time);
  static double getBeat(double time);
  static int getBeatRounded(double time);
  static void mapBPMChanges(const runtime::Dynamic& chart);
  static double getSectionBeats(const runtime::Dynamic& chart, int section);
  static double calculateCrochet(double tempo);
  static double set_bpm(double tempo);
};

}  // namespace backend
