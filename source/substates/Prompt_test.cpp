// The prompt box on the headless backend: accept-at-once, where its boxes and buttons
// stand, the rounded corners' pixels, default labels, and the buttons' call-backs.
#include "substates/Prompt.h"

#include <gtest/gtest.h>

#include "flixel/FlxG.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Function.h"
#include "tests/support/HeadlessGame.h"

namespace {

using runtime::Dynamic;
using substates::Prompt;

class PromptTest : public flixel::testing::HeadlessGameTest {
 protected:
  // The box opened over a plain screen, as the chart editor opens it. The test keeps
  // its own reference, so the box can be looked at after the screen has let it go.
  Prompt* open(runtime::Ref<Prompt> prompt) {
    start(runtime::make<flixel::FlxState>());
    flixel::FlxG::state()->openSubState(prompt.get());
    step();
    held = prompt;
    return prompt.get();
  }
  runtime::Ref<Prompt> held;
  static Dynamic counter(int& calls) {
    return Dynamic(runtime::makeFunction([&calls](runtime::Args) {
      ++calls;
      return Dynamic();
    }));
  }
  static uint32_t alphaAt(flixel::FlxSprite& sprite, int x, int y) {
    return sprite.getPixels()->getPixel32(x, y) >> 24;
  }
};

TEST_F(PromptTest, AcceptAtOnceRunsTheOkCallbackAndShowsNothing) {
  int ok = 0;
  Prompt* p = open(runtime::make<Prompt>("Proceed?", 0, counter(ok), Dynamic(), true));
  step();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(flixel::FlxG::state()->getSubState(), nullptr);
  EXPECT_FALSE(p->panel);
  // With no call-back at all it just closes.
  Prompt* q = open(runtime::make<Prompt>("", 0, Dynamic(), Dynamic(), true));
  step();
  EXPECT_EQ(flixel::FlxG::state()->getSubState(), nullptr);
  EXPECT_FALSE(q->panel);
}

TEST_F(PromptTest, TheBoxesAndButtonsStandInTheMiddle) {
  Prompt* p = open(runtime::make<Prompt>("This action will clear current progress.\n\nProceed?"));
  ASSERT_TRUE(p->panel);
  EXPECT_DOUBLE_EQ(p->panel->x, 490);
  EXPECT_DOUBLE_EQ(p->panel->y, 285);
  EXPECT_DOUBLE_EQ(p->panel->getWidth(), 300);
  EXPECT_DOUBLE_EQ(p->panel->getHeight(), 150);
  EXPECT_DOUBLE_EQ(p->panelbg->x, 488);
  EXPECT_DOUBLE_EQ(p->panelbg->y, 283);
  EXPECT_DOUBLE_EQ(p->panelbg->getWidth(), 304);
  EXPECT_DOUBLE_EQ(p->buttonAccept->y, 405);
  EXPECT_DOUBLE_EQ(p->buttonNo->y, 405);
  EXPECT_LT(p->buttonAccept->x, p->buttonNo->x);
  EXPECT_EQ(p->buttonAccept->getText(), "OK");
  EXPECT_EQ(p->buttonNo->getText(), "CANCEL");
}

TEST_F(PromptTest, TheCornersAreRoundedPixelByPixel) {
  Prompt* p = open(runtime::make<Prompt>("?"));
  ASSERT_TRUE(p->panel);
  struct Pixel {
    int x, y;
    bool filled;
  } pixels[] = {{0, 0, false},  {0, 9, false},   {1, 8, true},    {8, 1, true},   {7, 1, false},
                {299, 8, true}, {299, 7, false}, {0, 149, false}, {1, 141, true}, {150, 75, true}};
  for (const Pixel& px : pixels)
    EXPECT_EQ(alphaAt(*p->panel, px.x, px.y), px.filled ? 0xFFu : 0u) << px.x << "," << px.y;
  EXPECT_EQ(p->panel->getPixels()->getPixel(150, 75), 0x999999u);
}

TEST_F(PromptTest, NamedLabelsShowAndEachButtonCallsOnlyItsOwnCallback) {
  int ok = 0, cancel = 0;
  Prompt* p = open(runtime::make<Prompt>("?", 0, counter(ok), counter(cancel), false, Dynamic("Yes"), Dynamic("No")));
  EXPECT_EQ(p->buttonAccept->getText(), "Yes");
  EXPECT_EQ(p->buttonNo->getText(), "No");
  runtime::invoke(p->buttonNo->onClick);
  step();
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(flixel::FlxG::state()->getSubState(), nullptr);

  Prompt* q = open(runtime::make<Prompt>("?"));
  runtime::invoke(q->buttonAccept->onClick);  // no call-back: it only closes
  step();
  EXPECT_EQ(flixel::FlxG::state()->getSubState(), nullptr);
}

}  // namespace
