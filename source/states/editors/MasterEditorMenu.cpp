/*
 * Runs the menu that leads to the editors. A fixed table of entries supplies the visible list, and
 * the chosen entry's text is looked up in it again to find the screen class to build by name. Up
 * and down only move an index, which update() turns into row positions and opacity every frame;
 * left and right switch the current mod folder at once. Accepting builds the editor, sends it
 * through the loading step where the table asks for it, and switches to it.
 */
#include "states/editors/MasterEditorMenu.h"

#include <cctype>

#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/Character.h"
#include "runtime/ClassBuilder.h"
#include "states/FreeplayState.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/play/PlayKit.h"

namespace states::editors {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// `text` is both the label and the key: openEditor() and argumentsFor() compare against it, so a
// renamed entry must be changed in argumentsFor() too.
struct Entry {
  const char* text;
  const char* screen;
  bool throughLoading;  // handed to the loading step first, which sets the asset folder
};

// The entries in menu order; each editor is found by its class name.
constexpr Entry kEntries[] = {
    {"Chart Editor", "states.editors.ChartingState", true},
    {"Character Editor", "states.editors.CharacterEditorState", true},
    {"Week Editor", "states.editors.WeekEditorState", false},
    {"Menu Character Editor", "states.editors.MenuCharacterEditorState", false},
    {"Dialogue Editor", "states.editors.DialogueEditorState", true},
    {"Dialogue Portrait Editor", "states.editors.DialogueCharacterEditorState", true},
    {"Note Splash Debug", "states.editors.NoteSplashDebugState", true},
};

// The arguments an editor is made with from here.
std::vector<Dynamic> argumentsFor(std::string_view entry) {
  // The arguments must fit the constructor of the screen named in the table, as the screen is made
  // by name with this list; entries not named here are made without arguments.
  if (entry == "Character Editor") return {Dynamic(objects::Character::DEFAULT_CHARACTER), Dynamic(false)};
  if (entry == "Week Editor") return {Dynamic()};
  return {};
}

// Jumps to the opposite end instead of taking a remainder: with 7 entries, -1 gives 6 and 7 gives
// 0, but 5 + 3 = 8 also gives 0, not 1. An empty list gives 0, so callers must still check the
// length before indexing.
int wrap(int value, int count) {
  if (count <= 0) return 0;
  if (value < 0) return count - 1;
  if (value >= count) return 0;
  return value;
}

}  // namespace

MasterEditorMenu::MasterEditorMenu()
    : options(runtime::make<runtime::TypedArray<std::string>>()), directories(runtime::make<runtime::Array>()) {
  for (const Entry& e : kEntries) options->items.emplace_back(e.text);
  // The null in slot 0 is the "no mod folder" choice; create() appends the folders behind it.
  directories->push(Dynamic());
}

void MasterEditorMenu::create() {
  FlxG::camera()->bgColor = int(0xFF000000);
  backend::DiscordClient::changePresence("Editors Main Menu", Dynamic());

  auto bg = runtime::make<flixel::FlxSprite>();
  bg->loadGraphic(backend::Paths::image("menuDesat"));
  bg->scrollFactor->set(0, 0);
  bg->setColor(int(0xFF353535));
  add(bg.get());

  grpTexts = runtime::make<TextGroup>();
  add(grpTexts.get());
  for (size_t i = 0; i < options->items.size(); ++i) {
    auto text = runtime::make<objects::Alphabet>(90, 320, options->items[i], true);
    text->isMenuItem = true;
    // The row's target is set before snapToPosition(), so the row starts in its place instead of
    // gliding there.
    text->targetY = static_cast<int>(i);
    grpTexts->add(text.get());
    text->snapToPosition();
  }

  auto bar = runtime::make<flixel::FlxSprite>(0, FlxG::height - 42);
  bar->makeGraphic(FlxG::width, 42, int(0xFF000000));
  bar->setAlpha(0.6);
  add(bar.get());

  directoryTxt = runtime::make<flixel::text::FlxText>(bar->x, bar->y + 4, FlxG::width, "", 32);
  directoryTxt->setFormat(backend::Paths::font("vcr.ttf"), 32, int(0xFFFFFFFF), "center");
  directoryTxt->scrollFactor->set(0, 0);
  add(directoryTxt.get());

  for (const std::string& folder : backend::Mods::getModDirectories()) directories->push(Dynamic(folder));
  const std::string& current = backend::Mods::currentModDirectory;
  // Starts at 1 to pass over the null slot. If the current folder is not in the list, curDirectory
  // stays 0, the choice without a folder.
  for (int i = 1; i < directories->length(); ++i) {
    if (directories->at(i).toString() == current) {
      curDirectory = i;
      break;
    }
  }
  // Called with no change, to apply the starting choice and fill the label; directoryTxt must
  // exist by now.
  changeDirectory();
  changeSelection();

  FlxG::mouse->setVisible(false);
  MusicBeatState::create();
}

