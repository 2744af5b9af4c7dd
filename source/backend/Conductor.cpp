/*
 * Turns song time into steps and beats and back by finding the one tempo record in force and
 * counting on from it at a constant rate. mapBPMChanges() builds those records from a chart, and
 * set_bpm() changes the current tempo together with the two lengths derived from it. The two are
 * independent: the stretch before the first change runs at the current tempo, so a chart needs
 * both calls. Times are in milliseconds, and a beat has four steps. The block at the end offers
 * the same functions to scripts.
 */
#include "backend/Conductor.h"

#include <cmath>
#include <string>

#include "backend/Records.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/ClassBuilder.h"

namespace backend {

using runtime::Dynamic;

double Conductor::bpm = 100;
// The length of a beat in milliseconds, 600 at 100 bpm. These initialisers use the ones above
// them, so their order matters.
double Conductor::crochet = (60 / Conductor::bpm) * 1000;
// The length of a step, a quarter of a beat: 150 at 100 bpm.
double Conductor::stepCrochet = Conductor::crochet * 0.25;
double Conductor::songPosition = 0;
double Conductor::offset = 0;
double Conductor::safeZoneOffset = 0;
runtime::Ref<Conductor::ChangeMap> Conductor::bpmChangeMap = runtime::make<Conductor::ChangeMap>();

// A fresh launch: the starting tempo, no song position, no tempo changes.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  // Goes through the setter so that crochet and stepCrochet return to 600 and 150 along with the
  // tempo.
  Conductor::set_bpm(100);
  Conductor::songPosition = 0;
  Conductor::bpmChangeMap = runtime::make<Conductor::ChangeMap>();
});

namespace {

// Stands in for a map entry where no change applies. It is one static object refilled on each
// call, so it follows the current tempo, and its fixed address lets callers recognise it.
TempoChange& startRecord() {
  static TempoChange start;
  start.stepTime = 0;
  start.songTime = 0;
  start.bpm = Conductor::bpm;
  start.stepCrochet = Conductor::stepCrochet;
  return start;
}

// The last change whose key is at or before the value; the map is in time order, so
// that is the latest one. NaN qualifies for none.
template <class Key>
const TempoChange& lastChangeAtOrBefore(double value, Key key) {
  const auto* map = Conductor::bpmChangeMap.get();
  if (!map || map->items.empty()) return startRecord();
  const auto& items = map->items;
  size_t lo = 0, hi = items.size();
  // Narrows down to the first entry past the value; the one before it is in force. With changes at
  // 2000 and 10000, a time of 2500 fails against the second, passes the first and ends with lo at
  // 1, giving entry 0. Since the test is >=, a time exactly on a change already has the new tempo,
  // and of several entries with the same key the last one wins. A null entry counts as past the
  // value.
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (items[mid] && value >= key(*items[mid]))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo == 0 ? startRecord() : *items[lo - 1];
}

}  // namespace

bool Conductor::isValidTempo(double tempo) { return std::isfinite(tempo) && tempo > 0; }

// Expects the ratings from the narrowest window to the widest and takes the first that holds the
// difference, limits included. The last rating is returned without a look at its window, so a note
// of any distance gets a judgement. The difference is a distance: a negative one would pass any
// window of zero or more. The list keeps ownership of the result.
Rating* Conductor::judgeNote(const std::vector<runtime::Ref<Rating>>& ratings, double difference) {
  if (ratings.empty()) return nullptr;
  for (size_t i = 0; i + 1 < ratings.size(); ++i) {
    const Rating* r = ratings[i].get();
    if (r && r->hitWindow.isNumber() && difference <= r->hitWindow.toFloat()) return ratings[i].get();
  }
  return ratings.back().get();
}

double Conductor::getCrotchetAtTime(double time) { return changeAtTime(time).stepCrochet * 4; }

const TempoChange& Conductor::changeAtTime(double time) {
  return lastChangeAtOrBefore(time, [](const TempoChange& c) { return c.songTime; });
}

// The step is compared as a double, so 15.9 still falls before a change at step 16.
const TempoChange& Conductor::changeAtStep(double step) {
  return lastChangeAtOrBefore(step, [](const TempoChange& c) { return static_cast<double>(c.stepTime); });
}

