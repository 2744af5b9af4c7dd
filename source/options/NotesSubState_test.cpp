// The note colour editor over the hub on the headless backend, driven by the mouse and
// the keyboard: colours typed, pasted and reset land in the settings' own arrays and in
// the lane palettes the notes draw with.
#include "options/NotesSubState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>

#include "backend/ClientPrefs.h"
#include "flixel/util/FlxColor.h"
#include "lime/system/Clipboard.h"
#include "objects/Note.h"
#include "options/OptionsState.h"
#include "options/OptionsGame.h"
#include "states/PlayState.h"

namespace {

using backend::ClientPrefs;
using options::NotesSubState;
using options::OptionsState;

// Fixture for driving the editor through real input events. Its helpers find the open editor, send
// a full mouse click and read a colour out of a settings array.
class NoteColors : public options::testing::OptionsGame {
 protected:
  NotesSubState* open() { return openCategory<NotesSubState>(0, 2); }
  // Looks the overlay up afresh on each call, so a test that has switched sets can take the
  // current editor instead of relying on the pointer it got from open().
  NotesSubState* editor() { return overlay<NotesSubState>(); }
  // Move, press and release each get a frame of their own, so the pointer is already in place when
  // the press arrives and no drag is left held for the next click.
  void click(double x, double y) {
    push(lime::app::InputEvent::Type::MouseMove, 0, 0, x, y);
    step();
    // Button events carry the pointer's place too.
    push(lime::app::InputEvent::Type::MouseDown, 0, 0, x, y);
    step();
    push(lime::app::InputEvent::Type::MouseUp, 0, 0, x, y);
    step();
  }
  // The result is a signed int, so expected values such as 0xFFFF0000, which don't fit in one, are
  // cast to int before comparing.
  static int colour(const runtime::Ref<runtime::ArrayBase>& set, int lane, int part) {
    return set->at(lane).as<runtime::ArrayBase>()->at(part).toInt();
  }
};

TEST_F(NoteColors, OpensOnTheFirstPartOfTheLeftLaneOfTheNormalSet) {
  NotesSubState* e = open();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->curSelectedMode, 0);
  EXPECT_EQ(e->curSelectedNote, 0);
  EXPECT_EQ(e->dataArray.get(), ClientPrefs::data->arrowRGB.get());
  EXPECT_EQ(e->alphabetHex->text, "C24B99");
  // The red channel in decimal: hex C2 is 12 * 16 + 2 = 194.
  EXPECT_EQ(e->alphabetR->text, "194");
  EXPECT_EQ(e->myNotes->member(0)->animation->getName(), "confirm");
  EXPECT_DOUBLE_EQ(e->myNotes->member(1)->getAlpha(), 0.6);
}

// A pixel stage's song leaves its interface style behind; the preview still shows the
// set being edited, in that set's skin, and the style is "normal" again after.
TEST_F(NoteColors, ThePreviewShowsTheEditedSetsSkinWhateverTheLastStageWas) {
  for (const char* before : {"pixel", "normal"}) {
    SCOPED_TRACE(before);
    states::PlayState::stageUI = before;
    NotesSubState* e = open();
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->onPixel);
    // Captures e by reference, so after e is reassigned below the same check looks at the new
    // editor's receptors.
    auto pixelSkin = [&] {
      auto* strum = e->myNotes->member(0);
      return strum->getGraphic() && strum->getGraphic()->key.find("pixelUI/") != std::string::npos;
    };
    EXPECT_FALSE(pixelSkin()) << "the normal set shows the normal receptors";
    EXPECT_EQ(states::PlayState::stageUI, "normal");
    tap(SDLK_LCTRL);
    e = editor();
    EXPECT_TRUE(pixelSkin()) << "the pixel set shows the pixel receptors";
    EXPECT_EQ(states::PlayState::stageUI, "normal");
    // Tears the game down so that the next pass opens its editor without state from this one; e
    // must not be used after this.
    game->destroy();
    game.reset();
  }
}

