/*
 * Edits a story-mode week beside a live preview of its menu screen. The record in weekFile is the
 * source of truth: reloadAllShit copies it into the fields and preview, while getEvent and the
 * checkbox callbacks write edits back and refresh the part of the preview they touch. The week's
 * file name is not in the record but in a static, which both editor pages share when loading and
 * saving. Loading is asynchronous in form: loadWeek's callback leaves the record in loadedWeek,
 * and the running page takes it up in its next update.
 */
#include "states/editors/WeekEditorState.h"

#include <sstream>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/StringMethods.h"
#include "states/MenuKit.h"
#include "states/editors/EditorFileExchange.h"
#include "states/editors/EditorRecord.h"
#include "states/editors/WeekEditorFreeplayState.h"
#include "states/editors/EditorNotice.h"

namespace states::editors {

using flixel::FlxG;
using flixel::addons::ui::FlxUIInputText;
using runtime::Dynamic;
using runtime::Ref;
using R = EditorRecord;

// Static so that the name survives the switch between the story and free-play pages; saveWeek
// builds the file name from it.
std::string WeekEditorState::weekFileName = "week1";
// A one-place mailbox from loadWeek to the running page: null means nothing is waiting, and the
// page that takes the record sets it back to null.
Dynamic WeekEditorState::loadedWeek;
// Set by loadWeek's callbacks: false when a record was delivered, true when the other callback ran
// instead.
bool WeekEditorState::loadError = false;

// A fresh launch has opened no week.
[[maybe_unused]] const bool kFreshWeekEditor = runtime::Resettables::add([] {
  WeekEditorState::weekFileName = "week1";
  WeekEditorState::loadedWeek = Dynamic();
  WeekEditorState::loadError = false;
});

namespace {

std::string upper(const std::string& s) { return std::string(runtime::stringToUpperCase(runtime::String(s)).view()); }

// Makes a new list on each call, so songs given the default colour don't share one list that an
// edit in place would change for all of them.
Dynamic purple() { return Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{146, 113, 253})); }

// The name of entry i of a list of names, null when it holds no text (the menu
// character's default then).
Dynamic nameAt(const runtime::ArrayBase* list, int i) {
  // A missing list or one with too few names also gives null. An empty string is still text and is
  // returned as it is.
  if (!list || i >= list->length()) return Dynamic();
  Dynamic v = list->at(i);
  return v.isString() ? v : Dynamic();
}

}  // namespace

EditorFileExchange& WeekEditorState::exchange() {
  // Shared by both pages and alive for the whole run, like the dialogs it waits for.
  static auto* shared = new EditorFileExchange();
  return *shared;
}

// A page opened with a record keeps the current file name, which is how the name outlives a visit
// to the free-play page. Without a record the default week and the default name go together.
WeekEditorState::WeekEditorState(const Dynamic& given) : weekFile(backend::WeekData::createWeekFile()) {
  if (R::isRecord(given))
    weekFile = given;
  else
    weekFileName = "week1";
}

// Fields made here are also put on the list that update checks for typing. A field made directly
// with EditorKit::field would miss it, and Escape pressed while typing in it would leave the
// editor.
Ref<FlxUIInputText> WeekEditorState::addField(double x, double y, double width) {
  auto field = EditorKit::field(x, y, width);
  blockPressWhileTypingOn->items.push_back(field);
  return field;
}

