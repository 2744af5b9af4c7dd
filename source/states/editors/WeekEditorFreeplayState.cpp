/*
 * Shows a week's songs as a scrolling list and edits the selected song's icon and colour in place
 * in the week record. The list texts, the icons and the record's songs share one order, so
 * curSelected indexes all three. Selecting a song copies its entry into the panel; a change in the
 * panel comes back through getEvent and is written to that entry. A week opened from disk arrives
 * in WeekEditorState::loadedWeek, and update then replaces the whole page with a new one built on
 * it.
 */
#include "states/editors/WeekEditorFreeplayState.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "lime/system/Clipboard.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/editors/EditorKit.h"
#include "states/editors/EditorRecord.h"
#include "states/editors/WeekEditorState.h"

namespace states::editors {

using flixel::FlxG;
using flixel::addons::ui::FlxUINumericStepper;
using runtime::Dynamic;
using runtime::Ref;
using R = EditorRecord;

namespace {

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The platform's integer parse: an optional sign and the leading digits; 0 without any.
int leadingInteger(const std::string& piece) {
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "
  // -12px" gives -12.
  size_t i = 0;
  while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
  long long value = 0;
  // The bound ends the loop once the value has six digits, so a long run of digits can't overflow:
  // "9999999" gives 999999.
  for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])) && value < 100000; ++i)
    value = value * 10 + (piece[i] - '0');
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

// The default week is made first, so the page has a record to edit when the argument is null or no
// record.
WeekEditorFreeplayState::WeekEditorFreeplayState(const Dynamic& given) : weekFile(backend::WeekData::createWeekFile()) {
  if (R::isRecord(given)) weekFile = given;
}

// Null stands for three cases: no songs list, an index outside it (-1 after moving up in an empty
// week), and an element that is not itself a list. Callers test for it before touching the entry.
runtime::ArrayBase* WeekEditorFreeplayState::selectedEntry() const {
  auto* songs = R::list(weekFile, "songs");
  if (!songs || curSelected < 0 || curSelected >= songs->length()) return nullptr;
  return songs->at(curSelected).as<runtime::ArrayBase>();
}

void WeekEditorFreeplayState::create() {
  bg = MenuKit::picture("menuDesat");
  bg->setColor(0xFFFFFF);
  add(bg.get());
  grpSongs = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpSongs.get());

  auto* songs = R::list(weekFile, "songs");
  // An entry that is no list still gets a text and an icon, both with empty names. Skipping it
  // would shift the later ones and curSelected would point at the wrong song.
  for (int i = 0; songs && i < songs->length(); ++i) {
    auto* entry = songs->at(i).as<runtime::ArrayBase>();
    auto text = runtime::make<objects::Alphabet>(90, 320, entry ? R::asText(entry->at(0)) : std::string(), true);
    text->isMenuItem = true;
    text->targetY = i;
    grpSongs->add(text.get());
    // Names wider than 980 are squeezed to fit: a width of 1400 gives a scale of 0.7. Narrower
    // ones keep scale 1, and the inner maximum keeps an empty name from dividing by zero.
    text->set_scaleX(std::min(1.0, 980 / std::max(1.0, text->getWidth())));
    text->snapToPosition();
    auto icon = runtime::make<objects::HealthIcon>(entry ? R::asText(entry->at(1)) : std::string());
    icon->sprTracker = text;
    iconArray->items.push_back(icon);
    add(icon.get());
  }
  // The panel has to exist before changeSelection runs, because that fills the icon field and the
  // steppers made in addFreeplayUI.
  addEditorBox();
  changeSelection();
  FlxG::mouse->setVisible(true);
  MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
  UI_box = EditorKit::tabMenu({"Freeplay"}, 250, 200);
  UI_box->x = FlxG::width - UI_box->getWidth() - 100;
  UI_box->y = FlxG::height - UI_box->getHeight() - 60;
  addFreeplayUI();
  UI_box->setSelectedTabId("Freeplay");
  add(UI_box.get());

  auto strip = MenuKit::solid(0, 670, FlxG::width, 50, int(0xFF000000));
  strip->setAlpha(0.6);
  add(strip.get());

  WeekEditorFreeplayState* self = this;
  const double centre = (FlxG::width - flixel::ui::FlxButton::DEFAULT_WIDTH) / 2;
  add(EditorKit::button(centre - 120, 685, "Load Week", [] { WeekEditorState::loadWeek(); }).get());
  // The record goes along to the story page, so edits made here carry on there.
  add(EditorKit::button(centre, 685, "Story Mode", [self] {
        MusicBeatState::switchState(runtime::make<WeekEditorState>(self->weekFile));
      }).get());
  add(EditorKit::button(centre + 120, 685, "Save Week", [self] { WeekEditorState::saveWeek(self->weekFile); }).get());
}

