// The chart editor's editing: the selection, adding, selecting and deleting notes and
// events, sustains, sections, and the widgets refilled from the selection.
#include <cmath>

#include "backend/Conductor.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartMath.h"
#include "states/editors/ChartingState.h"

namespace states::editors {

using backend::Records;
using flixel::input::keyboard::FlxKey;
using runtime::Dynamic;

namespace {

bool mustHit(const Dynamic& chart, int sec) {
  return Records::flag(Records::get(ChartMath::section(chart, sec), "mustHitSection"));
}

// The selected id is text, and std::stoi throws when it doesn't start with a number or is out of
// range. Such an id, like a missing menu, counts as entry 0, so callers need no check of their
// own.
int dropDownIndex(flixel::addons::ui::FlxUIDropDownMenu* menu) {
  if (!menu) return 0;
  try {
    return std::stoi(menu->getSelectedId());
  } catch (...) {
    return 0;
  }
}

}  // namespace

// A drawn note keeps a lane within its side in noteData and the side in mustPress, while the chart
// stores one lane number relative to the section's mustHitSection. A note whose side differs from
// that flag belongs to the upper four lanes: with mustHitSection false, a mustPress note with
// noteData 2 is chart lane 6. Negative lanes (events) pass through unchanged. The flag is read
// from the current section, so the note must have been drawn from that section.
int ChartingState::chartLaneOf(const objects::Note& note) const {
  int lane = note.noteData;
  if (lane > -1 && note.mustPress != mustHit(_song, curSec)) lane += 4;
  return lane;
}

// Time, lane and type start from the cursor and the widgets, and a non-null argument replaces its
// own default. A mouse click can therefore call this with no arguments, while doANoteThing gives
// all three.
void ChartingState::addNote(Dynamic strum, Dynamic data, Dynamic type) {
  double time = getStrumTime(dummyArrow->y * getSectionBeats() / 4, false) + sectionStartTime();
  // The leftmost grid column holds events, so one cell is subtracted before dividing: an x inside
  // that column gives a value between -1 and 0, which floors to -1. The next column becomes lane
  // 0.
  int lane = static_cast<int>(std::floor((flixel::FlxG::mouse->worldX() - GRID_SIZE) / GRID_SIZE));
  int typeIndex = currentType;
  if (!strum.isNull()) time = strum.toFloat();
  if (!data.isNull()) lane = data.toInt();
  if (!type.isNull()) typeIndex = type.toInt();

  Dynamic noteType = curNoteTypes->at(typeIndex);
  if (lane > -1) {
    auto* notes = ChartEntries::sectionNotes(ChartMath::section(_song, curSec));
    if (!notes) return;
    // The entry kept as the selection is the same one pushed into the chart, not a copy.
    // entryIndexOf and deleteNote compare by identity, and changeNoteSustain writes through the
    // selection, so both depend on this.
    curSelectedNote = Dynamic(ChartEntries::make({Dynamic(time), Dynamic(lane), Dynamic(0), noteType}));
    notes->push(curSelectedNote);
  } else {
    auto* events = ChartEntries::events(_song);
    if (!events) return;
    Dynamic name = ChartEntries::element(eventStuff->at(dropDownIndex(eventDropDown.get())), 0);
    auto triple = ChartEntries::make({name, Dynamic(value1InputText ? value1InputText->getText() : std::string()),
                                      Dynamic(value2InputText ? value2InputText->getText() : std::string())});
    // An event has two fields, its time and a list of name/value/value triples, where a note has
    // at least three. Other methods tell the two kinds apart by that length.
    curSelectedNote = Dynamic(ChartEntries::make({Dynamic(time), Dynamic(ChartEntries::make({Dynamic(triple)}))}));
    events->push(curSelectedNote);
    curEventSelected = 0;
  }
  changeEventSelected();
  // Holding Control adds a twin in the same lane of the other side: lane 2 gives 6, and lane 6
  // gives (6 + 4) % 8 = 2. The selection stays on the first note.
  if (flixel::FlxG::keys->pressed(FlxKey::CONTROL) && lane > -1)
    ChartEntries::sectionNotes(ChartMath::section(_song, curSec))
        ->push(Dynamic(ChartEntries::make({Dynamic(time), Dynamic((lane + 4) % 8), Dynamic(0), noteType})));
  if (strumTimeInputText) strumTimeInputText->setText(ChartEntries::element(curSelectedNote, 0).toString());
  updateGrid();
  updateNoteUI();
}

// Times are compared for exact equality, with no tolerance, and the first match in list order
// wins. Events match on time alone, notes on time and chart lane. The searched list is handed back
// through `list` even when the result is -1, and it may then be null.
int ChartingState::entryIndexOf(const objects::Note& note, bool skipSelected, runtime::ArrayBase*& list) const {
  const bool isNote = note.noteData > -1;
  const int lane = chartLaneOf(note);
  list = isNote ? ChartEntries::sectionNotes(ChartMath::section(_song, curSec))
                : ChartEntries::list(Records::get(_song, "events"));
  for (int i = 0; list && i < list->length(); ++i) {
    Dynamic entry = list->at(i);
    // Passing over the selected entry lets a click on stacked notes reach another one at the same
    // time and lane. Without this the first match could be found again and again.
    if (skipSelected && entry.asObject() == curSelectedNote.asObject()) continue;
    if (ChartEntries::number(entry, 0) != note.strumTime) continue;
    if (!isNote) return i;
    auto* fields = ChartEntries::list(entry);
    if (fields && (!skipSelected || fields->length() > 2) && ChartEntries::number(entry, 1) == lane) return i;
  }
  return -1;
}

void ChartingState::deleteNote(objects::Note* note) {
  if (!note) return;
  runtime::ArrayBase* list = nullptr;
  const int index = entryIndexOf(*note, false, list);
  if (index >= 0) {
    // The comparison has to come before removeAt, because afterwards the index points at another
    // entry or past the end. Dropping the selection keeps later sustain edits from going to an
    // entry that has left the chart.
    if (list->at(index).asObject() == curSelectedNote.asObject()) {
      curSelectedNote = Dynamic();
      if (note->noteData <= -1) changeEventSelected();
    }
    list->removeAt(index);
  }
  updateGrid();
}

// The lookup skips the entry already selected. If that is the sole match, nothing is found and the
// selection stays as it was, but the labels and the grid are still refreshed.
void ChartingState::selectNote(objects::Note* note) {
  if (!note) return;
  runtime::ArrayBase* list = nullptr;
  const int index = entryIndexOf(*note, true, list);
  if (index >= 0) {
    curSelectedNote = list->at(index);
    if (note->noteData <= -1) {
      auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1));
      // An event opens on its last triple: with three of them the index is 2 and the label reads 3
      // / 3.
      curEventSelected = triples ? triples->length() - 1 : 0;
    }
  }
  changeEventSelected();
  updateGrid();
  updateNoteUI();
}

