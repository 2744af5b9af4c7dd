// The chart editor's six tabs: song, section, note, events, charting and data.
#include <cmath>

#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Function.h"
#include "states/play/PlayKit.h"
#include "states/editors/ChartContent.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartMath.h"
#include "states/editors/ChartingState.h"
#include "states/editors/EditorKit.h"
#include "substates/Prompt.h"

namespace states::editors {

using backend::Records;
using flixel::FlxG;
using flixel::addons::ui::FlxUI;
using flixel::addons::ui::FlxUICheckBox;
using flixel::addons::ui::FlxUIDropDownMenu;
using flixel::addons::ui::FlxUIInputText;
using flixel::addons::ui::FlxUINumericStepper;
using flixel::text::FlxText;
using flixel::ui::FlxButton;
using runtime::Dynamic;

namespace {

flixel::sound::FlxSound* music() { return FlxG::sound->music.get(); }

// std::stoi throws on text that is not a number or is too large. Both cases give 0, which the
// callbacks treat as the first item.
int idNumber(const Dynamic& id) {
  try {
    return std::stoi(id.toString());
  } catch (...) {
    return 0;
  }
}

// Wraps a plain callback in the form the widget calls. The id it reports is passed on as a number,
// and the callers use that as an index into the same list of names they gave here, so that list
// must keep its order.
runtime::Ref<FlxUIDropDownMenu> dropDown(double x, double y, const std::vector<std::string>& names,
                                         std::function<void(int)> picked) {
  return runtime::make<FlxUIDropDownMenu>(x, y, EditorKit::dropDownItems(names),
                                          Dynamic(runtime::makeFunction([picked](runtime::Args args) {
                                            picked(idNumber(args.empty() ? Dynamic() : args[0]));
                                            return Dynamic();
                                          })));
}

// A check box whose click runs an action that may read the box itself.
runtime::Ref<FlxUICheckBox> checkBox(double x, double y, const std::string& text,
                                     std::function<void(FlxUICheckBox&)> action = {}, int labelWidth = 100) {
  // The click handler needs the box, which does not exist until the call returns, so it reads it
  // from a shared slot filled in afterwards. The slot holds a raw pointer: a counted reference
  // would make the box keep itself alive through its own handler.
  auto self = std::make_shared<FlxUICheckBox*>(nullptr);
  auto box = EditorKit::checkBox(x, y, text, labelWidth, [self, action] {
    if (action && *self) action(**self);
  });
  *self = box.get();
  return box;
}

// Used for buttons that remove chart data, to set them apart from the rest.
void paintRed(FlxButton* b) {
  b->setColor(int(0xFFFF0000));
  b->label->setColor(int(0xFFFFFFFF));
}

// Lets a missing chart field appear as a blank text box.
Dynamic orEmpty(const Dynamic& value) { return value.isNull() ? Dynamic("") : value; }

}  // namespace

// Only opens the prompt. The action runs later from the prompt's callback, so it is copied into
// the closure and must not capture the caller's locals by reference. Code placed after a call to
// confirm cannot assume that the action has happened.
void ChartingState::confirm(std::function<void()> action) {
  auto prompt = runtime::make<substates::Prompt>("This action will clear current progress.\n\nProceed?", 0,
                                                 Dynamic(runtime::makeFunction([action](runtime::Args) {
                                                   action();
                                                   return Dynamic();
                                                 })),
                                                 Dynamic(), ignoreWarnings);
  openSubState(prompt.get());
}

// Fills the widgets from _song once, while building. Afterwards the check box and the drop-downs
// write straight into the chart from their callbacks. Many positions are taken from widgets made
// earlier, so moving one shifts those that follow, and the order of creation matters.
void ChartingState::addSongUI() {
  UI_songTitle = runtime::make<FlxUIInputText>(10, 10, 70, Records::text(_song, "song"), 8);
  blockPressWhileTypingOn->items.push_back(UI_songTitle);

  auto voices = checkBox(10, 25, "Has voice track", [this](FlxUICheckBox& box) {
    if (auto* chart = _song.asObject()) chart->setField("needsVoices", Dynamic(box.getChecked()));
  });
  voices->setChecked(Records::flag(Records::get(_song, "needsVoices")));

  auto save = EditorKit::button(110, 8, "Save", [this] { saveLevel(); });
  auto reloadAudio = EditorKit::button(save->x + 90, save->y, "Reload Audio", [this] {
    // The name typed is a file name: no folder parts, or the audio could come from anywhere.
    std::string name = backend::Paths::formatToSongPath(UI_songTitle->getText());
    if (!backend::SafePath::isSafe(name) || name.find('/') != std::string::npos) {
      showMissingText("ERROR WHILE LOADING CHART:\nNot a song name: " + UI_songTitle->getText());
      return;
    }
    // Reached only once the name has been accepted, so a refused name leaves the current song and
    // its audio as they were.
    currentSongName = name;
    loadSong();
    updateWaveform();
  });
  // Reloads by the song name held in the chart, not by the text typed in the title box. The name
  // is read inside the confirmed action, so it is the one in force when the user agrees.
  auto reloadJson = EditorKit::button(reloadAudio->x, save->y + 30, "Reload JSON", [this] {
    confirm([this] {
      std::string song = Records::text(_song, "song");
      // The cast to unsigned char is needed because std::tolower is undefined for negative values,
      // which a plain char can hold for non-ASCII bytes.
      for (auto& c : song) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      loadJson(song);
    });
  });
  auto loadAutosaveButton =
      EditorKit::button(reloadJson->x, reloadJson->y + 30, "Load Autosave", [this] { loadAutosave(); });
  auto loadEventsButton =
      EditorKit::button(loadAutosaveButton->x, loadAutosaveButton->y + 30, "Load Events", [this] { loadEvents(); });
  auto saveEventsButton = EditorKit::button(110, reloadJson->y, "Save Events", [this] { saveEvents(); });
  auto clearEventsButton = EditorKit::button(320, 310, "Clear events", [this] { confirm([this] { clearEvents(); }); });
  paintRed(clearEventsButton.get());
  auto clearNotes =
      EditorKit::button(320, clearEventsButton->y + 30, "Clear notes", [this] { confirm([this] { clearSong(); }); });
  paintRed(clearNotes.get());

  // Runs from 1 to 400 in steps of 1 with three decimals. It starts from Conductor's tempo, which
  // updateGrid sets to that of the current section. This stepper and the speed one have no
  // callback here; they carry names by which a UI event handler can tell them apart.
  auto tempo = runtime::make<FlxUINumericStepper>(10, 70, 1, 1, 1, 400, 3);
  tempo->setValue(backend::Conductor::bpm);
  tempo->name = "song_bpm";
  blockPressWhileTypingOnStepper->items.push_back(tempo);
  auto speed = runtime::make<FlxUINumericStepper>(10, tempo->y + 35, 0.1, 1, 0.1, 10, 2);
  speed->setValue(Records::get(_song, "speed").toFloat());
  speed->name = "song_speed";
  blockPressWhileTypingOnStepper->items.push_back(speed);

  const std::vector<std::string> characters = ChartContent::characters();
  const std::vector<std::string> stages = ChartContent::stages();
  // Makes one callback per chart field. The list of characters is copied into it so that the index
  // picked still refers to the names shown in the menu. The field name is kept as a bare pointer,
  // so it has to be a string literal or something else that outlives the menu.
  auto characterPick = [this, characters](const char* field) {
    return [this, characters, field](int index) {
      if (index < 0 || index >= static_cast<int>(characters.size())) return;
      if (auto* chart = _song.asObject()) chart->setField(field, Dynamic(characters[index]));
      // The icons above the grid come from player1 and player2, so they are loaded again after a
      // pick.
      updateHeads();
    };
  };
  auto player = dropDown(10, speed->y + 45, characters, characterPick("player1"));
  player->setSelectedLabel(Records::text(_song, "player1"));
  auto third = dropDown(player->x, player->y + 40, characters, characterPick("gfVersion"));
  third->setSelectedLabel(Records::text(_song, "gfVersion"));
  auto opponent = dropDown(player->x, third->y + 40, characters, characterPick("player2"));
  opponent->setSelectedLabel(Records::text(_song, "player2"));
  // Works like the character menus, but the icons do not depend on the stage, so nothing is
  // redrawn.
  stageDropDown = dropDown(player->x + 140, player->y, stages, [this, stages](int index) {
    if (index < 0 || index >= static_cast<int>(stages.size())) return;
    if (auto* chart = _song.asObject()) chart->setField("stage", Dynamic(stages[index]));
  });
  stageDropDown->setSelectedLabel(Records::text(_song, "stage"));
  for (auto* menu : {opponent.get(), third.get(), player.get(), stageDropDown.get()})
    blockPressWhileScrolling->items.push_back(runtime::Ref<FlxUIDropDownMenu>(menu));

  auto tab = EditorKit::page("Song");
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           UI_songTitle.get(), voices.get(), clearEventsButton.get(), clearNotes.get(), save.get(),
           saveEventsButton.get(), reloadAudio.get(), reloadJson.get(), loadAutosaveButton.get(),
           loadEventsButton.get(), tempo.get(), speed.get()})
    tab->add(widget);
  for (auto [x, y, text] : std::initializer_list<std::tuple<double, double, const char*>>{{10, 55, "Song BPM:"},
                                                                                          {110, 55, "Song Offset:"},
                                                                                          {10, 90, "Song Speed:"},
                                                                                          {10, 215, "Opponent:"},
                                                                                          {10, 175, "Girlfriend:"},
                                                                                          {10, 135, "Boyfriend:"},
                                                                                          {150, 135, "Stage:"}})
    tab->add(EditorKit::label(x, y, text, 0).get());
  // Added after the other widgets, and from the bottom menu upwards. Later members draw on top, so
  // the open list of an upper menu covers the menus and fields beneath it.
  for (auto* menu : {opponent.get(), third.get(), player.get(), stageDropDown.get()}) tab->add(menu);
  UI_box->addGroup(tab.get());
  if (auto* camera = FlxG::camera()) camera->follow(camPos.get());
}