// The copy of the start record matters because the next lookup refills the shared one, which would
// change a result the caller still holds. Calling startRecord() again for the comparison rewrites
// the same values and leaves c intact.
runtime::Ref<TempoChange> Conductor::getBPMFromSeconds(double time) {
  const TempoChange& c = changeAtTime(time);
  // Map entries are handed out themselves; the start record is a new one each time.
  if (&c == &startRecord()) return runtime::make<TempoChange>(c);
  // The const is dropped because the caller shares the map's own entry; writing to it alters later
  // lookups.
  return runtime::Ref<TempoChange>(const_cast<TempoChange*>(&c));
}

runtime::Ref<TempoChange> Conductor::getBPMFromStep(double step) {
  const TempoChange& c = changeAtStep(step);
  if (&c == &startRecord()) return runtime::make<TempoChange>(c);
  return runtime::Ref<TempoChange>(const_cast<TempoChange*>(&c));
}

// The result is in milliseconds, like songTime. With a change to 60 bpm at step 16 and time 2000,
// beat 5 is step 20: four steps later at four steps a second, so 2000 + 1000 = 3000.
double Conductor::beatToSeconds(double beat) {
  double step = beat * 4;
  const TempoChange& c = changeAtStep(step);
  return c.songTime + ((step - c.stepTime) / (c.bpm / 60)) * 0.25 * 1000;
}

// The inverse of beatToSeconds, in steps. With the same change, time 2500 gives 16 + 500 / 250 =
// 18. Times before the song give negative steps.
double Conductor::getStep(double time) {
  const TempoChange& c = changeAtTime(time);
  return c.stepTime + (time - c.songTime) / c.stepCrochet;
}

// It is the milliseconds since the change that are rounded down, not the step, so the result can
// still have a fraction.
double Conductor::getStepRounded(double time) {
  const TempoChange& c = changeAtTime(time);
  return c.stepTime + std::floor(time - c.songTime) / c.stepCrochet;
}

double Conductor::getBeat(double time) { return getStep(time) * 0.25; }

// Rounds down and not towards zero, so half a beat before the start is beat -1. Converting NaN or
// a value beyond the int range would be undefined, hence the check and the 0.
int Conductor::getBeatRounded(double time) {
  double beat = std::floor(getStepRounded(time) * 0.25);
  return std::isfinite(beat) && std::fabs(beat) < 2147483647.0 ? static_cast<int>(beat) : 0;
}

// Zero and negative lengths are returned as they stand; mapBPMChanges() limits them.
double Conductor::getSectionBeats(const Dynamic& chart, int section) {
  auto* sections = Records::get(chart, "notes").as<runtime::ArrayBase>();
  Dynamic beats = sections ? Records::get(sections->at(section), "sectionBeats") : Dynamic();
  // Only a real number counts as a value; anything else (or NaN, infinity) is the
  // default length.
  if (beats.isNumber() && std::isfinite(beats.toFloat())) return beats.toFloat();
  return 4;
}

void Conductor::mapBPMChanges(const Dynamic& chart) {
  // A new map replaces the old one, so a reference held to the earlier map keeps its contents.
  bpmChangeMap = runtime::make<ChangeMap>();
  double tempo = Records::get(chart, "bpm").toFloat();
  if (!isValidTempo(tempo)) {
    runtime::trace("Chart tempo " + runtime::numberToString(tempo) + " is not usable; keeping " +
                   runtime::numberToString(bpm));
    tempo = isValidTempo(bpm) ? bpm : 100;
  }
  int totalSteps = 0;
  double totalTime = 0;
  auto* sections = Records::get(chart, "notes").as<runtime::ArrayBase>();
  int count = sections ? sections->length() : 0;
  for (int i = 0; i < count; ++i) {
    Dynamic section = sections->at(i);
    // The change is handled before the section's length is added, because it takes effect at the
    // section's start, where the totals still point.
    if (Records::get(section, "changeBPM").truthy()) {
      Dynamic sectionBpm = Records::get(section, "bpm");
      // A change without a tempo, or with an unusable one, keeps the tempo in force.
      if (sectionBpm.isNull()) {
        // No tempo given: nothing changes.
      } else if (!sectionBpm.isNumber() || !isValidTempo(sectionBpm.toFloat())) {
        runtime::trace("Section " + std::to_string(i) + " changes to an unusable tempo " + sectionBpm.toString() +
                       "; keeping " + runtime::numberToString(tempo));
      } else if (sectionBpm.toFloat() != tempo) {
        tempo = sectionBpm.toFloat();
        // After one 16-step section at 120 bpm, a change to 60 is recorded as step 16, time 2000,
        // with steps of 250 ms.
        bpmChangeMap->items.push_back(
            runtime::make<TempoChange>(totalSteps, totalTime, tempo, (60 / tempo) * 1000 * 0.25));
      }
    }
    // Rounds to whole steps with halves going up: 2.125 beats are 8.5 steps and count as 9.
    double steps = std::floor(getSectionBeats(chart, i) * 4 + 0.5);
    // A negative length would run the map backwards in time; a huge one is cut.
    int delta = steps > 0 ? (steps < 1e6 ? static_cast<int>(steps) : 1000000) : 0;
    totalSteps += delta;
    // Time advances by the rounded step count and not by the raw beats, so the step and time of
    // later changes stay in agreement.
    totalTime += (60 / tempo) * 1000 * 0.25 * delta;
  }
  runtime::trace("new BPM map BUDDY " + bpmChangeMap->toString());
}