TEST_F(NoteColors, TypedHexDigitsChangeTheSettingAndTheLanePalette) {
  NotesSubState* e = open();
  ASSERT_TRUE(e);
  const auto& first = *e->alphabetHex->letters->items[0];
  const double firstDigit = first.x - first.offset->x + 5;  // where the digit is drawn
  click(firstDigit, 50);
  ASSERT_EQ(editor()->hexTypeNum, 0);
  // Typing starts at digit 0 and moves on one place per key, so the six keys spell FF0000 over the
  // old C24B99. The stored colour also carries a full alpha byte, FF.
  for (int key : {SDLK_f, SDLK_f, SDLK_0, SDLK_0, SDLK_0, SDLK_0}) tap(key);
  EXPECT_EQ(editor()->hexTypeNum, -1);  // the sixth digit ends the typing
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 0, 0), static_cast<int>(0xFFFF0000));
  EXPECT_EQ(objects::Note::globalRgbShaders->items[0]->r, static_cast<int>(0xFFFF0000));
  // Pure red sits straight above the wheel's centre, on the rim.
  const double cx = e->colorWheel->x + e->colorWheel->getWidth() / 2,
               cy = e->colorWheel->y + e->colorWheel->getHeight() / 2;
  EXPECT_NEAR(e->colorWheelSelector->x, cx, 1e-6);
  // Screen y grows downwards, so the top of the rim is the centre minus the radius of 180.
  EXPECT_NEAR(e->colorWheelSelector->y, cy - 180, 1e-6);
}

TEST_F(NoteColors, PasteTakesSixHexDigitsAndRefusesOthers) {
  NotesSubState* e = open();
  ASSERT_TRUE(e);
  const double px = e->pasteButton->x + 5, py = e->pasteButton->y + 5;
  // Surrounding spaces and the 0x prefix are dropped and lower case is accepted, leaving 00ff88.
  lime::system::Clipboard::setText("  0x00ff88 ");
  click(px, py);
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 0, 0), static_cast<int>(0xFF00FF88));
  // Eight digits are refused, so the colour from the first paste must still be there.
  lime::system::Clipboard::setText("12345678");
  click(px, py);
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 0, 0), static_cast<int>(0xFF00FF88));
  click(e->copyButton->x + 5, e->copyButton->y + 5);
  EXPECT_EQ(lime::system::Clipboard::getText(), "00FF88");
}

TEST_F(NoteColors, ResetPutsThePartOrWithShiftTheWholeLaneBack) {
  NotesSubState* e = open();
  ASSERT_TRUE(e);
  // This is the settings' own array, so the writes below change the stored colours directly,
  // giving parts 0 and 2 values that differ from their defaults.
  auto lane = ClientPrefs::data->arrowRGB->at(0).as<runtime::ArrayBase>();
  lane->setAt(0, runtime::Dynamic(1));
  lane->setAt(2, runtime::Dynamic(2));
  // Without Shift only the selected part, 0, is reset; part 2 keeps its 2.
  tap(SDLK_r);
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 0, 0), static_cast<int>(0xFFC24B99));
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 0, 2), 2);
  keyDown(SDLK_LSHIFT);
  tap(SDLK_r);
  keyUp(SDLK_LSHIFT);
  step();
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 0, 2), static_cast<int>(0xFF3C1F56));
  EXPECT_EQ(objects::Note::globalRgbShaders->items[0]->b, static_cast<int>(0xFF3C1F56));
}

TEST_F(NoteColors, ControlSwitchesToThePixelSetAndBackToANormalStage) {
  ASSERT_TRUE(open());
  tap(SDLK_LCTRL);
  NotesSubState* e = editor();
  EXPECT_TRUE(e->onPixel);
  // Compares addresses, not contents: edits reach the settings only if the editor holds their very
  // array.
  EXPECT_EQ(e->dataArray.get(), ClientPrefs::data->arrowRGBPixel.get());
  EXPECT_EQ(e->alphabetHex->text, "E276FF");
  EXPECT_EQ(states::PlayState::stageUI, "normal");
  tap(SDLK_RIGHT);
  EXPECT_EQ(e->curSelectedMode, 1);
  tap(SDLK_DOWN);  // to the receptor row
  // Left from lane 0 wraps round to the last lane, 3.
  tap(SDLK_LEFT);
  EXPECT_EQ(e->curSelectedNote, 3);
}

TEST_F(NoteColors, EditedColoursAreSavedWhenTheEditorClosesAndSurviveARestart) {
  ASSERT_TRUE(open());
  // Bypasses the editor's own controls, so the test depends only on closing to save the value.
  ClientPrefs::data->arrowRGB->at(1).as<runtime::ArrayBase>()->setAt(2, runtime::Dynamic(static_cast<int>(0xFF123456)));
  tap(SDLK_ESCAPE);
  ASSERT_EQ(editor(), nullptr);
  restart();
  EXPECT_EQ(colour(ClientPrefs::data->arrowRGB, 1, 2), static_cast<int>(0xFF123456));
}

}  // namespace
