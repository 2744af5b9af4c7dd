/*
 * Checks the StringTools helpers through their registered static methods, with tables of calls and
 * expected results and separate tests for decoding errors and character codes.
 */
#include <gtest/gtest.h>

#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callStatic;

// Turns the result into text, so that rows of one table can cover functions with different return
// types.
std::string st(const char* fn, std::initializer_list<Dynamic> args) {
  return callStatic("StringTools", fn, args).toString();
}

// Several rows fix a choice that is easy to lose in a rewrite: "aaa" shows matches taken from the
// left, "abab5" shows pads kept whole, "%zz" shows a bad escape left alone, and "&amp;amp;" shows
// that only one level is unescaped.
TEST(StringTools, TextResultsTable) {
  struct Case {
    const char* fn;
    std::initializer_list<Dynamic> args;
    const char* expected;
  } cases[] = {
      {"trim", {"  \t a b \r\n"}, "a b"},
      {"ltrim", {"  a "}, "a "},
      {"rtrim", {" a  "}, " a"},
      {"trim", {""}, ""},
      {"replace", {"a-b-c", "-", "+"}, "a+b+c"},
      {"replace", {"abc", "", "."}, "a.b.c"},
      {"replace", {"aaa", "aa", "b"}, "ba"},
      {"lpad", {"5", "0", 3}, "005"},
      {"lpad", {"5", "ab", 4}, "abab5"},
      {"lpad", {"12345", "0", 3}, "12345"},
      {"lpad", {"5", "", 3}, "5"},
      {"rpad", {"5", "-", 3}, "5--"},
      // The lengths at the ends of the int range pad nothing rather than overflow.
      {"lpad", {"@", "ab", -2147483647 - 1}, "@"},
      {"rpad", {"@", "ab", -2147483647 - 1}, "@"},
      {"hex", {255, 0}, "FF"},
      {"hex", {255, 4}, "00FF"},
      {"hex", {-1, 0}, "FFFFFFFF"},
      {"hex", {0}, "0"},
      {"urlEncode", {"a b&c/\xC3\xA9~"}, "a%20b%26c%2F%C3%A9~"},
      {"urlDecode", {"a%20b+c%C3%A9%zz"}, "a b c\xC3\xA9%zz"},
      {"htmlEscape", {"<a href=\"x\">&'</a>"}, "&lt;a href=\"x\"&gt;&amp;'&lt;/a&gt;"},
      {"htmlEscape", {"\"'", true}, "&quot;&#039;"},
      {"htmlUnescape", {"&lt;b&gt; &amp;amp; &quot;"}, "<b> &amp; \""},
  };
  for (const auto& c : cases) EXPECT_EQ(st(c.fn, c.args), c.expected) << c.fn;
}

// Includes the edges: a prefix longer than the text is false, an empty prefix is true, and isSpace
// past the end is false.
TEST(StringTools, TestsTable) {
  struct Case {
    const char* fn;
    std::initializer_list<Dynamic> args;
    bool expected;
  } cases[] = {
      {"startsWith", {"hello", "he"}, true}, {"startsWith", {"he", "hello"}, false},
      {"startsWith", {"x", ""}, true},       {"endsWith", {"hello", "llo"}, true},
      {"endsWith", {"lo", "hello"}, false},  {"contains", {"hello", "ell"}, true},
      {"contains", {"hello", "z"}, false},   {"isSpace", {" a", 0}, true},
      {"isSpace", {" a", 1}, false},         {"isSpace", {"a", 5}, false},
      {"isSpace", {"\n", 0}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(callStatic("StringTools", c.fn, c.args).asBool(), c.expected) << c.fn;
}

// The bytes 0xFF and 0xFE occur nowhere in UTF-8. The escapes themselves are well formed, so the
// error has to come from the check on the decoded text.
TEST(StringTools, UrlDecodeOfInvalidUtf8IsACatchableError) {
  std::string msg =
      runtime::testing::scriptErrorOf([] { callStatic("StringTools", "urlDecode", {Dynamic("%FF%FE")}); });
  EXPECT_NE(msg.find("not valid UTF-8"), std::string::npos) << msg;
}

// The note fills units 1 and 2 as a surrogate pair: 0x1F3B5 - 0x10000 is 0xF3B5, whose top bits
// give 0xD83C and low ten bits 0xDFB5. Unit 3 is past the end and reads as the end mark.
TEST(StringTools, FastCodeAtCountsUtf16AndEndsWithZero) {
  Dynamic s("a\xF0\x9F\x8E\xB5");
  EXPECT_EQ(callStatic("StringTools", "fastCodeAt", {s, 1}).asInt(), 0xD83C);
  EXPECT_EQ(callStatic("StringTools", "fastCodeAt", {s, 2}).asInt(), 0xDFB5);
  int end = callStatic("StringTools", "fastCodeAt", {s, 3}).asInt();
  EXPECT_TRUE(callStatic("StringTools", "isEof", {end}).asBool());
}

}  // namespace