// Builds the preview first, then the panel, then fills both from the record. Later additions are
// drawn over earlier ones, so the order of the add calls decides what covers what.
void WeekEditorState::create() {
  const double W = FlxG::width;
  const bool smooth = backend::ClientPrefs::smoothing();
  txtWeekTitle = runtime::make<flixel::text::FlxText>(W * 0.7, 10, 0, "", 32);
  txtWeekTitle->setFormat("VCR OSD Mono", 32, int(0xFFFFFFFF), "right");
  txtWeekTitle->setAlpha(0.7);

  Dynamic atlas = backend::Paths::getSparrowAtlas("campaign_menu_UI_assets");
  auto band = MenuKit::solid(0, 56, FlxG::width, 386, int(0xFFF9CF51));
  bgSprite = runtime::make<flixel::FlxSprite>(0, 56);
  bgSprite->antialiasing = smooth;

  weekThing = runtime::make<objects::MenuItem>(0, bgSprite->y + 396, weekFileName);
  // The title starts at 56 + 396 = 452 and moves down by its own height plus 20, so a title 100
  // high ends up at 572.
  weekThing->y += weekThing->getHeight() + 20;
  weekThing->antialiasing = smooth;
  add(weekThing.get());
  add(MenuKit::solid(0, 0, FlxG::width, 56, int(0xFF000000)).get());

  grpWeekCharacters = runtime::make<flixel::group::FlxTypedGroup<objects::MenuCharacter>>();
  lock = runtime::make<flixel::FlxSprite>();
  // Without the atlas the cast gives null and the lock is left without these frames, while the
  // rest of the page is still built.
  if (auto* frames = atlas.as<flixel::graphics::frames::FlxFramesCollection>())
    lock->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(frames));
  lock->animation->addByPrefix("lock", "lock");
  lock->animation->play("lock");
  lock->antialiasing = smooth;
  add(lock.get());

  missingFileText = runtime::make<flixel::text::FlxText>(0, 0, W, "");
  missingFileText->setFormat(backend::Paths::font("vcr.ttf"), 24, int(0xFFFFFFFF), "center",
                             flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  missingFileText->setBorderSize(2);
  missingFileText->visible = false;
  add(missingFileText.get());

  auto* characters = R::list(weekFile, "weekCharacters");
  // Three places are made whatever the record holds, with null names for the missing ones. On a
  // screen 1280 wide they start at 170, 490 and 810.
  for (int i = 0; i < 3; ++i) {
    auto character = runtime::make<objects::MenuCharacter>(W * 0.25 * (i + 1) - 150, nameAt(characters, i));
    character->y += 70;
    grpWeekCharacters->add(character.get());
  }
  // The coloured band goes in before the background picture, so it shows wherever the picture is
  // hidden, and the characters come last to stand in front of both.
  add(band.get());
  add(bgSprite.get());
  add(grpWeekCharacters.get());

  auto tracksLabel = MenuKit::picture("Menu_Tracks", W * 0.07, bgSprite->y + 435);
  add(tracksLabel.get());
  txtTracklist = runtime::make<flixel::text::FlxText>(W * 0.05, tracksLabel->y + 60, 0, "", 32);
  txtTracklist->setAlignment("center");
  txtTracklist->setFont(backend::Paths::font("vcr.ttf"));
  txtTracklist->setColor(int(0xFFE55777));
  add(txtTracklist.get());
  add(txtWeekTitle.get());

  addEditorBox();
  // Comes after addEditorBox because it writes to the fields and checkboxes of both tabs.
  reloadAllShit();
  FlxG::mouse->setVisible(true);
  MusicBeatState::create();
}

void WeekEditorState::addEditorBox() {
  UI_box = EditorKit::tabMenu({"Week", "Other"}, 250, 375);
  UI_box->x = FlxG::width - UI_box->getWidth();
  UI_box->y = FlxG::height - UI_box->getHeight();
  addWeekUI();
  addOtherUI();
  UI_box->setSelectedTabId("Week");
  add(UI_box.get());

  // The buttons outlive nothing they call: the page owns them.
  WeekEditorState* self = this;
  const double centre = (FlxG::width - flixel::ui::FlxButton::DEFAULT_WIDTH) / 2;
  add(EditorKit::button(centre - 120, 650, "Load Week", [] { loadWeek(); }).get());
  // The free-play page gets this page's record, so edits not yet saved to disk go with it.
  add(EditorKit::button(centre, 650, "Freeplay", [self] {
        MusicBeatState::switchState(runtime::make<WeekEditorFreeplayState>(self->weekFile));
      }).get());
  add(EditorKit::button(centre + 120, 650, "Save Week", [self] { saveWeek(self->weekFile); }).get());
}