// Works as a toggle for one lane at the strum line: a note found under the lane's receptor is
// deleted, otherwise a new one is added at the given time.
void ChartingState::doANoteThing(double time, int lane, int type) {
  bool deleted = false;
  objects::StrumNote* receptor = strumLineNotes->member(lane);
  if (receptor && receptor->overlaps(curRenderedNotes.get())) {
    const double px = receptor->x + 1, py = strumLine->y + 1;
    curRenderedNotes->forEachAliveOf([&](objects::Note* note) {
      // The lane counts across both sides, but a drawn note's noteData covers one side, so lane 6
      // is compared as 2. The point, one pixel inside the receptor, decides the side. The
      // `deleted` flag limits the removal to the first hit.
      if (note->overlapsPoint(px, py) && note->noteData == lane % 4) {
        if (!deleted) deleteNote(note);
        deleted = true;
      }
    });
  }
  if (!deleted) addNote(Dynamic(time), Dynamic(lane), Dynamic(type));
}

void ChartingState::changeNoteSustain(double value) {
  if (auto* note = ChartEntries::list(curSelectedNote); note && ChartEntries::has(curSelectedNote, 2)) {
    // The change is rounded up to a whole number before it is added, so 62.5 adds 63 and -62.5
    // takes away 62. The sum is clamped at zero: a length of 50 with -62.5 gives -12, stored as 0.
    // Events have no third field and never get here.
    double length = ChartEntries::number(curSelectedNote, 2) + std::ceil(value);
    note->setAt(2, Dynamic(std::max(length, 0.0)));
  }
  updateNoteUI();
  updateGrid();
}

