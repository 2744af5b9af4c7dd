/*
 * Runs one slider, bound to a field of an anonymous object, through a press, a drag, a release and
 * a change made from outside. After each step it compares the field, the slider's value and the
 * reports.
 */
#include "flixel/addons/ui/FlxUISlider.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::FlxUISlider;
using lime::app::InputEvent;
using runtime::Dynamic;

class SliderTest : public flixel::testing::WidgetGameTest {};

TEST_F(SliderTest, DraggingWritesTheNamedFieldAndTheSliderFollowsItOtherwise) {
  auto editor = runtime::make<runtime::Anon>();
  editor->setField("playbackSpeed", Dynamic(1.0));
  auto slider = runtime::make<FlxUISlider>(editor.get(), "playbackSpeed", 120, 120, 0.5, 3, 150, 15, 5, int(0xFFFFFFFF),
                                           int(0xFF000000));
  slider->nameLabel->setText("Playback Rate");
  std::vector<double> seen;
  slider->callback = Dynamic(runtime::makeFunction([&](runtime::Args a) {
    seen.push_back(a[0].toFloat());
    return Dynamic();
  }));
  state->add(slider.get());
  step();
  EXPECT_DOUBLE_EQ(slider->getValue(), 1);
  // Press in the middle, drag past the right end, let go.
  push(InputEvent::Type::MouseMove, 0, 0, 195, 127);
  // The bar runs from 120 to 270, so 195 is its middle: 0.5 + 0.5 * 2.5 = 1.75.
  push(InputEvent::Type::MouseDown, 0, 0, 195, 127);
  step();
  EXPECT_DOUBLE_EQ(editor->getField("playbackSpeed").toFloat(), 1.75);
  // Both coordinates are now off the slider, yet the drag goes on, and the share is held at 1,
  // which gives 3.
  push(InputEvent::Type::MouseMove, 0, 0, 400, 300);
  step();
  EXPECT_DOUBLE_EQ(editor->getField("playbackSpeed").toFloat(), 3);
  push(InputEvent::Type::MouseUp, 0, 0, 400, 300);
  step();
  // Two entries show that the release itself reports nothing.
  EXPECT_EQ(seen, (std::vector<double>{1.75, 3}));
  ASSERT_EQ(state->events.size(), 2u);
  EXPECT_EQ(state->events[1].id, "change_slider");
  EXPECT_EQ(slider->valueLabel->getText(), "3");
  // The field changed elsewhere (the rate keys): the slider shows it.
  editor->setField("playbackSpeed", Dynamic(0.5));
  step();
  EXPECT_DOUBLE_EQ(slider->getValue(), 0.5);
  // At the lower limit the handle is centred on the left end, 120.
  EXPECT_LT(slider->handle->x, 125);
  // Moving over it without pressing writes nothing.
  moveTo(250, 127);
  EXPECT_DOUBLE_EQ(editor->getField("playbackSpeed").toFloat(), 0.5);
  EXPECT_EQ(state->events.size(), 2u);
}

}  // namespace
