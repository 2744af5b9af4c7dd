/*
 * Reads sections, beats and tempos out of a chart record and turns them into times, grid rows and
 * pixels. Section lookups go through section, which gives null when the chart has no list, and
 * unusable values are replaced as they are read, so the tempo that section times are divided by
 * stays above 0. The functions keep no state of their own, but the pixel ones read the shared
 * GRID_SIZE and change with it.
 */
#include "states/editors/ChartMath.h"

#include <cmath>

#include "backend/CoolUtil.h"
#include "backend/Records.h"
#include "runtime/Array.h"

namespace states::editors {

using backend::Records;
using runtime::Dynamic;

Dynamic ChartMath::section(const Dynamic& chart, int index) {
  auto* list = Records::get(chart, "notes").as<runtime::ArrayBase>();
  return list ? list->at(index) : Dynamic();
}

int ChartMath::sectionCount(const Dynamic& chart) {
  auto* list = Records::get(chart, "notes").as<runtime::ArrayBase>();
  return list ? list->length() : 0;
}

double ChartMath::sectionBeats(const Dynamic& chart, int index) {
  Dynamic beats = Records::get(section(chart, index), "sectionBeats");
  if (!beats.isNumber()) return 4;
  double value = beats.toFloat();
  return std::isfinite(value) ? value : 4;
}

double ChartMath::usableTempo(const Dynamic& value, double fallback) {
  if (!value.isNumber()) return fallback;
  double tempo = value.toFloat();
  return std::isfinite(tempo) && tempo > 0 ? tempo : fallback;
}

double ChartMath::chartTempo(const Dynamic& chart) { return usableTempo(Records::get(chart, "bpm"), 100); }

double ChartMath::sectionStartTime(const Dynamic& chart, int curSec, int add) {
  double tempo = chartTempo(chart);
  double position = 0;
  for (int i = 0; i < curSec + add; ++i) {
    Dynamic sec = section(chart, i);
    // Skipped before sectionBeats is asked, which would count a missing section as 4 beats.
    if (!sec.isObject()) continue;
    // The change is applied before the division, so it covers its own section; an unusable one
    // keeps the running tempo.
    if (Records::flag(Records::get(sec, "changeBPM"))) tempo = usableTempo(Records::get(sec, "bpm"), tempo);
    position += sectionBeats(chart, i) * 60000 / tempo;
  }
  return position;
}

double ChartMath::sectionTempo(const Dynamic& chart, int curSec) {
  Dynamic own = section(chart, curSec);
  if (Records::flag(Records::get(own, "changeBPM"))) {
    // Fallback 0 marks an unusable change, which drops through to the walk over the earlier
    // sections.
    double tempo = usableTempo(Records::get(own, "bpm"), 0);
    if (tempo > 0) return tempo;
  }
  double tempo = chartTempo(chart);
  for (int i = 0; i < curSec; ++i) {
    Dynamic sec = section(chart, i);
    if (Records::flag(Records::get(sec, "changeBPM"))) tempo = usableTempo(Records::get(sec, "bpm"), tempo);
  }
  return tempo;
}

int ChartMath::gridRows(double beats, double zoom) {
  double rows = std::trunc(beats * 4 * zoom);
  // NaN fails the first comparison; the cap comes before the cast, since a double outside int's
  // range has no defined conversion.
  return rows >= 1 && std::isfinite(rows) ? static_cast<int>(std::min(rows, 1e5)) : 1;
}

double ChartMath::gridBeats(double beats, double zoom) {
  const double rows = beats * 4 * zoom;
  if (rows >= 1 && rows <= 1e5) return beats;
  // 0 beats at zoom 1 give 1 row, so 0.25 beats.
  return gridRows(beats, zoom) / (4 * zoom);
}

std::string ChartMath::zoomReadout(double factor) {
  if (factor < 1) return runtime::numberToString(std::round(1 / factor)) + " / 1";
  return "1 / " + runtime::numberToString(factor);
}

int ChartMath::sustainBarHeight(double sustainLength, double stepCrochet, double zoom) {
  double span = 16 * stepCrochet;
  double mapped = span != 0 ? sustainLength * (GRID_SIZE * 16 * zoom) / span : 0;
  double height = std::floor(mapped + GRID_SIZE * zoom - GRID_SIZE / 2.0);
  double minimum = std::trunc(GRID_SIZE * zoom / 2 + GRID_SIZE / 2.0);
  height = std::max(height, minimum);
  // A NaN passes through the std::max above, so it is caught after it.
  if (!std::isfinite(height)) height = minimum;
  return static_cast<int>(std::max(1.0, std::min(height, 1e6)));
}

double ChartMath::cursorY(double mouseY, int quantization, bool free) {
  if (free || quantization <= 0) return mouseY;
  // Division 4 with 40-pixel cells snaps to every 160 pixels.
  double snap = GRID_SIZE / (quantization / 16.0);
  return std::floor(mouseY / snap) * snap;
}

double ChartMath::snapBeat(double decBeat, int quantization, bool forward) {
  double snap = quantization / 4.0;
  double nearest = backend::CoolUtil::quantize(decBeat, snap);
  return forward ? nearest + 1 / snap : nearest - 1 / snap;
}

}  // namespace states::editors