// Steps through the triples of the selected event and wraps at both ends: with three triples, +1
// from index 2 goes to 0, and -1 from index 0 goes to 2. A change of 0 is used after the selection
// itself changes, to bring the index back into range and rewrite the label.
void ChartingState::changeEventSelected(int change) {
  if (ChartEntries::isEvent(curSelectedNote)) {
    auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1));
    int count = triples ? triples->length() : 0;
    curEventSelected += change;
    if (curEventSelected < 0)
      curEventSelected = count - 1;
    else if (curEventSelected >= count)
      curEventSelected = 0;
    if (selectedEventText)
      selectedEventText->setText("Selected Event: " + std::to_string(curEventSelected + 1) + " / " +
                                 std::to_string(count));
  } else {
    curEventSelected = 0;
    if (selectedEventText) selectedEventText->setText("Selected Event: None");
  }
  updateNoteUI();
}

void ChartingState::addSection(double sectionBeats) { ChartEntries::appendSection(_song, sectionBeats); }

// Gives the sections new, empty note lists instead of emptying the old ones, so a list obtained
// earlier keeps its contents. Events are stored on the chart itself and stay.
void ChartingState::clearSong() {
  for (int i = 0, count = ChartMath::sectionCount(_song); i < count; ++i)
    if (auto* sec = ChartMath::section(_song, i).asObject())
      sec->setField("sectionNotes", Dynamic(runtime::make<runtime::Array>()));
  updateGrid();
}

void ChartingState::clearEvents() {
  if (auto* chart = _song.asObject()) chart->setField("events", Dynamic(runtime::make<runtime::Array>()));
  updateGrid();
}

// Nothing records edits, so there is nothing to take back: the list only shrinks.
void ChartingState::undo() {
  if (undos->length() > 0) undos->pop();
}

void ChartingState::redo() {}

// Orders entries by their first field, earliest first; equal times return 0.
int ChartingState::sortByTime(const Dynamic& a, const Dynamic& b) {
  double x = ChartEntries::number(a, 0), y = ChartEntries::number(b, 0);
  return x < y ? -1 : x > y ? 1 : 0;
}

// The result is nested, not flat: element i is the note list of section i.
runtime::Ref<runtime::ArrayBase> ChartingState::getNotes() const {
  auto out = runtime::make<runtime::Array>();
  for (int i = 0, count = ChartMath::sectionCount(_song); i < count; ++i)
    out->items.push_back(Records::get(ChartMath::section(_song, i), "sectionNotes"));
  return out;
}

// Joins the names of an event's triples, so triples named A and B give "A, B". Anything that isn't
// a list gives an empty string.
std::string ChartingState::getEventName(const Dynamic& names) {
  std::string joined;
  auto* list = ChartEntries::list(names);
  for (int i = 0; list && i < list->length(); ++i)
    joined += (i ? ", " : "") + ChartEntries::element(list->at(i), 0).toString();
  return joined;
}