// For an unusable tempo the answer is the current beat length.
double Conductor::calculateCrochet(double tempo) {
  if (!isValidTempo(tempo)) return crochet;
  return (60 / tempo) * 1000;
}

// Returns the tempo in force afterwards, which tells the caller whether the new one was taken.
double Conductor::set_bpm(double tempo) {
  if (!isValidTempo(tempo)) {
    runtime::trace("Ignored unusable tempo " + runtime::numberToString(tempo) + "; keeping " +
                   runtime::numberToString(bpm));
    return bpm;
  }
  crochet = calculateCrochet(tempo);
  stepCrochet = crochet * 0.25;
  bpm = tempo;
  return tempo;
}

}  // namespace backend

namespace {
// An element that is not a Rating becomes a null entry and keeps its place, and judgeNote() passes
// over nulls before the last place.
std::vector<runtime::Ref<backend::Rating>> ratingsOf(const runtime::Dynamic& list) {
  std::vector<runtime::Ref<backend::Rating>> out;
  if (auto* a = list.as<runtime::ArrayBase>())
    for (int i = 0, n = a->length(); i < n; ++i) out.emplace_back(a->at(i).as<backend::Rating>());
  return out;
}
}  // namespace

VORTA_REGISTER_STATIC(backend::Conductor, "backend.Conductor") {
  using backend::Conductor;
  using runtime::Dynamic;
  // Scripts write bpm through the setter, so the two lengths change with it.
  b.staticProp(
       "bpm", []() { return Conductor::bpm; }, [](double t) { Conductor::set_bpm(t); })
      .staticField("crochet", &Conductor::crochet)
      .staticField("stepCrochet", &Conductor::stepCrochet)
      .finiteStaticField("songPosition", &Conductor::songPosition)
      .staticField("offset", &Conductor::offset)
      .staticField("safeZoneOffset", &Conductor::safeZoneOffset)
      .staticField("bpmChangeMap", &Conductor::bpmChangeMap)
      .staticMethod("judgeNote",
                    [](Dynamic list, double difference) -> Dynamic {
                      // The temporary vector lives until the end of this expression, so its
                      // references still hold the chosen rating while the Dynamic is built.
                      return Dynamic(static_cast<runtime::Object*>(Conductor::judgeNote(ratingsOf(list), difference)));
                    })
      .staticMethod("getCrotchetAtTime", &Conductor::getCrotchetAtTime)
      .staticMethod("getBPMFromSeconds", &Conductor::getBPMFromSeconds)
      .staticMethod("getBPMFromStep", &Conductor::getBPMFromStep)
      .staticMethod("beatToSeconds", &Conductor::beatToSeconds)
      .staticMethod("getStep", &Conductor::getStep)
      .staticMethod("getStepRounded", &Conductor::getStepRounded)
      .staticMethod("getBeat", &Conductor::getBeat)
      .staticMethod("getBeatRounded", &Conductor::getBeatRounded)
      .staticMethod("mapBPMChanges", [](Dynamic chart) { Conductor::mapBPMChanges(chart); })
      .staticMethod("getSectionBeats", [](Dynamic chart, int i) { return Conductor::getSectionBeats(chart, i); })
      .staticMethod("calculateCrochet", &Conductor::calculateCrochet)
      .staticMethod("set_bpm", &Conductor::set_bpm);
}
