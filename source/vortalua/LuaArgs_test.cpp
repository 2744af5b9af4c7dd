// Arguments read by their declaration: a missing or nil one takes the declared default,
// a given one is converted by the kind read; in test programs a read of another kind
// than declared, or of an undeclared argument, stops the program naming the function.
#include "vortalua/LuaArgs.h"

#include <gtest/gtest.h>

#include <vector>

namespace vortalua {
namespace {

using runtime::Dynamic;

// The values a call received, and the reader of them by a declaration.
struct Call {
  Call(std::vector<Dynamic> given, const char* declaration)
      : values(std::move(given)),
        args(runtime::Args(values.data(), values.size()), &LuaDeclaration::of(declaration), "f") {}
  std::vector<Dynamic> values;
  LuaArgs args;
};

constexpr const char* kDeclared =
    "name: text = \"WHITE\", volume: number = 1, fps: integer = 24, loop: flag = true, frames: list = {}, "
    "song: text = this song, plain: text, value: any";

TEST(LuaArgReads, MissingAndNilTakeTheDeclaredDefault) {
  for (const std::vector<Dynamic>& given : {std::vector<Dynamic>{}, std::vector<Dynamic>(8, Dynamic())}) {
    const Call call(given, kDeclared);
    const LuaArgs& a = call.args;
    EXPECT_EQ(a.text(0), "WHITE");
    EXPECT_EQ(a.textValue(0).toString(), "WHITE");
    EXPECT_DOUBLE_EQ(a.number(1), 1);
    EXPECT_EQ(a.integer(2), 24);
    EXPECT_TRUE(a.flag(3));
    EXPECT_EQ(a.list(4), nullptr);
    EXPECT_EQ(a.listOrEmpty(4)->length(), 0);
    // A default in words leaves the choice to the body: the read gives the empty value.
    EXPECT_EQ(a.text(5), "");
    EXPECT_TRUE(a.missing(5));
    EXPECT_TRUE(a.textValue(6).isNull());
    EXPECT_TRUE(a.value(7).isNull());
  }
}

TEST(LuaArgReads, GivenValuesAreConvertedByTheKindRead) {
  const Call call({Dynamic(5), Dynamic("2"), Dynamic(7.9), Dynamic(0.5), Dynamic(), Dynamic(), Dynamic(false),
                   Dynamic("kept")},
                  kDeclared);
  const LuaArgs& a = call.args;
  EXPECT_EQ(a.text(0), "5");
  EXPECT_DOUBLE_EQ(a.number(1), 0);  // text is no number, even "2"
  EXPECT_EQ(a.integer(2), 7);
  EXPECT_FALSE(a.flag(3));  // 0.5 drops to 0
  EXPECT_EQ(a.text(6), "false");
  EXPECT_EQ(a.value(7).toString(), "kept");
  EXPECT_EQ(LuaArgs::toInteger(Dynamic(-3.7)), -3);
}

TEST(LuaArgReads, AnUndeclaredReaderReadsByPosition) {
  const std::vector<Dynamic> given{Dynamic(2.5)};
  const LuaArgs a{runtime::Args(given.data(), given.size())};
  EXPECT_EQ(a.integer(0), 2);
  EXPECT_EQ(a.text(3), "");
}

TEST(LuaArgReadsDeathTest, AReadOfAnotherKindStopsTheProgram) {
  ASSERT_TRUE(LuaArgs::strict()) << "test programs check the kinds read";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Call({Dynamic(1)}, "tag: text, x: number").args.integer(1),
               "f\\(tag: text, x: number\\) reads argument 2 as integer, but it is declared x: number");
  EXPECT_DEATH(Call({}, "tag: text").args.flag(0), "reads argument 1 as flag, but it is declared tag: text");
  EXPECT_DEATH(Call({}, "tag: text").args.text(1), "reads argument 2 as text, but it is declared nowhere");
  EXPECT_DEATH(Call({}, "values: table").args.list(0), "as list, but it is declared values: table");
}

TEST(LuaArgReads, RawReadsTakeAnyKind) {
  const Call call({Dynamic(3)}, "path: text, n: integer, values: table");
  const LuaArgs& a = call.args;
  EXPECT_FALSE(a.missing(0));
  EXPECT_TRUE(a.missing(1));
  EXPECT_TRUE(a.value(2).isNull());
}

}  // namespace
}  // namespace vortalua