void WeekEditorState::addWeekUI() {
  auto tab = EditorKit::page("Week");
  songsInputText = addField(10, 30, 200);
  opponentInputText = addField(10, songsInputText->y + 40, 70);
  boyfriendInputText = addField(opponentInputText->x + 75, opponentInputText->y, 70);
  girlfriendInputText = addField(boyfriendInputText->x + 75, opponentInputText->y, 70);
  backgroundInputText = addField(10, opponentInputText->y + 40, 120);
  displayNameInputText = addField(10, backgroundInputText->y + 60, 200);
  weekNameInputText = addField(10, displayNameInputText->y + 60, 150);
  weekFileInputText = addField(10, weekNameInputText->y + 40, 100);
  // Uses the title, the lock and the missing-file text, which create made before the panel. It
  // runs again from reloadAllShit once the field holds the week's file name.
  reloadWeekThing();

  WeekEditorState* self = this;
  // The callback looks the checkbox up through the page when it is clicked, since the member is
  // not yet assigned while the lambda is being made.
  hideCheckbox = EditorKit::checkBox(10, weekFileInputText->y + 40, "Hide Week from Story Mode?", 100, [self] {
    R::set(self->weekFile, "hideStoryMode", Dynamic(self->hideCheckbox->getChecked()));
  });

  tab->add(EditorKit::label(songsInputText->x, songsInputText->y, "Songs:").get());
  tab->add(EditorKit::label(opponentInputText->x, opponentInputText->y, "Characters:").get());
  tab->add(EditorKit::label(backgroundInputText->x, backgroundInputText->y, "Background Asset:").get());
  tab->add(EditorKit::label(displayNameInputText->x, displayNameInputText->y, "Display Name:").get());
  tab->add(EditorKit::label(weekNameInputText->x, weekNameInputText->y, "Week Name (for Reset Score Menu):").get());
  tab->add(EditorKit::label(weekFileInputText->x, weekFileInputText->y, "Week File:").get());
  for (auto* field :
       {songsInputText.get(), opponentInputText.get(), boyfriendInputText.get(), girlfriendInputText.get(),
        backgroundInputText.get(), displayNameInputText.get(), weekNameInputText.get(), weekFileInputText.get()})
    tab->add(field);
  tab->add(hideCheckbox.get());
  UI_box->addGroup(tab.get());
}

void WeekEditorState::addOtherUI() {
  auto tab = EditorKit::page("Other");
  WeekEditorState* self = this;
  // The box states the opposite of what the record stores: ticking "Week starts Locked" writes
  // startUnlocked as false. The preview's lock follows at once.
  lockedCheckbox = EditorKit::checkBox(10, 30, "Week starts Locked", 100, [self] {
    const bool locked = self->lockedCheckbox->getChecked();
    R::set(self->weekFile, "startUnlocked", Dynamic(!locked));
    self->lock->visible = locked;
    // Only the opacity changes here; the hiddenUntilUnlocked value in the record stays as it was.
    self->hiddenUntilUnlockCheckbox->setAlpha(locked ? 1 : 0.4);
  });
  hiddenUntilUnlockCheckbox = EditorKit::checkBox(10, lockedCheckbox->y + 25, "Hidden until Unlocked", 110, [self] {
    R::set(self->weekFile, "hiddenUntilUnlocked", Dynamic(self->hiddenUntilUnlockCheckbox->getChecked()));
  });
  hiddenUntilUnlockCheckbox->setAlpha(0.4);
  weekBeforeInputText = addField(10, hiddenUntilUnlockCheckbox->y + 55, 100);
  difficultiesInputText = addField(10, weekBeforeInputText->y + 60, 200);

  tab->add(EditorKit::label(weekBeforeInputText->x, weekBeforeInputText->y,
                            "Week File name of the Week you have\nto finish for Unlocking:", 28)
               .get());
  tab->add(EditorKit::label(difficultiesInputText->x, difficultiesInputText->y, "Difficulties:", 20).get());
  tab->add(EditorKit::label(difficultiesInputText->x, difficultiesInputText->y,
                            "Default difficulties are \"Easy, Normal, Hard\"\nwithout quotes.", -20)
               .get());
  tab->add(weekBeforeInputText.get());
  tab->add(difficultiesInputText.get());
  tab->add(hiddenUntilUnlockCheckbox.get());
  tab->add(lockedCheckbox.get());
  UI_box->addGroup(tab.get());
}

