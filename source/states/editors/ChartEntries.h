#pragma once
// Reading and making the entries of an open chart record: a note is [time, lane,
// sustain, type], an event entry [time, [[name, value 1, value 2], ...]] (it has no
// element 2). Every list returned is the chart's own, so edits land in the chart.
#include <initializer_list>
#include <string>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace states::editors {

class ChartEntries {
 public:
  static runtime::ArrayBase* list(const runtime::Dynamic& value) { return value.as<runtime::ArrayBase>(); }
  static runtime::Ref<runtime::ArrayBase> make(std::initializer_list<runtime::Dynamic> values);
  // Element i as a number; 0 when missing or not a number.
  static double number(const runtime::Dynamic& entry, int i);
  static runtime::Dynamic element(const runtime::Dynamic& entry, int i);
  // Present means a non-null element within the list.
  static bool has(const runtime::Dynamic& entry, int i);
  static bool isEvent(const runtime::Dynamic& entry) { return list(entry) && !has(entry, 2); }
  static bool isNote(const runtime::Dynamic& entry) { return list(entry) && has(entry, 2); }
  // The section's note list, made (and stored) when the section lacks one.
  static runtime::ArrayBase* sectionNotes(const runtime::Dynamic& section);
  // The chart's event list, made (and stored) when the chart lacks one.
  static runtime::ArrayBase* events(const runtime::Dynamic& chart);
  // A deep copy of an event's triples.
  static runtime::Ref<runtime::ArrayBase> copyTriples(const runtime::Dynamic& triples);
  // A new section as the editor appends it.
  static runtime::Dynamic newSection(double beats, double tempo);
  static void appendSection(const runtime::Dynamic& chart, double beats);
};

}  // namespace states::editors
