/*
 * Reads and builds the loosely typed arrays and records that make up a chart, so that the editor
 * need not check their shapes itself. Reading an entry of the wrong shape gives null or 0. The
 * lookups for a section's notes and a chart's events go further: they repair the record, storing
 * an empty array where none was, and so hand back something that can be pushed to.
 */
#include "states/editors/ChartEntries.h"

#include <cmath>

#include "backend/Records.h"
#include "runtime/Anon.h"
#include "states/editors/ChartMath.h"

namespace states::editors {

using runtime::Dynamic;

runtime::Ref<runtime::ArrayBase> ChartEntries::make(std::initializer_list<Dynamic> values) {
  return runtime::make<runtime::Array>(std::vector<Dynamic>(values));
}

// NaN and infinity also come back as 0, so a caller gets a finite value whatever the chart holds.
double ChartEntries::number(const Dynamic& entry, int i) {
  Dynamic v = element(entry, i);
  if (!v.isNumber()) return 0;
  double n = v.toFloat();
  return std::isfinite(n) ? n : 0;
}

Dynamic ChartEntries::element(const Dynamic& entry, int i) {
  auto* l = list(entry);
  return l ? l->at(i) : Dynamic();
}

bool ChartEntries::has(const Dynamic& entry, int i) {
  auto* l = list(entry);
  return l && i < l->length() && !l->at(i).isNull();
}

// The new array is stored in the section, so pushes reach the chart, and the section owns what the
// pointer refers to. Null means the section is no record.
runtime::ArrayBase* ChartEntries::sectionNotes(const Dynamic& section) {
  runtime::Object* record = section.asObject();
  if (!record) return nullptr;
  if (auto* notes = record->getField("sectionNotes").as<runtime::ArrayBase>()) return notes;
  auto made = runtime::make<runtime::Array>();
  record->setField("sectionNotes", Dynamic(made));
  return made.get();
}

runtime::ArrayBase* ChartEntries::events(const Dynamic& chart) {
  runtime::Object* record = chart.asObject();
  if (!record) return nullptr;
  if (auto* events = record->getField("events").as<runtime::ArrayBase>()) return events;
  auto made = runtime::make<runtime::Array>();
  record->setField("events", Dynamic(made));
  return made.get();
}

// Builds new arrays, so replacing a member of a copied triple leaves the source as it was; members
// past the third are dropped.
runtime::Ref<runtime::ArrayBase> ChartEntries::copyTriples(const Dynamic& triples) {
  auto out = runtime::make<runtime::Array>();
  if (auto* from = list(triples))
    for (int i = 0; i < from->length(); ++i) {
      Dynamic t = from->at(i);
      out->items.push_back(Dynamic(make({element(t, 0), element(t, 1), element(t, 2)})));
    }
  return out;
}

Dynamic ChartEntries::newSection(double beats, double tempo) {
  auto sec = runtime::make<runtime::Anon>();
  sec->setField("sectionBeats", Dynamic(beats));
  sec->setField("bpm", Dynamic(tempo));
  sec->setField("changeBPM", Dynamic(false));
  sec->setField("mustHitSection", Dynamic(true));
  sec->setField("gfSection", Dynamic(false));
  sec->setField("sectionNotes", Dynamic(runtime::make<runtime::Array>()));
  sec->setField("typeOfSection", Dynamic(0));
  sec->setField("altAnim", Dynamic(false));
  return Dynamic(sec);
}

void ChartEntries::appendSection(const Dynamic& chart, double beats) {
  runtime::Object* record = chart.asObject();
  if (!record) return;
  auto* sections = record->getField("notes").as<runtime::ArrayBase>();
  if (!sections) {
    auto made = runtime::make<runtime::Array>();
    record->setField("notes", Dynamic(made));
    sections = made.get();
  }
  // The chart's tempo as it holds it: a section copies the chart's value, whatever it is.
  Dynamic tempo = record->getField("bpm");
  // A tempo of 0 is still a number and is copied; the computed one is used when "bpm" is missing
  // or of another type.
  sections->push(newSection(beats, tempo.isNumber() ? tempo.toFloat() : ChartMath::chartTempo(chart)));
}

}  // namespace states::editors