// The counterpart of applySongNames. An entry that is no list gives an empty name instead of being
// skipped, so three songs with a bad middle one read "A, , C" and each name keeps its position.
std::string WeekEditorState::songNamesText(const Dynamic& week) {
  std::string out;
  auto* songs = R::list(week, "songs");
  for (int i = 0; songs && i < songs->length(); ++i) {
    if (i > 0) out += ", ";
    auto* entry = songs->at(i).as<runtime::ArrayBase>();
    out += entry ? R::asText(entry->at(0)) : std::string();
  }
  return out;
}

// Names are matched to songs by position, not by text. Typing "new, a, b" over the songs a and b
// puts "new" on a's icon and colour, "a" on b's, and gives "b" a fresh entry with the defaults.
void WeekEditorState::applySongNames(const Dynamic& week, const std::string& fieldText) {
  // Splitting "a,b," yields only "a" and "b", and an empty text yields nothing, so the missing
  // empty name is added after the loop. The list therefore holds at least one name, and the week
  // at least one song.
  std::vector<std::string> names;
  std::stringstream pieces(R::trimmed(fieldText));
  std::string piece;
  while (std::getline(pieces, piece, ',')) names.push_back(R::trimmed(piece));
  // A text ending in a comma still names an empty song after it, and no text names one.
  if (names.empty() || (!fieldText.empty() && R::trimmed(fieldText).ends_with(','))) names.emplace_back();

  // The list is made ready before any entry is changed; if there is none to be had, the week is
  // left alone.
  runtime::ArrayBase* songs = R::ensureList(week, "songs");
  if (!songs) return;
  while (songs->length() > static_cast<int>(names.size())) songs->pop();
  for (size_t i = 0; i < names.size(); ++i) {
    const int at = static_cast<int>(i);
    auto* entry = at < songs->length() ? songs->at(at).as<runtime::ArrayBase>() : nullptr;
    if (!entry) {
      // A new song, or an entry of an opened file that was no list: the default look.
      auto made = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(names[i]), Dynamic("dad"), purple()});
      // Indexes rise one at a time, so a new song always lands directly after the last one and
      // leaves no gap.
      songs->setAt(at, Dynamic(made));
      continue;
    }
    entry->setAt(0, Dynamic(names[i]));
    // An entry without an icon gets the default icon and colour together. One that has an icon
    // keeps its colour untouched, whatever it holds.
    if (entry->at(1).isNull()) {
      entry->setAt(1, Dynamic("dad"));
      entry->setAt(2, purple());
    }
  }
}

void WeekEditorState::setText(const char* key, const std::string& text) { R::set(weekFile, key, Dynamic(text)); }

