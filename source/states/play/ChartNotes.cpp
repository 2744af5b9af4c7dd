/*
 * Turns a chart record into typed notes without unpacking its rows. A single walk over sections
 * and entries does the decoding and hands over each note; the list form is that walk with a
 * push_back, so both give the same notes in the same order. The entry count includes rows the walk
 * skips, which makes it an upper bound for reserving room.
 */
#include "states/play/ChartNotes.h"

#include <algorithm>
#include <cmath>

#include "backend/Records.h"
#include "runtime/Array.h"
#include "runtime/RowList.h"

namespace states {

using backend::Records;
using runtime::Dynamic;

std::vector<ChartNote> ChartNotes::read(const Dynamic& song, const std::function<Dynamic(int)>& typeAt,
                                        double songLength, const std::function<void(const std::string&)>& skipped) {
  std::vector<ChartNote> out;
  each(song, typeAt, songLength, skipped, [&out](const ChartNote& n) { out.push_back(n); });
  return out;
}

std::size_t ChartNotes::entryCount(const Dynamic& song) {
  std::size_t count = 0;
  auto* sections = Records::get(song, "notes").as<runtime::ArrayBase>();
  for (int s = 0; sections && s < sections->length(); ++s)
    if (auto* entries = Records::get(sections->at(s), "sectionNotes").as<runtime::ArrayBase>())
      count += std::size_t(entries->length());
  return count;
}

void ChartNotes::each(const Dynamic& song, const std::function<Dynamic(int)>& typeAt, double songLength,
                      const std::function<void(const std::string&)>& skipped,
                      const std::function<void(const ChartNote&)>& visit) {
  auto* sections = Records::get(song, "notes").as<runtime::ArrayBase>();
  for (int s = 0; sections && s < sections->length(); ++s) {
    Dynamic section = sections->at(s);
    const bool mustHit = Records::get(section, "mustHitSection").truthy();
    const bool gfSection = Records::get(section, "gfSection").truthy();
    auto* entries = Records::get(section, "sectionNotes").as<runtime::ArrayBase>();
    for (int k = 0; entries && k < entries->length(); ++k) {
      // Read in place: the chart's rows stay packed.
      auto at = [entries, k](int col) { return runtime::RowList::cell(*entries, k, col); };
      if (runtime::RowList::rowLength(*entries, k) < 2) continue;
      // Only a whole number 0 to 7 names a lane: 1.7 or 2^40 is no more a lane than 99 is.
      const Dynamic laneValue = at(1);
      const double lane = laneValue.isNumber() ? laneValue.toFloat() : -1;
      // The negated range test also rejects NaN, and it comes before the cast because converting
      // an out-of-range double to int is undefined.
      if (!(lane >= 0 && lane <= 7) || lane != std::floor(lane)) {
        skipped("a note on lane " + laneValue.toString() + " at " + at(0).toString() +
                " ms is outside the chart's eight lanes; skipped");
        continue;
      }
      const int chartLane = static_cast<int>(lane);
      ChartNote n;
      n.strumTime = at(0).toFloat();
      n.lane = chartLane % 4;
      // Lanes 4 to 7 belong to the side the section is not aimed at: lane 5 in a mustHit section
      // is the opponent's lane 1.
      n.mustPress = chartLane > 3 ? !mustHit : mustHit;
      n.sustainLength = at(2).toFloat();
      if (std::isnan(n.sustainLength)) n.sustainLength = 0;
      // A 900 ms hold at 9500 in a 10000 ms song becomes 500; a note past the end gets 0, not a
      // negative length.
      if (songLength > 0 && n.sustainLength > songLength - n.strumTime)
        n.sustainLength = std::max(0.0, songLength - n.strumTime);
      n.gfNote = gfSection && chartLane < 4;
      n.type = at(3);
      if (!n.type.isString()) n.namedType = typeAt(n.type.toInt());
      visit(n);
    }
  }
}

int ChartNotes::holdPieces(double sustainLength, double stepCrochet) {
  if (!(stepCrochet > 0) || !(sustainLength > 0)) return 0;
  const double steps = std::floor(sustainLength / stepCrochet);
  if (!(steps >= 1)) return 0;
  // The cap is applied while the value is still a double, since a huge count would not fit an int.
  // 250 ms at 125 per step gives 2 + 1 = 3.
  return static_cast<int>(std::min(steps, double(kMaxHoldPieces))) + 1;
}

}  // namespace states
