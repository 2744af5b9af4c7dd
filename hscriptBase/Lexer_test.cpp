/*
 * Checks the lexer by flattening its tokens, or the error it raises, into one text and comparing
 * that with an expected text. lex calls token() until the end of input, and lexError runs lex and
 * turns a thrown Error into its message and positions. The tables feed these two helpers, while
 * the tests of line counts, token positions and pushback hold a Lexer themselves, since flattened
 * tokens show none of these.
 */
#include "hscriptBase/Lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hscriptBase {
namespace {

// Every token of a text, as "<kind index>:<message text>", up to the end of input.
std::string lex(std::string_view text, bool allowJSON = false) {
  // The false is resumeErrors: errors must be raised here, or lexError would have nothing to
  // catch.
  Lexer lx(text, "t", 1, {allowJSON, false});
  std::string out;
  // The bound ends the loop even if TEof never comes, so a stuck lexer fails the comparison
  // instead of hanging.
  for (int guard = 0; guard < 200; ++guard) {
    Token t = lx.token();
    if (t.is(TokenKind::TEof)) break;
    if (!out.empty()) out += ' ';
    out += std::to_string(int(t.kind)) + ":" + tokenString(t).value_or("");
    // The suffix tells equal texts apart: "5" gives 5i but "5." gives 5f.
    if (t.is(TokenKind::TConst))
      out += t.constKind == ConstKind::CInt ? "i" : t.constKind == ConstKind::CFloat ? "f" : "s";
  }
  return out;
}

std::string lexError(std::string_view text, bool allowJSON = false) {
  try {
    lex(text, allowJSON);
  } catch (const Error& e) {
    return e.toString() + " @" + std::to_string(e.pmin) + "-" + std::to_string(e.pmax);
  }
  return "no error";
}

struct TokenCase {
  const char* source;
  const char* tokens;
};

// One row per token kind and per operator, with the number forms that matter.
const TokenCase kTokens[] = {
    {"x=5;", "2:x 3:= 1:5i 10:;"},
    {"( ) { } [ ] , ; : ? .", "4:( 5:) 6:{ 7:} 12:[ 13:] 9:, 10:; 15:: 14:? 8:."},
    {"@m @:keep", "16:@m 16:@:keep"},
    {"a==b a===b a=>b a!=b", "2:a 3:== 2:b 2:a 3:=== 2:b 2:a 3:=> 2:b 2:a 3:!= 2:b"},
    {"% * / + - << >> >>> | & ^", "3:% 3:* 3:/ 3:+ 3:- 3:<< 3:>> 3:>>> 3:| 3:& 3:^"},
    {"> < >= <= ... && || ->", "3:> 3:< 3:>= 3:<= 3:... 3:&& 3:|| 3:->"},
    {"+= -= *= /= %= <<= >>= >>>= |= &= ^=", "3:+= 3:-= 3:*= 3:/= 3:%= 3:<<= 3:>>= 3:>>>= 3:|= 3:&= 3:^="},
    {"! ~ ++ -- cast untyped", "3:! 3:~ 3:++ 3:-- 3:cast 3:untyped"},
    {"+-", "3:+ 3:-"},
    {"!==", "3:!= 3:="},
    {"1...5", "1:1i 3:... 1:5i"},
    {"0.9...2.9 1.25...x", "1:0.9f 3:... 1:2.9f 1:1.25f 3:... 2:x"},
    {"2147483647 2147483648", "1:2147483647i 1:2147483648f"},
    {"1.0 5. .25", "1:1f 1:5f 1:0.25f"},
    {"1.5e2 1e3 2.5e-1 1e 3", "1:150f 1:1000f 1:0.25f 1:1000f"},
    {"0x1F 0xFFFFFFFF 0x 0x100000001", "1:31i 1:-1i 1:0i 1:1i"},
    {"'a\\\"b' \"it's\"", "1:a\"bs 1:it'ss"},
    {"\"a\\nb\\t\\\\\"", "1:a\nb\t\\s"},
    {"a // note\nb", "2:a 2:b"},
    {"a /* x\n y */ b /**/ c", "2:a 2:b 2:c"},
    // The star that opens a comment also counts toward its end.
    {"/*/ a */ b", "2:a 3:* 3:/ 2:b"},
};

// Decimals past the Int range turn into floats (2147483648 is one too many), while hex keeps its
// low 32 bits: 0xFFFFFFFF is -1 and 0x100000001 is 1.
TEST(Lexer, TokenTable) {
  for (const auto& c : kTokens) EXPECT_EQ(lex(c.source), c.tokens) << c.source;
  // A NUL ends the input.
  EXPECT_EQ(lex(std::string_view("a\0b", 3)), "2:a");
}

// Read as one integer, these twenty digits would exceed a signed 64-bit value.
TEST(Lexer, LongFractionsDoNotOverflow) {
  Lexer lx(".12345678901234567890", "t", 1, {});
  Token t = lx.token();
  ASSERT_EQ(t.constKind, ConstKind::CFloat);
  EXPECT_NEAR(t.f, 0.12345678901234568, 1e-15);
}

TEST(Lexer, JsonEscapes) {
  EXPECT_EQ(lex("'\\u0041\\/'", true), "1:A/s");
  EXPECT_EQ(lexError("'\\u0041'"), "t:1: Invalid character: 'u' (117) @2-2");
  EXPECT_EQ(lexError("'\\/'"), "t:1: Invalid character: '/' (47) @2-2");
}

struct ErrorCase {
  const char* source;
  const char* error;
};

// Positions count from 0 and need not be those of the named character: "1..5" names the second
// dot, at 2, but expects 3.
const ErrorCase kLexErrors[] = {
    {"1..5", "t:1: Invalid character: '.' (46) @3-3"},
    {"1x2", "t:1: Invalid character: 'x' (120) @1-1"},
    {"1e+3", "t:1: Invalid character: 'e' (101) @3-3"},
    {"@ x", "t:1: Invalid character: ' ' (32) @1-1"},
    {"$a", "t:1: Invalid character: '$' (36) @0-0"},
    {"a\n\xc3\xa9", "t:2: Invalid character: '\xc3\xa9' (233) @2-2"},
    {"'\\q'", "t:1: Invalid character: 'q' (113) @2-2"},
    {"x\n\n'abc\n\n\n", "t:3: Unterminated string @3-3"},
    {"a /* never\n\nclosed", "t:1: Unterminated comment @2-2"},
    {"'\\u00", "t:1: Unterminated string @0-0"},
    // A byte that starts no UTF-8 sequence reads as the replacement character.
    {"x \xff", "t:1: Invalid character: '\xef\xbf\xbd' (65533) @2-2"},
};

TEST(Lexer, ErrorTable) {
  for (const auto& c : kLexErrors)
    EXPECT_EQ(lexError(c.source, c.source[1] == '\\' && c.source[2] == 'u'), c.error) << c.source;
}

TEST(Lexer, LinesCountLineFeedsOnly) {
  Lexer lx("a\r\nb\rc\n'x\ny' d", "t", 1, {});
  std::vector<int> lines;
  // The line is read after each token, so the string counts the line feed inside it and gives 4.
  // The lone \r before c adds nothing.
  for (Token t = lx.token(); !t.is(TokenKind::TEof); t = lx.token()) lines.push_back(lx.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 2, 4, 4}));
}