void MasterEditorMenu::update(double elapsed) {
  auto* controls = get_controls();
  if (controls->UI_UP_P()) changeSelection(-1);
  if (controls->UI_DOWN_P()) changeSelection(1);
  if (controls->UI_LEFT_P()) changeDirectory(-1);
  if (controls->UI_RIGHT_P()) changeDirectory(1);
  if (controls->BACK()) MusicBeatState::switchState(runtime::make<MainMenuState>());
  if (controls->ACCEPT() && curSelected >= 0 && curSelected < static_cast<int>(options->items.size()))
    openEditor(options->items[curSelected]);

  // Rows are placed relative to the selection: with curSelected 2, row 0 gets target -2 and row 3
  // gets 1. Only the row at target 0 is fully opaque.
  for (int k = 0; k < grpTexts->length(); ++k) {
    objects::Alphabet* item = grpTexts->member(k);
    if (!item) continue;
    item->targetY = k - curSelected;
    item->setAlpha(item->targetY == 0 ? 1 : 0.6);
  }
  MusicBeatState::update(elapsed);
}

void MasterEditorMenu::openEditor(const std::string& entry) {
  const Entry* chosen = nullptr;
  for (const Entry& e : kEntries)
    if (entry == e.text) chosen = &e;
  if (!chosen) return;
  // Checked before anything is built or switched, so an entry without its screen leaves the menu
  // and its music as they were.
  if (!PlayKit::screenExists(chosen->screen)) {
    // Another part of the game builds that editor; until then the menu stays.
    PlayKit::traceMissingOnce(chosen->screen, "the editors menu stays");
    return;
  }
  const std::vector<Dynamic> args = argumentsFor(entry);
  Ref<flixel::FlxState> next = MenuKit::screenNamed(chosen->screen, args);
  if (!next) return;
  // The loading step returns the state to switch to, which replaces the editor as the target.
  if (chosen->throughLoading) next = LoadingState::getNextState(next, false);
  MusicBeatState::switchState(next);
  // The menu music is muted, not stopped, and only once an editor has really been made; the early
  // returns above leave it audible.
  if (auto& music = FlxG::sound->music; music && music->getPlaying()) music->setVolume(0);
  FreeplayState::destroyFreeplayVocals();
}

void MasterEditorMenu::changeSelection(int change) {
  MenuKit::sound("scrollMenu", 0.4);
  curSelected = wrap(curSelected + change, static_cast<int>(options->items.size()));
}

void MasterEditorMenu::changeDirectory(int change) {
  MenuKit::sound("scrollMenu", 0.4);
  curDirectory = wrap(curDirectory + change, directories->length());
  // Runs before the assignment below, so a chosen folder has the last word. For the null choice
  // nothing is assigned here, and whatever this call leaves as the current folder stands.
  backend::WeekData::setDirectoryFromWeek();
  const Dynamic chosen = directories->length() > 0 ? directories->at(curDirectory) : Dynamic();
  std::string text;
  // An empty folder name is treated like the null choice.
  if (chosen.isNull() || chosen.toString().empty()) {
    text = "< No Mod Directory Loaded >";
  } else {
    backend::Mods::currentModDirectory = chosen.toString();
    text = "< Loaded Mod Directory: " + chosen.toString() + " >";
  }
  // Only the label is put in capitals; the folder name stored above keeps its case. The cast to
  // unsigned char is needed because toupper is undefined for negative values, which bytes of
  // non-ASCII names can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  directoryTxt->setText(text);
}

}  // namespace states::editors

// Makes the class and the listed members reachable by name, under the same kind of dotted name the
// entry table uses for its screens. The default of 0 for `change` is given again because a member
// function pointer does not carry C++ default arguments.
VORTA_REGISTER(states::editors::MasterEditorMenu, "states.editors.MasterEditorMenu", backend::MusicBeatState) {
  using states::editors::MasterEditorMenu;
  b.ctor<>()
      .field("options", &MasterEditorMenu::options)
      .field("grpTexts", &MasterEditorMenu::grpTexts)
      .field("directories", &MasterEditorMenu::directories)
      .field("curSelected", &MasterEditorMenu::curSelected)
      .field("curDirectory", &MasterEditorMenu::curDirectory)
      .field("directoryTxt", &MasterEditorMenu::directoryTxt)
      .method("create", [](MasterEditorMenu& s) { s.create(); })
      .method("update", [](MasterEditorMenu& s, double e) { s.update(e); })
      .method("changeSelection", &MasterEditorMenu::changeSelection, runtime::arg("change") = 0)
      .method("changeDirectory", &MasterEditorMenu::changeDirectory, runtime::arg("change") = 0);
}
