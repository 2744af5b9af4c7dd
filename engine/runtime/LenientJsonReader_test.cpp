/*
 * Tests the forgiving reader through Json::parseLenient. Two tables drive most of it: accepted
 * texts are compared by what Json::stringify makes of the result, rejected ones by the message and
 * line of the JsonError. The remaining tests look into the values themselves for what compact text
 * cannot show or shows poorly: Int against Float, key order, repaired UTF-8 and the exact nesting
 * limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"

namespace {

using runtime::Dynamic;
using runtime::Json;
using runtime::JsonError;

// One text that must read, paired with its expected result. Comparing compact text keeps the table
// short but hides number kinds: 5. is a Float and still prints as 5, so kinds have a test of their
// own.
struct Accepted {
  std::string text;
  std::string compact;  // Json::stringify of the result
};

// To cover a new leniency, add a row. Several rows mark a border: 1e and 1.2.3 almost look like
// numbers yet stay strings, and a/b/c holds slashes that open no comment.
TEST(LenientJsonReader, AcceptedTexts) {
  const Accepted cases[] = {
      {R"({"a": 1})", R"({"a":1})"},
      {"// lead\n{a: 1, /* inside */ b: 'two'}", R"({"a":1,"b":"two"})"},
      {"[1, 2, 3,]", "[1,2,3]"},
      {"{a:1,,b:2,}", R"({"a":1,"b":2})"},
      {"[,1,,2,,]", "[1,2]"},
      {"{name: hello, yes: true, no: false, none: null}", R"({"name":"hello","yes":true,"no":false,"none":null})"},
      {R"('it\'s')", R"("it's")"},
      {R"('say "hi"')", R"("say \"hi\"")"},
      {R"({'single key': "v", "k2": 'w'})", R"({"single key":"v","k2":"w"})"},
      {"[+5, -3, .5, 5., 1e3, -2.5E-1, 007]", "[5,-3,0.5,5,1000,-0.25,7]"},
      {"[0x10, 12px, -, ., 1e, 1.2.3, NaN, Infinity, True]",
       R"(["0x10","12px","-",".","1e","1.2.3","NaN","Infinity","True"])"},
      {R"("\u00e9\ud83c\udfb5\/\\")", "\"\xC3\xA9\xF0\x9F\x8E\xB5/\\\\\""},
      {R"(["\n\t\r\b\f", "\q\%"])", R"(["\n\t\r\b\f","q%"])"},
      {"{a: 1, b: 2, a: 3}", R"({"a":3,"b":2})"},
      {"[1] // trailing comment", "[1]"},
      {"[1] /* trailing */ ", "[1]"},
      {"[1//c\n,2/*x*/]", "[1,2]"},
      {"{path: a/b/c, url: 'http://x/y'}", R"({"path":"a/b/c","url":"http://x/y"})"},
      {"{name: caf\xC3\xA9}", "{\"name\":\"caf\xC3\xA9\"}"},
      {"\"line one\nline two\"", R"("line one\nline two")"},
      {"\xEF\xBB\xBF{\"bom\": 1}", R"({"bom":1})"},
      {"\r\n\t [ \r\n 1 \t]\r\n", "[1]"},
      {"[[], {}, [[]], {a: {}}]", R"([[],{},[[]],{"a":{}}])"},
      {"{123: four, -: x}", R"({"123":"four","-":"x"})"},
      {"'\\u0041\\u0042'", R"("AB")"},
      {"7", "7"},
      {"bare", R"("bare")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A throw is caught inside the loop, so it fails its own row and the later rows still run.
    try {
      EXPECT_EQ(Json::stringify(Json::parseLenient(c.text)), c.compact);
    } catch (const JsonError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// One text that must fail. An empty fileName leads to the "JSON Data" prefix in the message;
// otherwise the name itself stands there. The line counts from 1 and is checked both inside the
// message and through the exception's line().
struct Rejected {
  std::string text;
  std::string fileName;
  std::string message;
  int line;
};

// {"a":[{"a":[... with `pairs` objects and as many arrays, never closed.
std::string mixedNesting(int pairs) {
  // Each pair adds two levels, so Json::maxDepth / 2 + 1 pairs go past the limit whether it is odd
  // or even. The key is needed because an object can open inside another only as a value. This
  // shows that objects and arrays count towards one shared depth.
  std::string text;
  for (int i = 0; i < pairs; ++i) text += "{\"a\":[";
  return text;
}

TEST(LenientJsonReader, RejectedTextsNameFileAndLine) {
  const Rejected cases[] = {
      {"", "", "JSON Data on line 1: Unexpected end of data", 1},
      {"  \n // only a comment\n", "", "JSON Data on line 3: Unexpected end of data", 3},
      {"{\"a\": 1", "", "JSON Data on line 1: Unexpected end of data", 1},
      {"[1,\n2,\n", "", "JSON Data on line 3: Unexpected end of data", 3},
      {"{\n\"a\" 1}", "", "JSON Data on line 2: Expected ':' after key but found '1'", 2},
      {"{a}", "", "JSON Data on line 1: Expected ':' after key but found '}'", 1},
      {"{a", "", "JSON Data on line 1: Unexpected end of data", 1},
      {"[1 2]", "", "JSON Data on line 1: Expected ',' or ']' but found '2'", 1},
      {"{a: 1\n\n b: 2}", "", "JSON Data on line 3: Expected ',' or '}' but found 'b'", 3},
      {"\n\n'abc\ndef\nghi", "", "JSON Data on line 3: Unterminated string", 3},
      {"[\"ab\\", "", "JSON Data on line 1: Unterminated string", 1},
      {"[1,\n/* never closed\n\n", "", "JSON Data on line 2: Unterminated comment", 2},
      {"[1]\n]", "", "JSON Data on line 2: Unexpected text after the end of the data", 2},
      {"{\"a\": 1} {\"b\": 2}", "", "JSON Data on line 1: Unexpected text after the end of the data", 1},
      {"{:1}", "", "JSON Data on line 1: Unexpected character ':'", 1},
      {"[}", "", "JSON Data on line 1: Unexpected character '}'", 1},
      {"[1,\r\n2,\r\n:]", "", "JSON Data on line 3: Unexpected character ':'", 3},
      {"[\x01]", "", "JSON Data on line 1: Unexpected character U+0001", 1},
      {std::string("[1]\n\0[2]", 8), "", "JSON Data on line 2: Unexpected text after the end of the data", 2},
      {std::string("{a\0: 1}", 8), "", "JSON Data on line 1: Expected ':' after key but found U+0000", 1},
      {"{a: \"\\u12G4\"}", "", "JSON Data on line 1: Invalid \\u escape", 1},
      {"{a:}", "data/stage.json", "data/stage.json on line 1: Unexpected character '}'", 1},
      {"{\n\ta: [1, 2,\n\tb: 3\n}", "weeks/week1.json", "weeks/week1.json on line 3: Expected ',' or ']' but found ':'",
       3},
      {std::string(Json::maxDepth + 1, '['), "", "JSON Data on line 1: Nesting too deep", 1},
      {mixedNesting(Json::maxDepth / 2 + 1), "", "JSON Data on line 1: Nesting too deep", 1},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters, as the nesting rows would otherwise flood the output with brackets.
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      Json::parseLenient(c.text, c.fileName);
      // Reached only when the call above did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.line(), c.line);
    }
  }
}

TEST(LenientJsonReader, NumbersKeepTheirKind) {
  // The items sit on both sides of each choice in the number parser: the two ends of the Int
  // range, one past the upper end, a whole value written with a point, eleven digits, and
  // exponents too large or too small for a double.
  Dynamic v = Json::parseLenient("[2147483647, -2147483648, 2147483648, 1.0, 12345678901, 1e999, -1e999, 1e-999]");
  auto* list = v.as<runtime::Array>();
  // ASSERT rather than EXPECT, because the lines below would go through a null pointer.
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->length(), 8);
  EXPECT_TRUE(list->at(0).isInt());
  EXPECT_EQ(list->at(0).asInt(), 2147483647);
  EXPECT_TRUE(list->at(1).isInt());
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int constant.
  EXPECT_EQ(list->at(1).asInt(), -2147483647 - 1);
  EXPECT_TRUE(list->at(2).isFloat());
  EXPECT_EQ(list->at(2).asFloat(), 2147483648.0);
  EXPECT_TRUE(list->at(3).isFloat());
  EXPECT_EQ(list->at(4).asFloat(), 12345678901.0);
  // isinf is true for either sign, so the sign is tested separately.
  EXPECT_TRUE(std::isinf(list->at(5).asFloat()) && list->at(5).asFloat() > 0);
  EXPECT_TRUE(std::isinf(list->at(6).asFloat()) && list->at(6).asFloat() < 0);
  EXPECT_EQ(list->at(7).asFloat(), 0.0);
}

// The second alpha replaces the value but not the position: it stays at index 1 with the value 4,
// and the record holds three entries, not four.
TEST(LenientJsonReader, ObjectsKeepKeyOrderAndLastDuplicateWins) {
  Dynamic v = Json::parseLenient("{zeta: 1, alpha: 2, mid: 3, alpha: 4}");
  auto* record = v.as<runtime::Anon>();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->size(), 3u);
  EXPECT_EQ(record->entries()[0].first.str(), "zeta");
  EXPECT_EQ(record->entries()[1].first.str(), "alpha");
  EXPECT_EQ(record->entries()[1].second.asInt(), 4);
  EXPECT_EQ(record->entries()[2].first.str(), "mid");
}

// Broken UTF-8 must not pass into the game's strings, in values or in keys.
TEST(LenientJsonReader, IllFormedUtf8BecomesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Each broken piece takes its own path: the quoted key and value go through quoted, the bare key
  // and bare value are repaired after slicing, and the lone surrogate comes from an escape. Counts
  // differ too: C0 AF gives two replacements, ED A0 80 gives three, and a C3 cut off by the
  // closing quote gives one.
  Dynamic v = Json::parseLenient("{\"k\xFF\": 'a\xC3', bare\xC0\xAF: x\xED\xA0\x80y, s: \"\\ud800!\"}");
  auto* record = v.as<runtime::Anon>();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->size(), 3u);
  EXPECT_EQ(record->entries()[0].first.str(), "k" + fffd);
  EXPECT_EQ(record->entries()[0].second.toString(), "a" + fffd);
  EXPECT_EQ(record->entries()[1].first.str(), "bare" + fffd + fffd);
  EXPECT_EQ(record->entries()[1].second.toString(), "x" + fffd + fffd + fffd + "y");
  EXPECT_EQ(record->entries()[2].second.toString(), fffd + "!");
}

TEST(LenientJsonReader, NestingUpToTheLimitReads) {
  // Exactly the limit must read; one bracket more is among the rejected texts.
  const int depth = Json::maxDepth;
  std::string text = std::string(depth, '[') + std::string(depth, ']');
  Dynamic v = Json::parseLenient(text);
  int seen = 0;
  // Follows item 0 inwards, counting lists. The innermost list is empty, and the walk ends there
  // because its at(0) is expected to give something that is not an Array.
  for (Dynamic cur = v; auto* list = cur.as<runtime::Array>(); cur = list->at(0)) ++seen;
  EXPECT_EQ(seen, depth);
  // Far deeper text fails cleanly rather than running out of stack.
  EXPECT_THROW(Json::parseLenient(std::string(100000, '[')), JsonError);
  EXPECT_THROW(Json::parseLenient(std::string(100000, '{')), JsonError);
}

}  // namespace
