#include "objects/TypedAlphabet.h"

#include <gtest/gtest.h>

#include "tests/support/MenuGame.h"

namespace {

using objects::TypedAlphabet;

class TypedText : public states::testing::MenuGame {
 protected:
  static int shown(TypedAlphabet& t) {
    int n = 0;
    for (auto& l : t.letters->items) n += l->visible;
    return n;
  }
  // Typing sounds started so far (nothing steps the game, so none has ended).
  static int typed() { return playing("dialogue", 0.5); }
};

TEST_F(TypedText, RevealsOneLetterPerDelay) {
  TypedAlphabet text(0, 0, "abcd");
  int finishes = 0;
  text.onFinish = runtime::makeFunction([&](runtime::Args) {
    ++finishes;
    return runtime::Dynamic();
  });
  EXPECT_EQ(shown(text), 0);
  std::vector<int> counts;
  for (int frame = 0; frame < 12; ++frame) {
    text.update(1.0 / 60);
    counts.push_back(shown(text));
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4}));
  EXPECT_TRUE(text.finishedText);
  EXPECT_EQ(finishes, 1);
  text.finishText();  // already finished: nothing
  EXPECT_EQ(finishes, 1);
  text.set_text("ef");
  EXPECT_FALSE(text.finishedText);
  EXPECT_EQ(shown(text), 0);
  text.finishText();
  EXPECT_EQ(shown(text), 2);
  EXPECT_EQ(finishes, 2);
}

TEST_F(TypedText, ZeroDelayShowsAllAtOnceAndEmptyFinishesAtFirstStep) {
  TypedAlphabet text(0, 0, "a b c", 0);
  text.update(1.0 / 60);
  EXPECT_EQ(shown(text), 3);
  EXPECT_TRUE(text.finishedText);
  TypedAlphabet empty(0, 0, "", 0.05);
  for (int i = 0; i < 3; ++i) empty.update(1.0 / 60);
  EXPECT_TRUE(empty.finishedText);
}

// How often the typing sound plays: every step with a delay above 0.025, every other
// step (never the first) with a shorter one, not at all with no delay or no sound; a
// skip sounds once.
TEST_F(TypedText, TypingSoundsByDelay) {
  struct Case {
    double delay;
    const char* sound;
    int sounds;      // while typing "abcde" to its end
    int skipSounds;  // finishText on a fresh text
  };
  for (const Case& c :
       {Case{0.05, "dialogue", 5, 1}, Case{0.02, "dialogue", 2, 1}, Case{0, "dialogue", 0, 1}, Case{0.05, "", 0, 0}}) {
    flixel::FlxG::sound->destroy();
    TypedAlphabet text(0, 0, "abcde", c.delay);
    text.sound = c.sound;
    text.volume = 0.5;
    for (int frame = 0; frame < 60 && !text.finishedText; ++frame) text.update(1.0 / 60);
    EXPECT_TRUE(text.finishedText) << c.delay;
    EXPECT_EQ(shown(text), 5) << c.delay;
    EXPECT_EQ(typed(), c.sounds) << c.delay << " '" << c.sound << "'";
    flixel::FlxG::sound->destroy();
    text.set_text("fgh");
    text.finishText();
    text.finishText();
    EXPECT_EQ(shown(text), 3) << c.delay;
    EXPECT_EQ(typed(), c.skipSounds) << c.delay << " '" << c.sound << "'";
  }
}

// Only placed letters take a step: a letter per delay, the last one finishing the text.
TEST_F(TypedText, AMissingTypingSoundTypesSilently) {
  for (const char* missing : {"no such sound", "../../outside"}) {
    SCOPED_TRACE(missing);
    traces.clear();
    const int sounds = flixel::FlxG::sound->list->length();
    TypedAlphabet text(0, 0, "abc");
    text.sound = missing;
    for (int frame = 0; frame < 12; ++frame) text.update(1.0 / 60);
    text.set_text("de");
    text.finishText();
    EXPECT_TRUE(text.finishedText);
    EXPECT_EQ(flixel::FlxG::sound->list->length(), sounds);
    EXPECT_FALSE(traced("requires either an embedded sound"));
  }
}

TEST_F(TypedText, StepsCountOnlyPlacedLetters) {
  struct Case {
    const char* text;
    int frames;  // at 1/60 s with the default delay, until finished
  };
  for (const Case& c : {Case{"a", 3}, Case{"a b", 6}, Case{"a\t b\n", 6}, Case{"  a\tb c ", 9}}) {
    TypedAlphabet text(0, 0, c.text);
    int finishes = 0;
    text.onFinish = runtime::makeFunction([&](runtime::Args) {
      ++finishes;
      return runtime::Dynamic();
    });
    int frames = 0;
    while (!text.finishedText && frames < 60) {
      text.update(1.0 / 60);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.text;
    EXPECT_EQ(shown(text), text.letters->length()) << c.text;
    for (int i = 0; i < 6; ++i) text.update(1.0 / 60);
    EXPECT_EQ(finishes, 1) << c.text;
  }
}

TEST_F(TypedText, ShowingUpToAnIndexStartsAtTheRevealedLetter) {
  TypedAlphabet text(0, 0, "abcdef");
  text._curLetter = 2;
  text.showCharacterUpTo(4);
  std::vector<bool> visible;
  for (auto& l : text.letters->items) visible.push_back(l->visible);
  EXPECT_EQ(visible, (std::vector<bool>{false, false, true, true, true, false}));
  EXPECT_EQ(text._curLetter, 2);
  text.showCharacterUpTo(99);  // past the end: only the letters there are
  EXPECT_EQ(shown(text), 4);
}

}  // namespace
