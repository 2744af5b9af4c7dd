#pragma once
// A chart's notes as a flat, typed list in chart order: the time, the lane of the four, the
// side, the hold length and the note type of each entry, read once from the chart record.
// Entries that are not notes are skipped; the play state makes its note objects from it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace states {

struct ChartNote {
  double strumTime = 0;
  int lane = 0;  // 0..3
  bool mustPress = false;
  double sustainLength = 0;  // ms, capped
  bool gfNote = false;
  // The type as the chart wrote it; a non-text type is a number in the note-type list,
  // resolved to `namedType` (null when the list has no such entry).
  runtime::Dynamic type;
  runtime::Dynamic namedType;
};

class ChartNotes {
 public:
  // Beyond this many pieces a hold is cut: a mistyped length must not make a note per
  // step for hours.
  static constexpr int kMaxHoldPieces = 4096;

  // The notes of the chart's sections in chart order. A lane outside the chart's eight is
  // told to `skipped` and left out. A hold never reaches past `songLength` (ms; 0 when
  // the length is not known).
  static std::vector<ChartNote> read(const runtime::Dynamic& song, const std::function<runtime::Dynamic(int)>& typeAt,
                                     double songLength, const std::function<void(const std::string&)>& skipped);
  // The same notes, handed one at a time to `visit`: a long chart is not held whole a
  // second time by a reader that keeps its own form of them.
  static void each(const runtime::Dynamic& song, const std::function<runtime::Dynamic(int)>& typeAt, double songLength,
                   const std::function<void(const std::string&)>& skipped,
                   const std::function<void(const ChartNote&)>& visit);
  // The most entries the chart's sections hold (notes and others), to make room for once.
  static std::size_t entryCount(const runtime::Dynamic& song);
  // The hold pieces of a hold of this length: none below one step, else one per whole
  // step and one more, at most kMaxHoldPieces + 1.
  static int holdPieces(double sustainLength, double stepCrochet);
};

}  // namespace states
