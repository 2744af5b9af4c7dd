// A function's declaration is read once into names, kinds and defaults; a malformed one
// is refused at once, naming what is wrong, so it never reaches a script.
#include "vortalua/LuaDeclaration.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vortalua {
namespace {

using Kind = LuaDeclaration::Kind;

TEST(LuaDeclarations, ReadsNamesKindsAndDefaults) {
  const LuaDeclaration d(
      "tag: text, image: text = \"a, b \\\"c\\\"\", x: number = -2.5, loops: integer = 3, loop: flag = true, "
      "frames: list = {}, options: table = {}, value: any, song: text = this song, n: integer = this difficulty");
  const auto& p = d.params();
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p[0].name, "tag");
  EXPECT_EQ(p[0].kind, Kind::Text);
  EXPECT_TRUE(p[0].defaultText.empty());
  EXPECT_FALSE(p[0].literal);
  // Commas and escaped quotes inside a quoted default stay in it.
  EXPECT_TRUE(p[1].literal);
  EXPECT_EQ(p[1].text, "a, b \"c\"");
  EXPECT_TRUE(p[2].literal);
  EXPECT_DOUBLE_EQ(p[2].number, -2.5);
  EXPECT_EQ(p[3].integer, 3);
  EXPECT_TRUE(p[4].literal && p[4].flag);
  EXPECT_TRUE(p[5].literal);
  EXPECT_EQ(p[5].kind, Kind::List);
  EXPECT_EQ(p[6].kind, Kind::Table);
  EXPECT_EQ(p[7].kind, Kind::Any);
  // Defaults in words describe what the body does; the reads give the kind's empty value.
  EXPECT_EQ(p[8].defaultText, "this song");
  EXPECT_FALSE(p[8].literal);
  EXPECT_FALSE(p[9].literal);
  EXPECT_EQ(p[9].integer, 0);
  EXPECT_EQ(d.text().substr(0, 9), "tag: text");
}

TEST(LuaDeclarations, NoParametersIsEmpty) {
  EXPECT_TRUE(LuaDeclaration("").params().empty());
  EXPECT_TRUE(LuaDeclaration("  ").params().empty());
}

TEST(LuaDeclarations, RefusesMalformedOnes) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"tag", "has no kind"},
      {"tag: txt", "unknown kind \"txt\""},
      {": text", "has no name"},
      {"a: text, a: number", "declared twice"},
      {"a: text = \"open", "unclosed"},
      {"a: list = {", "unclosed"},
      {"a: text, , b: text", "has no kind"},
  };
  for (const Case& c : cases) {
    try {
      LuaDeclaration d(c.text);
      ADD_FAILURE() << "accepted \"" << c.text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

TEST(LuaDeclarations, AWrongLiteralIsAWordDefault) {
  // "1.5" is no integer and "yes" no flag: they read as the kind's empty value.
  const LuaDeclaration d("n: integer = 1.5, f: flag = yes, l: list = {1}");
  for (const auto& p : d.params()) EXPECT_FALSE(p.literal) << p.name;
}

TEST(LuaDeclarations, ALiteralIsParsedOnce) {
  static const char* const kText = "tag: text, x: number = 4";
  const LuaDeclaration& first = LuaDeclaration::of(kText);
  EXPECT_EQ(&first, &LuaDeclaration::of(kText));
  EXPECT_DOUBLE_EQ(first.params()[1].number, 4);
  static const char* const kBad = "tag";
  EXPECT_THROW(LuaDeclaration::of(kBad), std::invalid_argument);
  EXPECT_THROW(LuaDeclaration::of(kBad), std::invalid_argument);  // refused every time, not cached
}

}  // namespace
}  // namespace vortalua
