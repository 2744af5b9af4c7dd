#include "hscriptBase/TypeParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hscriptBase/Parser.h"
#include "hscriptBase/Printer.h"

namespace hscriptBase {
namespace {

// The printed type of every declaration of a text.
std::vector<std::string> declaredTypes(Parser& p, const std::string& text) {
  auto tree = p.parseString(text, "t");
  std::vector<ExprId> decls;
  if (tree->kind(tree->root()) == ExprKind::EBlock) {
    for (ExprId e : tree->items(tree->root())) decls.push_back(e);
  } else {
    decls.push_back(tree->root());
  }
  std::vector<std::string> out;
  for (ExprId e : decls) out.push_back(Printer().typeToString(*tree, tree->varType(e)));
  return out;
}

// A plain name is stored once per text; where it stands again, inside a function type,
// a parameter list or a structure, it must still be only that name, and a parser that
// reads another text must not take the stored names of the last one into the new tree.
TEST(TypeParser, StoredNamesStayTheirOwnAndBelongToOneText) {
  Parser p;
  EXPECT_EQ(declaredTypes(p, "var a:Foo; var b:Bar;"), (std::vector<std::string>{"Foo", "Bar"}));
  EXPECT_EQ(declaredTypes(p, "var f:Int -> Foo -> Bar; var g:{x:Foo}; var h:Array<Foo>; var i:Foo; var j:Bar;"),
            (std::vector<std::string>{"Int -> Foo -> Bar", "{ x : Foo }", "Array<Foo>", "Foo", "Bar"}));
  EXPECT_EQ(declaredTypes(p, "var k:(Int) -> Int; var l:Int;"), (std::vector<std::string>{"(Int) -> Int", "Int"}));
}

// A type as deep as a script may write, its lists closed by one run of ">", reads back
// as written; past the parser's nesting limit every form of type is an error, never a
// crash.
TEST(TypeParser, DeepTypesReadUpToTheNestingLimit) {
  const int deep = 300;
  std::string nested;
  for (int i = 0; i < deep; ++i) nested += "Array<";
  nested += "Int" + std::string(deep, '>');
  Parser p;
  EXPECT_EQ(declaredTypes(p, "var a:" + nested + ";"), (std::vector<std::string>{nested}));

  auto repeat = [](std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const std::string tooDeep[] = {repeat("(", 100000), repeat("{a:", 100000), repeat("Int->", 100000) + "Int",
                                 repeat("(a:", 100000), repeat("Map<Int, ", 100000)};
  for (const auto& type : tooDeep) {
    Parser q;
    try {
      q.parseString("var t:" + type + ";", "t");
      ADD_FAILURE() << type.substr(0, 12);
    } catch (const Error& e) {
      EXPECT_EQ(e.toString(), "t:1: Nesting too deep") << type.substr(0, 12);
    }
  }
}

// Many declarations, each with its own types, are ordinary work for a big script.
TEST(TypeParser, ManyTypedDeclarationsRead) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    std::string type = i % 3 == 0   ? "Map<String, Array<T" + std::to_string(i % 50) + ">>"
                       : i % 3 == 1 ? "(x:Int, ?y:T" + std::to_string(i % 7) + ")->Void"
                                    : "{ a : Int, b : T" + std::to_string(i % 11) + " }";
    text += "var v" + std::to_string(i) + ":" + type + ";\n";
    expected.push_back(type);
  }
  Parser p;
  EXPECT_EQ(declaredTypes(p, text), expected);
}

}  // namespace
}  // namespace hscriptBase
