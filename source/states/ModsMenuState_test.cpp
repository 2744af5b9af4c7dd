/*
 * Runs the mods menu in a test game against mod folders and a list file on disk, then checks its
 * rows, selection, labels and the text that ends up in the file. A test puts its folders and list
 * in place first, opens the menu, and then taps keys or calls button handlers and looks at the
 * live state. The selected row is static, so a test can set it before the menu exists. The working
 * list and the file are checked separately because they differ while an edit is pending.
 */
#include "states/ModsMenuState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backend/Mods.h"
#include "flixel/FlxGame.h"
#include "flixel/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Function.h"
#include "tests/support/MenuGame.h"
#include "runtime/sys/AtomicFile.h"
#include "states/TitleState.h"

namespace {

using runtime::Dynamic;
using states::ModMetadata;
using states::ModsMenuState;

class ModsMenu : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    // The folder is emptied as well as created, so packs from an earlier run can't add rows to a
    // test.
    std::filesystem::remove_all(folder_ / "mods");
    std::filesystem::create_directories(folder_ / "mods");
  }
  ModsMenuState* menu() { return screen<ModsMenuState>(); }
  // Opens the menu and waits for the fade-in, which holds the menu's own update.
  void open() {
    start(runtime::make<ModsMenuState>());
    seconds(1);
  }
  // Mod folders with these pack files ("" for none), and the list that orders them.
  void mods(const std::vector<std::pair<std::string, std::string>>& folders, const std::string& list) {
    // Folders are only ever added here: a second call in one test keeps the earlier ones but
    // replaces the whole list file.
    for (const auto& [name, pack] : folders) {
      std::filesystem::create_directories(folder_ / "mods" / name);
      // The stream is a temporary that closes at the end of the statement, so the pack is complete
      // on disk before the menu reads it.
      if (!pack.empty()) std::ofstream(folder_ / "mods" / name / "pack.json") << pack;
    }
    std::ofstream(folder_ / "modsList.txt") << list;
  }
  // Reads the rows on screen, not the `modsList` pairs that get written; the two must be reordered
  // together.
  std::vector<std::string> order() {
    std::vector<std::string> out;
    for (auto& m : menu()->mods->items) out.push_back(m->folder);
    return out;
  }
  // Calls the handler directly, so neither the mouse position nor the button's visibility plays a
  // part.
  static void click(ModsMenuState::Button& button) { runtime::invoke(button.onClick); }
  std::string listFile() const {
    std::ifstream in(folder_ / "modsList.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ModsMenu, PackFilesGiveTheRowsTheirTitleTextColourAndRestartFlag) {
  struct Case {
    const char* pack;
    const char* name;
    const char* description;
    uint32_t color;
    bool restart;
  };
  // Placeholder texts ("Name", "Description"), empty texts and values of the wrong type all fall
  // back to the folder name and the stock description. A colour that is no list gives the default
  // colour. In a list, channels are clamped, so 300, -5, 40 becomes FF, 00, 28, and missing ones
  // are filled from 170, 0, 255: [255, 0] ends in FF and [] gives AA00FF.
  const Case cases[] = {
      {"", "m0", "No description provided.", 0xFF665AFF, false},
      {R"({"name": "Name", "description": "Description"})", "m1", "No description provided.", 0xFF665AFF, false},
      {R"({"name": "", "description": ""})", "m2", "No description provided.", 0xFF665AFF, false},
      {R"({"name": "Swamp Pack", "description": "Frogs.", "restart": true})", "Swamp Pack", "Frogs.", 0xFF665AFF, true},
      {R"({"color": [255, 0]})", "m4", "No description provided.", 0xFFFF00FF, false},
      {R"({"color": [300, -5, 40]})", "m5", "No description provided.", 0xFFFF0028, false},
      {R"({"color": []})", "m6", "No description provided.", 0xFFAA00FF, false},
      {R"({"color": [0, 0, 0]})", "m7", "No description provided.", 0xFF000000, false},
      {R"({"color": "teal", "name": 5})", "m8", "No description provided.", 0xFF665AFF, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string folder = "m" + std::to_string(i++);
    mods({{folder, c.pack}}, "");
    // The metadata is built straight from the folder, with no menu open, so the pack has to be
    // written first.
    auto meta = runtime::make<ModMetadata>(folder);
    EXPECT_EQ(meta->name, c.name) << c.pack;
    EXPECT_EQ(meta->description, c.description) << c.pack;
    EXPECT_EQ(static_cast<uint32_t>(meta->color), c.color) << c.pack;
    EXPECT_EQ(meta->restart, c.restart) << c.pack;
  }
}

TEST_F(ModsMenu, RowsMoveAsTheButtonsSayAndTheSelectionFollows) {
  struct Case {
    int selected;
    const char* button;
    std::vector<std::string> after;
    int selectedAfter;
  };
  // Moving past either end wraps the row round and shifts the others by one: "a" moved up from row
  // 0 lands in row 3. Inside the list two neighbours swap, and "top" on the first row changes
  // nothing.
  const Case cases[] = {
      {0, "up", {"b", "c", "d", "a"}, 3},  {3, "down", {"d", "a", "b", "c"}, 0}, {1, "down", {"a", "c", "b", "d"}, 2},
      {3, "top", {"d", "a", "b", "c"}, 0}, {0, "top", {"a", "b", "c", "d"}, 0},
  };
  for (const Case& c : cases) {
    mods({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}}, "a|1\nb|1\nc|0\nd|1");
    // Set before opening, so the menu comes up with this row selected.
    ModsMenuState::curSelected = c.selected;
    open();
    auto* m = menu();
    auto& button = std::string(c.button) == "up"     ? *m->buttonUp
                   : std::string(c.button) == "down" ? *m->buttonDown
                                                     : *m->buttonTop;
    click(button);
    EXPECT_EQ(order(), c.after) << c.button << " from " << c.selected;
    EXPECT_EQ(ModsMenuState::curSelected, c.selectedAfter) << c.button << " from " << c.selected;
    // None of these packs asks for a restart, so reordering alone must not raise the flag.
    EXPECT_FALSE(m->needaReset);
    // Each case needs a game of its own; this one is torn down before the next case opens the menu
    // again.
    game->destroy();
    game.reset();
  }
}

TEST_F(ModsMenu, ThreeRowsStandWhereTheSelectionPutsThem) {
  mods({{"a", ""}, {"b", ""}, {"c", ""}}, "a|1\nb|1\nc|1");
  ModsMenuState::curSelected = 1;
  open();
  // The row above the selected one sits 225 higher and the row below 450 lower, which leaves room
  // for the description and buttons under the selection.
  EXPECT_DOUBLE_EQ(menu()->mods->items[0]->alphabet->y, -25);
  EXPECT_DOUBLE_EQ(menu()->mods->items[1]->alphabet->y, 200);
  EXPECT_DOUBLE_EQ(menu()->mods->items[2]->alphabet->y, 650);
  tap(SDLK_DOWN);
  EXPECT_EQ(ModsMenuState::curSelected, 2);
  // Down on the last row wraps to the first.
  tap(SDLK_DOWN);
  EXPECT_EQ(ModsMenuState::curSelected, 0);
}

TEST_F(ModsMenu, LeavingWritesTheWorkingListAndDropsFoldersThatAreGone) {
  mods({{"a", ""}, {"b", ""}}, "a|1\ngone|1\nb|1");
  open();
  ASSERT_EQ(order(), (std::vector<std::string>{"a", "b"}));
  tap(SDLK_DOWN);
  click(*menu()->buttonToggle);
  EXPECT_EQ(menu()->buttonToggle->getText(), "OFF");
  // The entry "gone" has already left the file at this point, so that clean-up belongs to opening
  // the menu, while the toggle of "b" is still only in the working list.
  EXPECT_EQ(listFile(), "a|1\nb|1");  // the edit is not written before leaving
  tap(SDLK_ESCAPE);
  // Checked right after the key, before the change of screen has had time to finish: the write
  // comes first.
  EXPECT_EQ(listFile(), "a|1\nb|0");
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(ModsMenu, AFolderNameThatWouldBreakTheListIsLeftOutOfIt) {
  mods({{"a", ""}}, "a|1");
  open();
  // The name contains both separators of the file, "|" and a line break. Written as it is, it
  // would read back as two entries.
  auto odd = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic("x|1\ny"), Dynamic(true)});
  menu()->modsList->items.push_back(Dynamic(odd));
  EXPECT_EQ(menu()->listText(), "a|1");
  EXPECT_TRUE(traced("Left the mod folder"));
}