// With nothing selected the widgets keep their last contents. A third field marks the selection as
// a note; otherwise it is read as an event.
void ChartingState::updateNoteUI() {
  if (!ChartEntries::list(curSelectedNote)) return;
  if (ChartEntries::has(curSelectedNote, 2)) {
    if (stepperSusLength) stepperSusLength->setValue(ChartEntries::number(curSelectedNote, 2));
    if (ChartEntries::has(curSelectedNote, 3)) {
      // This also sets the type that addNote gives the next note by default, so selecting a note
      // changes what is placed after it. Index 0 shows an empty label, while a type at index 2 is
      // shown as "2. " and its name.
      currentType = curNoteTypes->indexOf(Dynamic(ChartEntries::element(curSelectedNote, 3).toString()));
      if (noteTypeDropDown)
        noteTypeDropDown->setSelectedLabel(currentType > 0 ? std::to_string(currentType) + ". " +
                                                                 ChartEntries::element(curSelectedNote, 3).toString()
                                                           : std::string());
    }
  } else {
    auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1));
    // The index must already be within the triples. changeEventSelected wraps it before calling
    // here, so callers that switch events go through that method first.
    Dynamic event = triples ? triples->at(curEventSelected) : Dynamic();
    if (eventDropDown) {
      eventDropDown->setSelectedLabel(ChartEntries::element(event, 0).toString());
      // The id is read back after the label is set, as it gives the position in eventStuff where
      // the description is stored. Entry 0 leaves the description text alone.
      int sel = dropDownIndex(eventDropDown.get());
      if (sel > 0 && sel < eventStuff->length() && descText)
        descText->setText(ChartEntries::element(eventStuff->at(sel), 1).toString());
    }
    if (value1InputText) value1InputText->setText(ChartEntries::element(event, 1).toString());
    if (value2InputText) value2InputText->setText(ChartEntries::element(event, 2).toString());
  }
  if (strumTimeInputText) strumTimeInputText->setText(ChartEntries::element(curSelectedNote, 0).toString());
}

void ChartingState::updateSectionUI() {
  Dynamic sec = ChartMath::section(_song, curSec);
  if (stepperBeats) stepperBeats->setValue(getSectionBeats());
  if (check_mustHitSection) check_mustHitSection->setChecked(Records::flag(Records::get(sec, "mustHitSection")));
  if (check_gfSection) check_gfSection->setChecked(Records::flag(Records::get(sec, "gfSection")));
  if (check_altAnim) check_altAnim->setChecked(Records::flag(Records::get(sec, "altAnim")));
  if (check_changeBPM) check_changeBPM->setChecked(Records::flag(Records::get(sec, "changeBPM")));
  if (stepperSectionBPM) stepperSectionBPM->setValue(Records::get(sec, "bpm").toFloat());
  updateHeads();
}

// A flixel button keeps a separate label offset for its different states. Setting them all to one
// value stops the label from shifting when the button is hovered or pressed.
void ChartingState::setAllLabelsOffset(flixel::ui::FlxButton* button, double x, double y) {
  if (!button) return;
  for (auto& point : button->labelOffsets->items)
    if (point) point->set(x, y);
}

// Section commands of the Section tab.

void ChartingState::copySection() {
  // Notes and events share one clipboard list. Notes go in as the chart's own entries and are
  // rebuilt on pasting, so an edit made in between shows up in the paste. Events are stored as
  // time, -1 and a copy of their triples; the -1 in the lane's place is how pasteSection
  // recognises them.
  auto copied = runtime::make<runtime::Array>();
  sectionToCopy = curSec;
  if (auto* notes = ChartEntries::sectionNotes(ChartMath::section(_song, curSec)))
    for (int i = 0, count = notes->length(); i < count; ++i) copied->items.push_back(notes->at(i));
  const double start = sectionStartTime(), end = sectionStartTime(1);
  if (auto* events = ChartEntries::list(Records::get(_song, "events")))
    for (int i = 0; i < events->length(); ++i) {
      double t = ChartEntries::number(events->at(i), 0);
      // The range excludes its end, so an event exactly on the boundary belongs to the next
      // section and isn't copied twice.
      if (t >= start && t < end)
        copied->items.push_back(Dynamic(ChartEntries::make(
            {Dynamic(t), Dynamic(-1), Dynamic(ChartEntries::copyTriples(ChartEntries::element(events->at(i), 1)))})));
    }
  notesCopied = Dynamic(copied);
}

