// The reachable form of trees, types, tokens and errors: what the parser built comes back
// unchanged after a trip through the values scripts hold.
#include "hscriptBase/ExprValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hscriptBase/ExprReader.h"
#include "hscriptBase/Lexer.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Printer.h"
#include "hscriptBase/Tools.h"
#include "runtime/Array.h"
#include "runtime/EnumValue.h"

namespace hscriptBase {
namespace {

using runtime::Dynamic;

// One statement of every kind the parser builds, with the optional parts both written
// and left out.
constexpr const char* kEveryKind = R"S(
  package;
  import Math;
  var a:Int = 1; var plain; final b = 2.5; public var c(get, null):Map<String, Array<Int>>;
  (a); { a; } o.f; a + b * 2; -a; a++; !a; f(1, "s"); g();
  if (a) b else c; if (a) b; while (a) break; for (i in 0...3) continue; do a while (b);
  a ?? b; a ??= b;
  function g(x:Int, ?y = 3, z:Int->Void):Int return x;
  var h = function() {}; var k = (q:{a:Int, b:String}) -> q;
  return; return a; arr[0]; [1, 2]; []; new Foo(1); throw "e";
  try f() catch (e:Dynamic) g(); try f() catch (e) g();
  var o2 = {x: 1, y: 2}; var o3 = {};
  a ? b : c;
  switch (a) { case 1, 2: b; default: c; } switch (a) { }
  @meta(1) a; @bare a; (a : Int); 'in$a';
)S";

TEST(ExprValues, EveryKindSurvivesTheTripThroughValues) {
  Parser parser;
  parser.allowMetadata = true;
  auto original = parser.parseString(kEveryKind, "every");
  Dynamic values = ExprValues(*original).expr(original->root());
  auto back = ExprReader::read(values);
  EXPECT_EQ(back->origin(), "every");
  // Statement by statement, with positions and lines.
  auto a = original->items(original->root());
  auto b = back->items(back->root());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(Tools::sameTree(*original, a[i], *back, b[i])) << Printer::toString(*original, a[i]);
    EXPECT_EQ(original->pmin(a[i]), back->pmin(b[i])) << i;
    EXPECT_EQ(original->pmax(a[i]), back->pmax(b[i])) << i;
    EXPECT_EQ(original->line(a[i]), back->line(b[i])) << i;
  }
}

TEST(ExprValues, DeclarationModifiersAreRecords) {
  Parser parser;
  auto tree = parser.parseString("public var x = 1; dynamic function d() {}");
  Dynamic block = ExprValues(*tree).expr(tree->root());
  auto kindOf = [](const Dynamic& record) { return record.asObject()->getField("e").as<runtime::EnumValue>(); };
  auto* items = kindOf(block)->params[0].as<runtime::ArrayBase>();
  ASSERT_EQ(items->length(), 2);
  runtime::EnumValue* var = kindOf(items->at(0));
  runtime::Object* mod = var->params[3].asObject();
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->getField("f").toString(), "publicField");
  EXPECT_EQ(mod->getField("n").toString(), "public");
  EXPECT_TRUE(mod->getField("v").truthy());
  runtime::EnumValue* fn = kindOf(items->at(1));
  EXPECT_EQ(fn->name(), "EFunction");
  EXPECT_TRUE(fn->params[3].isNull());  // no return type written
  EXPECT_TRUE(fn->params[5].asObject()->getField("v").truthy());
}

TEST(ExprValues, TokensComeBackEqual) {
  Lexer lexer("x = 0x1F + 'a' >>>= 2.5 ... @:keep (a,b) [c] {d;} ? :", "t", 1, {});
  int count = 0;
  for (;;) {
    Token t = lexer.token();
    Token back = ExprReader::token(ExprValues::token(t));
    EXPECT_TRUE(back == t) << tokenString(t).value_or("(eol)");
    ++count;
    if (t.is(TokenKind::TEof)) break;
  }
  EXPECT_EQ(count, 24);
}

TEST(ExprValues, EveryErrorKindComesBackWithItsMessage) {
  std::vector<ErrorDef> kinds;
  for (int i = 0; i < kErrorKindCount; ++i) kinds.push_back(ErrorDef::make(ErrorKind(i), "word"));
  kinds[int(ErrorKind::EInvalidChar)] = ErrorDef::invalidChar(35);
  kinds[int(ErrorKind::EUnmatchingType)] = ErrorDef::unmatchingType("Int", "String", "x");
  kinds.push_back(ErrorDef::unmatchingType("Int", "String", std::nullopt));
  kinds[int(ErrorKind::EUnexistingField)] = ErrorDef::unexistingField("owner", "field");
  for (const ErrorDef& d : kinds) {
    Dynamic v = ExprValues::errorDef(d);
    auto* ev = v.as<runtime::EnumValue>();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->name(), errorKindName(d.kind));
    EXPECT_EQ(int(ev->params.size()), errorKindFieldCount(d.kind));
    EXPECT_EQ(errorMessage(ExprReader::errorDef(v)), errorMessage(d)) << errorKindName(d.kind);
  }
}

}  // namespace
}  // namespace hscriptBase
