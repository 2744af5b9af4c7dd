/*
 * Checks the printer in three ways: trees built by hand are compared with their exact text,
 * scripts are parsed, printed and read back, and script-tool is run as a child process. The
 * hand-built tests share a fixture whose helpers add nodes to one Tree and return their ids. The
 * read-back tests compare meaning through Tools::sameMeaning, not spelling, since spacing, quotes
 * and added parentheses may differ from the source. The last test needs the script-tool program to
 * be built beside the test binary.
 */
#include "hscriptBase/Printer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "hscriptBase/Parser.h"
#include "hscriptBase/Tools.h"

namespace hscriptBase {
namespace {

// Trees made by hand, so that the printer is seen apart from the parser.
class PrinterTrees : public ::testing::Test {
 protected:
  // The test framework makes a new fixture for each test, so ids from one test mean nothing in
  // another. Within a test a node may hang under several parents, as printing takes the tree as
  // const.
  Tree t;
  // One position serves all hand-made nodes, as the printed text holds none.
  Tree::Pos p{0, 0, 1};
  ExprId id(const char* n) { return t.mkIdent(t.intern(n), false, p); }
  ExprId num(int v) { return t.mkConst(Const::makeInt(v), p); }
  ExprId str(const char* s) { return t.mkConst(Const::makeString(s, std::nullopt), p); }
  ExprId bin(Op op, ExprId a, ExprId b) { return t.mkBinop(op, a, b, p); }
  ExprId call(ExprId f, std::vector<ExprId> args) { return t.mkCall(f, args, p); }
  // The whole of n becomes a single path part; a dotted type needs one part per name, as in the
  // Types test.
  TypeId path(const char* n) {
    CType c;
    c.path = {n};
    return t.addType(c);
  }
  // Goes through a new Printer on each call, so no text or indentation carries over from one
  // expectation to the next.
  std::string print(ExprId e) { return Printer::toString(t, e); }
};

// Pins the basic layout: a semicolon after each statement, a comma after the last field too, and a
// placeholder for a node that is absent.
TEST_F(PrinterTrees, SpecimenOutputs) {
  ExprId a = id("a");
  ExprId blockItems[] = {bin(Op::Assign, a, num(1)), call(id("f"), {a})};
  ExprId block = t.mkList(ExprKind::EBlock, blockItems, p);
  EXPECT_EQ(print(block), "{\n\ta = 1;\n\tf(a);\n}");
  ExprId outerItems[] = {block};
  // The inner statements stand two tabs deep, while the inner closing brace is expected without a
  // tab and takes the semicolon that ends it as a statement of the outer block.
  EXPECT_EQ(print(t.mkList(ExprKind::EBlock, outerItems, p)), "{\n\t{\n\t\ta = 1;\n\t\tf(a);\n};\n}");
  EXPECT_EQ(print(t.mkIf(ExprKind::EIf, bin(Op::Gt, id("x"), num(0)), id("y"), id("z"), p)), "if( x > 0 ) y else z");
  ObjectField fields[] = {{t.intern("a"), num(1)}};
  EXPECT_EQ(print(t.mkObject(fields, p)), "{\n\ta : 1,\n}");
  EXPECT_EQ(print(kNoExpr), "??NULL??");
  // The backslash splits the two question marks before the parenthesis, which could otherwise be
  // taken for a trigraph and change the expected text.
  EXPECT_EQ(print(call(kNoExpr, {id("x")})), "??NULL?\?(x)");
}

// Grouping comes from EParent nodes, not from the shape of the operators, so whoever builds a tree
// by hand must put the parentheses in.
TEST_F(PrinterTrees, OnlyTheParenthesesOfTheTree) {
  EXPECT_EQ(print(bin(Op::Sub, id("a"), t.mkUnary(ExprKind::EParent, bin(Op::Sub, id("b"), id("c")), p))),
            "a - (b - c)");
  // The same nesting without EParent prints flat. With 5, 3 and 1 the tree means 5 - (3 - 1) = 3,
  // while the flat text reads as (5 - 3) - 1 = 1.
  EXPECT_EQ(print(bin(Op::Sub, id("a"), bin(Op::Sub, id("b"), id("c")))), "a - b - c");
}

// A constant, a name or a field stands bare before its arguments; other callees get a pair of
// parentheses from the printer.
TEST_F(PrinterTrees, Calls) {
  EXPECT_EQ(print(call(id("f"), {num(1), num(2)})), "f(1, 2)");
  EXPECT_EQ(print(call(t.mkField(id("a"), t.intern("b"), p), {id("c")})), "a.b(c)");
  // Any other callee is enclosed, also one that holds parentheses of its own.
  EXPECT_EQ(print(call(t.mkArray(id("a"), num(0), p), {num(1)})), "(a[0])(1)");
  // The inner pair is the tree's EParent and the outer pair the printer's own; an existing pair
  // does not replace the added one.
  EXPECT_EQ(print(call(t.mkUnary(ExprKind::EParent, id("f"), p), {})), "((f))()");
  EXPECT_EQ(print(call(bin(Op::Add, id("f"), id("g")), {})), "(f + g)()");
  EXPECT_EQ(print(call(call(id("f"), {}), {num(2)})), "(f())(2)");
  EXPECT_EQ(print(call(num(1), {})), "1()");
}

// Covers the quote, newline, carriage return, tab, backslash and dollar sign. The dollar is
// doubled, so d$x becomes d$$x and x is not read as an interpolated name.
TEST_F(PrinterTrees, StringsAreEscaped) {
  EXPECT_EQ(print(str("q\" n\n r\r t\t b\\ d$x")), "\"q\\\" n\\n r\\r t\\t b\\\\ d$$x\"");
}

TEST_F(PrinterTrees, Declarations) {
  // The flag after the name makes an argument optional, which puts a question mark before b and
  // none before a.
  FunctionArg args[] = {{t.intern("a"), false, path("Int"), kNoExpr}, {t.intern("b"), true, path("Int"), kNoExpr}};
  ExprId body = t.mkUnary(ExprKind::EReturn, bin(Op::Add, id("a"), id("b")), p);
  EXPECT_EQ(print(t.mkFunction(args, body, t.intern("add"), path("Int"), {}, false, p)),
            "function add(a : Int, ?b : Int) : Int return a + b");
  // An empty block inside a tree is written the one way that reads back as one; "{}" is
  // an object (and is what "function() {}" holds).
  EXPECT_EQ(print(t.mkFunction({}, t.mkList(ExprKind::EBlock, {}, p), kNoName, kNoType, {}, false, p)),
            "function() \"${}\"");
  EXPECT_EQ(print(t.mkFunction({}, t.mkObject({}, p), kNoName, kNoType, {}, false, p)), "function() {}");
  // The same empty block prints as plain braces when it is the node handed to the printer, in
  // contrast to its place as a function body above.
  EXPECT_EQ(print(t.mkList(ExprKind::EBlock, {}, p)), "{}");
  EXPECT_EQ(print(t.mkTry(call(id("f"), {}), t.intern("e"), path("Dynamic"), call(id("g"), {}), p)),
            "try f() catch( e : Dynamic) g()");
  EXPECT_EQ(print(t.mkTry(call(id("f"), {}), t.intern("e"), kNoType, call(id("g"), {}), p)), "try f() catch( e) g()");
  ExprId metaArgs[] = {num(1), num(2)};
  EXPECT_EQ(print(t.mkMeta(t.intern("meta"), true, metaArgs, id("x"), p)), "@meta(1, 2) x");
  EXPECT_EQ(print(t.mkMeta(t.intern("meta"), false, {}, id("x"), p)), "@meta x");
  // An argument list that is present but empty prints like one that is absent.
  EXPECT_EQ(print(t.mkMeta(t.intern("meta"), true, {}, id("x"), p)), "@meta x");
  // The parentheses belong to the type check itself; the tree holds no EParent here.
  EXPECT_EQ(print(t.mkCheckType(id("x"), path("Int"), p)), "(x : Int)");
  EXPECT_EQ(print(t.mkVar(false, t.intern("v"), kNoType, kNoExpr, {}, false, kNoName, kNoName, p)), "var v");
  EXPECT_EQ(print(t.mkUnary(ExprKind::EReturn, kNoExpr, p)), "return");
}

// Values that share a body are joined by commas after one case, and default follows the cases on
// its own line.
TEST_F(PrinterTrees, Switches) {
  std::vector<std::pair<std::vector<ExprId>, ExprId>> cases = {{{num(1), num(2)}, id("a")}};
  EXPECT_EQ(print(t.mkSwitch(id("x"), cases, id("b"), p)), "switch( x) {case 1, 2: a;\ndefault: b;\n}");
  // With neither cases nor a default the braces close on the same line.
  EXPECT_EQ(print(t.mkSwitch(id("x"), {}, kNoExpr, p)), "switch( x) {}");
}

// mkLoop takes the condition before the body for both kinds of loop, though the do form prints the
// body first.
TEST_F(PrinterTrees, Loops) {
  EXPECT_EQ(print(t.mkLoop(ExprKind::EWhile, bin(Op::Lt, id("i"), num(3)), id("a"), p)), "while( i < 3 ) a");
  EXPECT_EQ(print(t.mkLoop(ExprKind::EDoWhile, id("c"), id("a"), p)), "do a while ( c )");
  EXPECT_EQ(print(t.mkFor(t.intern("i"), id("xs"), id("a"), p)), "for( i in xs ) a");
}

// One node of every kind, each with its whole text: a kind the printer sends to the wrong
// writer comes out empty or as another kind.
TEST_F(PrinterTrees, EveryKindHasItsText) {
  ImportInfo flxG;
  flxG.path = {"flixel", "FlxG"};
  flxG.alias = "G";
  ImportInfo tools;
  tools.path = {"StringTools"};
  ExprId one[] = {num(1)};
  // The name holds a space, so it cannot stand as a bare field name and is expected in quotes.
  ObjectField field[] = {{t.intern("a b"), num(2)}};
  FunctionArg arg[] = {{t.intern("a"), true, path("Int"), num(3)}};
  // Some rows pin separators that matter when the text is read again: the space in "0 .b" keeps
  // the dot from joining the number, the one in "- --x" keeps the two operators apart, and a bare
  // return before else gets a semicolon. The question marks in the coalescing row are split by a
  // backslash because two of them before an equals sign form a trigraph.
  const std::pair<ExprId, const char*> cases[] = {
      {num(-7), "-7"},
      {id("x"), "x"},
      {t.mkVar(false, t.intern("v"), path("Int"), num(1), {ModifierField::InlineVar, true}, true, t.intern("get"),
               t.intern("set"), p),
       "public inline var v(get, set) : Int = 1"},
      {t.mkVar(true, t.intern("w"), kNoType, kNoExpr, {}, false, kNoName, kNoName, p), "final w"},
      {t.mkUnary(ExprKind::EParent, id("x"), p), "(x)"},
      {t.mkList(ExprKind::EBlock, one, p), "{\n\t1;\n}"},
      {t.mkField(num(0), t.intern("b"), p), "0 .b"},
      {bin(Op::Mul, id("a"), id("b")), "a * b"},
      {t.mkUnop(Op::Sub, true, t.mkUnop(Op::Decr, true, id("x"), p), p), "- --x"},
      {call(id("f"), {num(1)}), "f(1)"},
      {t.mkIf(ExprKind::EIf, id("c"), t.mkUnary(ExprKind::EReturn, kNoExpr, p), id("d"), p), "if( c ) return; else d"},
      {t.mkLoop(ExprKind::EWhile, id("c"), id("a"), p), "while( c ) a"},
      {t.mkFor(t.intern("i"), id("xs"), id("a"), p), "for( i in xs ) a"},
      {t.mkCoalesce(id("a"), id("b"), true, p), "a ?\?= b"},
      {t.mkSimple(ExprKind::EBreak, p), "break"},
      {t.mkSimple(ExprKind::EContinue, p), "continue"},
      {t.mkFunction(arg, id("a"), t.intern("f"), path("Int"), {ModifierField::InlineFunc, false}, true, p),
       "dynamic private inline function f(?a : Int = 3) : Int a"},
      {t.mkUnary(ExprKind::EReturn, id("x"), p), "return x"},
      {t.mkArray(id("a"), num(0), p), "a[0]"},
      {t.mkList(ExprKind::EArrayDecl, one, p), "[1]"},
      {t.mkNew(t.intern("Point"), one, p), "new Point(1)"},
      {t.mkUnary(ExprKind::EThrow, str("bad"), p), "throw \"bad\""},
      {t.mkTry(id("a"), t.intern("e"), kNoType, id("b"), p), "try a catch( e) b"},
      {t.mkObject(field, p), "{\n\t\"a b\" : 2,\n}"},
      {t.mkIf(ExprKind::ETernary, id("c"), num(1), num(2), p), "c ? 1 : 2"},
      {t.mkSwitch(id("x"), {}, t.mkList(ExprKind::EBlock, {}, p), p), "switch( x) {default: \n}"},
      {t.mkLoop(ExprKind::EDoWhile, id("c"), id("a"), p), "do a while ( c )"},
      {t.mkImport(ExprKind::EUsing, t.addImport(tools), t.intern("StringTools"), p), "using StringTools"},
      {t.mkImport(ExprKind::EImport, t.addImport(flxG), t.intern("G"), p), "import flixel.FlxG as G"},
      {t.mkPackage(t.intern("a.b"), p), "package a.b"},
      {t.mkMeta(t.intern(":keep"), true, one, id("x"), p), "@:keep(1) x"},
      {t.mkCheckType(id("x"), path("Float"), p), "(x : Float)"},
  };
  // Indexed by the kind's number and marked from the tree itself, so a row counts for the kind it
  // really built.
  bool seen[kExprKindCount] = {};
  for (const auto& [e, text] : cases) {
    seen[int(t.kind(e))] = true;
    EXPECT_EQ(print(e), text) << exprKindName(t.kind(e));
  }
  // A kind without a row fails here, so extending ExprKind means adding a row to the table above.
  for (int k = 0; k < kExprKindCount; ++k) EXPECT_TRUE(seen[k]) << exprKindName(ExprKind(k));
}

// A function the parser read from an arrow prints as one; any other prints in full.
TEST_F(PrinterTrees, FunctionsPrintInFullUnlessReadFromAnArrow) {
  // The hand-made function has the shape of an arrow, one untyped argument and a return as its
  // body, yet it must print in full: shape alone does not decide the form.
  FunctionArg x[] = {{t.intern("x"), false, kNoType, kNoExpr}};
  ExprId returnX = t.mkUnary(ExprKind::EReturn, id("x"), p);
  EXPECT_EQ(print(t.mkFunction(x, returnX, kNoName, kNoType, {}, false, p)), "function(x) return x");
  Parser parser;
  auto arrow = parser.parseString("x -> x * 2", "t");
  EXPECT_EQ(Printer::toString(*arrow, arrow->root()), "x -> x * 2");
  auto full = parser.parseString("function(x) return x * 2", "t");
  EXPECT_EQ(Printer::toString(*full, full->root()), "function(x) return x * 2");
}

TEST_F(PrinterTrees, Types) {
  // One printer serves all the types below, so typeToString must start a new text on each call;
  // leftovers from Map<String, Int> would show up in the next expectation.
  Printer printer;
  CType map;
  map.path = {"Map"};
  map.hasParams = true;
  map.params = {path("String"), path("Int")};
  EXPECT_EQ(printer.typeToString(t, t.addType(map)), "Map<String, Int>");
  CType dotted;
  dotted.path = {"a", "b", "C"};
  EXPECT_EQ(printer.typeToString(t, t.addType(dotted)), "a.b.C");
  // With unnamed arguments alone, the arguments and the result are chained by spaced arrows.
  CType fn;
  fn.kind = CTypeKind::CTFun;
  fn.params = {path("Int"), path("String")};
  fn.t = path("Void");
  EXPECT_EQ(printer.typeToString(t, t.addType(fn)), "Int -> String -> Void");
  CType named;
  named.kind = CTypeKind::CTNamed;
  named.name = "x";
  named.t = path("Int");
  // One named argument is enough to switch to the parenthesized form, where an unnamed one is
  // written with an underscore and the arrow loses its spaces.
  CType mixed;
  mixed.kind = CTypeKind::CTFun;
  mixed.params = {t.addType(named), path("String")};
  mixed.t = path("Void");
  EXPECT_EQ(printer.typeToString(t, t.addType(mixed)), "(x:Int, _:String)->Void");
  // Without arguments Void stands in the argument's place, as long as the result is not a function
  // type itself.
  CType none;
  none.kind = CTypeKind::CTFun;
  none.t = path("Int");
  EXPECT_EQ(printer.typeToString(t, t.addType(none)), "Void -> Int");
  // Before a function type, Void would read back as an argument of its own.
  CType curried;
  curried.kind = CTypeKind::CTFun;
  curried.t = t.addType(fn);
  EXPECT_EQ(printer.typeToString(t, t.addType(curried)), "()->Int -> String -> Void");
  CType anon;
  anon.kind = CTypeKind::CTAnon;
  anon.fields = {{"a", path("Int"), false, {}}, {"b", path("String"), false, {}}};
  EXPECT_EQ(printer.typeToString(t, t.addType(anon)), "{ a : Int, b : String }");
  CType empty;
  empty.kind = CTypeKind::CTAnon;
  EXPECT_EQ(printer.typeToString(t, t.addType(empty)), "{}");
  CType opt;
  opt.kind = CTypeKind::CTOpt;
  opt.t = path("Int");
  EXPECT_EQ(printer.typeToString(t, t.addType(opt)), "?Int");
  CType paren;
  paren.kind = CTypeKind::CTParent;
  paren.t = path("Int");
  EXPECT_EQ(printer.typeToString(t, t.addType(paren)), "(Int)");
  CType array;
  array.path = {"Array"};
  // hasParams decides whether the angle brackets appear, even when the list of parameters is
  // empty.
  array.hasParams = true;
  EXPECT_EQ(printer.typeToString(t, t.addType(array)), "Array<>");
}

// The values include whole numbers, which must not come back as integers, 2147483648, one past the
// largest 32-bit signed integer, a sum that needs 17 significant digits, and 1e-320, which lies
// below the smallest normal double.
TEST(Printer, FloatsReadBackExactly) {
  for (double f :
       {0.1, 1.0, 5.0, 0.25, 1e21, 1.5e-7, 2147483648.0, 0.30000000000000004, 123456789.123456789, 1e300, 1e-320}) {
    std::string text = Printer::floatText(f);
    Const c;
    // Stops the test on failure, because c would hold nothing worth comparing.
    ASSERT_TRUE(Lexer::readNumberText(text, c)) << text;
    EXPECT_EQ(c.kind, ConstKind::CFloat) << text;
    // Compares exactly, with no tolerance: losing the last bit counts as a failure.
    EXPECT_EQ(c.f, f) << text;
  }
}

// Small scripts that together hold every node kind the parser makes; each printed text
// reads back to a tree of the same meaning (the printer encloses callees and loop
// conditions that may already hold parentheses), and so does that tree's text.
const char* const kCorpus[] = {
    "var a = 1, b:Int; final c:Float; public var p(get, null):Int = 2; private inline var q = 3;",
    "function add(a:Int, ?b:Int = 3):Int return a + b; dynamic function d() {} private inline function i() {}",
    "if (a > 0) trace('Hi $name, ${a + 1} left') else { x++; --y; }",
    "if (a) return; else b; if (a) var v; else w; if (a) package; else z;",
    "for (i in 0...3) if (i != 1) trace(i * 2); var xs = [for (i in 0...3) i * 2]; [while (c) {a; b;}].length;",
    "[for (x in a) if (x > 0) x else 0]; [for (x in a) __a_0.push(x)]; [do x while (y)];",
    "switch (x) { case 1, 2: a; b; case 3: default: } switch y { case 'a': return; }",
    "try f() catch (e:Dynamic) g(); try { a; } catch (e) { b; }",
    "var o = {a: 1, b: 'x\\n\"q\\\\', c: {}}; var e = {};",
    "x = c ? 1 : 2; a ?? b; a ?\?= b + 1; x + c ? 1 : 2;",
    "do x++ while (x < 3); while (x) { break; continue; } while x < 2 x++;",
    "var f = (a, b) -> a + b; var g = x -> x * 2; var h = () -> 42; var k = (s:String) -> s;",
    "new flixel.FlxSprite(0, 0); throw 'bad'; return;",
    "a.b.c(d)[e](f); f()(); (a + b) * c; -5; -5.5; -a; - --x; !!b; ~c; cast d; untyped e;",
    "'cost: $$5'; 'a$'; '$x'; '${x}${y}'; '$a$b'; 'v=${ {a:1}.a }'; '${}'; '${a; b;}'; '$final'; 'x${\"y\"}z';",
    "'${\"a${b}\"}c'; 2 * 'a$b'; 'a$b' * 2; -'${a + b}'; '${a + b}' * 2; '$if${\"x\"}';",
    "(x : Int); var t:{a:Int, b:String}; var u:{@m a:Int, b:Int}; var w:(x:Int, ?y:Int) -> Void; var v:(x:Int, ?y, z) "
    "-> Void;",
    "var fn:Int -> String -> Void; var fn2:(Int -> Int) -> Int; var fn3:() -> Int; var m:Map<String, Array<Int>>;",
    "import flixel.FlxG as G; import a.*; using b.c; package a.b.c;",
    "@:keep @author(1, 2) x; @m() y; @n z;",
    "1.0; 1e21; 0.1; 2147483648; 0x7FFFFFFF; 1e400; 0e400;",
    "[a => 1, b => 2]; a = b = c; a -= b *= c; a ... b; a << b >>> c; a & b | c ^ d; a && b || !c;",
    "function(a) return; function f() return x;",
    "0 .b; 1.5 .c; 0 ... 1; 0x10 .d;",
    "var a = 1 + 'Hi $N, ${  } left'; { '${}'; };",
    "1 + 'a${c ? 1 : 2}'; 1 - 2 * 'a$b'; 1 * 2 + 'a$b'; !'a$b' && c; 2 * '${a + b}c'; 2 * '${\"x$y\"}z'; x = 'a$b' + "
    "1;",
    "0xFFFFFFFF + 1; 0xAAAAAAAA < 2; 0xFFFFFFFF .x; 0xFFFFFFFE ? 1 : 2; -0x80000000; x = -5; f(-1, -2.5); 0x80000000 * "
    "2; !0xAAAAAAAA < 2; -0xFFFFFFFF * 3; 3 ! 0xAAAAAAAA < 2; f(0xFFFFFFFF) + 1; a = 0xFFFFFFFF; (0xFFFFFFFF).x;",
    "'a ${b}c}d'; '$if${\"x\"}'; '${x}y'; '$x-y';",
    "-'${a + b}'; cast '${a - b}'; x + '${c ? 1 : 2}' + y; a * '$b' * 'c${d}';",
    "- -' $N'; - --'$a'; !-'$b'; -~'${c}d';",
    "a[0](1); ((f))(); f()(2); [1, 2](0); {a: 1}.a(); (switch (x) { case 1: f; })(2); (-f)(); (x++)(); (new A())();",
    "('a$b')(1); (function() x)(); (a ? b : c)(); (x : Int)(); [for (i in a) i](0); 'a$b'.length(); 0x10 .d();",
    "var fn4:() -> Int -> Int; var fn5:(() -> Int) -> Int; var fn6:Void -> Int;",
};

// The enclosing parentheses the printer adds do not pile up past the nesting limit: a
// long chain of calls, and arrows nested as deep as the parser reads, read back.
TEST(Printer, DeepTextsReadBack) {
  std::string calls = "f";
  // From the second call on, the callee is a call and gets enclosed: three calls print as
  // ((f())())(), so 390 calls give 389 nested pairs.
  for (int i = 0; i < 390; ++i) calls += "()";
  std::string arrows;
  for (int i = 0; i < 190; ++i) arrows += "x -> ";
  arrows += "x";
  std::string loops;
  // The loops nest through their bodies, so their conditions add parentheses side by side and not
  // inside one another.
  for (int i = 0; i < 120; ++i) loops += "while (a) ";
  loops += "b";
  for (const std::string& src : {calls, arrows, loops}) {
    Parser parser;
    auto tree = parser.parseString(src, "t");
    std::string text = Printer::toString(*tree, tree->root());
    // Covers the reading back alone, so an error caught here concerns the printed text; messages
    // quote its first 200 characters to stay readable.
    try {
      auto back = parser.parseString(text, "t");
      EXPECT_TRUE(Tools::sameMeaning(*tree, tree->root(), *back, back->root())) << text.substr(0, 200);
    } catch (const Error& e) {
      ADD_FAILURE() << e.toString() << "\n" << text.substr(0, 200);
    }
  }
}

// Each script goes through two rounds of parse and print, and both results are compared with the
// first tree, so a change that creeps in only on the second print is found too.
TEST(Printer, RoundTripCorpus) {
  for (const char* src : kCorpus) {
    Parser first;
    // Needed for the corpus line with metadata; the second parser gets the same setting, as the
    // printed text holds the metadata again.
    first.allowMetadata = true;
    std::shared_ptr<Tree> tree;
    try {
      tree = first.parseString(src, "t");
    } catch (const Error& e) {
      ADD_FAILURE() << src << ": " << e.toString();
      // Without a tree there is nothing to print, so the loop moves on and the remaining scripts
      // still run.
      continue;
    }
    std::string text = Printer::toString(*tree, tree->root());
    Parser second;
    second.allowMetadata = true;
    try {
      // The printer puts no semicolon after the outermost node, so one is added to end the text as
      // a statement.
      auto back = second.parseString(text + ";", "t");
      EXPECT_TRUE(Tools::sameMeaning(*tree, tree->root(), *back, back->root())) << src << "\n" << text;
      std::string again = Printer::toString(*back, back->root());
      auto third = second.parseString(again + ";", "t");
      EXPECT_TRUE(Tools::sameMeaning(*tree, tree->root(), *third, third->root())) << src << "\n" << again;
    } catch (const Error& e) {
      ADD_FAILURE() << src << "\n" << text << "\n" << e.toString();
    }
  }
}

TEST(Printer, ErrorTextIsTheRecordsText) {
  Error e(ErrorDef::make(ErrorKind::EUnknownVariable, "x"), 0, 0, "test", 3);
  EXPECT_EQ(Printer::errorToString(e), "test:3: Unknown variable: x");
}

}  // namespace
}  // namespace hscriptBase

