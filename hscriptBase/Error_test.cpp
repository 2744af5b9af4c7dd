/*
 * Pins the exact message of each error kind, the special cases of codes, names and lines, and the
 * name and field-count tables. The rows of the main table must stand in enum order, since each
 * row's index is compared with its kind.
 */
#include "hscriptBase/Error.h"

#include <gtest/gtest.h>

namespace hscriptBase {
namespace {

// text is the message alone; the test puts the origin and line before it.
struct Case {
  ErrorDef e;
  const char* text;
};

// One row per error kind, in kind order, with the record's "origin:line: " prefix.
TEST(Error, TextOfEveryKind) {
  const Case cases[] = {
      {ErrorDef::make(ErrorKind::EDuplicate, "f"), "Duplicate class field declaration (f)."},
      {ErrorDef::invalidChar(35), "Invalid character: '#' (35)"},
      {ErrorDef::make(ErrorKind::EUnexpected, "}"), "Unexpected \"}\""},
      {ErrorDef::make(ErrorKind::EFunctionAssign, "f"),
       "Cannot rebind this method (f) : please use 'dynamic' before method declaration"},
      {ErrorDef::make(ErrorKind::EUnterminatedString), "Unterminated string"},
      {ErrorDef::make(ErrorKind::EUnterminatedComment), "Unterminated comment"},
      {ErrorDef::make(ErrorKind::EInvalidPreprocessor, "Unclosed"), "Invalid preprocessor (Unclosed)"},
      {ErrorDef::make(ErrorKind::EUnknownVariable, "x"), "Unknown variable: x"},
      {ErrorDef::make(ErrorKind::EInvalidIterator, "x"), "Invalid iterator: x"},
      {ErrorDef::make(ErrorKind::EInvalidOp, "+"), "Invalid operator: +"},
      {ErrorDef::make(ErrorKind::EInvalidAccess, "y"), "Invalid access to field y"},
      {ErrorDef::unmatchingType("Int", "String", std::string("x")), "String should be Int for variable \"x\"."},
      {ErrorDef::make(ErrorKind::ECustom, "free text"), "free text"},
      {ErrorDef::make(ErrorKind::EInvalidFinal, "c"), "You cannot reassign a value to the final variable \"c\"."},
      {ErrorDef::unexistingField("o", "foo"), "Field foo does not exist in o."},
      {ErrorDef::make(ErrorKind::EUnknownIdentifier, "z"), "Unknown identifier: z."},
      {ErrorDef::make(ErrorKind::EExpectedField, "x"), "Expected \"public\" or \"private\" for x, couldn't get any."},
      {ErrorDef::make(ErrorKind::EUpperCase), "Package name cannot have capital letters."},
  };
  // Stops the test when a kind is added to the count without a row here.
  ASSERT_EQ(std::size(cases), std::size_t(kErrorKindCount));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Together with the count this proves that no kind is missing or listed twice.
    EXPECT_EQ(int(cases[i].e.kind), int(i));
    // The first row must read "a:4: Duplicate class field declaration (f)."; the two positions are
    // 0 because the text does not show them.
    EXPECT_EQ(Error(cases[i].e, 0, 0, "a", 4).toString(), std::string("a:4: ") + cases[i].text)
        << errorKindName(cases[i].e.kind);
  }
}

TEST(Error, EdgeTexts) {
  // The end of input is named instead of putting a NUL character in the message.
  EXPECT_EQ(Error(ErrorDef::invalidChar(0), 0, 0, "a", 1).toString(), "a:1: Invalid character: 'EOF' (0)");
  // Without a variable name the full stop follows the type directly.
  EXPECT_EQ(Error(ErrorDef::unmatchingType("Int", "String", std::nullopt), 0, 0, "a", 1).toString(),
            "a:1: String should be Int.");
  // An empty custom message leaves the prefix with its trailing space.
  EXPECT_EQ(Error(ErrorDef::make(ErrorKind::ECustom, ""), 0, 0, "a", 7).toString(), "a:7: ");
  // The line is printed as given, even a negative one.
  EXPECT_EQ(Error(ErrorDef::make(ErrorKind::ECustom, "m"), 0, 0, "a", -2).toString(), "a:-2: m");
  // A code above ASCII takes two UTF-8 bytes here, while the number stays decimal.
  EXPECT_EQ(Error(ErrorDef::invalidChar(0xE9), 0, 0, "a", 1).toString(), "a:1: Invalid character: '\xc3\xa9' (233)");
  // Codes that are no character are shown as the replacement character.
  EXPECT_EQ(Error(ErrorDef::invalidChar(0xD800), 0, 0, "a", 1).toString(),
            "a:1: Invalid character: '\xef\xbf\xbd' (55296)");
  // The pointer from what() belongs to the temporary Error, which lives until the comparison is
  // done.
  EXPECT_STREQ(Error(ErrorDef::make(ErrorKind::EUnterminatedString), 0, 0, "stage", 3).what(),
               "stage:3: Unterminated string");
}

TEST(Error, KindNamesAndFieldCounts) {
  // The first and last kinds check both ends of the name table.
  EXPECT_EQ(errorKindName(ErrorKind::EDuplicate), "EDuplicate");
  EXPECT_EQ(errorKindName(ErrorKind::EUpperCase), "EUpperCase");
  // One kind for each field count that occurs, 0 to 3.
  EXPECT_EQ(errorKindFieldCount(ErrorKind::EUnmatchingType), 3);
  EXPECT_EQ(errorKindFieldCount(ErrorKind::EUnexistingField), 2);
  EXPECT_EQ(errorKindFieldCount(ErrorKind::EUnterminatedString), 0);
  EXPECT_EQ(errorKindFieldCount(ErrorKind::EInvalidChar), 1);
}

}  // namespace
}  // namespace hscriptBase
