#include "hscriptBase/Preprocessor.h"

#include <gtest/gtest.h>

#include "hscriptBase/Parser.h"
#include "hscriptBase/Printer.h"

namespace hscriptBase {
namespace {

struct Case {
  const char* source;
  const char* read;  // the statements read, or the error text
};

// The defines of every row: a, c, v = 2.5.1 and one = "1"; b and d are not defined.
class PreprocessorTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Parser::defines();
    Parser::defines() = {{"a", "0"}, {"c", ""}, {"v", "2.5.1"}, {"one", "1"}};
  }
  void TearDown() override { Parser::defines() = saved; }
  static std::string read(const char* src) {
    Parser p;
    try {
      auto t = p.parseString(src, "t");
      std::string out;
      ExprId root = t->root();
      if (t->kind(root) != ExprKind::EBlock) return Printer::toString(*t, root);
      for (ExprId e : t->items(root)) out += (out.empty() ? "" : " ") + Printer::toString(*t, e);
      return out;
    } catch (const Error& e) {
      return e.toString();
    }
  }
  std::map<std::string, std::string> saved;
};

const Case kBranches[] = {
    {"#if a x; #end", "x"},
    {"#if b x; #end y;", "y"},
    {"#if a x; #else y; #end", "x"},
    {"#if b x; #else y; #end", "y"},
    {"#if b x; #elseif a y; #else z; #end", "y"},
    {"#if a x; #elseif c y; #else z; #end", "x"},
    {"#if b x; #elseif d y; #else z; #end", "z"},
    // Later branches are never read once one was: a and c are both defined.
    {"#if a A; #elseif b B; #elseif c C; #end", "A"},
    {"#if b A; #elseif a B; #elseif c C; #else D; #end", "B"},
    // Nested sections keep a record of their own.
    {"#if a #if b x; #else y; #end z; #end", "y z"},
    {"#if a #if b x; #elseif c w; #end z; #else q; #end", "w z"},
    {"#if b #if a x; #else y; #end z; #else q; #end r;", "q r"},
    {"#if b #if a x; #end #end name;", "name"},
    {"#if a #if c x; #end #else #if a y; #end #end", "x"},
    {"#if (a && !b) x; #end", "x"},
    {"#if (a || b) x; #end", "x"},
    {"#if !a x; #else y; #end", "y"},
    {"#if !b x; #end", "x"},
    {"#if a && b x; #end", "error"},
    {"#if (one == 1) x; #end", "x"},
    {"#if (1 == one) x; #else y; #end", "y"},
    {"#if (one != 1) x; #else y; #end", "y"},
    {"#if (v >= \"2.5\") x; #end", "x"},
    {"#if (v < \"2.10\") x; #else y; #end", "y"},
    {"#if (v > \"2.5.0\") x; #end", "x"},
    {"#if (one < 2) x; #end", "x"},
    {"#if (one == 0x1) x; #end", "x"},
    {"#if (one < \"98013924670327767561234\") x; #end", "x"},
    // The condition after a branch that was read is skipped, not evaluated.
    {"#if a x; #elseif (1) y; #end", "x"},
    {"#if a x; #elseif #end z;", "x z"},
    {"#if b x; #elseif #end z;", "t:1: Unexpected end"},
};

TEST_F(PreprocessorTable, Branches) {
  for (const auto& c : kBranches) {
    std::string got = read(c.source);
    if (std::string(c.read) == "error") {
      // "&& b" is read as code after the section's first name.
      EXPECT_NE(got.find("Unexpected"), std::string::npos) << c.source << " -> " << got;
      continue;
    }
    EXPECT_EQ(got, c.read) << c.source;
  }
}

const Case kErrors[] = {
    {"#end", "t:1: Unexpected end"},
    {"#else", "t:1: Unexpected else"},
    {"#elseif a", "t:1: Unexpected elseif"},
    {"\n#foo x;", "t:2: Unexpected foo"},
    {"#if b\nx;\n", "t:3: Invalid preprocessor (Unclosed)"},
    {"#if a x; #else\ny;", "t:2: Invalid preprocessor (Unclosed)"},
    {"#if b x; #elseif d\ny;", "t:2: Invalid preprocessor (Unclosed)"},
    {"#if (1) x; #end", "t:1: Invalid preprocessor (Can't eval EConst)"},
    {"#if (f()) x; #end", "t:1: Invalid preprocessor (Can't eval ECall)"},
    {"#if 5 x; #end", "t:1: Unexpected \"5\""},
};

TEST_F(PreprocessorTable, Errors) {
  for (const auto& c : kErrors) EXPECT_EQ(read(c.source), c.read) << c.source;
}

TEST_F(PreprocessorTable, UnclosedIsRaisedWhereTheSkipBegan) {
  Parser p;
  try {
    p.parseString("x;\n#if b y; z;", "t");
    FAIL();
  } catch (const Error& e) {
    // The read position when skipping began: past the condition and the blank after it.
    EXPECT_EQ(e.pmin, 9);
    EXPECT_EQ(e.pmax, 9);
  }
}

TEST_F(PreprocessorTable, ResumedErrorsEndTheSkipAtTheEndOfInput) {
  Parser p;
  p.resumeErrors = true;
  auto t = p.parseString("x; #if b y; #foo z;", "t");
  EXPECT_EQ(Printer::toString(*t, t->root()), "x");
  t = p.parseString("#bar x;", "t");
  EXPECT_EQ(Printer::toString(*t, t->root()), "x");
}

}  // namespace
}  // namespace hscriptBase
