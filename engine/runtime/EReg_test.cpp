/*
 * Checks regular expressions the way scripts reach them: objects are built and methods called by
 * name through the script call helpers, so the registration is tested along with the matching.
 * Replace, split and error cases sit in tables whose loops print the failing pattern or message.
 * The other tests look at groups, positions, flags, callbacks, escaping and runaway patterns one
 * by one.
 */
#include <gtest/gtest.h>

#include "runtime/Function.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callOn;
using runtime::testing::callStatic;
using runtime::testing::construct;
using runtime::testing::scriptErrorOf;

Dynamic ereg(const char* pattern, const char* flags) { return construct("EReg", {pattern, flags}); }

// In the "x*" case on "abc" the first empty match puts a "-" at 0, and each later one is moved
// past a character, giving "a-", "b-" and "c-". The match at the end of the text then stops the
// walk, so there are four dashes.
TEST(EReg, ReplaceTable) {
  struct Case {
    const char* pattern;
    const char* flags;
    const char* subject;
    const char* by;
    const char* expected;
  } cases[] = {
      {"a", "g", "banana", "o", "bonono"},
      {"a", "", "banana", "o", "bonana"},
      {"A", "gi", "aAa", "b", "bbb"},
      {"(\\w+)@(\\w+)", "", "me@home", "$2 at $1", "home at me"},
      {"x", "g", "axbx", "$$", "a$b$"},
      {"b(c)?", "g", "ab abc", "[$1]", "a[] a[c]"},
      {"b", "", "abc", "$5", "a$5c"},  // no such group: the text stays
      {"x*", "g", "abc", "-", "-a-b-c-"},
      {"", "g",
       "\xC3\xA9"
       "a",
       ".", ".\xC3\xA9.a."},  // empty matches step over whole characters
      {"\xC3\xA9", "g", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9", "e", "cafe ete"},
      {"^\\s+|\\s+$", "g", "  padded  ", "", "padded"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(callOn(ereg(c.pattern, c.flags), "replace", {c.subject, c.by}).toString(), c.expected)
        << "/" << c.pattern << "/" << c.flags << " on " << c.subject;
}

// The empty subject comes back as one empty piece, which prints as "[]". The empty pattern cuts
// before the first character and after each one, hence the empty pieces at both ends.
TEST(EReg, SplitTable) {
  struct Case {
    const char* pattern;
    const char* flags;
    const char* subject;
    const char* expected;
  } cases[] = {
      {",", "g", "a,b,,c", "[a,b,,c]"},
      {",", "", "a,b,c", "[a,b,c]"},  // without g only the first separator splits
      {"\\s*;\\s*", "g", "a ; b;c", "[a,b,c]"},
      {",", "g", "", "[]"},
      {"", "g",
       "\xC3\xA9"
       "b",
       "[,\xC3\xA9,b,]"},
  };
  for (const auto& c : cases) {
    // The printed form can't tell "b,c" as one piece from "b" and "c" as two, which is why the
    // length is checked separately after the loop.
    Dynamic parts = callOn(ereg(c.pattern, c.flags), "split", {c.subject});
    EXPECT_EQ(parts.toString(), c.expected) << "/" << c.pattern << "/" << c.flags << " on " << c.subject;
  }
  // Without g: two pieces.
  EXPECT_EQ(callOn(ereg(",", ""), "split", {"a,b,c"}).get("length").asInt(), 2);
}

TEST(EReg, MatchGroupsAndPositions) {
  Dynamic r = ereg("(\\d+)-(\\d+)?", "");
  ASSERT_TRUE(callOn(r, "match", {"ab 12- cd"}).asBool());
  // The match covers bytes 3 to 6 of "ab 12- cd": the optional second group finds no digit after
  // the dash.
  EXPECT_EQ(callOn(r, "matched", {0}).toString(), "12-");
  EXPECT_EQ(callOn(r, "matched", {1}).toString(), "12");
  EXPECT_TRUE(callOn(r, "matched", {2}).isNull());  // took no part
  EXPECT_EQ(callOn(r, "matchedLeft").toString(), "ab ");
  EXPECT_EQ(callOn(r, "matchedRight").toString(), " cd");
  Dynamic pos = callOn(r, "matchedPos");
  EXPECT_EQ(pos.get("pos").asInt(), 3);
  EXPECT_EQ(pos.get("len").asInt(), 3);

  // Positions count UTF-16 units: the note before "x" is two.
  Dynamic x = ereg("x+", "");
  // The note takes four bytes, so the match is at bytes 4 to 6 but at units 2 to 4.
  ASSERT_TRUE(callOn(x, "match", {"\xF0\x9F\x8E\xB5xx!"}).asBool());
  EXPECT_EQ(callOn(x, "matchedPos").get("pos").asInt(), 2);
  EXPECT_EQ(callOn(x, "matchedPos").get("len").asInt(), 2);

  EXPECT_FALSE(callOn(ereg("z", ""), "match", {"abc"}).asBool());
}

TEST(EReg, FlagsAndMatchSub) {
  EXPECT_TRUE(callOn(ereg("^b", "m"), "match", {"a\nb"}).asBool());
  EXPECT_FALSE(callOn(ereg("^b", ""), "match", {"a\nb"}).asBool());
  EXPECT_TRUE(callOn(ereg("a.b", "s"), "match", {"a\nb"}).asBool());
  EXPECT_FALSE(callOn(ereg("a.b", ""), "match", {"a\nb"}).asBool());
  EXPECT_TRUE(callOn(ereg("HELLO", "i"), "match", {"say hello"}).asBool());

  Dynamic r = ereg("a", "");
  ASSERT_TRUE(callOn(r, "matchSub", {"abcabc", 1}).asBool());
  EXPECT_EQ(callOn(r, "matchedPos").get("pos").asInt(), 3);  // positions stay those of the whole text
  // The range from 1 with length 2 is "bc", which holds no "a".
  EXPECT_FALSE(callOn(r, "matchSub", {"abcabc", 1, 2}).asBool());
  // A start past the end is a plain false, not an error.
  EXPECT_FALSE(callOn(r, "matchSub", {"abc", 10}).asBool());
  // The end of the range is the end for anchors too.
  EXPECT_TRUE(callOn(ereg("b$", ""), "matchSub", {"abc", 0, 2}).asBool());
}

TEST(EReg, MapCallsBackForEachMatch) {
  Dynamic r = ereg("\\d", "g");
  Dynamic fn(runtime::makeFunction(
      [](runtime::Args a) { return Dynamic("[" + callOn(a[0], "matched", {0}).toString() + "]"); }));
  EXPECT_EQ(callOn(r, "map", {"a1b22", fn}).toString(), "a[1]b[2][2]");
  // Without g the callback runs for the first digit, and "b2" is copied unchanged.
  EXPECT_EQ(callOn(ereg("\\d", ""), "map", {"a1b2", fn}).toString(), "a[1]b2");
}

TEST(EReg, EscapeMatchesTheTextLiterally) {
  std::string text = "1+1=2? (a.b)*[c]|^$\\{x}/";
  std::string escaped = callStatic("EReg", "escape", {text}).toString();
  EXPECT_EQ(escaped, "1\\+1=2\\? \\(a\\.b\\)\\*\\[c\\]\\|\\^\\$\\\\\\{x\\}/");
  Dynamic r = ereg(escaped.c_str(), "");
  // The text is set between other words, so the escaped pattern has to find it inside a longer
  // subject.
  ASSERT_TRUE(callOn(r, "match", {"say " + text + " twice"}).asBool());
  EXPECT_EQ(callOn(r, "matched", {0}).toString(), text);
}

TEST(EReg, BadInputRaisesCatchableErrors) {
  struct Case {
    std::function<void()> run;
    const char* contains;
  } cases[] = {
      {[] { ereg("(unclosed", ""); }, "invalid pattern /(unclosed/"},
      {[] { ereg("a", "q"); }, "unknown flag 'q'"},
      {[] {
         callOn(ereg("a", ""), "match",
                {"\xFF"
                 "a"});
       },
       "not valid UTF-8"},
      {[] {
         // The text ends in a lead byte with no byte after it. The whole subject is checked before
         // the first match, so the valid "a" is not replaced first.
         callOn(ereg("a", "g"), "replace", {"a\xC3", "b"});
       },
       "not valid UTF-8"},
      {[] { callOn(ereg("a", ""), "matched", {0}); }, "no match"},
      {[] {
         // The pattern has one group, so 2 is the first number out of range.
         Dynamic r = ereg("(a)", "");
         callOn(r, "match", {"a"});
         callOn(r, "matched", {2});
       },
       "no group 2"},
      {[] {
         // The second, failing match clears the first, so matchedLeft has nothing to read.
         Dynamic r = ereg("a", "");
         callOn(r, "match", {"a"});
         callOn(r, "match", {"b"});
         callOn(r, "matchedLeft");
       },
       "no match"},
  };
  for (const auto& c : cases) {
    std::string msg = scriptErrorOf(c.run);
    EXPECT_NE(msg.find(c.contains), std::string::npos) << "got: " << msg;
  }
}

// A pattern that backtracks exponentially ends with PCRE2's match limit, as an error,
// instead of hanging the game.
TEST(EReg, RunawayBacktrackingIsAnError) {
  // The final "!" makes `$` fail, and the nested `+` can divide 40 letters in 2^39 ways before
  // giving up. The word looked for below comes from the error exec raises, which a plain "no
  // match" would not give.
  std::string subject(40, 'a');
  subject += '!';
  std::string msg = scriptErrorOf([&] { callOn(ereg("^(a+)+$", ""), "match", {subject}); });
  EXPECT_NE(msg.find("failed"), std::string::npos) << msg;
}

}  // namespace