// The four section check boxes and two of the steppers get a name and a starting value but no
// action here. The buttons, by contrast, edit the notes of the section that is current when they
// are clicked, because their callbacks read curSec at that moment.
void ChartingState::addSectionUI() {
  check_mustHitSection = checkBox(10, 15, "Must hit section");
  check_mustHitSection->name = "check_mustHit";
  check_gfSection = checkBox(10, check_mustHitSection->y + 22, "GF section");
  check_gfSection->name = "check_gf";
  check_altAnim = checkBox(check_gfSection->x + 120, check_gfSection->y, "Alt Animation");
  check_altAnim->name = "check_altAnim";
  stepperBeats = runtime::make<FlxUINumericStepper>(10, 100, 1, 4, 1, 7, 2);
  stepperBeats->setValue(getSectionBeats());
  stepperBeats->name = "section_beats";
  check_changeBPM = checkBox(10, stepperBeats->y + 30, "Change BPM");
  check_changeBPM->name = "check_changeBPM";
  stepperSectionBPM =
      runtime::make<FlxUINumericStepper>(10, check_changeBPM->y + 20, 1, backend::Conductor::bpm, 0, 999, 1);
  Dynamic sec = ChartMath::section(_song, curSec);
  check_mustHitSection->setChecked(Records::flag(Records::get(sec, "mustHitSection")));
  check_gfSection->setChecked(Records::flag(Records::get(sec, "gfSection")));
  check_altAnim->setChecked(Records::flag(Records::get(sec, "altAnim")));
  check_changeBPM->setChecked(Records::flag(Records::get(sec, "changeBPM")));
  // Shows the section's own tempo only if it has one switched on. Otherwise it shows the tempo in
  // force, so that ticking the box starts from a sensible number and not from an empty field.
  stepperSectionBPM->setValue(check_changeBPM->getChecked() ? Records::get(sec, "bpm").toFloat()
                                                            : backend::Conductor::bpm);
  stepperSectionBPM->name = "section_bpm";

  auto notesBox = checkBox(10, 215, "Notes");
  auto eventsBox = checkBox(110, 215, "Events");
  notesBox->setChecked(true);
  eventsBox->setChecked(true);
  // Raw pointers are enough for the callbacks because both boxes are added to the tab below, which
  // holds them for as long as the buttons that use them. They are read at the click, so copying
  // and clearing follow the current ticks.
  FlxUICheckBox* withNotes = notesBox.get();
  FlxUICheckBox* withEvents = eventsBox.get();
  auto copy = EditorKit::button(10, 190, "Copy Section", [this] { copySection(); });
  auto paste = EditorKit::button(copy->x + 100, copy->y, "Paste Section", [this, withNotes, withEvents] {
    pasteSection(withNotes->getChecked(), withEvents->getChecked());
  });
  auto clear = EditorKit::button(paste->x + 100, paste->y, "Clear", [this, withNotes, withEvents] {
    clearSection(withNotes->getChecked(), withEvents->getChecked());
  });
  paintRed(clear.get());
  // Moves each note to the same direction on the other side by adding 4 modulo 8: lane 1 becomes 5
  // and lane 6 becomes 2. A second click puts everything back, since lanes run from 0 to 7. The
  // lists are edited in place and the grid is then redrawn.
  auto swap = EditorKit::button(10, notesBox->y + 40, "Swap section", [this] {
    if (auto* notes = ChartEntries::sectionNotes(ChartMath::section(_song, curSec)))
      for (int i = 0; i < notes->length(); ++i)
        if (auto* note = ChartEntries::list(notes->at(i)))
          note->setAt(1, Dynamic((static_cast<int>(ChartEntries::number(notes->at(i), 1)) + 4) % 8));
    updateGrid();
  });
  // Counts whole sections and may be negative, from -999 to 999. The decimals are cut off before
  // the number is passed to copyLastSection.
  auto distance = runtime::make<FlxUINumericStepper>(110, swap->y + 30, 1, 1, -999, 999, 0);
  FlxUINumericStepper* distanceStepper = distance.get();
  auto copyLast = EditorKit::button(10, swap->y + 30, "Copy last section", [this, distanceStepper] {
    copyLastSection(static_cast<int>(std::trunc(distanceStepper->getValue())));
  });
  copyLast->setGraphicSize(80, 30);
  copyLast->updateHitbox();
  // Gives each note a partner on the other side with the same time, sustain and type: lane 2 gets
  // one in lane 6, and lane 6 one in lane 2.
  auto duet = EditorKit::button(10, copyLast->y + 45, "Duet Notes", [this] {
    auto* notes = ChartEntries::sectionNotes(ChartMath::section(_song, curSec));
    if (!notes) return;
    // The partners are gathered separately and appended afterwards. Pushing them inside the loop
    // would lengthen the list being walked, and the loop would never reach its end.
    std::vector<Dynamic> partners;
    for (int i = 0; i < notes->length(); ++i) {
      Dynamic note = notes->at(i);
      int lane = static_cast<int>(ChartEntries::number(note, 1));
      // If the type copied here is null, setupNoteData removes it again when the grid is redrawn.
      partners.push_back(
          Dynamic(ChartEntries::make({ChartEntries::element(note, 0), Dynamic(lane > 3 ? lane - 4 : lane + 4),
                                      ChartEntries::element(note, 2), ChartEntries::element(note, 3)})));
    }
    for (auto& note : partners) notes->push(note);
    updateGrid();
  });
  auto mirror = EditorKit::button(duet->x + 100, duet->y, "Mirror Notes", [this] {
    if (auto* notes = ChartEntries::sectionNotes(ChartMath::section(_song, curSec)))
      for (int i = 0; i < notes->length(); ++i)
        if (auto* note = ChartEntries::list(notes->at(i))) {
          int lane = static_cast<int>(ChartEntries::number(notes->at(i), 1));
          // Reverses the direction within its own side: lane 0 becomes 3, and lane 5 becomes 3 - 1
          // + 4 = 6. The last term keeps notes of the second half in that half.
          note->setAt(1, Dynamic(3 - lane % 4 + (lane > 3 ? 4 : 0)));
        }
    updateGrid();
  });
  for (auto* stepper : {stepperBeats.get(), stepperSectionBPM.get(), distance.get()})
    blockPressWhileTypingOnStepper->items.push_back(runtime::Ref<FlxUINumericStepper>(stepper));

  auto tab = EditorKit::page("Section");
  tab->add(EditorKit::label(10, 85, "Beats per Section:", 0).get());
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           stepperBeats.get(), stepperSectionBPM.get(), check_mustHitSection.get(), check_gfSection.get(),
           check_altAnim.get(), check_changeBPM.get(), copy.get(), paste.get(), clear.get(), notesBox.get(),
           eventsBox.get(), swap.get(), distance.get(), copyLast.get(), duet.get(), mirror.get()})
    tab->add(widget);
  UI_box->addGroup(tab.get());
}

