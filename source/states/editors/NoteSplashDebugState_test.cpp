// The note-splash editor on the headless backend, editing a copy of the game's splash
// sheet in a mods folder of the test's own.
#include "states/editors/NoteSplashDebugState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/ClientPrefs.h"
#include "backend/Records.h"
#include "objects/NoteSplash.h"
#include "tests/support/MenuGame.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using states::editors::NoteSplashDebugState;

// Tests shape the world first, through writeConfig or the skin setting, and then call open(),
// because the editor loads its configuration as it starts. After that they drive it with key taps
// and read its public fields.
class SplashEditor : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    // fs::remove takes away a file, a link or an empty folder, leaves a link's target alone and
    // throws on a folder with contents. A real folder is then built under the same name, so a save
    // lands in the copy.
    fs::remove(folder_ / "mods");
    sheet_ = folder_ / "mods" / "images" / "noteSplashes";
    fs::create_directories(sheet_);
    const fs::path game = fs::path(VORTA_GAME_DIR) / "assets" / "images" / "noteSplashes";
    // The picture has to come along with the text: the editor writes a configuration only beside
    // an existing picture.
    for (const char* f : {"noteSplashes.png", "noteSplashes.xml", "noteSplashes.txt"})
      fs::copy_file(game / f, sheet_ / f);
  }
  void TearDown() override {
    // The configurations are static and outlive a test, so an edited one would otherwise reach
    // whatever runs next.
    objects::NoteSplash::configs->clear();
    MenuGame::TearDown();
  }
  void open() {
    // Clearing before the start makes the editor read the text now on disk, not one kept from an
    // earlier open().
    objects::NoteSplash::configs->clear();
    start(runtime::make<NoteSplashDebugState>());
    seconds(1);  // the incoming wipe
  }
  NoteSplashDebugState* editor() { return screen<NoteSplashDebugState>(); }
  // Binary mode keeps each newline a single byte on every platform, which the exact comparisons
  // rely on. The temporary stream closes at the end of the statement, so the text is on disk
  // before open() runs.
  void writeConfig(const std::string& text) { std::ofstream(sheet_ / "noteSplashes.txt", std::ios::binary) << text; }
  std::string savedConfig() const {
    std::ifstream in(sheet_ / "noteSplashes.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Holds the modifier down around the whole tap; the last step gives the release a frame of its
  // own before the next key.
  void withKey(int held, int key) {
    keyDown(held);
    tap(key);
    keyUp(held);
    step();
  }
  // Sends the characters as a text-input event, not as key presses, so no editor shortcut is
  // involved.
  void typeText(const std::string& text) {
    lime::app::InputEvent e;
    e.type = lime::app::InputEvent::Type::TextInput;
    e.text = text;
    backend().push(e);
    step();
  }
  std::string offsets() { return editor()->offsetsText->getText(); }

  fs::path sheet_;
};

TEST_F(SplashEditor, OpensOnTheSkinsFirstVariantAndLane) {
  open();
  EXPECT_EQ(editor()->texturePath, "noteSplashes/noteSplashes");
  EXPECT_EQ(editor()->maxAnims, 2);
  EXPECT_EQ(editor()->curAnimText->getText(), "Current Animation: 1 / 2\n(Press W/S to change)");
  EXPECT_EQ(editor()->curFrameText->getText(), "Force Frame Disabled\n(Press Q/E to change)");
  EXPECT_EQ(offsets(), "[-6,-12]");
  EXPECT_EQ(editor()->nameInputText->getText(), "note splash");
  EXPECT_EQ(editor()->splashes->member(2)->animation->getName(), "note2-1");
  // The pair is -6, -12, so the sprite's x offset is -6 + 10 = 4.
  EXPECT_EQ(editor()->splashes->member(0)->offset->x, 4) << "the pair plus 10";
}

TEST_F(SplashEditor, VariantsAndLanesWrapBothWays) {
  open();
  tap(SDLK_s);
  EXPECT_EQ(editor()->curAnim, 2) << "S on the first variant goes to the last";
  tap(SDLK_w);
  EXPECT_EQ(editor()->curAnim, 1) << "W on the last variant goes to the first";
  tap(SDLK_a);
  EXPECT_EQ(editor()->curSelected, 3);
  // The marker moves 220 pixels per lane, starting at 220: lane 3 gives 220 + 3 * 220 = 880.
  EXPECT_EQ(editor()->selection->x, 880);
  tap(SDLK_d);
  EXPECT_EQ(editor()->curSelected, 0);
  EXPECT_EQ(editor()->selection->x, 220);
}

TEST_F(SplashEditor, ArrowsMoveTheSelectedSplashAndShiftTimesTen) {
  open();
  tap(SDLK_d);
  tap(SDLK_LEFT);
  EXPECT_EQ(offsets(), "[-5,-12]");
  // Left added 1 to x; Up with Shift adds 10 to y, from -12 to -2. With the 10 added for drawing,
  // the sprite's offset becomes 5, 8.
  withKey(SDLK_LSHIFT, SDLK_UP);
  EXPECT_EQ(offsets(), "[-5,-2]");
  EXPECT_EQ(editor()->splashes->member(1)->offset->x, 5);
  EXPECT_EQ(editor()->splashes->member(1)->offset->y, 8);
  EXPECT_EQ(editor()->splashes->member(0)->offset->x, 4) << "the other lanes stay";
}

TEST_F(SplashEditor, PasteNeedsACopyFirst) {
  open();
  withKey(SDLK_LCTRL, SDLK_v);
  EXPECT_EQ(offsets(), "[-6,-12]");
  tap(SDLK_RIGHT);
  tap(SDLK_RIGHT);  // lane 0 two pixels right: -8, -12
  withKey(SDLK_LCTRL, SDLK_c);
  tap(SDLK_d);
  EXPECT_EQ(offsets(), "[-6,-12]");
  withKey(SDLK_LCTRL, SDLK_v);
  EXPECT_EQ(offsets(), "[-8,-12]");
  EXPECT_EQ(editor()->splashes->member(1)->offset->x, 2);
}

TEST_F(SplashEditor, TheFrameRateStepsKeepMinimumAtMostMaximum) {
  open();
  auto* e = editor();
  // The sheet's range is 22 to 26. A minimum of 40 passes the maximum and pushes it up to 40; a
  // maximum of 10 then pulls the minimum down to 10.
  e->stepperMinFps->setValue(40);
  e->getEvent("change_numeric_stepper", e->stepperMinFps.get(), Dynamic(40), Dynamic());
  EXPECT_EQ(e->stepperMaxFps->getValue(), 40);
  e->stepperMaxFps->setValue(10);
  e->getEvent("change_numeric_stepper", e->stepperMaxFps.get(), Dynamic(10), Dynamic());
  EXPECT_EQ(e->stepperMinFps->getValue(), 10);
  EXPECT_EQ(backend::Records::get(e->config, "minFps"), Dynamic(10));
  EXPECT_EQ(backend::Records::get(e->config, "maxFps"), Dynamic(10));
}

TEST_F(SplashEditor, HeldFramesStayWithinTheAnimation) {
  open();
  tap(SDLK_q);
  EXPECT_EQ(editor()->curFrameText->getText(), "Force Frame: 1 / 5\n(Press Q/E to change)");
  // The first Q went from no held frame (-1) to frame 0, shown as 1. Seven steps up would pass the
  // end, so the index stops at 4, the last of five frames.
  for (int i = 0; i < 7; ++i) tap(SDLK_e);
  EXPECT_EQ(editor()->forceFrame, 4);
  EXPECT_EQ(editor()->splashes->member(0)->animation->curAnim()->curFrame(), 4);
  tap(SDLK_SPACE);
  EXPECT_EQ(editor()->forceFrame, -1) << "restarting the variant lets the frame go";
}

TEST_F(SplashEditor, OneEnterAsksAndASecondWithinHalfASecondSaves) {
  open();
  tap(SDLK_d);
  tap(SDLK_LEFT);  // lane 1 of variant 1 to -5, -12
  tap(SDLK_RETURN);
  EXPECT_EQ(editor()->savedText->getText(), "Press ENTER again to save.");
  EXPECT_TRUE(editor()->savedText->visible);
  // Past the half second the first Enter is forgotten, so the next one asks again and two more are
  // needed to save.
  seconds(0.6);
  EXPECT_FALSE(editor()->savedText->visible);
  tap(SDLK_RETURN);
  tap(SDLK_RETURN);
  EXPECT_EQ(editor()->savedText->getText(), "Saved to: mods/images/noteSplashes/noteSplashes.txt");
  // After the prefix and the rates come four lanes of variant 1, then four of variant 2. Lane 1 of
  // variant 1 is therefore the second pair.
  EXPECT_EQ(savedConfig(), "note splash\n22 26\n-6 -12\n-5 -12\n-6 -12\n-6 -12\n-6 -12\n-6 -12\n-6 -12\n-6 -12");
  seconds(2.5);
  EXPECT_TRUE(editor()->savedText->visible) << "the result stays for 3 seconds";
  seconds(1);
  EXPECT_FALSE(editor()->savedText->visible);
}

TEST_F(SplashEditor, SavingDropsPairsBeyondTheVariantsFound) {
  writeConfig("note splash\n20 30\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8\n9 9\n10.25 -0.5");
  open();
  editor()->saveFile();
  // Two variants of four lanes make eight pairs, so the ninth and tenth are left out.
  EXPECT_EQ(savedConfig(), "note splash\n20 30\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8");
}

TEST_F(SplashEditor, AConfigurationWithoutPairsOrRatesStartsFromTheDefaults) {
  struct Case {
    const char* text;
    const char* saved;
  };
  const Case cases[] = {
      {"note splash\n18 20", "note splash\n18 20\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0"},
      {"note splash", "note splash\n22 26\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeConfig(c.text);
    open();
    EXPECT_EQ(offsets(), "[0,0]");
    tap(SDLK_s);  // variant 2 is filled from variant 1
    editor()->saveFile();
    EXPECT_EQ(savedConfig(), c.saved);
    // The running game is torn down here so that the next case starts a fresh one with its own
    // text.
    game->destroy();
    game.reset();
  }
}

TEST_F(SplashEditor, AnUnknownPrefixLeavesOnlyLanesAndBack) {
  open();
  editor()->nameInputText->setHasFocus(true);
  typeText("x");
  EXPECT_EQ(editor()->maxAnims, 0);
  EXPECT_EQ(editor()->curAnimText->getText(), "INVALID ANIMATION NAME");
  // Where the x lands in the field is left open; the later checks use whatever text resulted.
  const std::string typed = editor()->nameInputText->getText();
  EXPECT_NE(typed, "note splash");
  EXPECT_TRUE(traced("changed anim name to " + typed));
  EXPECT_EQ(backend::Records::text(editor()->config, "anim"), typed);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(screenName(), "states.editors.NoteSplashDebugState") << "typing holds the back action";
  tap(SDLK_RETURN);
  EXPECT_FALSE(editor()->nameInputText->getHasFocus()) << "Enter only ends the typing";
  const std::string before = offsets();
  // With no variant found, neither the arrow nor the double Enter has an effect: the pair stays
  // and no save is reported.
  tap(SDLK_LEFT);
  tap(SDLK_RETURN);
  tap(SDLK_RETURN);
  EXPECT_EQ(offsets(), before);
  EXPECT_NE(editor()->savedText->getText().rfind("Saved to:", 0), 0u);
  tap(SDLK_d);
  EXPECT_EQ(editor()->curSelected, 1);
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
}

TEST_F(SplashEditor, ASheetOutsideTheGameFoldersIsNotWritten) {
  // A skin whose sheet exists nowhere: the default configuration is edited, and saving
  // refuses rather than claiming a write.
  backend::ClientPrefs::data->splashSkin = "Nowhere";
  open();
  // The skin's name is appended in lower case after a dash.
  EXPECT_EQ(editor()->texturePath, "noteSplashes/noteSplashes-nowhere");
  editor()->saveFile();
  EXPECT_EQ(editor()->savedText->getText().rfind("Could not save", 0), 0u) << editor()->savedText->getText();
  EXPECT_FALSE(fs::exists(sheet_ / "noteSplashes-nowhere.txt"));
}

}  // namespace
