/*
 * Drives a stepper in a small running state with simulated clicks and keys, then checks its
 * number, the text in its field and the events the state received. The stepper has to be added to
 * the state and run for a frame before clicks are aimed at its parts, which is what `make` does.
 * The last test goes through the script registry instead and checks argument places, defaults and
 * the error for a wrong kind.
 */
#include "flixel/addons/ui/FlxUINumericStepper.h"

#include <gtest/gtest.h>

#include "lime/app/Backend.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::FlxUINumericStepper;
using runtime::Dynamic;

class StepperTest : public flixel::testing::WidgetGameTest {
 protected:
  // Gives the stepper a name so that a test can tell from an event which widget sent it.
  runtime::Ref<FlxUINumericStepper> make(double step, double value, double min, double max, int decimals) {
    auto s = runtime::make<FlxUINumericStepper>(100, 100, step, value, min, max, decimals);
    s->name = "song_speed";
    state->add(s.get());
    step1();
    return s;
  }
  // Inside `make` the parameter `step` hides the base's step(), so the frame is run through this
  // second name.
  void step1() { step(); }
  void clickPlus(FlxUINumericStepper& s) { click(s.button_plus->x + 3, s.button_plus->y + 3); }
  void clickMinus(FlxUINumericStepper& s) { click(s.button_minus->x + 3, s.button_minus->y + 3); }
  void focusField(FlxUINumericStepper& s) { click(s.text_field->x + 2, s.text_field->y + 2); }
};

TEST_F(StepperTest, ButtonsStepWithinTheLimitsAndReportTheValue) {
  auto s = make(0.1, 0.9, 0.1, 1, 2);
  clickPlus(*s);
  EXPECT_DOUBLE_EQ(s->getValue(), 1);
  clickPlus(*s);  // at the top already: stays, still reported
  EXPECT_DOUBLE_EQ(s->getValue(), 1);
  ASSERT_EQ(state->events.size(), 2u);
  EXPECT_EQ(state->events[0].id, "change_numeric_stepper");
  EXPECT_EQ(state->events[0].sender, s.get());
  EXPECT_DOUBLE_EQ(state->events[0].data.toFloat(), 1);
  EXPECT_EQ(Dynamic(state->events[0].sender).get("name").toString(), "song_speed");
  // Nine clicks bring 1 down to 0.1; the other three find the lower limit and change nothing.
  // Rounding to 2 places keeps repeated steps of 0.1 from drifting.
  for (int i = 0; i < 12; ++i) clickMinus(*s);
  EXPECT_DOUBLE_EQ(s->getValue(), 0.1);
  EXPECT_EQ(s->text_field->getText(), "0.1");
}

TEST_F(StepperTest, ValuesAreClampedAndRoundedToTheirDecimals) {
  struct Case {
    double set, min, max;
    int decimals;
    double expected;
    const char* shown;
  } cases[] = {
      {150.123456, 1, 400, 3, 150.123, "150.123"},
      {999, 1, 400, 3, 400, "400"},
      {-5, 0, 1, 1, 0, "0"},
      {0.55, 0, 1, 1, 0.6, "0.6"},
      {12.5, -999, 999, 0, 13, "13"},
  };
  // 150.123456 keeps three places, 999 stops at 400, and the halves 0.55 and 12.5 go up to 0.6 and
  // 13. A whole result is shown without trailing zeros, so 400 with three places still reads
  // "400".
  for (const auto& c : cases) {
    auto s = make(1, 0, c.min, c.max, c.decimals);
    // Goes through the registered property, as a script would, rather than calling setValue.
    Dynamic(s.get()).set("value", Dynamic(c.set));
    EXPECT_DOUBLE_EQ(s->getValue(), c.expected) << c.set;
    EXPECT_EQ(s->text_field->getText(), c.shown) << c.set;
  }
  EXPECT_TRUE(state->events.empty()) << "setting the value from code reports nothing";
}