void ChartingState::pasteSection(bool notes, bool events) {
  auto* copied = ChartEntries::list(notesCopied);
  if (!copied || copied->length() == 0) return;
  // The shift is the length of the current section times the number of sections moved, and is
  // negative when pasting backwards. With 125 ms steps and 4 beats, going from section 2 to 5
  // gives 125 * 16 * 3 = 6000 ms.
  const double shift = backend::Conductor::stepCrochet * (getSectionBeats() * 4) * (curSec - sectionToCopy);
  auto* target = ChartEntries::sectionNotes(ChartMath::section(_song, curSec));
  for (int i = 0; i < copied->length(); ++i) {
    Dynamic entry = copied->at(i);
    double t = ChartEntries::number(entry, 0) + shift;
    if (ChartEntries::number(entry, 1) < 0) {
      if (events)
        if (auto* list = ChartEntries::events(_song))
          list->push(Dynamic(
              ChartEntries::make({Dynamic(t), Dynamic(ChartEntries::copyTriples(ChartEntries::element(entry, 2)))})));
    } else if (notes && target) {
      // Building a new entry keeps repeated pastes independent of each other and of the source. A
      // fifth field is added only when the copied note has one. Pasting adds to what the section
      // already holds.
      auto note = ChartEntries::make({Dynamic(t), ChartEntries::element(entry, 1), ChartEntries::element(entry, 2),
                                      ChartEntries::element(entry, 3)});
      if (ChartEntries::has(entry, 4)) note->push(ChartEntries::element(entry, 4));
      target->push(Dynamic(note));
    }
  }
  updateGrid();
}

void ChartingState::clearSection(bool notes, bool events) {
  if (notes)
    if (auto* sec = ChartMath::section(_song, curSec).asObject())
      sec->setField("sectionNotes", Dynamic(runtime::make<runtime::Array>()));
  if (events)
    if (auto* list = ChartEntries::list(Records::get(_song, "events"))) {
      const double start = sectionStartTime(), end = sectionStartTime(1);
      // Runs backwards because removal moves later entries down; going forwards would skip the
      // neighbour of a removed event. Events are taken out one by one since their list spans the
      // whole song, whereas the section's notes can be replaced at once.
      for (int i = list->length() - 1; i >= 0; --i) {
        Dynamic entry = list->at(i);
        double t = ChartEntries::number(entry, 0);
        if (!entry.isNull() && t >= start && t < end) list->remove(entry);
      }
    }
  updateGrid();
  updateNoteUI();
}

void ChartingState::copyLastSection(int distance) {
  if (distance == 0) return;
  // Raising the destination to at least the distance keeps the source from going below 0: at
  // section 1 with distance 3, section 0 is copied to 3. A negative distance copies from a later
  // section, so at section 5 a distance of -2 reads section 7.
  const int destination = std::max(curSec, distance);
  const int source = destination - distance;
  // Both ends must be sections of the chart; the distance stepper reaches far past them.
  if (!ChartMath::section(_song, destination).isObject() || !ChartMath::section(_song, source).isObject()) return;
  const double shift = backend::Conductor::stepCrochet * (getSectionBeats(Dynamic(destination)) * 4 * distance);
  auto* from = ChartEntries::sectionNotes(ChartMath::section(_song, source));
  auto* to = ChartEntries::sectionNotes(ChartMath::section(_song, destination));
  for (int i = 0, count = from->length(); i < count; ++i) {
    Dynamic note = from->at(i);
    to->push(Dynamic(ChartEntries::make({Dynamic(ChartEntries::number(note, 0) + shift), ChartEntries::element(note, 1),
                                         ChartEntries::element(note, 2), ChartEntries::element(note, 3)})));
  }
  // These offsets count from the current section: at section 5 with distance 2 they are the starts
  // of sections 3 and 4, which enclose the source.
  const double start = sectionStartTime(-distance), end = sectionStartTime(1 - distance);
  if (auto* events = ChartEntries::list(Records::get(_song, "events")))
    for (int i = 0, count = events->length(); i < count; ++i) {
      Dynamic entry = events->at(i);
      double t = ChartEntries::number(entry, 0);
      if (t >= start && t < end)
        events->push(Dynamic(ChartEntries::make(
            {Dynamic(t + shift), Dynamic(ChartEntries::copyTriples(ChartEntries::element(entry, 1)))})));
    }
  updateGrid();
}

}  // namespace states::editors