namespace hscriptBase {
namespace {

// script-tool sits next to the test program in the build's bin folder.
std::string runTool(const std::string& args, int& status) {
  // This link leads to the running test program whatever the working directory is; it exists on
  // Linux.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string tool = std::filesystem::path(self).parent_path() / "script-tool";
  // Standard error is merged into the pipe, so usage and error messages come back in the returned
  // text along with normal output.
  FILE* pipe = popen((tool + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  char buf[256];
  while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
  // pclose waits for the tool to end and gives a wait status, not the exit code; -1 stands in when
  // the pipe could not be opened.
  status = pipe ? pclose(pipe) : -1;
  // Turns the wait status into the exit code, such as 2 after a usage message, or -1 when the tool
  // did not exit normally.
  status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ScriptTool, PrintsTheTreeOrTheError) {
  // The process id in the folder's name keeps test runs that overlap from sharing files.
  auto dir = std::filesystem::temp_directory_path() / ("script-tool-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is written out before the
  // tool opens it.
  std::ofstream(dir / "good.hx") << "var x = 1;\nif (x > 0) trace('x is $x');\n";
  std::ofstream(dir / "bad.hx") << "var x = 1;\n\nvar y = ;\n";
  int status = 0;
  // Searching at position 0 alone checks that the output starts with the usage line and leaves the
  // text after it open.
  EXPECT_EQ(runTool((dir / "good.hx").string(), status).rfind("usage: script-tool --print FILE\n", 0), 0u);
  EXPECT_EQ(status, 2);
  // Two statements come back as one block, and the single-quoted string is written with double
  // quotes and its $x intact.
  EXPECT_EQ(runTool("--print " + (dir / "good.hx").string(), status),
            "{\n\tvar x = 1;\n\tif( x > 0 ) trace(\"x is $x\");\n}\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runTool("--print " + (dir / "bad.hx").string(), status),
            (dir / "bad.hx").string() + ":3: Unexpected \";\"\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(runTool("--print " + (dir / "missing.hx").string(), status),
            (dir / "missing.hx").string() + ": cannot read the file\n");
  EXPECT_EQ(status, 1);
  // Reached even after a failed expectation, since the EXPECT checks do not end the test.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hscriptBase