TEST_F(StepperTest, TypedNumbersTakeEffectAsTheyAreTyped) {
  auto s = make(1, 120, 1, 400, 3);
  focusField(*s);
  EXPECT_TRUE(s->text_field->getHasFocus());
  // End puts the caret behind the last digit, so the backspaces leave "12", then "1", then
  // nothing.
  tap(SDLK_END);
  for (int i = 0; i < 3; ++i) tap(SDLK_BACKSPACE);
  EXPECT_EQ(s->text_field->getText(), "");
  // "12" and "1" are numbers; the empty field is none yet.
  ASSERT_EQ(state->events.size(), 2u);
  EXPECT_DOUBLE_EQ(state->events[1].data.toFloat(), 1);
  state->events.clear();
  type("9");
  // This arrives as one change, so it gives one event. The value is held at 400 while the field
  // keeps "999.5", since rewriting the text during typing would get in the user's way.
  type("99.5");
  EXPECT_EQ(s->text_field->getText(), "999.5");
  EXPECT_DOUBLE_EQ(s->getValue(), 400);
  ASSERT_EQ(state->events.size(), 2u);
  EXPECT_DOUBLE_EQ(state->events[0].data.toFloat(), 9);
  EXPECT_DOUBLE_EQ(state->events[1].data.toFloat(), 400);
  // The stepper reports for its field: no "change_input_text" reaches the state.
  for (auto& e : state->events) EXPECT_EQ(e.id, "change_numeric_stepper");
  // Leaving the field shows the value it took.
  click(600, 600);
  EXPECT_FALSE(s->text_field->getHasFocus());
  EXPECT_EQ(s->text_field->getText(), "400");
}

// Made by name, the stepper takes its arguments in the scripts' order: the custom text
// field and buttons (9 to 11) are taken and not used, and the percent flag comes last.
TEST_F(StepperTest, MadeByNameItReadsEachArgumentAtItsPlace) {
  const auto* cls = runtime::Registry::instance().findClass("flixel.addons.ui.FlxUINumericStepper");
  ASSERT_TRUE(cls);
  // The places are x, y, step size, default value, min, max, decimals, stack, three unused parts
  // and the percent flag. The C++ constructor has the flag right after the stack, so the two
  // orders differ.
  const Dynamic args[] = {Dynamic(10), Dynamic(20), Dynamic(0.5), Dynamic(3),
                          Dynamic(0),  Dynamic(5),  Dynamic(1),   Dynamic(FlxUINumericStepper::STACK_VERTICAL),
                          Dynamic(),   Dynamic(),   Dynamic(),    Dynamic(true)};
  auto* s = cls->create(args).as<FlxUINumericStepper>();
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->stepSize, 0.5);
  EXPECT_DOUBLE_EQ(s->getValue(), 3);
  EXPECT_DOUBLE_EQ(s->getMin(), 0);
  EXPECT_DOUBLE_EQ(s->getMax(), 5);
  EXPECT_EQ(s->getDecimals(), 1);
  EXPECT_TRUE(s->isPercent);
  // Left out, every argument takes its default.
  auto* plain = cls->create({}).as<FlxUINumericStepper>();
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->stepSize, 1);
  EXPECT_DOUBLE_EQ(plain->getMin(), -999);
  EXPECT_DOUBLE_EQ(plain->getMax(), 999);
  EXPECT_FALSE(plain->isPercent);
  // A value of the wrong kind is named, not read as 0.
  const Dynamic wrong[] = {Dynamic(0), Dynamic(0), Dynamic("fast")};
  // ADD_FAILURE makes the test fail if create returns normally; without it a missing error would
  // go unnoticed.
  try {
    cls->create(wrong);
    ADD_FAILURE() << "a text step size was taken";
  } catch (const runtime::ScriptError& e) {
    EXPECT_STREQ(e.what(),
                 "flixel.addons.ui.FlxUINumericStepper.new: argument \"StepSize\" should be Float, not String");
  }
}

}  // namespace
