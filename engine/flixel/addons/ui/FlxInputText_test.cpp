#include "flixel/addons/ui/FlxInputText.h"

#include <gtest/gtest.h>

#include "flixel/addons/ui/FlxUIInputText.h"
#include "lime/system/Clipboard.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::FlxInputText;
using flixel::addons::ui::FlxUIInputText;
using runtime::Dynamic;

class InputTextTest : public flixel::testing::WidgetGameTest {
 protected:
  void SetUp() override {
    WidgetGameTest::SetUp();
    field = runtime::make<FlxUIInputText>(100, 100, 150, "", 8);
    field->callback = Dynamic(runtime::makeFunction([this](runtime::Args a) {
      actions.push_back(a[1].toString() + ":" + a[0].toString());
      return Dynamic();
    }));
    state->add(field.get());
    step();
  }
  runtime::Ref<FlxUIInputText> field;
  std::vector<std::string> actions;
};

TEST_F(InputTextTest, AClickGivesTheFocusAndAClickElsewhereTakesItAway) {
  type("ignored");
  EXPECT_EQ(field->getText(), "") << "no typing without the focus";
  click(105, 104);
  EXPECT_TRUE(field->getHasFocus());
  EXPECT_TRUE(flixel::testing::HeadlessGameTest::backend().textInputActive());
  click(500, 500);
  EXPECT_FALSE(field->getHasFocus());
  EXPECT_TRUE(state->events.empty());
  // The whole field takes the click, whatever its text (the text's picture is narrower).
  field->setInputText("ab");
  step();
  EXPECT_DOUBLE_EQ(field->getWidth(), 150);
  click(245, 104);
  EXPECT_TRUE(field->getHasFocus());
}

TEST_F(InputTextTest, TypingEditsAtTheCaretInCharactersAndReportsEachChange) {
  click(105, 104);
  type("h\xC3\xA9llo");  // héllo: one two-byte character
  EXPECT_EQ(field->getText(), "h\xC3\xA9llo");
  EXPECT_EQ(field->getCaretIndex(), 5);
  tap(SDLK_LEFT);
  tap(SDLK_LEFT);
  tap(SDLK_LEFT);
  EXPECT_EQ(field->getCaretIndex(), 2);
  tap(SDLK_BACKSPACE);  // takes the whole é
  EXPECT_EQ(field->getText(), "hllo");
  tap(SDLK_DELETE);
  EXPECT_EQ(field->getText(), "hlo");
  // A character outside the basic plane counts two UTF-16 units.
  tap(SDLK_END);
  type("\xF0\x9F\x8E\xB5");
  EXPECT_EQ(field->getCaretIndex(), 5);
  tap(SDLK_RETURN);
  EXPECT_EQ(actions, (std::vector<std::string>{"input:h\xC3\xA9llo", "backspace:hllo", "delete:hlo",
                                               "input:hlo\xF0\x9F\x8E\xB5", "enter:hlo\xF0\x9F\x8E\xB5"}));
  std::vector<std::string> ids;
  for (auto& e : state->events) {
    ids.push_back(e.id);
    EXPECT_EQ(e.sender, field.get());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"change_input_text", "change_input_text", "change_input_text",
                                           "change_input_text", "enter_input_text"}));
  EXPECT_TRUE(field->getHasFocus()) << "Enter keeps the focus";
}

TEST_F(InputTextTest, PasteTakesTheClipboardWithoutLineBreaks) {
  lime::system::Clipboard::setText("bf-\r\npixel");
  click(105, 104);
  keyDown(SDLK_LCTRL);
  step();
  tap(SDLK_v);
  keyUp(SDLK_LCTRL);
  step();
  EXPECT_EQ(field->getText(), "bf-pixel");
  EXPECT_EQ(actions, std::vector<std::string>{"input:bf-pixel"});
}