TEST_F(ModsMenu, AListThatCannotBeWrittenIsReportedAndKeptWhole) {
  mods({{"a", ""}, {"b", ""}}, "a|1\nb|1");
  open();
  // Makes the working list differ from the file; otherwise an unchanged file would prove nothing
  // about the failed write.
  click(*menu()->buttonDisableAll);
  // The temporary file the list is written through can't be made.
  std::filesystem::create_directories(runtime::sys::AtomicFile::temporaryFor(folder_ / "modsList.txt"));
  // A directory now stands where the temporary file would go, so the write fails before the real
  // list is touched.
  EXPECT_FALSE(menu()->saveTxt());
  EXPECT_TRUE(traced("Could not write modsList.txt"));
  EXPECT_EQ(listFile(), "a|1\nb|1");
}

TEST_F(ModsMenu, ARestartingModSendsTheGameBackToItsFirstScreen) {
  mods({{"a", ""}, {"big", R"({"restart": true, "description": "Big"})"}}, "a|1\nbig|1");
  // The game's first screen is made anew on a reset, as in the game itself.
  game = runtime::Ref<flixel::FlxGame>(
      new flixel::FlxGame(1280, 720, [] { return runtime::Ref<flixel::FlxState>(runtime::make<ModsMenuState>()); }));
  seconds(1);
  tap(SDLK_DOWN);
  EXPECT_EQ(menu()->descriptionTxt->getText(), "Big (This Mod will restart the game!)");
  // Two clicks bring the mod back to its starting state, so only a flag that is never lowered
  // again can still be raised.
  click(*menu()->buttonToggle);
  click(*menu()->buttonToggle);
  EXPECT_TRUE(menu()->needaReset);  // it stays raised even though the flag is back
  // Set to true by hand so that the false seen below can only come from leaving the menu.
  states::TitleState::initialized = true;
  int resets = 0;
  auto handle = flixel::FlxG::signals->postGameReset->add([&](runtime::Args) { ++resets; });
  tap(SDLK_ESCAPE);
  // The second press arrives while the menu is already on its way out and must not start another
  // reset.
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(states::TitleState::initialized);
  seconds(1.5);
  EXPECT_EQ(resets, 1);  // once, though back was pressed twice
  // The handler refers to the local counter, so it has to go before the test returns.
  flixel::FlxG::signals->postGameReset->remove(handle);
  EXPECT_EQ(listFile(), "a|1\nbig|1");
}

TEST_F(ModsMenu, NoModsShowsTheMessageAndHidesTheButtons) {
  // No folders were made, so the menu opens on the empty directory from SetUp.
  open();
  EXPECT_EQ(menu()->mods->length(), 0);
  EXPECT_TRUE(menu()->noModsTxt->visible);
  EXPECT_FALSE(menu()->buttonToggle->visible);
  EXPECT_FALSE(menu()->selector->visible);
  // With no rows there is nothing to select; the key must do no harm, and back must still work
  // after it.
  tap(SDLK_UP);
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

}  // namespace
