#include "objects/Alphabet.h"

#include <gtest/gtest.h>

#include "flixel/animation/FlxAnimation.h"
#include "runtime/EnumType.h"
#include "runtime/Registry.h"
#include "runtime/String.h"
#include "runtime/StringMethods.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::Alignment;
using objects::Alphabet;
using objects::AlphaCharacter;
using runtime::Dynamic;

class Alphabets : public states::testing::MenuGame {
 protected:
  static std::string animOf(AlphaCharacter& letter) {
    return letter.animation->curAnim() ? letter.animation->curAnim()->name : std::string();
  }
  static AlphaCharacter& at(Alphabet& text, int i) { return *text.letters->items.at(i); }
  // Where the bottom edge of a letter's drawing lies (it is scaled about its frame's centre).
  static double bottomOf(AlphaCharacter& letter) {
    return letter.y - letter.offset->y + letter.frameHeight / 2.0 * (1 + letter.scale->y);
  }
};

TEST_F(Alphabets, RowsAndLettersOfLineBreaks) {
  struct Case {
    const char* text;
    int letters, rows;
  };
  for (const Case& c : {Case{"", 0, 0}, Case{"\n", 0, 1}, Case{"ab", 2, 1}, Case{"ab\n", 2, 2}, Case{"a\nb", 2, 2}}) {
    for (bool bold : {true, false}) {
      Alphabet text(0, 0, c.text, bold);
      EXPECT_EQ(text.letters->length(), c.letters) << c.text << bold;
      EXPECT_EQ(text.rows, c.rows) << c.text << bold;
    }
  }
  Alphabet typed(0, 0, "a\\nb", false);
  EXPECT_EQ(typed.text, "a\nb");
  EXPECT_EQ(typed.rows, 2);
  EXPECT_EQ(at(typed, 1).row, 1);
  EXPECT_EQ(at(typed, 1).y, Alphabet::Y_PER_ROW);
}

TEST_F(Alphabets, SpacesMoveTheNextLetterAndGapsCountInTheRow) {
  Alphabet tight(100, 0, "ab", false), spaced(100, 0, "a b", false);
  const double wa = at(tight, 0).getWidth(), wb = at(tight, 1).getWidth();
  EXPECT_EQ(at(tight, 1).x, 100 + wa + 2);
  EXPECT_EQ(at(spaced, 1).x, at(tight, 1).x + 28);
  EXPECT_EQ(at(tight, 0).rowWidth, wa + 2 + wb + 2);
  // A space before a line break still indents the next row; a tab takes no room.
  Alphabet broken(0, 0, "a \nb", false), tabbed(0, 0, "a\tb", false), both(0, 0, "a \tb", false);
  EXPECT_EQ(at(broken, 1).x, 28);
  EXPECT_EQ(at(tabbed, 1).x, at(tight, 1).x - 100);
  EXPECT_EQ(at(both, 1).x, at(tight, 1).x - 100 + 28);
  // "_" is a space in bold text and a letter in normal text.
  EXPECT_EQ(Alphabet(0, 0, "a_b", true).letters->length(), 2);
  EXPECT_EQ(Alphabet(0, 0, "a_b", false).letters->length(), 3);
}

TEST_F(Alphabets, NormalTextWrapsOnlyAtSpaces) {
  const std::string word(40, 'm');
  Alphabet longWord(0, 0, word, false);
  ASSERT_GT(at(longWord, 39).x, 832);
  EXPECT_EQ(longWord.rows, 1);
  std::string words;
  for (int i = 0; i < 12; ++i) words += "mmmm ";
  Alphabet wrapped(0, 0, words, false);
  EXPECT_GT(wrapped.rows, 1);
  for (auto& letter : wrapped.letters->items) EXPECT_LT(letter->x, 832 + 200);
  // The first letter of a new row starts at the row start, its spaces dropped.
  for (size_t i = 1; i < wrapped.letters->items.size(); ++i)
    if (wrapped.letters->items[i]->row != wrapped.letters->items[i - 1]->row) {
      EXPECT_EQ(wrapped.letters->items[i]->x, 0);
    }
  Alphabet boldWords(0, 0, words, true);
  EXPECT_EQ(boldWords.rows, 1);
}

