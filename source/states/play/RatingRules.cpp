/*
 * Turns an accuracy and hit counts into the texts of the score line. The name table is made of
 * dynamic values that can be changed at run time, so nameFor checks the shape of each row before
 * reading it.
 */
#include "states/play/RatingRules.h"

#include <cmath>
#include <cstdio>

#include "backend/CoolUtil.h"

namespace states {

using runtime::Dynamic;

runtime::Ref<runtime::ArrayBase> RatingRules::defaultTable() {
  static const std::pair<const char*, Dynamic> rows[] = {
      {"You Suck!", Dynamic(0.2)}, {"Shit", Dynamic(0.4)},   {"Bad", Dynamic(0.5)},  {"Bruh", Dynamic(0.6)},
      {"Meh", Dynamic(0.69)},      {"Nice", Dynamic(0.7)},   {"Good", Dynamic(0.8)}, {"Great", Dynamic(0.9)},
      {"Murkle!", Dynamic(1)},     {"Perfect!!", Dynamic(1)}};
  auto table = runtime::make<runtime::Array>();
  for (const auto& [name, threshold] : rows) {
    // Fresh arrays on every call, so changing a returned table leaves the static rows as they are.
    auto row = runtime::make<runtime::Array>();
    row->items = {Dynamic(name), threshold};
    table->items.emplace_back(row);
  }
  return table;
}

std::string RatingRules::nameFor(double percent, const runtime::ArrayBase* table) {
  if (!table || table->length() == 0) return "?";
  auto rowName = [&](int i) {
    auto* row = table->at(i).as<runtime::ArrayBase>();
    return row && row->length() > 0 ? row->at(0).toString() : std::string("?");
  };
  const int last = table->length() - 1;
  // Needed apart from the loop: no threshold of 1 lies above full accuracy.
  if (percent >= 1) return rowName(last);
  // The last row's threshold is never read; its name is the fallback. With the default table, 0.95
  // passes "Great" (0.9) and stops at "Murkle!" (1).
  for (int i = 0; i < last; ++i) {
    auto* row = table->at(i).as<runtime::ArrayBase>();
    if (!row || row->length() < 2 || !row->at(1).isNumber()) continue;
    if (percent < row->at(1).toFloat()) return rowName(i);
  }
  return rowName(last);
}

std::string RatingRules::fullComboLabel(int misses, int sicks, int goods, int bads, int shits) {
  if (misses < 1) {
    if (bads > 0 || shits > 0) return "FC";
    if (goods > 0) return "GFC";
    if (sicks > 0) return "SFC";
    return "Clear";
  }
  return misses < 10 ? "SDCB" : "Clear";
}

std::string RatingRules::percentText(double percent) {
  double value = backend::CoolUtil::floorDecimal(percent * 100, 2);
  char buf[64];
  // %.15g drops trailing zeros, so 97.50 prints as 97.5.
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

}  // namespace states