void ChartingState::addNoteUI() {
  auto tab = EditorKit::page("Note");
  // Moves by half a step and goes up to 64 steps. With a stepCrochet of 100 that means 50 ms at a
  // time up to 6400 ms. Both numbers are worked out once, from the tempo at the time the tab is
  // built.
  stepperSusLength = runtime::make<FlxUINumericStepper>(10, 25, backend::Conductor::stepCrochet / 2, 0, 0,
                                                        backend::Conductor::stepCrochet * 64);
  stepperSusLength->setValue(0);
  stepperSusLength->name = "note_susLength";
  blockPressWhileTypingOnStepper->items.push_back(stepperSusLength);
  strumTimeInputText = runtime::make<FlxUIInputText>(10, 65, 180, "0");
  tab->add(strumTimeInputText.get());
  blockPressWhileTypingOn->items.push_back(strumTimeInputText);

  std::vector<std::string> builtIn = Records::strings(noteTypeList.get());
  std::vector<std::string> types = ChartContent::noteTypes(builtIn);
  // setupNoteData looks up numeric types by position in this list, and updateGrid prints that
  // position on the note. The order of the names therefore has a meaning and must stay the same as
  // in the menu.
  curNoteTypes = Records::stringList(types);
  // The numbered captions go into a separate copy, because the plain names are what gets stored in
  // the chart. A type at index 2 is listed with "2. " in front, the same number as its label on
  // the grid. The first entry stays unnumbered.
  std::vector<std::string> shown = types;
  for (size_t i = 1; i < shown.size(); ++i) shown[i] = std::to_string(i) + ". " + shown[i];
  // The pick is always remembered in currentType. The selected entry is changed only if its second
  // element is a number of 0 or more, meaning a note; an event holds a list there.
  noteTypeDropDown = dropDown(10, 105, shown, [this](int index) {
    currentType = index;
    if (ChartEntries::element(curSelectedNote, 1).isNumber() && ChartEntries::number(curSelectedNote, 1) > -1) {
      ChartEntries::list(curSelectedNote)->setAt(3, curNoteTypes->at(currentType));
      updateGrid();
    }
  });
  blockPressWhileScrolling->items.push_back(noteTypeDropDown);
  tab->add(EditorKit::label(10, 10, "Sustain length:", 0).get());
  tab->add(EditorKit::label(10, 50, "Strum time (in miliseconds):", 0).get());
  tab->add(EditorKit::label(10, 90, "Note type:", 0).get());
  tab->add(stepperSusLength.get());
  tab->add(noteTypeDropDown.get());
  UI_box->addGroup(tab.get());
}