TEST_F(Alphabets, RowsAlignOnTheTextsX) {
  Alphabet text(0, 0, "abc", true);
  const double width = at(text, 0).rowWidth;
  const double drawLeft = at(text, 0).x - at(text, 0).offset->x;
  text.set_alignment(Alignment::CENTERED);
  EXPECT_DOUBLE_EQ(at(text, 0).x - at(text, 0).offset->x, drawLeft - width / 2);
  text.setAlignmentFromString("  RIGHT ");
  EXPECT_EQ(text.alignment, Alignment::RIGHT);
  EXPECT_DOUBLE_EQ(at(text, 0).x - at(text, 0).offset->x, drawLeft - width);
  text.setAlignmentFromString("sideways");
  EXPECT_DOUBLE_EQ(at(text, 0).x - at(text, 0).offset->x, drawLeft);
}

TEST_F(Alphabets, ScalingMovesTheLettersItKeeps) {
  Alphabet text(10, 20, "ab\ncd", false);
  std::vector<AlphaCharacter*> before;
  std::vector<std::pair<double, double>> places;
  for (auto& l : text.letters->items) {
    before.push_back(l.get());
    places.emplace_back(l->x - 10, l->y - 20);
  }
  text.set_scaleX(1);  // the same value: nothing happens
  EXPECT_EQ(at(text, 1).x - 10, places[1].first);
  text.setScale(2);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(text.letters->items[i].get(), before[i]);
    EXPECT_DOUBLE_EQ(before[i]->x - 10, places[i].first * 2);
    EXPECT_DOUBLE_EQ(before[i]->y - 20, places[i].second * 2);
    EXPECT_EQ(before[i]->scale->x, 2);
  }
  EXPECT_EQ(text.scale->x, 2);
  EXPECT_EQ(text.scaleY, 2);
}

TEST_F(Alphabets, MenuItemsGlideToTheirListPlace) {
  Alphabet item(0, 0, "go", true);
  item.isMenuItem = true;
  item.targetY = 2;
  item.update(1.0 / 60);
  EXPECT_GT(item.y, 0);
  EXPECT_LT(item.y, 312);
  item.snapToPosition();
  EXPECT_EQ(item.x, 40);
  EXPECT_DOUBLE_EQ(item.y, 312);
  Alphabet fixed(5, 0, "go", true);
  fixed.isMenuItem = true;
  fixed.changeX = false;
  fixed.targetY = 3;
  fixed.update(1);
  fixed.snapToPosition();
  EXPECT_EQ(fixed.x, 5);
}

TEST_F(Alphabets, GlyphsByFaceAndCase) {
  struct Case {
    const char* text;
    bool bold;
    const char* anim;
  };
  const Case cases[] = {{"A", false, "a uppercase"}, {"a", false, "a lowercase"},     {"A", true, "a bold"},
                        {"Á", false, "á uppercase"}, {"Š", false, "š normal"},        {"š", false, "š normal"},
                        {"5", false, "5 normal"},    {"?", false, "question normal"}, {",", true, "comma bold"},
                        {"ç", true, "ç bold"}};
  for (const Case& c : cases) {
    Alphabet text(0, 0, c.text, c.bold);
    ASSERT_EQ(text.letters->length(), 1) << c.text;
    EXPECT_EQ(animOf(at(text, 0)), c.anim) << c.text;
  }
}

TEST_F(Alphabets, GlyphsStandOnOneBaselineWithTheirNudges) {
  struct Case {
    const char* text;
    bool bold;
    double nudge;  // raised by
  };
  for (const Case& c : {Case{"a", false, 0}, Case{"-", false, 16}, Case{"-", true, 16}, Case{"*", false, 28},
                        Case{"*", true, 40}, Case{",", true, -4}, Case{"a", true, 0}}) {
    Alphabet text(0, 0, c.text, c.bold);
    const double base = c.bold ? 70 : 110;
    EXPECT_DOUBLE_EQ(bottomOf(at(text, 0)), base - c.nudge) << c.text << c.bold;
  }
  Alphabet big(0, 0, "a", false);
  big.setScale(2);
  EXPECT_DOUBLE_EQ(bottomOf(at(big, 0)) - at(big, 0).y, 220);
}

