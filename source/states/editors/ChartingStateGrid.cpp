// The chart editor's grid: section geometry, zoom, time and position, and the drawing
// of the current section with the preview of the next one.
#include <cmath>

#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/math/FlxMath.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "states/editors/AttachedFlxText.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartMath.h"
#include "states/editors/ChartingState.h"

namespace states::editors {

using backend::Conductor;
using backend::Records;
using runtime::Dynamic;

namespace {

// The music channel is looked up on each call and may be null. The two helpers below then report 0
// for time and length, so the callers need no null check of their own.
flixel::sound::FlxSound* music() { return flixel::FlxG::sound->music.get(); }
double musicTime() { return music() ? music()->getTime() : 0; }
double musicLength() { return music() ? music()->getLength() : 0; }

// The overlay is made with one pixel per cell and then scaled up by GRID_SIZE, which keeps the
// bitmap tiny. Antialiasing has to be off or the enlarged cells would blur. updateHitbox makes
// getWidth and getHeight return the scaled size, and all the time and position conversions below
// measure with that.
runtime::Ref<flixel::FlxSprite> checkerboard(int columns, int rows) {
  auto grid = flixel::addons::display::FlxGridOverlay::create(1, 1, columns, rows);
  grid->antialiasing = false;
  grid->scale->set(ChartingState::GRID_SIZE, ChartingState::GRID_SIZE);
  grid->updateHitbox();
  return grid;
}

// Stretches a single pixel to the wanted size. Without updateHitbox the scaling would spread from
// the sprite's centre, and x and y would no longer be the top left corner.
runtime::Ref<flixel::FlxSprite> bar(double x, double y, double width, double height, int color) {
  auto sprite = runtime::make<flixel::FlxSprite>(x, y);
  sprite->makeGraphic(1, 1, color);
  sprite->antialiasing = false;
  sprite->scale->set(width, height);
  sprite->updateHitbox();
  return sprite;
}

}  // namespace

// A null argument means the current section; any other value is taken as a section index, as in
// Dynamic(curSec + 1) for the preview.
double ChartingState::getSectionBeats(Dynamic section) const {
  return ChartMath::sectionBeats(_song, section.isNull() ? curSec : section.toInt());
}

// The offset counts from curSec, so 1 gives the start of the next section, which is also where the
// current one ends. Code that moves to another section must set curSec first.
double ChartingState::sectionStartTime(int add) const { return ChartMath::sectionStartTime(_song, curSec, add); }

// Inverse of getYfromStrum for the same doZoomCalc. The result is relative to the top of the grid,
// not to the song, and the mapped height stands for 16 steps: a y halfway down gives 8 *
// stepCrochet.
double ChartingState::getStrumTime(double y, bool doZoomCalc) const {
  double z = doZoomCalc ? zoom() : 1;
  return flixel::math::FlxMath::remapToRange(y, gridBG->y, gridBG->y + gridBG->getHeight() * z, 0,
                                             16 * Conductor::stepCrochet);
}

double ChartingState::getYfromStrum(double time, bool doZoomCalc) const {
  double z = doZoomCalc ? zoom() : 1;
  return flixel::math::FlxMath::remapToRange(time, 0, 16 * Conductor::stepCrochet, gridBG->y,
                                             gridBG->y + gridBG->getHeight() * z);
}

// Turns the time into a fraction of the section and then into pixels. The beat count cancels out,
// leaving GRID_SIZE * zoom per step: at zoom 1, a note two steps in lies 2 * GRID_SIZE below the
// top. Times past the section are not clamped, which is how preview notes land beneath the current
// grid.
double ChartingState::getYfromStrumNotes(double time, double beats) const {
  beats = ChartMath::gridBeats(beats, zoom());
  double v = time / (beats * 4 * Conductor::stepCrochet);
  return GRID_SIZE * beats * 4 * zoom() * v + gridBG->y;
}

// getYfromStrum spreads 16 steps over the whole grid, however many beats it has, so the result is
// divided by beats / 4. With gridBeats at 8, the distance is halved. The division also scales
// gridBG->y, so it relies on the grid sitting at y 0, where checkerboard leaves it.
void ChartingState::strumLineUpdateY() {
  double t = (Conductor::songPosition - sectionStartTime()) / zoom();
  strumLine->y = getYfromStrum(t) / (ChartMath::gridBeats(getSectionBeats(), zoom()) / 4);
}

// Counts steps from the last tempo change before the audio time, using the step length now set in
// Conductor. With a change at step 64 and 8000 ms, a time of 8350 ms, steps of 100 ms and add 0,
// the result is 64 + floor(3.5) = 67.
int ChartingState::recalculateSteps(double add) {
  double stepTime = 0, songTime = 0;
  const double time = musicTime();
  for (int i = 0; i < Conductor::bpmChangeMap->length(); ++i) {
    const auto& change = Conductor::bpmChangeMap->items[i];
    // Later matches overwrite earlier ones, so the list has to be in time order. A change that
    // falls exactly on the current time is not counted yet.
    if (change && change->songTime < time) {
      stepTime = change->stepTime;
      songTime = change->songTime;
    }
  }
  curStep = static_cast<int>(stepTime + std::floor((time - songTime + add) / Conductor::stepCrochet));
  updateBeat();
  return curStep;
}

// The number of grid rows depends on the zoom, so the whole layer is rebuilt and not just the
// notes.
void ChartingState::updateZoom() {
  zoomTxt->setText("Zoom: " + ChartMath::zoomReadout(zoom()));
  reloadGridLayer();
}

// gridBG is replaced first because everything after it is measured from it: the next grid's
// position, the lines, and the notes placed by updateGrid.
void ChartingState::reloadGridLayer() {
  gridLayer->clear();
  const double z = zoom();
  gridBG = checkerboard(columns, ChartMath::gridRows(getSectionBeats(), z));
  if (saved("chart_waveformInst") || saved("chart_waveformVoices")) updateWaveform();

  double height = std::trunc(gridBG->getHeight());
  // A next section is shown when it starts no later than the end of the music. changeSection tests
  // the same condition, and the two must agree for its comparison of beat counts to work.
  const bool hasNext = sectionStartTime(1) <= musicLength();
  if (hasNext) {
    nextGridBG = checkerboard(columns, ChartMath::gridRows(getSectionBeats(Dynamic(curSec + 1)), z));
    height = std::trunc(gridBG->getHeight() + nextGridBG->getHeight());
  } else {
    // A transparent pixel stands in for the next grid, so nextGridBG is never left null or
    // pointing at the previous section's grid.
    nextGridBG = runtime::make<flixel::FlxSprite>();
    nextGridBG->makeGraphic(1, 1, 0x00000000);
  }
  nextGridBG->y = gridBG->getHeight();
  gridLayer->add(nextGridBG.get());
  gridLayer->add(gridBG.get());
  // Added after both grids so that it draws over them and dims only the next section.
  if (hasNext) {
    auto shade = bar(0, gridBG->getHeight(), GRID_SIZE * 9, nextGridBG->getHeight(), int(0xFF000000));
    shade->setAlpha(0.4);
    gridLayer->add(shade.get());
  }
  // Divides the two sets of four lanes, counted from the right edge. The matching line further
  // down closes off the leftmost column, where events are placed.
  gridLayer->add(bar(gridBG->x + gridBG->getWidth() - GRID_SIZE * 4, 0, 2, height, int(0xFF000000)).get());
  // Marks beats 1 to 3 at four steps each: at zoom 2 the first line is 8 cells down. The lines are
  // shown only while vortex is on.
  for (int i = 1; i < 4; ++i) {
    auto beatLine = bar(gridBG->x, GRID_SIZE * 4 * z * i, gridBG->getWidth(), 1, int(0x44FF0000));
    if (vortex) gridLayer->add(beatLine.get());
  }
  gridLayer->add(bar(gridBG->x + GRID_SIZE, 0, 2, height, int(0xFF000000)).get());
  updateGrid();
  // Remembered so that changeSection can tell whether the grid still fits. Zero stands for no next
  // section, as it does there.
  lastSecBeats = getSectionBeats();
  lastSecBeatsNext = hasNext ? getSectionBeats(Dynamic(curSec + 1)) : 0;
}

void ChartingState::changeSection(int sec, bool updateMusic) {
  bool rebuilt = false;
  if (!ChartMath::section(_song, sec).isObject()) {
    // Past the chart: back to the first section. A chart with no section at all gets one
    // rather than asking again for a section that is not there.
    if (ChartMath::sectionCount(_song) == 0) addSection();
    // The redirect always passes 0, and section 0 falls through this test, so the call nests once
    // at most.
    if (sec != 0) {
      changeSection(0, true);
      return;
    }
  }
  curSec = sec;
  if (updateMusic) {
    // Both tracks are paused before seeking, and the vocals take their time from the music so that
    // the two stay aligned. The step is recalculated only after the seek.
    if (auto* m = music()) {
      m->pause();
      m->setTime(sectionStartTime());
    }
    if (vocals) {
      vocals->pause();
      vocals->setTime(musicTime());
    }
    updateCurStep();
  }
  double beats = getSectionBeats();
  double nextBeats = sectionStartTime(1) > musicLength() ? 0 : getSectionBeats(Dynamic(curSec + 1));
  // The backgrounds depend on the beat counts of this section and the next. When neither has
  // changed, redrawing the notes is enough.
  if (beats != lastSecBeats || nextBeats != lastSecBeatsNext) {
    reloadGridLayer();
    rebuilt = true;
  } else {
    updateGrid();
  }
  updateSectionUI();
  Conductor::songPosition = musicTime();
  // reloadGridLayer has already refreshed the waveform if one is switched on.
  if (!rebuilt) updateWaveform();
}

// Rewinds to the start of the current section, or of the song. curSec is changed only after the
// seek, and the second updateGrid then draws the section that ended up current.
void ChartingState::resetSection(bool songBeginning) {
  updateGrid();
  if (auto* m = music()) {
    m->pause();
    m->setTime(sectionStartTime());
    if (songBeginning) m->setTime(0);
  }
  if (songBeginning) curSec = 0;
  if (vocals) {
    vocals->pause();
    vocals->setTime(musicTime());
  }
  updateCurStep();
  updateGrid();
  updateSectionUI();
  updateWaveform();
}

// Throws away every rendered sprite and builds new ones from the chart. An edit is therefore made
// in _song first and followed by this call; changes made only to a sprite are lost.
void ChartingState::updateGrid() {
  for (flixel::group::FlxGroup* group : {static_cast<flixel::group::FlxGroup*>(curRenderedNotes.get()),
                                         static_cast<flixel::group::FlxGroup*>(curRenderedSustains.get()),
                                         static_cast<flixel::group::FlxGroup*>(curRenderedNoteType.get()),
                                         static_cast<flixel::group::FlxGroup*>(nextRenderedNotes.get()),
                                         static_cast<flixel::group::FlxGroup*>(nextRenderedSustains.get())}) {
    // Members are destroyed before the clear, because clear only drops them from the group.
    group->forEach([](flixel::FlxBasic* member) {
      if (member->exists && member->alive) member->destroy();
    });
    group->clear();
  }
  // Must come before any note is placed: the note positions and sustain heights below use the step
  // length that follows from this tempo.
  Conductor::set_bpm(ChartMath::sectionTempo(_song, curSec));

  Dynamic section = ChartMath::section(_song, curSec);
  const bool mustHit = Records::flag(Records::get(section, "mustHitSection"));
  const std::string font = backend::Paths::font("vcr.ttf");
  if (auto* notes = ChartEntries::sectionNotes(section)) {
    for (int i = 0; i < notes->length(); ++i) {
      Dynamic entry = notes->at(i);
      if (!ChartEntries::list(entry)) continue;
      auto note = setupNoteData(entry, false);
      curRenderedNotes->add(note.get());
      if (note->sustainLength > 0) curRenderedSustains->add(setupSusNote(note.get()).get());
      // Checked after setupNoteData, which may have turned a numeric type into its name or removed
      // an empty one. The label shows the type's index in curNoteTypes, or "?" for a name not in
      // the list.
      if (ChartEntries::has(entry, 3) && !note->getNoteType().empty()) {
        int index = curNoteTypes->indexOf(ChartEntries::element(entry, 3));
        auto label = runtime::make<AttachedFlxText>(0, 0, 100, index < 0 ? "?" : std::to_string(index), 24);
        label->setFormat(font, 24, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE_FAST,
                         0xFF000000);
        label->xAdd = -32;
        label->yAdd = 6;
        label->setBorderSize(1);
        curRenderedNoteType->add(label.get());
        label->sprTracker = note;
      }
      // Lanes 0 to 3 belong to the side named by mustHitSection and lanes 4 and up to the other.
      // In a must-hit section, lane 5 gives false.
      note->mustPress = ChartEntries::number(entry, 1) > 3 ? !mustHit : mustHit;
    }
  }

  // Events are kept in one list for the whole song, so each pass picks out those within one
  // section. The end is exclusive, so an event on a boundary is drawn in the later section only.
  auto drawEvents = [&](int add, bool next) {
    auto* events = ChartEntries::list(Records::get(_song, "events"));
    if (!events) return;
    const double start = sectionStartTime(add), end = sectionStartTime(add + 1);
    for (int i = 0; i < events->length(); ++i) {
      Dynamic entry = events->at(i);
      if (!ChartEntries::element(entry, 0).isNumber()) continue;
      double t = ChartEntries::number(entry, 0);
      if (t < start || t >= end) continue;
      auto note = setupNoteData(entry, next);
      if (next) {
        note->setAlpha(0.6);
        nextRenderedNotes->add(note.get());
        continue;
      }
      curRenderedNotes->add(note.get());
      std::string label = "Event: " + note->eventName + " (" +
                          std::to_string(static_cast<long long>(std::floor(note->strumTime))) +
                          " ms)\nValue 1: " + note->eventVal1 + "\nValue 2: " + note->eventVal2;
      // Several events at one time share a sprite, so the label gives their count and names and
      // leaves out the values.
      if (note->eventLength > 1) label = std::to_string(note->eventLength) + " Events:\n" + note->eventName;
      auto text = runtime::make<AttachedFlxText>(0, 0, 400, label, 12);
      text->setFormat(font, 12, int(0xFFFFFFFF), "right", flixel::text::FlxTextBorderStyle::OUTLINE_FAST, 0xFF000000);
      text->setBorderSize(1);
      text->xAdd = -410;
      if (note->eventLength > 1) text->yAdd += 8;
      curRenderedNoteType->add(text.get());
      text->sprTracker = note;
    }
  };
  drawEvents(0, false);

  if (curSec < ChartMath::sectionCount(_song) - 1) {
    if (auto* notes = ChartEntries::sectionNotes(ChartMath::section(_song, curSec + 1))) {
      for (int i = 0; i < notes->length(); ++i) {
        Dynamic entry = notes->at(i);
        if (!ChartEntries::list(entry)) continue;
        auto note = setupNoteData(entry, true);
        note->setAlpha(0.6);
        nextRenderedNotes->add(note.get());
        if (note->sustainLength > 0) nextRenderedSustains->add(setupSusNote(note.get()).get());
      }
    }
  }
  drawEvents(1, true);
}

// Builds the sprite for a note or an event. An entry with an element at index 2 is a note (time,
// lane, sustain, type); otherwise index 1 holds a list of events. For notes it also tidies the
// type in the entry itself, so drawing can change the entry's data.
runtime::Ref<objects::Note> ChartingState::setupNoteData(const Dynamic& entry, bool isNextSection) {
  auto* item = ChartEntries::list(entry);
  const double time = ChartEntries::number(entry, 0);
  int lane = ChartEntries::element(entry, 1).isNumber() ? ChartEntries::element(entry, 1).toInt() : 0;
  const bool isNote = ChartEntries::has(entry, 2);
  auto note = runtime::make<objects::Note>(time, lane % 4, nullptr, false, true);
  if (isNote) {
    Dynamic type = item->at(3);
    if (!type.isString()) {
      // A numeric type is replaced by the name at that index in curNoteTypes. An index out of
      // range becomes null, which the next block removes.
      int index = type.isNumber() ? type.toInt() : 0;
      item->setAt(3, index >= 0 && index < curNoteTypes->length() ? curNoteTypes->at(index) : Dynamic());
    }
    if (item->length() > 3) {
      Dynamic stored = item->at(3);
      if (stored.isNull() || (stored.isString() && stored.toString().empty())) item->removeAt(3);
    }
    note->sustainLength = ChartEntries::number(entry, 2);
    // Read again because the element may just have been replaced or removed.
    Dynamic kind = item->at(3);
    note->set_noteType(kind.isNull() ? std::string() : kind.toString());
  } else {
    note->loadGraphic(backend::Paths::image("eventArrow"));
    if (note->rgbShader) note->rgbShader->set_enabled(false);
    Dynamic triples = ChartEntries::element(entry, 1);
    note->eventName = getEventName(triples);
    auto* list = ChartEntries::list(triples);
    note->eventLength = list ? list->length() : 0;
    if (note->eventLength < 2 && list && list->length() == 1) {
      note->eventVal1 = ChartEntries::element(list->at(0), 1).toString();
      note->eventVal2 = ChartEntries::element(list->at(0), 2).toString();
    }
    note->noteData = -1;
    lane = -1;
  }
  note->setGraphicSize(GRID_SIZE, GRID_SIZE);
  note->updateHitbox();
  // Column 0 is for events, so lane -1 gives x 0, lane 0 gives GRID_SIZE and lane 5 gives 6 *
  // GRID_SIZE.
  note->x = std::floor(lane * GRID_SIZE) + GRID_SIZE;
  // Lanes are stored relative to their own section's mustHitSection. When the next section's flag
  // differs, its notes move to the other half to match the current layout: lane 1 appears in lane
  // 5's column and lane 6 in lane 2's. Events stay put.
  if (isNextSection) {
    bool here = Records::flag(Records::get(ChartMath::section(_song, curSec), "mustHitSection"));
    bool there = Records::flag(Records::get(ChartMath::section(_song, curSec + 1), "mustHitSection"));
    if (here != there && lane >= 0) note->x += lane >= 4 ? -4 * GRID_SIZE : 4 * GRID_SIZE;
  }
  double beats = getSectionBeats(Dynamic(isNextSection ? curSec + 1 : curSec));
  // Measured from the current section's start even for the next section's entries, which puts them
  // below the current grid.
  note->y = getYfromStrumNotes(time - sectionStartTime(), beats);
  if (note->y < -150) note->y = -150;
  return note;
}

// Needs a note that already has its final position. The bar is 8 pixels wide, hence the 4 taken
// off to centre it, and it starts from the middle of the note.
runtime::Ref<flixel::FlxSprite> ChartingState::setupSusNote(objects::Note* note) {
  int height = ChartMath::sustainBarHeight(note->sustainLength, Conductor::stepCrochet, zoom());
  auto bar = runtime::make<flixel::FlxSprite>(note->x + GRID_SIZE * 0.5 - 4, note->y + GRID_SIZE / 2);
  bar->makeGraphic(8, height);
  return bar;
}

// The left icon belongs to lanes 0 to 3, by the same rule updateGrid uses for mustPress. The
// gfSection test comes last because it overrides the left icon.
void ChartingState::updateHeads() {
  std::string iconP1 = loadHealthIconFromCharacter(Records::text(_song, "player1"));
  std::string iconP2 = loadHealthIconFromCharacter(Records::text(_song, "player2"));
  Dynamic section = ChartMath::section(_song, curSec);
  const bool mustHit = Records::flag(Records::get(section, "mustHitSection"));
  leftIcon->changeIcon(mustHit ? iconP1 : iconP2);
  rightIcon->changeIcon(mustHit ? iconP2 : iconP1);
  if (Records::flag(Records::get(section, "gfSection"))) leftIcon->changeIcon("gf");
}

}  // namespace states::editors