void WeekEditorFreeplayState::addFreeplayUI() {
  auto tab = EditorKit::page("Freeplay");
  // Each stepper moves in steps of 20 between 0 and 255, starts at 255 and shows no decimals.
  bgColorStepperR = runtime::make<FlxUINumericStepper>(10, 40, 20, 255, 0, 255, 0);
  bgColorStepperG = runtime::make<FlxUINumericStepper>(80, 40, 20, 255, 0, 255, 0);
  bgColorStepperB = runtime::make<FlxUINumericStepper>(150, 40, 20, 255, 0, 255, 0);
  WeekEditorFreeplayState* self = this;
  auto copy = EditorKit::button(10, bgColorStepperR->y + 25, "Copy Color",
                                [self] { lime::system::Clipboard::setText(self->copyColor()); });
  auto paste =
      EditorKit::button(140, copy->y, "Paste Color", [self] { self->pasteColor(lime::system::Clipboard::getText()); });
  iconInputText = EditorKit::field(10, bgColorStepperR->y + 70, 100);
  auto hide = EditorKit::checkBox(10, iconInputText->y + 30, "Hide Week from Freeplay?", 100, {});
  // The tick is taken from the record before the callback is assigned, so this first fill can't
  // write back to the record.
  hide->setChecked(backend::Records::flag(R::get(weekFile, "hideFreeplay")));
  // The callback holds a plain pointer, since a Ref to the checkbox inside its own callback would
  // make the checkbox keep itself alive.
  flixel::addons::ui::FlxUICheckBox* box = hide.get();
  hide->callback =
      MenuKit::callback([self, box] { R::set(self->weekFile, "hideFreeplay", Dynamic(box->getChecked())); });

  tab->add(EditorKit::label(10, bgColorStepperR->y, "Selected background Color R/G/B:").get());
  tab->add(EditorKit::label(10, iconInputText->y, "Selected icon:").get());
  tab->add(bgColorStepperR.get());
  tab->add(bgColorStepperG.get());
  tab->add(bgColorStepperB.get());
  tab->add(copy.get());
  tab->add(paste.get());
  tab->add(iconInputText.get());
  tab->add(hide.get());
  UI_box->addGroup(tab.get());
}

// Reads the colour on screen rather than the song's entry, so the result is what tint last set:
// 0xFF8000 gives "255,128,0".
std::string WeekEditorFreeplayState::copyColor() const {
  const int rgb = bg->getColor();
  return std::to_string((rgb >> 16) & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
         std::to_string(rgb & 0xFF);
}

bool WeekEditorFreeplayState::pasteColor(const std::string& clipboard) {
  if (clipboard.empty()) return false;
  // Each piece loses its sign and is capped at 255, so "300,-20,7" gives 255, 20 and 7. A piece
  // without leading digits counts as 0.
  std::vector<int> values;
  std::stringstream pieces(R::trimmed(clipboard));
  std::string piece;
  while (std::getline(pieces, piece, ',')) values.push_back(std::min(255, std::abs(leadingInteger(piece))));
  // The count is tested before the first stepper is touched, so a short text can't leave a
  // half-changed colour. Values after the third are ignored.
  if (values.size() < 3) return false;
  bgColorStepperR->setValue(values[0]);
  bgColorStepperG->setValue(values[1]);
  bgColorStepperB->setValue(values[2]);
  updateBG();
  return true;
}

void WeekEditorFreeplayState::changeSelection(int change) {
  MenuKit::sound("scrollMenu", 0.4);
  const int count = grpSongs->length();
  // The selection wraps at both ends: with three songs, up from 0 goes to 2 and down from 2 goes
  // to 0. With no songs it ends at 0 or -1, which the checks below and selectedEntry turn away.
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  for (auto& icon : iconArray->items) icon->setAlpha(0.6);
  if (curSelected >= 0 && curSelected < iconArray->length()) iconArray->items[curSelected]->setAlpha(1);
  for (int k = 0; k < count; ++k) {
    objects::Alphabet* item = grpSongs->member(k);
    if (!item) continue;
    // The target is the distance from the selection: -1 for the song just above, 0 for the
    // selected one, 1 for the next.
    item->targetY = k - curSelected;
    item->setAlpha(item->targetY == 0 ? 1 : 0.6);
  }
  runtime::ArrayBase* entry = selectedEntry();
  // A week without songs leaves nothing to edit.
  if (!entry) return;
  runtime::trace(Dynamic(entry).toString());
  iconInputText->setInputText(R::asText(entry->at(1)));
  auto* colour = entry->at(2).as<runtime::ArrayBase>();
  bgColorStepperR->setValue(roundHalfUp(R::numberAt(colour, 0)));
  bgColorStepperG->setValue(roundHalfUp(R::numberAt(colour, 1)));
  bgColorStepperB->setValue(roundHalfUp(R::numberAt(colour, 2)));
  // Only looking at a song leaves its colour in the file as it was.
  tint();
}

void WeekEditorFreeplayState::tint() {
  // Clamping keeps each channel within its own eight bits; a larger value would spill into the
  // neighbouring channel. 255, 128 and 0 pack to 0xFF8000.
  auto channel = [](const FlxUINumericStepper& s) { return std::clamp(roundHalfUp(s.getValue()), 0, 255); };
  bg->setColor((channel(*bgColorStepperR) << 16) | (channel(*bgColorStepperG) << 8) | channel(*bgColorStepperB));
}

void WeekEditorFreeplayState::updateBG() {
  // Without a song nothing is written, but the background still takes the steppers' colour.
  if (runtime::ArrayBase* entry = selectedEntry()) {
    // A short entry of an opened file gets the icon the field shows rather than a hole.
    if (entry->length() < 2) entry->setAt(1, Dynamic(iconInputText->getText()));
    // Written as a new list of three: an opened file's colour may have been anything.
    const std::vector<Dynamic> rgb{roundHalfUp(bgColorStepperR->getValue()), roundHalfUp(bgColorStepperG->getValue()),
                                   roundHalfUp(bgColorStepperB->getValue())};
    entry->setAt(2, Dynamic(runtime::make<runtime::Array>(rgb)));
  }
  tint();
}

void WeekEditorFreeplayState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic&, const Dynamic&) {
  if (id == flixel::addons::ui::FlxUIInputText::CHANGE_EVENT && sender == iconInputText.get()) {
    runtime::ArrayBase* entry = selectedEntry();
    if (!entry) return;
    entry->setAt(1, Dynamic(iconInputText->getText()));
    // A non-null entry already proves that curSelected is not negative, so only the upper bound is
    // tested.
    if (curSelected < iconArray->length()) iconArray->items[curSelected]->changeIcon(iconInputText->getText());
  } else if (id == FlxUINumericStepper::CHANGE_EVENT &&
             (sender == bgColorStepperR.get() || sender == bgColorStepperG.get() || sender == bgColorStepperB.get())) {
    updateBG();
  }
}