// Appends the custom events to eventStuff as pairs of name and description, behind whatever it
// already holds. Running this twice on the same list would add them twice. The menu is then built
// from the whole list, so a menu index is also an index into eventStuff.
void ChartingState::addEventsUI() {
  for (const auto& [name, description] : ChartContent::customEvents())
    eventStuff->push(Dynamic(ChartEntries::make({Dynamic(name), Dynamic(description)})));

  auto tab = EditorKit::page("Events");
  descText = runtime::make<FlxText>(20, 200, 0, ChartEntries::element(eventStuff->at(0), 0).toString());
  std::vector<std::string> names;
  for (int i = 0; i < eventStuff->length(); ++i)
    names.push_back(ChartEntries::element(eventStuff->at(i), 0).toString());
  tab->add(EditorKit::label(20, 30, "Event:", 0).get());
  // The description changes with every pick, even when nothing is selected. The chart is touched
  // only if the selection is an event: the name is element 0 of the triple at curEventSelected,
  // and elements 1 and 2 are its values.
  eventDropDown = dropDown(20, 50, names, [this](int n) {
    descText->setText(ChartEntries::element(eventStuff->at(n), 1).toString());
    if (!ChartEntries::list(curSelectedNote)) return;
    if (ChartEntries::isEvent(curSelectedNote))
      if (auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1)))
        if (auto* event = ChartEntries::list(triples->at(curEventSelected)))
          event->setAt(0, ChartEntries::element(eventStuff->at(n), 0));
    updateGrid();
  });
  blockPressWhileScrolling->items.push_back(eventDropDown);
  tab->add(EditorKit::label(20, 90, "Value 1:", 0).get());
  value1InputText = runtime::make<FlxUIInputText>(20, 110, 100, "");
  blockPressWhileTypingOn->items.push_back(value1InputText);
  tab->add(EditorKit::label(20, 130, "Value 2:", 0).get());
  value2InputText = runtime::make<FlxUIInputText>(20, 150, 100, "");
  blockPressWhileTypingOn->items.push_back(value2InputText);

  // Has to run on a button before the next one is placed, because each position is worked out from
  // the width of the button before it, and that width is final only after updateHitbox here.
  auto style = [&](FlxButton* b, double width, double height) {
    b->setGraphicSize(std::trunc(width), std::trunc(height));
    b->updateHitbox();
    b->label->setFontSize(12);
    setAllLabelsOffset(b, -30, 0);
    tab->add(b);
  };
  auto removeButton =
      EditorKit::button(eventDropDown->x + eventDropDown->getWidth() + 10, eventDropDown->y, "-", [this] {
        if (!ChartEntries::isEvent(curSelectedNote)) return;
        auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1));
        // An entry with its last event taken away would be an empty marker on the grid, so the
        // whole entry leaves the song's list and the selection is cleared. With two or more
        // events, only the chosen one goes.
        if (!triples || triples->length() < 2) {
          if (auto* events = ChartEntries::list(Records::get(_song, "events"))) events->remove(curSelectedNote);
          curSelectedNote = Dynamic();
        } else {
          triples->remove(triples->at(curEventSelected));
        }
        // Selects the event before the removed one and keeps the index within the list. With three
        // events and index 2 removed, it becomes 1 in a list of two; with index 0 removed, it goes
        // to -1 and is put back to 0. The selection is tested before the list's length is read,
        // since the entry may just have been dropped.
        --curEventSelected;
        if (curEventSelected < 0) {
          curEventSelected = 0;
        } else if (triples && ChartEntries::list(curSelectedNote) && curEventSelected >= triples->length()) {
          curEventSelected = triples->length() - 1;
        }
        changeEventSelected();
        updateGrid();
      });
  paintRed(removeButton.get());
  // The height is passed twice to make a square button. The other three take their size from the
  // button before them, so this one sets the size of the row.
  style(removeButton.get(), removeButton->getHeight(), removeButton->getHeight());
  auto addButton = EditorKit::button(removeButton->x + removeButton->getWidth() + 10, removeButton->y, "+", [this] {
    if (!ChartEntries::isEvent(curSelectedNote)) return;
    // A new event starts as three empty strings for name, value 1 and value 2, the layout that the
    // menu callback and setupNoteData expect. The selection then moves one forward.
    if (auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1)))
      triples->push(Dynamic(ChartEntries::make({Dynamic(""), Dynamic(""), Dynamic("")})));
    changeEventSelected(1);
    updateGrid();
  });
  addButton->setColor(int(0xFF008000));
  addButton->label->setColor(int(0xFFFFFFFF));
  style(addButton.get(), removeButton->getWidth(), removeButton->getHeight());
  auto previous = EditorKit::button(addButton->x + addButton->getWidth() + 20, addButton->y, "<",
                                    [this] { changeEventSelected(-1); });
  style(previous.get(), addButton->getWidth(), addButton->getHeight());
  auto next =
      EditorKit::button(previous->x + previous->getWidth() + 10, previous->y, ">", [this] { changeEventSelected(1); });
  style(next.get(), previous->getWidth(), previous->getHeight());

  selectedEventText = runtime::make<FlxText>(addButton->x - 100, addButton->y + addButton->getHeight() + 6,
                                             (next->x - addButton->x) + 186, "Selected Event: None");
  selectedEventText->setAlignment("center");
  tab->add(selectedEventText.get());
  tab->add(descText.get());
  tab->add(value1InputText.get());
  tab->add(value2InputText.get());
  // Added last so that its open list draws over the value fields beneath it.
  tab->add(eventDropDown.get());
  UI_box->addGroup(tab.get());
}