TEST_F(InputTextTest, TextSetFromCodeRaisesNothingAndKeepsTheCaretInside) {
  click(105, 104);
  type("abcdef");
  actions.clear();
  state->events.clear();
  Dynamic(field.get()).set("text", Dynamic("ab"));
  step();
  EXPECT_EQ(field->getText(), "ab");
  EXPECT_LE(field->getCaretIndex(), 2);
  EXPECT_TRUE(actions.empty());
  EXPECT_TRUE(state->events.empty());
  type("c");
  EXPECT_EQ(field->getText(), "abc");
}

// Quick presses all arrive before one update: each of them counts, in the order they
// came with the typed text between them.
TEST_F(InputTextTest, EveryKeyPressOfOneFrameCountsInOrder) {
  click(105, 104);
  type("abcdefgh");
  for (int i = 0; i < 6; ++i) {
    keyDown(SDLK_BACKSPACE);
    keyUp(SDLK_BACKSPACE);
  }
  step();
  EXPECT_EQ(field->getText(), "ab");
  step(60);
  EXPECT_EQ(field->getText(), "ab") << "released keys do not repeat";

  auto typed = [](const char* text) {
    lime::app::InputEvent e;
    e.type = lime::app::InputEvent::Type::TextInput;
    e.text = text;
    backend().push(e);
  };
  auto press = [](int key) {
    keyDown(key);
    keyUp(key);
  };
  // ab| abx| ab| aby| ab|y abz|y |abzy w|abzy wabzy| wabzy!| wabzy|! wabz|y! wabz|!
  typed("x");
  press(SDLK_BACKSPACE);
  typed("y");
  press(SDLK_LEFT);
  typed("z");
  press(SDLK_HOME);
  typed("w");
  press(SDLK_END);
  typed("!");
  press(SDLK_LEFT);
  press(SDLK_LEFT);
  press(SDLK_DELETE);
  step();
  EXPECT_EQ(field->getText(), "wabz!");
  EXPECT_EQ(field->getCaretIndex(), 4);
  actions.clear();
  // Enter twice in one frame calls back twice.
  press(SDLK_RETURN);
  press(SDLK_RETURN);
  step();
  EXPECT_EQ(actions, (std::vector<std::string>{"enter:wabz!", "enter:wabz!"}));
}

// A held key repeats at the platform's rate: each of its repeats is a press, also
// several in one frame; a key held without them is one press.
TEST_F(InputTextTest, AHeldKeyRepeatsWithThePlatformsRepeats) {
  click(105, 104);
  type(std::string(20, 'a'));
  keyDown(SDLK_BACKSPACE);
  step(30);
  EXPECT_EQ(field->getText().size(), 19u);
  for (int i = 0; i < 5; ++i) {
    lime::app::InputEvent e;
    e.type = lime::app::InputEvent::Type::KeyDown;
    e.code = SDLK_BACKSPACE;
    e.repeat = true;
    backend().push(e);
  }
  step();
  EXPECT_EQ(field->getText().size(), 14u);
  keyUp(SDLK_BACKSPACE);
  step(30);
  EXPECT_EQ(field->getText().size(), 14u);
}

// Without the focus, nothing of the frame is taken; a callback that takes the focus
// away leaves the rest of the frame's keys to no one.
TEST_F(InputTextTest, TheFramesKeysGoToTheFieldOnlyWhileItHasTheFocus) {
  click(105, 104);
  type("abc");
  field->callback = Dynamic(runtime::makeFunction([this](runtime::Args) {
    field->setHasFocus(false);
    return Dynamic();
  }));
  keyDown(SDLK_BACKSPACE);
  keyUp(SDLK_BACKSPACE);
  keyDown(SDLK_BACKSPACE);
  keyUp(SDLK_BACKSPACE);
  step();
  EXPECT_EQ(field->getText(), "ab");
  keyDown(SDLK_BACKSPACE);
  keyUp(SDLK_BACKSPACE);
  step();
  EXPECT_EQ(field->getText(), "ab");
}

TEST_F(InputTextTest, MaxLengthCountsCharacters) {
  field->maxLength = 3;
  click(105, 104);
  type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(field->getText(), "\xC3\xA9\xC3\xA9\xC3\xA9");
}

}  // namespace