// Typed text goes into the record as it changes, trimmed at both ends. The field is recognised by
// its pointer, so a new input needs its own branch here as well as its place on a tab.
void WeekEditorState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic&, const Dynamic&) {
  if (id != FlxUIInputText::CHANGE_EVENT) return;
  auto* field = dynamic_cast<FlxUIInputText*>(sender);
  if (!field) return;
  const std::string text = R::trimmed(field->getText());
  // The file name is no part of the record, so it goes to the static that saving uses.
  if (field == weekFileInputText.get()) {
    weekFileName = text;
    reloadWeekThing();
  } else if (field == opponentInputText.get() || field == boyfriendInputText.get() ||
             field == girlfriendInputText.get()) {
    // An edit to one of the three rewrites all three names, so a list that was missing or too
    // short comes out with opponent, boyfriend and girlfriend at 0, 1 and 2, the order updateText
    // reads.
    runtime::ArrayBase* characters = R::ensureList(weekFile, "weekCharacters");
    if (!characters) return;
    characters->setAt(0, Dynamic(R::trimmed(opponentInputText->getText())));
    characters->setAt(1, Dynamic(R::trimmed(boyfriendInputText->getText())));
    characters->setAt(2, Dynamic(R::trimmed(girlfriendInputText->getText())));
    updateText();
  } else if (field == backgroundInputText.get()) {
    setText("weekBackground", text);
    reloadBG();
  } else if (field == displayNameInputText.get()) {
    setText("storyName", text);
    updateText();
  } else if (field == weekNameInputText.get()) {
    setText("weekName", text);
  } else if (field == songsInputText.get()) {
    applySongNames(weekFile, text);
    updateText();
  } else if (field == weekBeforeInputText.get()) {
    setText("weekBefore", text);
  } else if (field == difficultiesInputText.get()) {
    setText("difficulties", text);
  }
}

// Copies the whole record into the panel, then redraws the preview. The fields must be filled
// first, because reloadWeekThing takes the title's name from its field and not from the static.
void WeekEditorState::reloadAllShit() {
  songsInputText->setInputText(songNamesText(weekFile));
  backgroundInputText->setInputText(R::text(weekFile, "weekBackground"));
  displayNameInputText->setInputText(R::text(weekFile, "storyName"));
  weekNameInputText->setInputText(R::text(weekFile, "weekName"));
  weekFileInputText->setInputText(weekFileName);
  auto* characters = R::list(weekFile, "weekCharacters");
  opponentInputText->setInputText(R::asText(nameAt(characters, 0)));
  boyfriendInputText->setInputText(R::asText(nameAt(characters, 1)));
  girlfriendInputText->setInputText(R::asText(nameAt(characters, 2)));
  hideCheckbox->setChecked(backend::Records::flag(R::get(weekFile, "hideStoryMode")));
  weekBeforeInputText->setInputText(R::text(weekFile, "weekBefore"));
  difficultiesInputText->setInputText(R::text(weekFile, "difficulties"));
  // Turned round to match the checkbox, which asks whether the week is locked. The lock and the
  // dimming of the second box are then derived from the tick.
  lockedCheckbox->setChecked(!backend::Records::flag(R::get(weekFile, "startUnlocked")));
  lock->visible = lockedCheckbox->getChecked();
  hiddenUntilUnlockCheckbox->setChecked(backend::Records::flag(R::get(weekFile, "hiddenUntilUnlocked")));
  hiddenUntilUnlockCheckbox->setAlpha(lockedCheckbox->getChecked() ? 1 : 0.4);
  reloadBG();
  reloadWeekThing();
  updateText();
}

void WeekEditorState::reloadBG() {
  // Shown again first, since an earlier empty or missing name may have hidden it.
  bgSprite->visible = true;
  const std::string name = R::text(weekFile, "weekBackground");
  if (name.empty()) {
    bgSprite->visible = false;
    return;
  }
  // The existence test refuses names that climb out of the game's folders.
  const std::string key = "menubackgrounds/menu_" + name;
  // The test wants the path with folder and extension, the loader only the key: for "stage" these
  // are "images/menubackgrounds/menu_stage.png" and "menubackgrounds/menu_stage".
  if (backend::Paths::fileExists("images/" + key + ".png", "IMAGE"))
    bgSprite->loadGraphic(backend::Paths::image(key));
  else
    bgSprite->visible = false;
}