TEST(Lexer, PushedTokensComeBackLastFirstWithTheirPositions) {
  Lexer lx("aa bbb c", "t", 1, {});
  Token a = lx.token();
  Token b = lx.token();
  EXPECT_EQ(lx.tokenMin, 3);
  EXPECT_EQ(lx.tokenMax, 5);
  lx.push(b);
  // Giving bbb back also restores the positions of aa, the token before it.
  EXPECT_EQ(lx.tokenMin, 0);
  EXPECT_EQ(lx.tokenMax, 1);
  Token b2 = lx.token();
  EXPECT_EQ(b2.s, "bbb");
  EXPECT_EQ(lx.tokenMin, 3);
  EXPECT_EQ(lx.tokenMax, 5);
  EXPECT_EQ(lx.token().s, "c");
  EXPECT_EQ(lx.tokenMin, 7);
  EXPECT_EQ(lx.tokenMax, 7);
  (void)a;
}

TEST(Lexer, ReadingPastTheEndKeepsGivingEof) {
  Lexer lx("a", "t", 1, {});
  lx.token();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lx.token().is(TokenKind::TEof));
}

TEST(Lexer, WidePositionsCountUtf16Units) {
  // "😀" is two UTF-16 units, so the name after it starts at 5 (quote, two units, quote, blank).
  Lexer lx("'\xf0\x9f\x98\x80' x", "t", 1, {});
  Token s = lx.token();
  EXPECT_EQ(s.s, "\xf0\x9f\x98\x80");
  lx.token();
  // Counting UTF-8 bytes would give 7 instead: 1 + 4 + 1 + 1.
  EXPECT_EQ(lx.tokenMin, 5);
}

}  // namespace
}  // namespace hscriptBase
