#pragma once
// The chart editor's arithmetic over an open chart record: sections and their lengths
// under tempo changes, the zoom read-out, the snapped cursor and the sustain bars. No
// engine objects here, so every rule is testable on a bare chart.
#include <string>

#include "runtime/Dynamic.h"

namespace states::editors {

class ChartMath {
 public:
  // Edge of one grid cell in pixels; scripts may set it (ChartingState.GRID_SIZE).
  static inline int GRID_SIZE = 40;
  // Sizes a script may give the cells: a cell of no size would be divided by.
  static constexpr int kMinGridSize = 1, kMaxGridSize = 1000;

  // Section `index` of the chart, or null when the list has none (or a null) there.
  static runtime::Dynamic section(const runtime::Dynamic& chart, int index);
  static int sectionCount(const runtime::Dynamic& chart);
  // The section's beats; 4 for a missing section or one without the field.
  static double sectionBeats(const runtime::Dynamic& chart, int index);
  // The value when it is a usable tempo (finite, above 0), else the fallback. A tempo
  // of 0 would make a section endless and the section-filling loops never end.
  static double usableTempo(const runtime::Dynamic& value, double fallback);
  // The chart's own tempo, 100 when it holds none that is usable.
  static double chartTempo(const runtime::Dynamic& chart);
  // Start of section curSec + add in milliseconds: tempo changes count from their own
  // section on, missing sections add nothing.
  static double sectionStartTime(const runtime::Dynamic& chart, int curSec, int add = 0);
  // The tempo in force in a section: its own change when usable, else the last earlier
  // change, else the chart's.
  static double sectionTempo(const runtime::Dynamic& chart, int curSec);
  // Rows of a section's grid: trunc(beats x 4 x zoom), at least 1 so a grid never
  // vanishes.
  static int gridRows(double beats, double zoom);
  // The beats that grid stands for: the section's own, or those of its rows when the
  // section is too short for a row (0, negative, a sliver) or too long, so nothing is
  // divided by 0 beats.
  static double gridBeats(double beats, double zoom);
  // "4 / 1" below factor 1, else "1 / f".
  static std::string zoomReadout(double factor);
  // Height of a sustain bar in pixels at a zoom.
  static int sustainBarHeight(double sustainLength, double stepCrochet, double zoom);
  // The cursor cell's y: the mouse y while free, else snapped down to the division.
  static double cursorY(double mouseY, int quantization, bool free);
  // The beat one snap before or after the nearest snap point of decBeat.
  static double snapBeat(double decBeat, int quantization, bool forward);
};

}  // namespace states::editors