void WeekEditorState::reloadWeekThing() {
  weekThing->visible = true;
  missingFileText->visible = false;
  // Before addWeekUI has made the field the name counts as empty, and an empty name is shown as a
  // missing file without asking the disk.
  const std::string name = weekFileInputText ? R::trimmed(weekFileInputText->getText()) : std::string();
  if (!name.empty() && backend::Paths::fileExists("images/storymenu/" + name + ".png", "IMAGE")) {
    weekThing->loadGraphic(backend::Paths::image("storymenu/" + name));
  } else {
    weekThing->visible = false;
    missingFileText->visible = true;
    missingFileText->setText("MISSING FILE: images/storymenu/" + name + ".png");
  }
  // Has to follow the graphic's loading, because both the centring and the lock's place depend on
  // the title's width.
  recalculateStuffPosition();
  EditorKit::presence("Week Editor", "Editting: " + weekFileName);
}

void WeekEditorState::updateText() {
  auto* characters = R::list(weekFile, "weekCharacters");
  // Position i in the group belongs to name i in the record; a missing name is passed on as null.
  for (int i = 0; i < grpWeekCharacters->length(); ++i)
    if (auto* character = grpWeekCharacters->member(i)) character->changeCharacter(nameAt(characters, i));

  std::string tracks;
  auto* songs = R::list(weekFile, "songs");
  for (int i = 0; songs && i < songs->length(); ++i) {
    auto* entry = songs->at(i).as<runtime::ArrayBase>();
    tracks += (entry ? R::asText(entry->at(0)) : std::string()) + "\n";
  }
  txtTracklist->setText(upper(tracks));
  // 0x01 centres on the horizontal axis only. The text must be set before this, as its width
  // decides the place; the list then moves left by 35% of the screen, 448 on a width of 1280.
  txtTracklist->screenCenter(0x01);
  txtTracklist->x -= FlxG::width * 0.35;

  txtWeekTitle->setText(upper(R::text(weekFile, "storyName")));
  // Worked out again after each change so that the right edge stays 10 from the screen's edge: a
  // title 300 wide starts at 970 on a width of 1280.
  txtWeekTitle->x = FlxG::width - (txtWeekTitle->getWidth() + 10);
}

void WeekEditorState::recalculateStuffPosition() {
  // The title is centred first because the lock is measured from it. On a width of 1280, a title
  // 400 wide sits at 440 and the lock at 850, 10 past its right edge.
  weekThing->screenCenter(0x01);
  lock->x = weekThing->getWidth() + 10 + weekThing->x;
}

void WeekEditorState::update(double elapsed) {
  // Unlike the free-play page, this one takes a loaded week in place, as its widgets don't depend
  // on the number of songs. The file name was set along with the record, so the refill shows the
  // new name too.
  if (!loadedWeek.isNull()) {
    weekFile = loadedWeek;
    loadedWeek = Dynamic();
    reloadAllShit();
  }
  if (!EditorKit::typing(*blockPressWhileTypingOn) && FlxG::keys->justPressed(flixel::input::keyboard::FlxKey::ESCAPE))
    EditorKit::leave();
  MusicBeatState::update(elapsed);
  // Set after the base update so that the lock and the missing-file text follow any move the title
  // made in this frame.
  lock->y = weekThing->y;
  missingFileText->y = weekThing->y + 36;
}

// The filter for opened files: a record must have both keys. It doesn't look at the songs or at
// the type of either value, which is why the readers above check for null lists and entries.
bool WeekEditorState::isWeekFile(const Dynamic& record) {
  return R::isRecord(record) && EditorFileExchange::present(record, "weekCharacters") &&
         EditorFileExchange::present(record, "weekName");
}

