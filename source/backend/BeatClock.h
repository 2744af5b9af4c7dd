#pragma once
// The step, beat and section count that screens and overlays keep from the song clock.
// Each screen and overlay has its own count; all read the same song clock, the note
// offset setting and the loaded chart's sections.
#include <functional>

#include "runtime/Dynamic.h"

namespace backend {

class BeatClock {
 public:
  virtual ~BeatClock() = default;

  virtual void stepHit() = 0;
  virtual void beatHit() = 0;
  virtual void sectionHit() = 0;

  void updateCurStep();
  void updateBeat();
  void updateSection();
  void rollbackSection();
  double getBeatsOnSection() const;
  // One frame of the count: step and beat from the song clock, stepHit for a new step
  // above 0, then the sections forward or back while a chart is loaded.
  void advanceClock();

  int curSection = 0;
  int stepsToDo = 0;
  int curStep = 0;
  int curBeat = 0;
  double curDecStep = 0;
  double curDecBeat = 0;

  // The chart the sections are counted against: by default the play state's static
  // chart record (null while none is loaded).
  static std::function<runtime::Dynamic()> chart;

 private:
  int sectionSteps() const;
};

}  // namespace backend
