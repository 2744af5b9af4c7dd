/*
 * Checks how the difficulty list is filled and which names and suffixes are read from it. The list
 * is static and outlives a test, so each test sets it with copyFrom before relying on it. Tables
 * of cases cover the splitting of a week's text and the mapping of indices, and the later tests
 * cover independent copies and the fallback without a week.
 */
#include "backend/Difficulty.h"

#include "backend/Records.h"
#include "runtime/Anon.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Difficulty;
using backend::Records;
using Names = std::vector<std::string>;

// Without a text the record has no "difficulties" field at all, which is a different input from an
// empty text; both must lead to the defaults.
runtime::Dynamic weekWith(std::optional<std::string> difficulties) {
  auto week = runtime::make<runtime::Anon>();
  if (difficulties) week->setField("difficulties", *difficulties);
  return week;
}

using Difficulties = EmptyFolder;

TEST_F(Difficulties, ListFromTheWeek) {
  struct Case {
    std::optional<std::string> text;
    Names before;
    Names after;
  } cases[] = {
      {"  Easy, Normal , Hard  ", {}, {"Easy", "Normal", "Hard"}},
      {"Easy ,Normal", {}, {"Easy", "Normal"}},  // a blank before the first comma goes too
      {"Easy , Normal, Hard", {}, {"Easy", "Normal", "Hard"}},
      {"\tEasy\t,Hard", {}, {"Easy", "Hard"}},
      {"Erect", {}, {"Erect"}},
      {",", {}, {}},  // unchanged, even when empty
      {",", {"Kept"}, {"Kept"}},
      {", ,", {"Kept"}, {"Kept"}},  // a first name of blanks alone is no name
      {",Easy,,", {}, {"Easy"}},
      {"Easy,,Hard", {}, {"Easy", "Hard"}},
      {std::nullopt, {"X"}, {"Easy", "Normal", "Hard"}},
      {"", {"X"}, {"Easy", "Normal", "Hard"}},
  };
  for (const auto& c : cases) {
    Difficulty::copyFrom(c.before);
    Difficulty::loadFromWeek(weekWith(c.text));
    EXPECT_EQ(Records::strings(Difficulty::list.get()), c.after) << c.text.value_or("(none)");
  }
  Difficulty::loadFromWeek(weekWith("Easy , Normal, Hard"));
  EXPECT_EQ(Difficulty::getFilePath(0), "-easy") << "the chart name carries no blank";
}

// Index 2 differs from the default only in case and keeps its suffix; 5 is one past the five names
// and -1 lies before them.
TEST_F(Difficulties, SuffixesAndNames) {
  Difficulty::copyFrom({"Easy", "Normal", "normal", "Hard Mode", "Nightmare!"});
  struct Case {
    int index;
    const char* suffix;
  } cases[] = {{0, "-easy"}, {1, ""}, {2, "-normal"}, {3, "-hard-mode"}, {4, "-nightmare"}, {5, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(Difficulty::getFilePath(c.index), c.suffix) << c.index;
  EXPECT_EQ(Difficulty::getString(3).value(), "Hard Mode");
  EXPECT_FALSE(Difficulty::getString(5).has_value());
  EXPECT_FALSE(Difficulty::getString(-1).has_value());
  EXPECT_EQ(Difficulty::getDefault(), "Normal");
}

TEST_F(Difficulties, CopiesShareNothing) {
  Names source = {"A", "B"};
  Difficulty::copyFrom(source);
  source.push_back("C");
  EXPECT_EQ(Difficulty::list->length(), 2);
  Difficulty::resetList();
  // If resetList shared the array instead of copying it, this push would raise the defaults to 4
  // names.
  Difficulty::list->push(runtime::Dynamic("Extra"));
  EXPECT_EQ(Difficulty::defaultList->length(), 3);
}

TEST_F(Difficulties, NoWeekAndNoCurrentWeekResets) {
  Difficulty::copyFrom({"Odd"});
  Difficulty::loadFromWeek();
  EXPECT_EQ(Records::strings(Difficulty::list.get()), (Names{"Easy", "Normal", "Hard"}));
}

}  // namespace