// Most switches here are kept in the save data and not in the chart, so they apply to whichever
// song is open. Several also have a member variable that is kept in step with the saved key.
void ChartingState::addChartingUI() {
  auto tab = EditorKit::page("Charting");
  // Any value that is not a boolean counts as missing. Both keys are set before the two boxes are
  // made, as each box also writes the other's key.
  for (const char* key : {"chart_waveformInst", "chart_waveformVoices"})
    if (!Records::get(FlxG::save->data, key).isBool()) setSaved(key, false);
  // A saved switch: its key set to false when missing, the box ticked as the key says,
  // and a click writes the key (the autosave flushes it), then runs what else it does.
  auto savedBox = [](double x, double y, const std::string& text, const char* key, std::function<void()> then = {},
                     int labelWidth = 100) {
    if (!Records::get(FlxG::save->data, key).isBool()) setSaved(key, false);
    auto box = checkBox(
        x, y, text,
        [key, then](FlxUICheckBox& b) {
          // The key is written before the follow-up runs, because several follow-ups read it back
          // through saved() to update a member.
          setSaved(key, b.getChecked());
          if (then) then();
        },
        labelWidth);
    box->setChecked(saved(key));
    return box;
  };
  // Only one waveform can be shown, so a click here unticks the voices box and clears its key
  // before the waveform is redrawn. The voices box does the same in return. The voices box is
  // created after this one, which is fine because the callback does not run until a click.
  waveformUseInstrumental = savedBox(10, 90, "Waveform for Instrumental", "chart_waveformInst", [this] {
    waveformUseVoices->setChecked(false);
    setSaved("chart_waveformVoices", false);
    updateWaveform();
  });
  waveformUseVoices = savedBox(waveformUseInstrumental->x + 120, waveformUseInstrumental->y, "Waveform for Voices",
                               "chart_waveformVoices", [this] {
                                 waveformUseInstrumental->setChecked(false);
                                 setSaved("chart_waveformInst", false);
                                 updateWaveform();
                               });
  // The music is looked up when the box is clicked and not when it is built, so the volume goes to
  // whichever track is loaded at that moment, if there is one.
  check_mute_inst = checkBox(10, 310, "Mute Instrumental (in editor)", [](FlxUICheckBox& box) {
    if (music()) music()->setVolume(box.getChecked() ? 0 : 1);
  });
  mouseScrollingQuant = savedBox(10, 200, "Mouse Scrolling Quantization", "mouseScrollingQuant",
                                 [this] { mouseQuant = saved("mouseScrollingQuant"); });
  // The callback runs only on a click, so the member has to be loaded from the saved key once
  // here.
  mouseQuant = saved("mouseScrollingQuant");
  // The beat lines are added in reloadGridLayer and only when vortex is on, so the layer must be
  // rebuilt after the member changes.
  check_vortex = savedBox(10, 160, "Vortex Editor (BETA)", "chart_vortex", [this] {
    vortex = saved("chart_vortex");
    reloadGridLayer();
  });
  check_warnings = savedBox(10, 120, "Ignore Progress Warnings", "ignoreWarnings",
                            [this] { ignoreWarnings = saved("ignoreWarnings"); });
  check_mute_vocals =
      checkBox(check_mute_inst->x + 120, check_mute_inst->y, "Mute Vocals (in editor)", [this](FlxUICheckBox& box) {
        if (vocals) vocals->setVolume(box.getChecked() ? 0 : 1);
      });
  // This box, the opponent's one, the metronome and the autoscroll switch have no follow-up
  // action. A click only stores the key, so code that depends on them has to read the key or the
  // box itself.
  playSoundBf =
      savedBox(check_mute_inst->x, check_mute_vocals->y + 30, "Play Sound (Boyfriend notes)", "chart_playSoundBf");
  playSoundDad =
      savedBox(check_mute_inst->x + 120, playSoundBf->y, "Play Sound (Opponent notes)", "chart_playSoundDad");
  metronome = savedBox(10, 15, "Metronome Enabled", "chart_metronome");
  // The metronome has its own tempo, which starts at the chart's but can be set from 1 to 1500
  // without changing the song. The offset beside it goes from 0 to 1000 ms, 25 at a time.
  metronomeStepper = runtime::make<FlxUINumericStepper>(15, 55, 5, ChartMath::chartTempo(_song), 1, 1500, 1);
  metronomeOffsetStepper =
      runtime::make<FlxUINumericStepper>(metronomeStepper->x + 100, metronomeStepper->y, 25, 0, 0, 1000, 1);
  disableAutoScrolling =
      savedBox(metronome->x + 120, metronome->y, "Disable Autoscroll (Not Recommended)", "chart_noAutoScroll", {}, 120);
  // Runs from 0 to 1 in tenths. It starts from the track's present volume, or from 1 when no track
  // is loaded, and the voices stepper does the same.
  instVolume = runtime::make<FlxUINumericStepper>(metronomeStepper->x, 270, 0.1, 1, 0, 1, 1);
  instVolume->setValue(music() ? music()->getVolume() : 1);
  instVolume->name = "inst_volume";
  voicesVolume = runtime::make<FlxUINumericStepper>(instVolume->x + 100, instVolume->y, 0.1, 1, 0, 1, 1);
  voicesVolume->setValue(vocals ? vocals->getVolume() : 1);
  voicesVolume->name = "voices_volume";
  for (auto* stepper : {metronomeStepper.get(), metronomeOffsetStepper.get(), instVolume.get(), voicesVolume.get()})
    blockPressWhileTypingOnStepper->items.push_back(runtime::Ref<FlxUINumericStepper>(stepper));
  // The slider reads and writes the field through its name, so the string must match the field
  // exactly; renaming the field alone would not be caught by the compiler. The rate runs from 0.5
  // to 3.
  sliderRate = runtime::make<flixel::addons::ui::FlxUISlider>(this, "playbackSpeed", 120, 120, 0.5, 3, 150, 15, 5,
                                                              int(0xFFFFFFFF), int(0xFF000000));
  sliderRate->nameLabel->setText("Playback Rate");

  tab->add(sliderRate.get());
  tab->add(EditorKit::label(metronomeStepper->x, metronomeStepper->y - 15, "BPM:", 0).get());
  tab->add(EditorKit::label(metronomeOffsetStepper->x, metronomeOffsetStepper->y - 15, "Offset (ms):", 0).get());
  tab->add(EditorKit::label(instVolume->x, instVolume->y - 15, "Inst Volume", 0).get());
  tab->add(EditorKit::label(voicesVolume->x, voicesVolume->y - 15, "Voices Volume", 0).get());
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           metronome.get(), disableAutoScrolling.get(), metronomeStepper.get(), metronomeOffsetStepper.get(),
           waveformUseInstrumental.get(), waveformUseVoices.get(), instVolume.get(), voicesVolume.get(),
           check_mute_inst.get(), check_mute_vocals.get(), check_vortex.get(), mouseScrollingQuant.get(),
           check_warnings.get(), playSoundBf.get(), playSoundDad.get()})
    tab->add(widget);
  UI_box->addGroup(tab.get());
}

