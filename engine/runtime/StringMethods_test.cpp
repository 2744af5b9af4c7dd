/*
 * Exercises string values and StringBuf through the script-facing calls, so argument conversion
 * and name lookup are covered along with the algorithms. The shared sample mixes characters of
 * one, two and four UTF-8 bytes, which makes a mix-up of bytes, characters and units show as a
 * wrong index.
 */
#include <gtest/gtest.h>

#include "runtime/StringBuf.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callOn;

// "héllo 🎵!" : é is one UTF-16 unit, the note two.
const Dynamic kText("h\xC3\xA9llo \xF0\x9F\x8E\xB5!");

TEST(StringMethods, Utf16Indices) {
  EXPECT_EQ(kText.get("length").asInt(), 9);
  EXPECT_EQ(callOn(kText, "charAt", {1}).toString(), "\xC3\xA9");
  EXPECT_EQ(callOn(kText, "charAt", {20}).toString(), "");
  // The note is U+1F3B5, stored as the pair 0xD83C, 0xDFB5 at units 6 and 7; this reads the second
  // half.
  EXPECT_EQ(callOn(kText, "charCodeAt", {7}).asInt(), 0xDFB5);
  EXPECT_TRUE(callOn(kText, "charCodeAt", {9}).isNull());
  EXPECT_TRUE(callOn(kText, "charCodeAt", {-1}).isNull());
  EXPECT_EQ(callOn(kText, "indexOf", {"!"}).asInt(), 8);
  EXPECT_EQ(callOn(kText, "indexOf", {"l", 3}).asInt(), 3);
  EXPECT_EQ(callOn(kText, "indexOf", {"zz"}).asInt(), -1);
  EXPECT_EQ(callOn(kText, "lastIndexOf", {"l"}).asInt(), 3);
  EXPECT_EQ(callOn(kText, "lastIndexOf", {"l", 2}).asInt(), 2);
  EXPECT_EQ(callOn(kText, "substr", {6, 2}).toString(), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(callOn(kText, "toUpperCase").toString(), "H\xC3\x89LLO \xF0\x9F\x8E\xB5!");
  EXPECT_EQ(callOn(Dynamic("\xC3\x89T\xC3\xA9"), "toLowerCase").toString(), "\xC3\xA9t\xC3\xA9");
}

// The rows set the two methods' odd cases side by side: a negative first argument counts from the
// end for substr but becomes 0 for substring, and only substring swaps its bounds. c.fn is printed
// on failure to tell which method's row broke.
TEST(StringMethods, SubstrAndSubstringTable) {
  struct Case {
    const char* fn;
    std::initializer_list<Dynamic> args;
    const char* expected;
  } cases[] = {
      {"substr", {1}, "bcdef"},    {"substr", {1, 2}, "bc"},       {"substr", {-2}, "ef"},
      {"substr", {-2, 1}, "e"},    {"substr", {0, -1}, "abcde"},   {"substr", {2, -1}, ""},
      {"substr", {10}, ""},        {"substr", {-10, 2}, "ab"},     {"substr", {1, 0}, ""},
      {"substring", {1, 3}, "bc"}, {"substring", {3, 1}, "bc"},    {"substring", {-5, 2}, "ab"},
      {"substring", {4}, "ef"},    {"substring", {2, 99}, "cdef"},
  };
  for (const auto& c : cases) EXPECT_EQ(callOn(Dynamic("abcdef"), c.fn, c.args).toString(), c.expected) << c.fn;
}

TEST(StringMethods, SplitAndFromCharCode) {
  EXPECT_EQ(callOn(Dynamic("a,b,,c"), "split", {","}).toString(), "[a,b,,c]");
  EXPECT_EQ(callOn(Dynamic("abc"), "split", {"x"}).toString(), "[abc]");
  // Three bytes but two characters, so two pieces.
  EXPECT_EQ(callOn(Dynamic("a\xC3\xA9"), "split", {""}).get("length").asInt(), 2);
  EXPECT_EQ(callOn(Dynamic(""), "split", {","}).get("length").asInt(), 1);
  EXPECT_EQ(runtime::testing::callStatic("String", "fromCharCode", {0x1F3B5}).toString(), "\xF0\x9F\x8E\xB5");
}

TEST(StringMethods, MethodReadAsValueStaysBound) {
  Dynamic upper = Dynamic("abc").get("toUpperCase");
  EXPECT_EQ(upper(runtime::Args()).toString(), "ABC");
  EXPECT_THROW(callOn(Dynamic("abc"), "nope"), runtime::ScriptError);
}

TEST(StringBuf, AddsAndCountsUnits) {
  Dynamic b = runtime::testing::construct("StringBuf");
  callOn(b, "add", {1.5});
  callOn(b, "add", {Dynamic()});
  callOn(b, "addChar", {0x1F3B5});
  callOn(b, "addSub", {"abcdef", 2, 2});
  callOn(b, "addSub", {"xyz", 1});
  EXPECT_EQ(b.toString(),
            "1.5null\xF0\x9F\x8E\xB5"
            "cdyz");
  // "1.5" is 3 units, "null" 4, the note 2, "cd" 2 and "yz" 2, together 13.
  EXPECT_EQ(b.get("length").asInt(), 13);
}

}  // namespace
