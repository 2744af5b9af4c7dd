/*
 * Checks Json::parse against documents it must accept, documents it must refuse, and the kinds,
 * key order and error messages it produces. Accepted text is compared by writing the result back
 * with Json::stringify, so these tests depend on the writer as well as the reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"

namespace {

using runtime::Dynamic;
using runtime::Json;
using runtime::JsonError;

struct Valid {
  std::string text;
  std::string compact;  // Json::stringify of the result
};

TEST(StrictJsonReader, AcceptsValidDocuments) {
  const Valid cases[] = {
      {"[]", "[]"},
      {"{}", "{}"},
      {" \t\r\n[ 1 , 2 ]\n ", "[1,2]"},
      {"null", "null"},
      {"true", "true"},
      {"\"top-level string\"", "\"top-level string\""},
      {"-0", "0"},
      {"[0, -1, 0.5, 1E2, 1e+2, 2.5e-1, -0.0e0]", "[0,-1,0.5,100,100,0.25,0]"},
      {"123456789012345678901234567890", "1.23456789012346e+29"},
      {R"(["\"\\\/\b\f\n\r\t"])", R"(["\"\\/\b\f\n\r\t"])"},
      {R"("\u0041\u00e9\u20AC")", "\"A\xC3\xA9\xE2\x82\xAC\""},
      {R"("\uD834\uDD1E")", "\"\xF0\x9D\x84\x9E\""},
      {R"("\u0000")", R"("\u0000")"},
      {"\"\xC3\xA9\xF0\x9F\x8E\xB5\"", "\"\xC3\xA9\xF0\x9F\x8E\xB5\""},
      {"\"\x7F\"", "\"\x7F\""},
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      {R"({"":0})", R"({"":0})"},
      {R"([[[{"x":[{}]}]]])", R"([[[{"x":[{}]}]]])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EXPECT_EQ(Json::stringify(Json::parse(c.text)), c.compact);
    } catch (const JsonError& e) {
      // Turns an unexpected refusal into a recorded failure, so the remaining cases still run.
      ADD_FAILURE() << e.what();
    }
  }
}

// The cases with zero bytes pass an explicit length, since a plain literal would be cut at the
// first zero. The last two nest too deeply: one is balanced and one level over the limit, the
// other is never closed.
TEST(StrictJsonReader, RejectsInvalidDocuments) {
  const std::string cases[] = {
      "",
      " ",
      "[",
      "[1,2",
      "{\"a\":1",
      "[1,]",
      "{\"a\":1,}",
      "[,1]",
      "[1 2]",
      "{\"a\" 1}",
      "{a:1}",
      "{'a':1}",
      "['a']",
      "[01]",
      "[-01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[1e]",
      "[-]",
      "[0x1]",
      "[NaN]",
      "[Infinity]",
      "[True]",
      "[1e400]",  // outside the double range
      R"(["\q"])",
      R"(["\u12"])",
      R"(["\uD800"])",
      R"(["\uDC00\uD800"])",
      "[\"\t\"]",
      "[\"a\nb\"]",
      "[\"\x01\"]",
      "[\"\xFF\"]",
      "[\"\xC0\xAF\"]",          // overlong
      "[\"\xED\xA0\x80\"]",      // encoded surrogate
      "[\"\xF4\x90\x80\x80\"]",  // past U+10FFFF
      "[\"\xE2\x82\"]",          // cut short
      "\"unterminated",
      "[1] x",
      "[1][2]",
      "{}}",
      "// c\n[]",
      "[/* c */]",
      std::string("[1]\0", 4),
      std::string("[1]\0[2]", 7),
      std::string("[1\0]", 4),
      std::string("[\"a\0\"]", 6),
      std::string(Json::maxDepth + 1, '[') + std::string(Json::maxDepth + 1, ']'),
      std::string(100000, '['),
  };
  for (const auto& text : cases) {
    // Shortened because one case is 100000 brackets long.
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_THROW(Json::parse(text), JsonError);
  }
}

// Whole numbers stay Int only within 32 bits; 2147483648 and -2147483649 become Float. The last
// number is 2^64, one more than an unsigned 64-bit integer holds, so it arrives as a
// floating-point event.
TEST(StrictJsonReader, NumbersAndKinds) {
  Dynamic v = Json::parse("[2147483647, -2147483648, 2147483648, -2147483649, 1.0, 18446744073709551616]");
  auto* list = v.as<runtime::Array>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->at(0).isInt());
  EXPECT_TRUE(list->at(1).isInt());
  // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value has no
  // direct int literal.
  EXPECT_EQ(list->at(1).asInt(), -2147483647 - 1);
  EXPECT_TRUE(list->at(2).isFloat());
  EXPECT_EQ(list->at(2).asFloat(), 2147483648.0);
  EXPECT_TRUE(list->at(3).isFloat());
  EXPECT_TRUE(list->at(4).isFloat());
  EXPECT_EQ(list->at(5).asFloat(), 18446744073709551616.0);
}

TEST(StrictJsonReader, ErrorsNameTheLine) {
  try {
    Json::parse("{\n  \"a\": 1,\n  \"b\": tru\n}");
    FAIL() << "accepted";
  } catch (const JsonError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_TRUE(std::string(e.what()).starts_with("JSON Data on line 3: syntax error")) << e.what();
  }
  try {
    Json::parse("[\n" + std::string(Json::maxDepth, '['), "deep.json");
    FAIL() << "accepted";
  } catch (const JsonError& e) {
    EXPECT_EQ(std::string(e.what()), "deep.json on line 2: Nesting too deep");
  }
  // The parser quotes what it read; the message must stay valid UTF-8 all the same.
  try {
    Json::parse("[\"\xFF\"]");
    FAIL() << "accepted";
  } catch (const JsonError& e) {
    EXPECT_TRUE(runtime::utf8::valid(e.what())) << e.what();
  }
}

// Exactly maxDepth levels must pass, because open() compares the depth before it pushes.
TEST(StrictJsonReader, NestingUpToTheLimitReads) {
  const int depth = Json::maxDepth;
  Dynamic v = Json::parse(std::string(depth, '[') + std::string(depth, ']'));
  int seen = 0;
  // The innermost list is empty, so its at(0) is no Array and ends the walk.
  for (Dynamic cur = v; auto* list = cur.as<runtime::Array>(); cur = list->at(0)) ++seen;
  EXPECT_EQ(seen, depth);
}

TEST(StrictJsonReader, KeyOrderIsTheDocumentsOrder) {
  Dynamic v = Json::parse(R"({"z":1,"a":{"y":2,"b":3},"m":[]})");
  EXPECT_EQ(Json::stringify(v), R"({"z":1,"a":{"y":2,"b":3},"m":[]})");
}

}  // namespace