void WeekEditorFreeplayState::update(double elapsed) {
  // The list and icons are built only in create, so a loaded week needs a new page rather than a
  // refill.
  if (!WeekEditorState::loadedWeek.isNull()) {
    MusicBeatState::update(elapsed);
    flixel::addons::transition::FlxTransitionableState::skipNextTransIn = true;
    flixel::addons::transition::FlxTransitionableState::skipNextTransOut = true;
    MusicBeatState::switchState(runtime::make<WeekEditorFreeplayState>(WeekEditorState::loadedWeek));
    // Cleared after the new page has received the record; left set, it would make that page
    // replace itself again on its first update.
    WeekEditorState::loadedWeek = Dynamic();
    return;
  }
  EditorKit::Fields fields;
  fields.items.push_back(iconInputText);
  // While the icon field has the typing, Escape and the up and down keys must not leave the page
  // or move the selection.
  if (!EditorKit::typing(fields)) {
    if (FlxG::keys->justPressed(flixel::input::keyboard::FlxKey::ESCAPE)) EditorKit::leave();
    if (get_controls()->UI_UP_P()) changeSelection(-1);
    if (get_controls()->UI_DOWN_P()) changeSelection(1);
  }
  MusicBeatState::update(elapsed);
}

}  // namespace states::editors

// Makes the page creatable and reachable by name at run time. Argument defaults are repeated here
// because a method pointer doesn't carry them.
VORTA_REGISTER(states::editors::WeekEditorFreeplayState, "states.editors.WeekEditorFreeplayState",
               backend::MusicBeatState) {
  using runtime::Dynamic;
  using states::editors::WeekEditorFreeplayState;
  b.ctor<Dynamic>(runtime::arg("weekFile") = Dynamic())
      .field("weekFile", &WeekEditorFreeplayState::weekFile)
      .field("bg", &WeekEditorFreeplayState::bg)
      .field("grpSongs", &WeekEditorFreeplayState::grpSongs)
      .field("iconArray", &WeekEditorFreeplayState::iconArray)
      .field("curSelected", &WeekEditorFreeplayState::curSelected)
      .field("UI_box", &WeekEditorFreeplayState::UI_box)
      .field("bgColorStepperR", &WeekEditorFreeplayState::bgColorStepperR)
      .field("bgColorStepperG", &WeekEditorFreeplayState::bgColorStepperG)
      .field("bgColorStepperB", &WeekEditorFreeplayState::bgColorStepperB)
      .field("iconInputText", &WeekEditorFreeplayState::iconInputText)
      .method("create", [](WeekEditorFreeplayState& s) { s.create(); })
      .method("update", [](WeekEditorFreeplayState& s, double e) { s.update(e); })
      .method("changeSelection", &WeekEditorFreeplayState::changeSelection, runtime::arg("change") = 0)
      .method("updateBG", &WeekEditorFreeplayState::updateBG);
}
