/*
 * Turns the song position into step, beat and section counts. advanceClock drives one frame: it
 * computes the step, derives the beat from it, then moves the section on or recounts it. Both
 * section paths share curSection and stepsToDo, the step at which the current section ends.
 */
#include "backend/BeatClock.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/PlayStateView.h"
#include "backend/Records.h"
#include "runtime/Array.h"

namespace backend {

using runtime::Dynamic;

std::function<Dynamic()> BeatClock::chart = [] { return PlayStateView::current().song(); };

namespace {

runtime::ArrayBase* sectionsOf(const Dynamic& song) { return Records::get(song, "notes").as<runtime::ArrayBase>(); }

}  // namespace

void BeatClock::updateCurStep() {
  const TempoChange& change = Conductor::changeAtTime(Conductor::songPosition);
  const int offset = ClientPrefs::data ? ClientPrefs::data->noteOffset : 0;
  const double x = (Conductor::songPosition - offset - change.songTime) / change.stepCrochet;
  curDecStep = change.stepTime + x;
  const double whole = change.stepTime + std::floor(x);
  // A step that is not finite or would not fit an int becomes 0.
  curStep = std::isfinite(whole) && std::abs(whole) < 2e9 ? static_cast<int>(whole) : 0;
}

void BeatClock::updateBeat() {
  // Floor keeps negative steps in order: step -1 is beat -1, not 0.
  curBeat = static_cast<int>(std::floor(curStep * 0.25));
  curDecBeat = curDecStep * 0.25;
}

double BeatClock::getBeatsOnSection() const {
  auto* sections = sectionsOf(chart());
  if (!sections || curSection < 0) return 4;
  Dynamic beats = Records::get(sections->at(curSection), "sectionBeats");
  return beats.isNumber() ? beats.toFloat() : 4;
}

int BeatClock::sectionSteps() const {
  // Rounds to whole steps: 3.3 beats give 13.
  const double steps = std::floor(4 * getBeatsOnSection() + 0.5);
  // A length that is no number, or too large to count in steps, counts as 4 beats.
  if (!std::isfinite(steps) || std::abs(steps) > 1e6) return 16;
  return static_cast<int>(steps);
}

void BeatClock::updateSection() {
  if (stepsToDo < 1) stepsToDo = sectionSteps();
  // A jump over several sections calls sectionHit once for each.
  while (curStep >= stepsToDo) {
    ++curSection;
    stepsToDo += sectionSteps();
    sectionHit();
  }
}

void BeatClock::rollbackSection() {
  if (curStep < 0) return;
  const int lastSection = curSection;
  curSection = 0;
  stepsToDo = 0;
  Dynamic song = chart();
  if (auto* sections = sectionsOf(song)) {
    for (int i = 0; i < sections->length(); ++i) {
      if (sections->at(i).isNull()) continue;
      // sectionSteps reads curSection, so the count must advance with the loop. With 16-step
      // sections, step 20 ends at section 1 and stepsToDo 32.
      stepsToDo += sectionSteps();
      if (stepsToDo > curStep) break;
      ++curSection;
    }
  }
  if (curSection > lastSection) sectionHit();
}

void BeatClock::advanceClock() {
  const int oldStep = curStep;
  updateCurStep();
  updateBeat();
  if (curStep == oldStep) return;
  // Runs before the section count moves, so stepHit still sees the previous curSection.
  if (curStep > 0) stepHit();
  if (chart().isNull()) return;
  if (curStep > oldStep)
    updateSection();
  else
    rollbackSection();
}

}  // namespace backend
