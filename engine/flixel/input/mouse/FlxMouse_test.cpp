#include "flixel/input/mouse/FlxMouse.h"

#include <gtest/gtest.h>

#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "tests/support/HeadlessGame.h"

namespace {

using flixel::FlxG;
using lime::app::InputEvent;

class MouseTest : public flixel::testing::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    startRecording();
  }
};

TEST_F(MouseTest, WorldPositionFollowsTheCamerasScrollAndZoom) {
  auto cam = runtime::make<flixel::FlxCamera>(0, 0, 1280, 720, 1);
  cam->scroll->set(100, 50);
  push(InputEvent::Type::MouseMove, 0, 0, 640, 360);
  step();
  EXPECT_EQ(FlxG::mouse->worldX(cam.get()), 740);
  EXPECT_EQ(FlxG::mouse->worldY(cam.get()), 410);
  // Zoomed in twice, the centre of the screen still shows the centre of the view.
  auto zoomed = runtime::make<flixel::FlxCamera>(0, 0, 1280, 720, 2);
  EXPECT_EQ(FlxG::mouse->worldX(zoomed.get()), 640);
  EXPECT_EQ(FlxG::mouse->worldY(zoomed.get()), 360);
  // Over an object as that camera shows it; a HUD object (scroll factor 0) ignores scroll.
  auto box = runtime::make<flixel::FlxObject>(700, 400, 50, 50);
  EXPECT_TRUE(FlxG::mouse->overlaps(box.get(), cam.get()));
  box->scrollFactor->set(0, 0);
  EXPECT_FALSE(FlxG::mouse->overlaps(box.get(), cam.get()));
  box->setPosition(620, 340);
  EXPECT_TRUE(FlxG::mouse->overlaps(box.get(), cam.get()));
}

TEST_F(MouseTest, WindowPixelsMapToTheLetterboxedGameArea) {
  backend().resizeWindow(2560, 1440);
  push(InputEvent::Type::MouseMove, 0, 0, 1280, 720);
  step();
  EXPECT_EQ(FlxG::mouse->getScreenX(), 640);
  EXPECT_EQ(FlxG::mouse->getScreenY(), 360);
  // A wider window: bars left and right.
  backend().resizeWindow(1920, 720);
  push(InputEvent::Type::MouseMove, 0, 0, 320, 0);
  step();
  EXPECT_EQ(FlxG::mouse->getScreenX(), 0);
  backend().resizeWindow(1280, 720);
  step();
}

}  // namespace