// The text boxes are filled from the chart, but typing in them writes nothing back from here. The
// exceptions in this tab are the RGB box, which writes at once, and the note texture, which waits
// for its button.
void ChartingState::addDataUI() {
  auto tab = EditorKit::page("Data");
  // Makes a text box for one chart field and records it with the other text inputs, so a field
  // added through this helper needs no further registration.
  auto input = [this](double x, double y, const char* field) {
    auto field_ = runtime::make<FlxUIInputText>(x, y, 150, orEmpty(Records::get(_song, field)).toString(), 8);
    blockPressWhileTypingOn->items.push_back(field_);
    return field_;
  };
  gameOverCharacterInputText = input(10, 25, "gameOverChar");
  gameOverSoundInputText = input(10, gameOverCharacterInputText->y + 35, "gameOverSound");
  gameOverLoopInputText = input(10, gameOverSoundInputText->y + 35, "gameOverLoop");
  gameOverEndInputText = input(10, gameOverLoopInputText->y + 35, "gameOverEnd");
  // updateGrid makes every note anew, so the redrawn notes are created with the changed setting
  // already in the chart.
  auto noRGB = checkBox(10, 170, "Disable Note RGB", [this](FlxUICheckBox& box) {
    if (auto* chart = _song.asObject()) chart->setField("disableNoteRGB", Dynamic(box.getChecked()));
    updateGrid();
  });
  // The type is tested first, so a missing field or one that is not a boolean leaves the box
  // unticked.
  noRGB->setChecked(Records::get(_song, "disableNoteRGB").isBool() && Records::get(_song, "disableNoteRGB").asBool());
  noteSkinInputText = input(10, 280, "arrowSkin");
  noteSplashesInputText = input(noteSkinInputText->x, noteSkinInputText->y + 35, "splashSkin");
  // The texture name is stored only on this click, so half-typed names never reach the chart. The
  // grid is redrawn afterwards so that new note sprites are created.
  auto changeNotes =
      EditorKit::button(noteSplashesInputText->x + 5, noteSplashesInputText->y + 20, "Change Notes", [this] {
        if (auto* chart = _song.asObject()) chart->setField("arrowSkin", Dynamic(noteSkinInputText->getText()));
        updateGrid();
      });
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           gameOverCharacterInputText.get(), gameOverSoundInputText.get(), gameOverLoopInputText.get(),
           gameOverEndInputText.get(), noRGB.get(), changeNotes.get(), noteSkinInputText.get(),
           noteSplashesInputText.get()})
    tab->add(widget);
  // Each caption is placed 15 pixels above its box, so it follows when a box is moved.
  for (auto [widget, caption] : std::initializer_list<std::pair<FlxUIInputText*, const char*>>{
           {gameOverCharacterInputText.get(), "Game Over Character Name:"},
           {gameOverSoundInputText.get(), "Game Over Death Sound (sounds/):"},
           {gameOverLoopInputText.get(), "Game Over Loop Music (music/):"},
           {gameOverEndInputText.get(), "Game Over Retry Music (music/):"},
           {noteSkinInputText.get(), "Note Texture:"},
           {noteSplashesInputText.get(), "Note Splashes Texture:"}})
    tab->add(EditorKit::label(widget->x, widget->y - 15, caption, 0).get());
  UI_box->addGroup(tab.get());
}

}  // namespace states::editors