TEST_F(Alphabets, MissingGlyphsFallBackToTheQuestionMark) {
  AlphaCharacter letter;
  letter.setupAlphaCharacter(0, 0, std::string("\t"), false);  // not in the table
  EXPECT_EQ(animOf(letter), "question normal");
  letter.setupAlphaCharacter(3, 4);  // set up again: the glyph stays
  EXPECT_EQ(animOf(letter), "question normal");
  EXPECT_EQ(letter.x, 3);
  for (const char* t : {"", "×", "÷", "1", "š"}) EXPECT_FALSE(AlphaCharacter::isTypeAlphabet(t)) << t;
  for (const char* t : {"ÿ", "ß", "A", "z"}) EXPECT_TRUE(AlphaCharacter::isTypeAlphabet(t)) << t;
  EXPECT_EQ(AlphaCharacter::allLetters->size(), 103);
}

TEST_F(Alphabets, ScriptsMakeTextsAndSetThemByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.Alphabet");
  ASSERT_TRUE(cls);
  const Dynamic args[] = {Dynamic(1), Dynamic(2), Dynamic("hi\\nyou")};
  Dynamic made = cls->create(args);
  auto* text = made.as<Alphabet>();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->bold);
  EXPECT_EQ(text->rows, 2);
  made.asObject()->setField("text", Dynamic("x"));
  EXPECT_EQ(text->letters->length(), 1);
  made.asObject()->setField("alignment", made.asObject()->getField("alignment"));
  EXPECT_EQ(text->alignment, Alignment::LEFT);
}

}  // namespace

namespace {

using objects::Alphabet;
using objects::AlphaCharacter;
using runtime::Dynamic;

class AlphabetFont : public states::testing::MenuGame {};

// Every character of the table, in both faces and in upper case where it has one, finds
// its own glyph in the font atlas instead of falling back to the question mark.
TEST_F(AlphabetFont, EveryCharacterOfTheTableHasItsGlyph) {
  for (const Dynamic& key : AlphaCharacter::allLetters->keyList()) {
    const std::string lower = key.toString();
    const Dynamic entry = AlphaCharacter::allLetters->get(key);
    runtime::Object* o = entry.asObject();
    const std::string glyph = o && o->hasField("anim") ? o->getField("anim").toString() : lower;
    const std::string upper(runtime::stringToUpperCase(runtime::String(lower)).view());
    struct Face {
      std::string text;
      bool bold;
      std::string anim;
    };
    std::vector<Face> faces = {{lower, true, glyph + " bold"}};
    if (AlphaCharacter::isTypeAlphabet(lower)) {
      faces.push_back({lower, false, glyph + " lowercase"});
      if (upper != lower && AlphaCharacter::lowerCase(upper) == lower)
        faces.push_back({upper, false, glyph + " uppercase"});
    } else {
      faces.push_back({lower, false, glyph + " normal"});
    }
    for (const Face& f : faces) {
      AlphaCharacter letter;
      letter.setupAlphaCharacter(0, 0, f.text, f.bold);
      ASSERT_TRUE(letter.animation->curAnim()) << f.text;
      EXPECT_EQ(letter.animation->curAnim()->name, f.anim) << f.text << " bold " << f.bold;
    }
  }
}

// The members the font's classes list for scripts, in their order, after the engine's.
TEST_F(AlphabetFont, ScriptsSeeTheFieldsInTheirOrder) {
  struct Case {
    const char* cls;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"objects.Alphabet",
       {"text", "bold", "letters", "isMenuItem", "targetY", "changeX", "changeY", "alignment", "scaleX", "scaleY",
        "rows", "distancePerItem", "startPosition"}},
      {"objects.TypedAlphabet", {"finishedText", "delay", "sound", "volume", "_curLetter", "_timeToUpdate"}},
      {"objects.AlphaCharacter",
       {"image", "parent", "alignOffset", "letterOffset", "row", "rowWidth", "character", "curLetter"}},
  };
  for (const Case& c : cases) {
    const auto* cls = runtime::Registry::instance().findClass(c.cls);
    ASSERT_TRUE(cls) << c.cls;
    std::vector<std::string> names = cls->instanceFieldNames();
    // Right after the base class's members.
    const size_t base = cls->super()->instanceFieldNames().size();
    ASSERT_GE(names.size(), base + c.fields.size()) << c.cls;
    std::vector<std::string> own(names.begin() + base, names.begin() + base + c.fields.size());
    EXPECT_EQ(own, c.fields) << c.cls;
  }
}

