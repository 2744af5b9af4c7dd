/*
 * Drives a button with simulated mouse input and checks its status, its clicks and its layout. One
 * test builds the button in C++ and counts callback runs; the other lets a script build and style
 * it through run(), then inspects the object the script hands back. Input is pushed first and
 * step() is called before the results are checked.
 */
#include "flixel/ui/FlxButton.h"

#include <gtest/gtest.h>

#include "hscriptBase/Interp.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Variables.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::ui::FlxButton;
using runtime::Dynamic;

class ButtonTest : public flixel::testing::WidgetGameTest {
 protected:
  // The script's last expression becomes the result, which is why the script below ends with a
  // bare "b;". A throw is recorded as a test failure and gives a default Dynamic, so callers check
  // the result before using it.
  Dynamic run(const std::string& code) {
    auto interp = runtime::make<hscriptBase::Interp>();
    interp->variables().put(hscriptBase::Names::intern("state"), Dynamic(state.get()));
    hscriptBase::Parser parser;
    try {
      auto tree = parser.parseString(code, "test");
      return interp->execute(std::make_shared<const hscriptBase::Program>(tree, tree->root()));
    } catch (...) {
      ADD_FAILURE() << "script error: " << hscriptBase::Interp::caughtValue().toString();
      return Dynamic();
    }
  }
};

TEST_F(ButtonTest, TheClickRunsOnReleaseOverTheButtonOnly) {
  int clicks = 0;
  auto button = runtime::make<FlxButton>(10, 10, "Save", Dynamic(runtime::makeFunction([&](runtime::Args) {
                                           ++clicks;
                                           return Dynamic();
                                         })));
  state->add(button.get());
  step();
  push(lime::app::InputEvent::Type::MouseMove, 0, 0, 20, 15);
  push(lime::app::InputEvent::Type::MouseDown, 0, 0, 20, 15);
  step();
  EXPECT_EQ(button->getStatus(), FlxButton::PRESSED);
  EXPECT_EQ(clicks, 0);
  // Dragged off before the release: no click.
  push(lime::app::InputEvent::Type::MouseMove, 0, 0, 300, 300);
  push(lime::app::InputEvent::Type::MouseUp, 0, 0, 300, 300);
  step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->getStatus(), FlxButton::NORMAL);
  // The pointer stays over the button after this click, so the status settles on HIGHLIGHT rather
  // than NORMAL.
  click(20, 15);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->getStatus(), FlxButton::HIGHLIGHT);
}

TEST_F(ButtonTest, ScriptsStyleTheButtonAsTheEditorsDo) {
  Dynamic button = run(R"(
    import flixel.ui.FlxButton;
    var clicked = 0;
    var b = new FlxButton(100, 100, "-", function() clicked++);
    b.setGraphicSize(20, 20);
    b.updateHitbox();
    b.color = 0xFFFF0000;
    b.label.color = 0xFFFFFFFF;
    b.label.size = 12;
    for (point in b.labelOffsets) point.set(-30, 0);
    state.add(b);
    b;
  )");
  auto* b = button.as<FlxButton>();
  ASSERT_NE(b, nullptr);
  // The script set 0xFFFF0000, yet the colour reads back without its alpha byte.
  EXPECT_EQ(b->getColor(), 0xFF0000);
  EXPECT_EQ(b->label->getColor(), 0xFFFFFF);
  EXPECT_DOUBLE_EQ(b->getWidth(), 20);
  b->updateLabelPosition();
  // Button x 100 plus the offset -30 gives 70; y keeps 100 because that offset is 0.
  EXPECT_DOUBLE_EQ(b->label->x, 70);
  EXPECT_DOUBLE_EQ(b->label->y, 100);
  // The hit box shrank with the picture.
  click(125, 110);
  // x 125 lies beyond the right edge at 100 + 20 = 120, so the pointer ends outside the button.
  EXPECT_EQ(b->getStatus(), FlxButton::NORMAL);
}

}  // namespace