void WeekEditorState::loadWeek() {
  // The callbacks capture no page and write only to statics, so the result reaches whichever of
  // the two pages is running when they are called.
  exchange().open(
      isWeekFile,
      [](const Dynamic& record, const std::string& name) {
        loadedWeek = record;
        loadError = false;
        weekFileName = name;
      },
      [] {
        loadError = true;
        loadedWeek = Dynamic();
      });
}

void WeekEditorState::saveWeek(const Dynamic& week) {
  // A blank name would make a file called just ".json", so saving stops with a notice. Otherwise
  // "week1" is saved as "week1.json".
  if (R::trimmed(weekFileName).empty()) {
    EditorNotice::post("Type the week's file name before saving", true);
    return;
  }
  exchange().save(week, weekFileName + ".json");
}

}  // namespace states::editors

// Makes the page and its statics reachable by name at run time. A member that is renamed in the
// class keeps its outside name only as long as the string here stays the same.
VORTA_REGISTER(states::editors::WeekEditorState, "states.editors.WeekEditorState", backend::MusicBeatState) {
  using runtime::Dynamic;
  using states::editors::WeekEditorState;
  b.ctor<Dynamic>(runtime::arg("weekFile") = Dynamic())
      .staticField("weekFileName", &WeekEditorState::weekFileName)
      .staticField("loadedWeek", &WeekEditorState::loadedWeek)
      .staticField("loadError", &WeekEditorState::loadError)
      .staticProp("_file", [] { return Dynamic(WeekEditorState::exchange().file()); })
      .field("txtWeekTitle", &WeekEditorState::txtWeekTitle)
      .field("bgSprite", &WeekEditorState::bgSprite)
      .field("lock", &WeekEditorState::lock)
      .field("txtTracklist", &WeekEditorState::txtTracklist)
      .field("grpWeekCharacters", &WeekEditorState::grpWeekCharacters)
      .field("weekThing", &WeekEditorState::weekThing)
      .field("missingFileText", &WeekEditorState::missingFileText)
      .field("weekFile", &WeekEditorState::weekFile)
      .field("UI_box", &WeekEditorState::UI_box)
      .field("blockPressWhileTypingOn", &WeekEditorState::blockPressWhileTypingOn)
      .field("songsInputText", &WeekEditorState::songsInputText)
      .field("backgroundInputText", &WeekEditorState::backgroundInputText)
      .field("displayNameInputText", &WeekEditorState::displayNameInputText)
      .field("weekNameInputText", &WeekEditorState::weekNameInputText)
      .field("weekFileInputText", &WeekEditorState::weekFileInputText)
      .field("opponentInputText", &WeekEditorState::opponentInputText)
      .field("boyfriendInputText", &WeekEditorState::boyfriendInputText)
      .field("girlfriendInputText", &WeekEditorState::girlfriendInputText)
      .field("hideCheckbox", &WeekEditorState::hideCheckbox)
      .field("weekBeforeInputText", &WeekEditorState::weekBeforeInputText)
      .field("difficultiesInputText", &WeekEditorState::difficultiesInputText)
      .field("lockedCheckbox", &WeekEditorState::lockedCheckbox)
      .field("hiddenUntilUnlockCheckbox", &WeekEditorState::hiddenUntilUnlockCheckbox)
      .method("create", [](WeekEditorState& s) { s.create(); })
      .method("update", [](WeekEditorState& s, double e) { s.update(e); })
      .method("reloadAllShit", &WeekEditorState::reloadAllShit)
      .method("reloadBG", &WeekEditorState::reloadBG)
      .method("reloadWeekThing", &WeekEditorState::reloadWeekThing)
      .method("updateText", &WeekEditorState::updateText)
      .method("recalculateStuffPosition", &WeekEditorState::recalculateStuffPosition)
      .staticMethod("loadWeek", &WeekEditorState::loadWeek)
      .staticMethod("saveWeek", [](Dynamic week) { WeekEditorState::saveWeek(week); });
}