TEST_F(AlphabetFont, ABoldWrittenByNameWaitsForTheNextText) {
  Dynamic made = runtime::testing::construct("objects.Alphabet", {Dynamic(0), Dynamic(0), Dynamic("ab")});
  auto* text = made.as<Alphabet>();
  ASSERT_TRUE(text);
  made.asObject()->setField("bold", Dynamic(false));
  EXPECT_EQ(text->letters->items.at(0)->animation->curAnim()->name, "a bold");
  made.asObject()->setField("text", Dynamic("ab"));
  EXPECT_EQ(text->letters->items.at(0)->animation->curAnim()->name, "a lowercase");
  runtime::testing::callOn(made, "setAlignmentFromString", {Dynamic(" RIGHT\v")});
  EXPECT_EQ(text->alignment, objects::Alignment::RIGHT);
  runtime::testing::callOn(made, "setAlignmentFromString", {Dynamic("\tcentered\n")});
  EXPECT_EQ(text->alignment, objects::Alignment::CENTERED);
  runtime::testing::callOn(made, "setAlignmentFromString", {Dynamic()});
  EXPECT_EQ(text->alignment, objects::Alignment::LEFT);
}

}  // namespace

namespace {

using objects::Alphabet;
using objects::AlphaCharacter;
using runtime::Dynamic;

class AlphabetLayout : public states::testing::MenuGame {
 protected:
  static AlphaCharacter& at(Alphabet& text, int i) { return *text.letters->items.at(i); }
};

// A space moves the next letter by 28 × scaleX and every normal letter leaves a gap of
// 2 × the group's scale, also when the text is laid out again at another scale.
TEST_F(AlphabetLayout, SpacesAndGapsFollowTheScaleOfTheLayout) {
  for (double scale : {1.0, 2.0, 0.5}) {
    Alphabet tight(0, 0, "", false), spaced(0, 0, "", false);
    tight.setScale(scale);
    spaced.setScale(scale);
    tight.set_text("ab");
    spaced.set_text("a b");
    const double wa = at(tight, 0).getWidth();
    EXPECT_DOUBLE_EQ(wa, at(tight, 0).frameWidth * scale) << scale;
    EXPECT_DOUBLE_EQ(at(tight, 1).x, wa + 2 * scale) << scale;
    EXPECT_DOUBLE_EQ(at(spaced, 1).x - at(tight, 1).x, 28 * scale) << scale;
    EXPECT_DOUBLE_EQ(at(tight, 1).y, 0) << scale;
    Alphabet rows(0, 0, "", false);
    rows.setScale(scale);
    rows.set_text("a\nb");
    EXPECT_DOUBLE_EQ(at(rows, 1).y, Alphabet::Y_PER_ROW * scale) << scale;
  }
}

// set_scaleX and set_scaleY scale one axis by the ratio to the group's current scale.
TEST_F(AlphabetLayout, OneAxisScalesByTheRatioToTheCurrentScale) {
  Alphabet text(10, 20, "ab\ncd", false);
  text.setScale(2);
  std::vector<std::pair<double, double>> places;
  for (auto& l : text.letters->items) places.emplace_back(l->x - 10, l->y - 20);
  text.set_scaleX(3);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_DOUBLE_EQ(at(text, int(i)).x - 10, places[i].first * 1.5) << i;
    EXPECT_DOUBLE_EQ(at(text, int(i)).y - 20, places[i].second) << i;
    EXPECT_EQ(at(text, int(i)).scale->x, 3);
    EXPECT_EQ(at(text, int(i)).scale->y, 2);
  }
  text.set_scaleY(1);
  for (size_t i = 0; i < places.size(); ++i) EXPECT_DOUBLE_EQ(at(text, int(i)).y - 20, places[i].second / 2) << i;
  EXPECT_EQ(text.scale->x, 3);
  EXPECT_EQ(text.scale->y, 1);
  EXPECT_EQ(text.scaleY, 1);
}

