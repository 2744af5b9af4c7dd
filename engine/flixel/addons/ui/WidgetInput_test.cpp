#include "flixel/addons/ui/WidgetInput.h"

#include <gtest/gtest.h>

#include "flixel/FlxCamera.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/ui/FlxButton.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::WidgetInput;

class WidgetHitTest : public flixel::testing::WidgetGameTest {};

TEST_F(WidgetHitTest, HitTestsFollowWhereTheWidgetIsDrawn) {
  auto camera = runtime::make<flixel::FlxCamera>(0, 0, 1280, 720, 1);
  auto cams = runtime::make<runtime::Array>();
  cams->push(runtime::Dynamic(camera.get()));
  int clicks = 0;
  auto button =
      runtime::make<flixel::ui::FlxButton>(660, 25, "Save", runtime::Dynamic(runtime::makeFunction([&](runtime::Args) {
                                             ++clicks;
                                             return runtime::Dynamic();
                                           })));
  button->scrollFactor->set(0, 0);
  button->setCameras(cams);
  state->add(button.get());
  // The camera scrolled far away: a HUD widget stays where it is on screen.
  camera->scroll->set(-300, 2000);
  click(670, 30);
  EXPECT_EQ(clicks, 1);
  // Zoomed in twice about the centre: a button at (660, 300) is drawn from
  // (640 + 20 * 2, 360 - 60 * 2) = (680, 240), twice its size.
  camera->setZoom(2);
  button->setPosition(660, 300);
  moveTo(670, 305);
  EXPECT_FALSE(WidgetInput::pointerOver(*button));
  moveTo(835, 275);
  EXPECT_TRUE(WidgetInput::pointerOver(*button));
  // A world widget moves with the scroll.
  button->scrollFactor->set(1, 1);
  camera->setZoom(1);
  camera->scroll->set(100, 0);
  moveTo(570, 305);
  EXPECT_TRUE(WidgetInput::pointerOver(*button));
}

}  // namespace
