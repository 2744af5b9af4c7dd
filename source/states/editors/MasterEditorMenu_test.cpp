// The editors menu on the headless backend, with a mods folder of its own.
#include "states/editors/MasterEditorMenu.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/Mods.h"
#include "states/play/PlayKit.h"
#include "tests/support/MenuGame.h"

namespace {

namespace fs = std::filesystem;
using states::editors::MasterEditorMenu;

// Folders and currentModDirectory are arranged before open() is called, so the menu finds them in
// place when it is created.
class EditorsMenu : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
  }
  // Replaces the linked mods folder by one holding these folders.
  void modFolders(std::initializer_list<const char*> names) {
    // Removing a symbolic link takes away the link alone and leaves the folder it points to
    // untouched. A real folder with something in it would make this call throw, so a test calls
    // the helper once, on the linked folder it starts with.
    fs::remove(folder_ / "mods");
    for (const char* n : names) fs::create_directories(folder_ / "mods" / n);
  }
  // Looked up again on each call, since a test may have started a new game in between.
  MasterEditorMenu* menu() { return screen<MasterEditorMenu>(); }
  std::string bar() { return menu()->directoryTxt->getText(); }
  void open() {
    start(runtime::make<MasterEditorMenu>());
    seconds(1);  // the incoming wipe
  }
};

TEST_F(EditorsMenu, ListsEveryEditorAndWrapsTheSelection) {
  open();
  ASSERT_EQ(menu()->grpTexts->length(), 7);
  EXPECT_EQ(menu()->options->items,
            (std::vector<std::string>{"Chart Editor", "Character Editor", "Week Editor", "Menu Character Editor",
                                      "Dialogue Editor", "Dialogue Portrait Editor", "Note Splash Debug"}));
  tap(SDLK_UP);
  EXPECT_EQ(menu()->curSelected, 6) << "up on the first entry selects the last";
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu()->grpTexts->member(i)->getAlpha(), i == 6 ? 1 : 0.6);
    // targetY is an entry's distance from the selection: with entry 6 selected, entry 0 stands at
    // -6 and entry 6 at 0.
    EXPECT_EQ(menu()->grpTexts->member(i)->targetY, i - 6);
  }
  tap(SDLK_DOWN);
  EXPECT_EQ(menu()->curSelected, 0) << "down on the last entry selects the first";
}

TEST_F(EditorsMenu, OpeningPlaysTheScrollSoundOncePerChange) {
  // Started without open(), so the count is taken before the extra second which that helper lets
  // pass.
  start(runtime::make<MasterEditorMenu>());
  EXPECT_EQ(playing("scrollMenu", 0.4), 2);
}

TEST_F(EditorsMenu, TheBarWrapsOverTheModFoldersInCapitals) {
  modFolders({"Alpha", "beta"});
  backend::Mods::currentModDirectory = "";
  open();
  // Two folders plus the null entry at index 0, which stands for no folder.
  EXPECT_EQ(menu()->directories->length(), 3);
  EXPECT_TRUE(menu()->directories->at(0).isNull());
  EXPECT_EQ(bar(), "< NO MOD DIRECTORY LOADED >");
  tap(SDLK_LEFT);
  // Read from the list rather than written out, so the test does not depend on the order in which
  // Alpha and beta are listed.
  const std::string last = menu()->directories->at(2).toString();
  EXPECT_EQ(menu()->curDirectory, 2) << "left on no folder wraps to the last folder";
  EXPECT_EQ(backend::Mods::currentModDirectory, last) << "the folder keeps its own case";
  std::string upper = last;
  // std::toupper is undefined for negative values other than EOF, and a plain char can hold those,
  // hence the cast to unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(bar(), "< LOADED MOD DIRECTORY: " + upper + " >");
  tap(SDLK_RIGHT);
  EXPECT_EQ(menu()->curDirectory, 0) << "right on the last folder wraps to no folder";
  EXPECT_EQ(backend::Mods::currentModDirectory, "");
}

TEST_F(EditorsMenu, StartsOnTheCurrentFolderOnlyWhenItIsListed) {
  struct Case {
    const char* current;
    bool listed;
  };
  modFolders({"Alpha", "beta"});
  // A listed folder is kept, while an unlisted name and an empty one both end at index 0 with
  // currentModDirectory empty.
  for (const Case& c : {Case{"beta", true}, Case{"gone", false}, Case{"", false}}) {
    SCOPED_TRACE(c.current);
    backend::Mods::currentModDirectory = c.current;
    open();
    if (c.listed) {
      EXPECT_EQ(menu()->directories->at(menu()->curDirectory).toString(), c.current);
      EXPECT_EQ(backend::Mods::currentModDirectory, c.current);
    } else {
      EXPECT_EQ(menu()->curDirectory, 0);
      EXPECT_EQ(backend::Mods::currentModDirectory, "");
    }
    // Ends this round's game so that the next open() starts a fresh one with the next current
    // folder.
    game->destroy();
    game.reset();
  }
}

TEST_F(EditorsMenu, WithoutAModsFolderTheBarStaysOnNoFolder) {
  fs::remove(folder_ / "mods");
  open();
  // With the null entry alone in the list, a step to the right wraps back to it.
  tap(SDLK_RIGHT);
  EXPECT_EQ(menu()->directories->length(), 1);
  EXPECT_EQ(bar(), "< NO MOD DIRECTORY LOADED >");
}

TEST_F(EditorsMenu, EachEntryOpensItsEditorOrStaysWithOneTraceLine) {
  const char* screens[] = {"states.editors.ChartingState",       "states.editors.CharacterEditorState",
                           "states.editors.WeekEditorState",     "states.editors.MenuCharacterEditorState",
                           "states.editors.DialogueEditorState", "states.editors.DialogueCharacterEditorState",
                           "states.editors.NoteSplashDebugState"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(screens[i]);
    open();
    // The selection starts at entry 0, so i presses reach entry i: none for the first editor, six
    // for the last.
    for (int k = 0; k < i; ++k) tap(SDLK_DOWN);
    // Emptied here so that lines traced while the menu opened are not counted below.
    traces.clear();
    tap(SDLK_RETURN);
    seconds(1);
    // Asked at run time, so the test holds whether or not a given editor is registered.
    if (states::PlayKit::screenExists(screens[i])) {
      EXPECT_EQ(screenName(), screens[i]);
    } else {
      EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
      tap(SDLK_RETURN);
      int lines = 0;
      // The comparison adds 1 for a line that names the editor and 0 otherwise. Return has been
      // pressed twice by now, so a total of 2 would mean the notice was repeated.
      for (const auto& t : traces) lines += t.find(screens[i]) != std::string::npos;
      EXPECT_LE(lines, 1) << "a missing editor is named once at most, however often it is asked for";
    }
    game->destroy();
    game.reset();
  }
}

TEST_F(EditorsMenu, BackGoesToTheMainMenu) {
  open();
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(EditorsMenu, TheMainMenusEditorKeyOpensIt) {
  start(runtime::make<states::MainMenuState>());
  seconds(0.5);
  tap(SDLK_7);
  seconds(1);
  EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
}

}  // namespace