// Scripts change the row distance for the texts laid out after the change.
TEST_F(AlphabetLayout, RowDistanceWrittenByNameAppliesToLaterTexts) {
  Alphabet before(0, 0, "a\nb", true);
  auto cls = runtime::ClassValue::find("objects.Alphabet");
  ASSERT_TRUE(cls);
  cls->setField("Y_PER_ROW", Dynamic(100.0));
  Alphabet after(0, 0, "a\nb", true);
  const double read = cls->getField("Y_PER_ROW").toFloat();
  Alphabet::Y_PER_ROW = 85;
  EXPECT_EQ(read, 100);
  EXPECT_DOUBLE_EQ(at(before, 1).y, 85);
  EXPECT_DOUBLE_EQ(at(after, 1).y, 100);
}

// The alignment values print as "Alignment." and their name, and can be made by name
// only without arguments.
TEST_F(AlphabetLayout, AlignmentValuesByName) {
  auto alignment = runtime::EnumType::find("objects.Alignment");
  ASSERT_TRUE(alignment);
  const Dynamic type(alignment);
  for (const char* name : {"LEFT", "CENTERED", "RIGHT"}) {
    Dynamic made = runtime::testing::callStatic("Type", "createEnum", {type, Dynamic(name), Dynamic()});
    EXPECT_EQ(made.toString(), std::string("Alignment.") + name);
    EXPECT_EQ(runtime::testing::callStatic("Std", "string", {made}).toString(), std::string("Alignment.") + name);
  }
  auto text = runtime::make<Alphabet>(0, 0, "ab", true);
  text->set_alignment(objects::Alignment::RIGHT);
  EXPECT_EQ(Dynamic(text).asObject()->getField("alignment").toString(), "Alignment.RIGHT");
  for (const Dynamic& params : {Dynamic(), runtime::testing::array({Dynamic(1)})}) {
    const Dynamic name = params.isNull() ? Dynamic("MIDDLE") : Dynamic("LEFT");
    EXPECT_NE(runtime::testing::scriptErrorOf([&] {
                runtime::testing::callStatic("Type", "createEnum", {type, name, params});
              }),
              "")
        << name.toString();
  }
}

// A letter given a new atlas keeps its glyph by name, takes its text's scale and drops
// its alignment shift; with an atlas that has neither its glyph nor the question mark
// it shows nothing and names its character in the trace.
TEST_F(AlphabetLayout, ANewAtlasKeepsTheGlyphAndAMissingOneIsTraced) {
  auto text = runtime::make<Alphabet>(0, 0, "xa", false);
  text->set_alignment(objects::Alignment::CENTERED);
  text->setScale(2);
  AlphaCharacter& letter = at(*text, 1);
  ASSERT_NE(letter.alignOffset, 0);
  letter.scale->set(1, 1);
  Dynamic(runtime::Ref<AlphaCharacter>(&letter)).asObject()->setField("image", Dynamic("alphabet"));
  EXPECT_EQ(letter.image, "alphabet");
  EXPECT_EQ(letter.alignOffset, 0);
  EXPECT_EQ(letter.scale->x, 2);
  ASSERT_TRUE(letter.animation->curAnim());
  EXPECT_EQ(letter.animation->curAnim()->name, "a lowercase");

  auto bare = runtime::make<AlphaCharacter>();
  bare->set_image("logoBumpin");
  traces.clear();
  bare->setupAlphaCharacter(5, 6, std::string("Q"), false);
  EXPECT_FALSE(bare->animation->curAnim());
  EXPECT_EQ(bare->x, 5);
  EXPECT_NE(std::find(traces.begin(), traces.end(), "Q"), traces.end());
}

}  // namespace
