#include "objects/TypedAlphabet.h"

#include <gtest/gtest.h>

#include "states/MenuGame.h"

namespace {

using objects::TypedAlphabet;

class TypedText : public states::testing::MenuGame {
 protected:
  static int shown(TypedAlphabet& t) {
    int n = 0;
    for (auto& l : t.letters->items) n += l->visible;
    return n;
  }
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

}  // namespace
