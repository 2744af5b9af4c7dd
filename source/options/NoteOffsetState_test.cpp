// The calibration screen on the headless backend: combo placement by keys and by
// dragging, the audio delay by steps and holds, the beat cues, and the way back to a
// hub that saves what was changed.
#include "options/NoteOffsetState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "flixel/FlxCamera.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/media/Sound.h"
#include "options/OptionsState.h"
#include "options/OptionsGame.h"

namespace {

using backend::ClientPrefs;
using options::NoteOffsetState;
using options::OptionsState;

class Calibration : public options::testing::OptionsGame {
 protected:
  NoteOffsetState* open() {
    start(runtime::make<NoteOffsetState>());
    seconds(1);
    return screen<NoteOffsetState>();
  }
  int co(int i) { return ClientPrefs::data->comboOffset->at(i).toInt(); }
  std::string text(int i) { return screen<NoteOffsetState>()->dumbTexts->member(i)->getText(); }
  // Button events carry the pointer's place too: the last one moved to.
  void mouse(lime::app::InputEvent::Type type, double x = -1, double y = -1) {
    if (x >= 0) at_ = {x, y};
    push(type, 0, 0, at_.first, at_.second);
    step();
  }
  std::pair<double, double> at_{0, 0};
};

TEST_F(Calibration, OpensInComboPlacementWithItsTextsAndPlaces) {
  NoteOffsetState* s = open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->onComboMenu);
  EXPECT_EQ(text(0), "Rating Offset:");
  EXPECT_EQ(text(1), "[0, 0]");
  EXPECT_EQ(text(2), "Numbers Offset:");
  EXPECT_EQ(text(3), "[0, 0]");
  EXPECT_EQ(s->changeModeText->getText(), "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >");
  EXPECT_DOUBLE_EQ(s->rating->x, 408);
  EXPECT_DOUBLE_EQ(s->comboNums->x, 358);
  EXPECT_FALSE(s->timeBar->visible);
}

TEST_F(Calibration, KeysMoveThePictureAndShiftMovesItTenTimesFurther) {
  NoteOffsetState* s = open();
  ASSERT_TRUE(s);
  const double y = s->rating->y;
  tap(SDLK_RIGHT);
  EXPECT_EQ(co(0), 1);
  EXPECT_DOUBLE_EQ(s->rating->x, 409);
  keyDown(SDLK_LSHIFT);
  tap(SDLK_RIGHT);
  keyUp(SDLK_LSHIFT);
  step();
  EXPECT_EQ(co(0), 11);
  tap(SDLK_UP);
  EXPECT_EQ(co(1), 1);
  EXPECT_DOUBLE_EQ(s->rating->y, y - 1);
  tap(SDLK_d);
  EXPECT_EQ(co(2), 1);
  EXPECT_EQ(text(1), "[11, 1]");
  tap(SDLK_r);
  EXPECT_EQ(text(1), "[0, 0]");
  EXPECT_EQ(text(3), "[0, 0]");
}

TEST_F(Calibration, DraggingTheDigitsFollowsThePointer) {
  ClientPrefs::data->comboOffset->setAt(2, runtime::Dynamic(3));
  ClientPrefs::data->comboOffset->setAt(3, runtime::Dynamic(4));
  NoteOffsetState* s = open();
  ASSERT_TRUE(s);
  s->repositionCombo();
  const double x = s->comboNums->x + 5, y = s->comboNums->y + 5;
  mouse(lime::app::InputEvent::Type::MouseMove, x, y);
  mouse(lime::app::InputEvent::Type::MouseDown);
  mouse(lime::app::InputEvent::Type::MouseMove, x + 10, y + 5);
  mouse(lime::app::InputEvent::Type::MouseUp);
  EXPECT_EQ(co(2), 13);
  EXPECT_EQ(co(3), -1);
  // A press outside both holds nothing.
  mouse(lime::app::InputEvent::Type::MouseMove, 5, 700);
  mouse(lime::app::InputEvent::Type::MouseDown);
  mouse(lime::app::InputEvent::Type::MouseMove, 50, 650);
  mouse(lime::app::InputEvent::Type::MouseUp);
  EXPECT_EQ(co(2), 13);
}

TEST_F(Calibration, TheDelayStepsByOneAndRunsAtAHundredAMillisecondsASecondWhenHeld) {
  NoteOffsetState* s = open();
  ASSERT_TRUE(s);
  tap(SDLK_RETURN);
  EXPECT_FALSE(s->onComboMenu);
  EXPECT_TRUE(s->timeBar->visible);
  tap(SDLK_LEFT);
  EXPECT_EQ(ClientPrefs::data->noteOffset, -1);
  EXPECT_EQ(s->timeTxt->getText(), "Current offset: -1 ms");
  keyDown(SDLK_RIGHT);
  seconds(0.45);
  EXPECT_EQ(ClientPrefs::data->noteOffset, 0);  // one step, nothing more yet
  seconds(1.05);
  keyUp(SDLK_RIGHT);
  step();
  EXPECT_NEAR(ClientPrefs::data->noteOffset, 100, 3);
  tap(SDLK_r);
  EXPECT_EQ(ClientPrefs::data->noteOffset, 0);
}

TEST_F(Calibration, TheCueComesOnBeatTwoOfEveryFour) {
  NoteOffsetState* s = open();
  ASSERT_TRUE(s);
  ASSERT_TRUE(flixel::FlxG::sound->music);
  EXPECT_NE(flixel::FlxG::sound->music->getSound()->path().find("offsetSong"), std::string::npos);
  // 128 beats a minute: beat 2 at 937.5 ms, beat 6 at 2812.5 ms.
  while (flixel::FlxG::sound->music->getTime() < 960) step();
  EXPECT_EQ(s->lastBeatHit, 2);
  EXPECT_GT(s->beatText->getAlpha(), 0.5);
  EXPECT_GT(flixel::FlxG::camera()->getZoom(), 1.05);
}

TEST_F(Calibration, BackGoesToTheHubWhichSavesTheChanges) {
  ASSERT_TRUE(open());
  tap(SDLK_RETURN);
  tap(SDLK_RIGHT);
  tap(SDLK_ESCAPE);
  seconds(1.5);
  ASSERT_EQ(screenName(), "options.OptionsState");
  EXPECT_NE(flixel::FlxG::sound->music->getSound()->path().find("murkleSettings1"), std::string::npos);
  restart();
  EXPECT_EQ(ClientPrefs::data->noteOffset, 1);
}

TEST_F(Calibration, AHeldKeyMovesTheDelayByHowLongItWasReallyHeld) {
  NoteOffsetState* s = open();
  ASSERT_TRUE(s);
  tap(SDLK_RETURN);
  // The headless clock stamps each event as it is queued: the press and the release
  // land between frames.
  auto key = [](lime::app::InputEvent::Type type) {
    lime::app::InputEvent e;
    e.type = type;
    e.code = SDLK_RIGHT;
    backend().push(e);
  };
  const double held = 1.2345;
  backend().advanceClock(0.0037);
  key(lime::app::InputEvent::Type::KeyDown);
  for (int frame = 0; frame < 73; ++frame) {
    backend().advanceClock(1.0 / 60);
    step();
  }
  backend().advanceClock(held - 73.0 / 60);
  key(lime::app::InputEvent::Type::KeyUp);
  step();
  // One step on the press, then 100 ms a second for all of the hold past half a second.
  EXPECT_NEAR(s->barPercent, 1 + 100 * (held - 0.5), 1e-6);
  EXPECT_EQ(ClientPrefs::data->noteOffset, 74);
}

}  // namespace
