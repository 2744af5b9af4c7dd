#pragma once
// The rating name of an accuracy and the full-combo label of a result. Plain functions of
// their inputs, so the play state and its tests read the same rules.
#include <string>

#include "runtime/Array.h"

namespace states {

class RatingRules {
 public:
  // The ten [name, threshold] rows the game starts with, "You Suck!" to "Perfect!!".
  static runtime::Ref<runtime::ArrayBase> defaultTable();
  // The name for an accuracy (0..1) from a table of [name, threshold] rows: the first row
  // whose threshold the accuracy is below, the last row's name at full accuracy. Rows
  // that are not [name, number] pairs are passed over; an empty table gives "?".
  static std::string nameFor(double percent, const runtime::ArrayBase* table);
  // "SFC", "GFC", "FC", "SDCB" or "Clear" from the misses and the hit counts of the
  // four judgements (sick, good, bad, shit).
  static std::string fullComboLabel(int misses, int sicks, int goods, int bads, int shits);
  // The score line's percentage: floored to two decimals, shortest text (97.5, 100).
  static std::string percentText(double percent);
};

}  // namespace states
