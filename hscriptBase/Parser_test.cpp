/*
 * Parses small texts and compares the resulting tree, or the error thrown, with expected text. Two
 * helpers turn a source into a string: parsed writes the operators fully parenthesised through
 * dump, printed uses the printer, and both turn a thrown Error into text that starts with "error
 * ". Tables of source and expected text feed these helpers. Where text can't show a result, such
 * as node kinds, offsets, flags or resolved imports, the tests ask the tree itself.
 */
#include "hscriptBase/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hscriptBase/Printer.h"

namespace hscriptBase {
namespace {

// A fully parenthesised form of the operators of a tree: op(left, right), op(x) for a
// prefix, (x)op for a postfix, ?:(c, a, b), call(f, args), .(x, name), [](x, i),
// ?\?(a, b); anything else is written by the printer.
std::string dump(const Tree& t, ExprId e) {
  if (e == kNoExpr) return "null";
  switch (t.kind(e)) {
    case ExprKind::EConst: {
      Const c = t.constant(e);
      if (c.kind == ConstKind::CString) return Printer::quote(c.s, false);
      if (c.kind == ConstKind::CFloat) return Printer::floatText(c.f);
      return std::to_string(c.i);
    }
    case ExprKind::EBinop:
      return std::string(opText(t.op(e))) + "(" + dump(t, t.left(e)) + ", " + dump(t, t.right(e)) + ")";
    case ExprKind::EUnop:
      if (t.unopPrefix(e)) return std::string(opText(t.op(e))) + "(" + dump(t, t.child(e)) + ")";
      return "(" + dump(t, t.child(e)) + ")" + std::string(opText(t.op(e)));
    case ExprKind::ETernary:
      return "?:(" + dump(t, t.cond(e)) + ", " + dump(t, t.thenBranch(e)) + ", " + dump(t, t.elseBranch(e)) + ")";
    case ExprKind::ECoalesce:
      return std::string(t.coalesceAssign(e) ? "?\?=(" : "?\?(") + dump(t, t.left(e)) + ", " + dump(t, t.right(e)) + ")";
    case ExprKind::ECall: {
      std::string s = "call(" + dump(t, t.child(e));
      for (ExprId a : t.items(e)) s += ", " + dump(t, a);
      return s + ")";
    }
    case ExprKind::EField:
      return ".(" + dump(t, t.child(e)) + ", " + t.text(t.name(e)) + ")";
    case ExprKind::EArray:
      return "[](" + dump(t, t.left(e)) + ", " + dump(t, t.right(e)) + ")";
    case ExprKind::EParent:
      // Source parentheses are nodes of their own and add a second pair: (a + b) * c gives *((+(a,
      // b)), c).
      return "(" + dump(t, t.child(e)) + ")";
    case ExprKind::EArrayDecl: {
      std::string s = "[";
      for (ExprId a : t.items(e)) s += (s.size() > 1 ? ", " : "") + dump(t, a);
      return s + "]";
    }
    case ExprKind::EBlock: {
      std::string s = "{";
      for (ExprId a : t.items(e)) s += (s.size() > 1 ? "; " : "") + dump(t, a);
      return s + "}";
    }
    default:
      // From here down the printer takes over, so operators below such a node are not
      // parenthesised: the loop body x * 2 of a comprehension shows as x * 2 and not as *(x, 2).
      return Printer::toString(t, e);
  }
}

// Parser switches for one call. Callers fill them by position, so the order of the fields matters:
// {false, true} turns on metadata, {true} turns on JSON, and {false, false, false} turns off
// types, the one switch that starts on.
struct Options {
  bool json = false;
  bool meta = false;
  bool types = true;
};

// Gives the dump of the parsed text, or the error as text. The parser is new for each call because
// a reused one goes on counting lines, which would make a row depend on the rows before it.
std::string parsed(std::string_view src, Options o = {}) {
  Parser p;
  p.allowJSON = o.json;
  p.allowMetadata = o.meta;
  p.allowTypes = o.types;
  try {
    auto tree = p.parseString(src, "t");
    return dump(*tree, tree->root());
  } catch (const Error& e) {
    return "error " + e.toString();
  }
}

// Works as parsed does but returns normalised source: spacing, line breaks and quotes are the
// printer's, and using a.b comes back as import a.b.
std::string printed(std::string_view src, Options o = {}) {
  Parser p;
  p.allowJSON = o.json;
  p.allowMetadata = o.meta;
  p.allowTypes = o.types;
  try {
    auto tree = p.parseString(src, "t");
    return Printer::toString(*tree, tree->root());
  } catch (const Error& e) {
    return "error " + e.toString();
  }
}

struct Case {
  const char* source;
  const char* expected;
};

// Precedence and associativity, one row per operator level and per rule of the rebalancing.
const Case kOperators[] = {
    {"1 + 2 * 3", "+(1, *(2, 3))"},
    {"1 * 2 + 3", "+(*(1, 2), 3)"},
    {"a - b - c", "-(-(a, b), c)"},
    {"a / b % c", "/(a, %(b, c))"},
    {"a % b * c", "*(%(a, b), c)"},
    {"a << b + c", "<<(a, +(b, c))"},
    {"a >>> b >> c << d", "<<(>>(>>>(a, b), c), d)"},
    {"a & b << c", "&(a, <<(b, c))"},
    {"a ^ b | c & d", "&(|(^(a, b), c), d)"},
    {"a | b == c", "==(|(a, b), c)"},
    {"a < b != c >= d", ">=(!=(<(a, b), c), d)"},
    {"a === b <= c > d", ">(<=(===(a, b), c), d)"},
    {"a ... b == c", "...(a, ==(b, c))"},
    {"a && b || c", "||(&&(a, b), c)"},
    {"a || b && c", "||(a, &&(b, c))"},
    {"a && b == c", "&&(a, ==(b, c))"},
    {"a = b = c", "=(a, =(b, c))"},
    {"a += b -= c", "+=(a, -=(b, c))"},
    {"a *= b /= c %= d", "*=(a, /=(b, %=(c, d)))"},
    {"a <<= b >>= c >>>= d", "<<=(a, >>=(b, >>>=(c, d)))"},
    {"a |= b &= c ^= d", "|=(a, &=(b, ^=(c, d)))"},
    {"a = b || c", "=(a, ||(b, c))"},
    {"[a => 1, b => 2]", "[=>(a, 1), =>(b, 2)]"},
    {"-5", "-5"},
    {"-5.5", "-5.5"},
    {"-0x80000000", "-2147483648"},
    {"- -5", "5"},
    {"-5 + 3", "+(-(5), 3)"},
    {"-a", "-(a)"},
    {"- 's'", "-(\"s\")"},
    {"-x * y", "*(-(x), y)"},
    {"a * -b", "*(a, -(b))"},
    {"!a && b", "&&(!(a), b)"},
    {"~a | b", "|(~(a), b)"},
    {"cast a + b", "+(cast(a), b)"},
    {"untyped a", "untyped(a)"},
    {"x = c ? 1 : 2", "=(x, ?:(c, 1, 2))"},
    {"x + c ? 1 : 2", "?:(+(x, c), 1, 2)"},
    {"!c ? 1 : 2", "?:(!(c), 1, 2)"},
    {"a ?? b", "?\?(a, b)"},
    {"a ?\?= b", "?\?=(a, b)"},
    {"a ?? b + c", "?\?(a, +(b, c))"},
    {"a ? b ?? c : d", "?:(a, ?\?(b, c), d)"},
    {"x++", "(x)++"},
    {"x-- + 1", "+((x)--, 1)"},
    {"++x", "++(x)"},
    {"--x * 2", "*(--(x), 2)"},
    {"f(a, b)", "call(f, a, b)"},
    {"f()()", "call(call(f))"},
    {"a.b.c", ".(.(a, b), c)"},
    {"a[1][2]", "[]([](a, 1), 2)"},
    {"a.b(c)[d]", "[](call(.(a, b), c), d)"},
    {"(a + b) * c", "*((+(a, b)), c)"},
    {"0...5", "...(0, 5)"},
    {"[1 2 3]", "[1, 2, 3]"},
    {"[1, 2, 3,]", "[1, 2, 3]"},
    {"[]", "[]"},
};

// The nesting in the expected text shows which operator is applied first. In a / b % c the % is
// innermost, so it binds tighter than /, while a - b - c groups from the left and a = b = c from
// the right. A minus before a lone number folds into the constant, so - -5 is a plain 5, but -5 +
// 3 keeps it as an operator on 5.
TEST(Parser, OperatorTable) {
  for (const auto& c : kOperators) EXPECT_EQ(parsed(c.source), c.expected) << c.source;
}

// One row per statement and declaration form, against the printer's text.
const Case kStatements[] = {
    {"break;", "break"},
    {"continue;", "continue"},
    {"if (a) b; else c", "if( a ) b else c"},
    {"if (a) b", "if( a ) b"},
    {"if (a) {} y;", "{\n\tif( a ) {};\n\ty;\n}"},
    {"if (c) {} ++x;", "{\n\tif( c ) {};\n\t++x;\n}"},
    {"while (x) y", "while( (x) ) y"},
    {"while x < 3 x++", "while( x < 3 ) x++"},
    {"do x++ while (x < 3)", "do x++ while ( (x < 3) )"},
    {"for (i in 0...3) trace(i)", "for( i in 0 ... 3 ) trace(i)"},
    {"var x:Int = 1", "var x : Int = 1"},
    {"var b:Bool;", "var b : Bool = false"},
    {"var f:Float;", "var f : Float = 0.0"},
    {"var i:Int;", "var i : Int = 0"},
    {"var s:String;", "var s : String"},
    {"var u;", "var u"},
    {"var a = 1, b:Int = 2;", "{\n\tvar a = 1;\n\tvar b : Int = 2;\n}"},
    {"final c = 1", "final c = 1"},
    {"final d:Int;", "final d : Int = 0"},
    {"function f(a, ?b:Int = 3, c:String):Bool return true",
     "function f(a, ?b : Int = 3, c : String) : Bool return true"},
    {"function() {}", "function() {}"},
    {"function f() { return x * 2; }", "function f() {\n\treturn x * 2;\n}"},
    {"return;", "return"},
    {"return x", "return x"},
    {"throw 'x'", "throw \"x\""},
    {"try f() catch (e) g()", "try f() catch( e) g()"},
    {"try f() catch (e:Dynamic) g()", "try f() catch( e : Dynamic) g()"},
    {"new a.B(1, 2)", "new a.B(1, 2)"},
    {"switch (x) { case 1, 2: a; b; case 3: default: }",
     "switch( (x)) {case 1, 2: {\n\ta;\n\tb;\n};\ncase 3: \ndefault: \n}"},
    {"switch x { case 1: a; }", "switch( x) {case 1: a;\n}"},
    {"{a: 1}", "{\n\ta : 1,\n}"},
    {"{a: 1,}", "{\n\ta : 1,\n}"},
    {"{}", "{}"},
    {"{a; b;}", "{\n\ta;\n\tb;\n}"},
    {"public var x = 1", "public var x = 1"},
    {"private var y;", "private var y"},
    {"public var x(get, set):Int;", "public var x(get, set) : Int = 0"},
    {"private inline function f() {}", "private inline function f() {}"},
    {"public inline var v = 1", "public inline var v = 1"},
    {"public final c = 1", "public final c = 1"},
    {"inline public var x = 1", "public var x = 1"},
    {"inline function f() {}", "function f() {}"},
    {"dynamic function f() {}", "dynamic function f() {}"},
    {"import flixel.FlxG", "import flixel.FlxG"},
    {"import flixel.FlxG as G", "import flixel.FlxG as G"},
    {"import flixel.*", "import flixel.*"},
    {"using a.b", "import a.b"},
    {"package a.b.c;", "package a.b.c"},
    {"package;", "package"},
    {"x -> x * 2", "x -> x * 2"},
    {"(x) -> x * 2", "x -> x * 2"},
    {"(x : Int) -> x * 2", "(x : Int) -> x * 2"},
    {"(a, b) -> a + b", "(a, b) -> a + b"},
    {"(a : Int, b : Float) -> a + b", "(a : Int, b : Float) -> a + b"},
    {"() -> 42", "() -> 42"},
    // Arrow functions are functions that return their value; they print as they were
    // written.
    {"function(x) return x", "function(x) return x"},
    {"function(if) return 1", "function(if) return 1"},
    {"function(x) return;", "function(x) return"},
    {"(x : Int)", "(x : Int)"},
    {"cast x", "cast x"},
    {"- --x", "- --x"},
    {"@:keep @author(1, 2) x", "@:keep @author(1, 2) x"},
    {"@m() x", "@m x"},
};

// Metadata is on for the rows with @. The expected text also fixes what the parser fills in or
// drops: an Int without a value gets 0, a Bool false and a Float 0.0, whereas a String gets none,
// and inline on a function is kept after private but lost when it stands alone.
TEST(Parser, StatementTable) {
  for (const auto& c : kStatements) EXPECT_EQ(printed(c.source, {false, true}), c.expected) << c.source;
}

// String interpolation and array comprehensions, against the fully parenthesised form.
const Case kSugar[] = {
    {"'Hi $name, ${a + 1} left'", "+(+(+(+(\"Hi \", name), \", \"), +(a, 1)), \" left\")"},
    {"\"Hi $name\"", "+(\"Hi \", name)"},
    {"'cost: $$5'", "\"cost: $5\""},
    {"'a$'", "\"a$\""},
    {"'a$ b'", "\"a$ b\""},
    {"'$x'", "\"$x\""},
    {"'${x}${y}'", "+(x, y)"},
    {"'$a$b'", "+(a, b)"},
    {"'v=${ {a:1}.a }'", "+(\"v=\", .({\n\ta : 1,\n}, a))"},
    {"'x${1'", "+(\"x\", 1)"},
    {"''", "\"\""},
    {"'${a; b;}'", "{a; b}"},
    {"[for (x in xs) x * 2]", "{var __a_0 = []; for( x in xs ) __a_0.push(x * 2); __a_0}"},
    {"[for (i in 0...3) if (i != 1) i * 2]",
     "{var __a_0 = []; for( i in 0 ... 3 ) if( i != 1 ) __a_0.push(i * 2); __a_0}"},
    {"[for (x in xs) if (x > 0) x else 0]", "{var __a_0 = []; for( x in xs ) __a_0.push(if( x > 0 ) x else 0); __a_0}"},
    {"[while (c) {a; b;}]", "{var __a_0 = []; while( (c) ) __a_0.push({\n\ta;\n\tb;\n}); __a_0}"},
    {"[for (x in xs) x].length", ".({var __a_0 = []; for( x in xs ) __a_0.push(x); __a_0}, length)"},
    {"[for (x in xs) x, 1]", "[for( x in xs ) x, 1]"},
    {"[x]", "[x]"},
};

// Interpolation becomes a chain of + grouped from the left, without empty strings in between:
// '$a$b' is just +(a, b). A comprehension that is the only item in its brackets becomes a block
// that declares an array, pushes in the loop and ends with the array as its value. An if without
// else filters around the push; an if with else is itself the pushed value. Beside another item
// the loop stays an ordinary element.
TEST(Parser, InterpolationAndComprehensionTable) {
  for (const auto& c : kSugar) EXPECT_EQ(parsed(c.source), c.expected) << c.source;
}

// The printer writes this identifier as "$x" in quotes, which looks like a string constant, so the
// kind is read from the tree.
TEST(Parser, AStringOfOneNameIsThatName) {
  Parser p;
  auto t = p.parseString("'$x'", "t");
  EXPECT_EQ(t->kind(t->root()), ExprKind::EIdent);
  EXPECT_FALSE(t->identFinal(t->root()));
  // Both quote kinds are read alike.
  auto a = p.parseString("'a $b'", "t");
  auto b = p.parseString("\"a $b\"", "t");
  EXPECT_EQ(Printer::toString(*a, a->root()), Printer::toString(*b, b->root()));
}

// Each comprehension needs its own temporary, and the second one sits inside an interpolated
// segment. If reading the segment restarted the counter, names would repeat and the list at the
// end would not run from 0 to 2.
TEST(Parser, SegmentsKeepTheTemporaryNameCounterRunning) {
  Parser p;
  auto tree = p.parseString("[for (x in a) x]; '${[for (y in b) y]}'; [for (z in c) z];", "t");
  std::string text = Printer::toString(*tree, tree->root());
  // Printed back as comprehensions; the names are the parser's own.
  EXPECT_EQ(text, "{\n\t[for( x in a ) x];\n\t\"${[for( y in b ) y]}\";\n\t[for( z in c ) z];\n}");
  std::string names;
  // Goes through the tree's names in id order. Calling rfind at position 0 tests for a prefix,
  // which leaves out names from the source such as x.
  for (std::size_t n = 0; n < tree->nameCount(); ++n)
    if (tree->text(NameId(n)).rfind("__a_", 0) == 0) names += tree->text(NameId(n)) + " ";
  EXPECT_EQ(names, "__a_0 __a_1 __a_2 ");
}

const Case kErrors[] = {
    // Lines after a segment, a "??" and a "?" spanning line feeds and comments.
    {"'x\n${1}\n';\na b", "t:4: Unexpected \"b\""},
    {"'${\n\n}';\na b", "t:4: Unexpected \"b\""},
    {"a ?? // c\nb;\nx y", "t:3: Unexpected \"y\""},
    {"a ??\n/* 1\n2 */ = b;\nx y", "t:4: Unexpected \"y\""},
    {"a ? /*\n*/ b : c;\nx y", "t:3: Unexpected \"y\""},
    {"'${a b}'", "t:1: Unexpected \"b\""},
    {"a b", "t:1: Unexpected \"b\""},
    {"{ a }", "t:1: Unexpected \"}\""},
    {"{\"a\": 1}", "t:1: Unexpected \":\""},
    {"a?.b", "t:1: Unexpected \".\""},
    {"f(a, )", "t:1: Unexpected \")\""},
    {"(x)++;", "t:1: Unexpected \"++\""},
    {"(a + 1) -> b", "t:1: Unexpected \"->\""},
    {"(a, 1) -> b", "t:1: Unexpected \"1\""},
    {"(a, b) c", "t:1: Unexpected \"c\""},
    {"else", "t:1: Unexpected \"else\""},
    {"do x++ until (y)", "t:1: Unexpected \"until\""},
    {"for (k => v in m) x", "t:1: Unexpected \"=>\""},
    {"var x(get, set):Int;", "t:1: Expected \"public\" or \"private\" for x, couldn't get any."},
    {"public var x(get, never);", "t:1: Unexpected \"never\""},
    {"dynamic var x", "t:1: Expected \"public\" or \"private\" for function, couldn't get any."},
    {"private 5", "t:1: Unexpected \"private\""},
    {"private inline static", "t:1: Unexpected \"private\""},
    {"public static var x", "t:1: Unexpected \"public\""},
    {"function f(a b) {}", "t:1: Unexpected \"b\""},
    {"function f(,) {}", "t:1: Unexpected \",\""},
    {"switch (x) { case 1 if y: a; }", "t:1: Unexpected \"if\""},
    {"switch (x) { default: a; default: b; }", "t:1: Unexpected \"default\""},
    {"var f:(x:Int = 1) -> Void;", "t:1: Default values not allowed in function types"},
    {"var f:(?x:Int) -> Void;", "t:1: Unexpected \"?\""},
    {"var t:{?a:Int};", "t:1: Unexpected \"?\""},
    {"x = 1\n\n'abc", "t:3: Unterminated string"},
    {"\n/* a\n\n", "t:2: Unterminated comment"},
    {"\n#", "t:2: Invalid character: 'EOF' (0)"},
    {"@meta x", "t:1: Unexpected \"@meta\""},
    {"1 +", "t:1: Unexpected \"<eof>\""},
};

// JSON and metadata stay off, which is why {"a": 1} and @meta x count as errors here. A row that
// parses fails too, since its text lacks the prefix.
TEST(Parser, ErrorTable) {
  for (const auto& c : kErrors) EXPECT_EQ(printed(c.source), std::string("error ") + c.expected) << c.source;
}

// Type annotations, against the printer's text of the type.
const Case kTypes[] = {
    {"Array<Array<Int>>", "Array<Array<Int>>"},
    {"Map<String, Array<Int>>", "Map<String, Array<Int>>"},
    {"Int->Void", "Int -> Void"},
    {"Int -> String -> Void", "Int -> String -> Void"},
    {"(Int, String) -> Bool", "Int -> String -> Bool"},
    {"(Int) -> Bool", "(Int) -> Bool"},
    {"(Int -> Int) -> Int", "(Int -> Int) -> Int"},
    {"() -> Int", "Void -> Int"},
    {"(x:Int, ?y:Int) -> Void", "(x:Int, ?y:Int)->Void"},
    {"{a:Int, b:String}", "{ a : Int, b : String }"},
    {"{var a:Int; var b:String;}", "{ a : Int, b : String }"},
    {"{}", "{}"},
    {"a.b.C<D>", "a.b.C<D>"},
    {"Null<Int>", "Null<Int>"},
};

// Each type is put into a declaration of one variable. As the only statement, it is the root
// itself and not a block, so varType can be asked of the root. The printed type is normalised:
// (Int, String) -> Bool comes back as Int -> String -> Bool, and an empty argument list as Void.
TEST(Parser, TypeTable) {
  for (const auto& c : kTypes) {
    Parser p;
    auto t = p.parseString(std::string("var v:") + c.source + ";", "t");
    EXPECT_EQ(Printer().typeToString(*t, t->varType(t->root())), c.expected) << c.source;
  }
}

TEST(Parser, TypeEdges) {
  // "Map<String,Int>=" leaves "=" to be read, so the value follows.
  EXPECT_EQ(printed("var m:Map<String,Int>= x;"), "var m : Map<String, Int> = x");
  // Only the first ">" of ">>=" closes the list; ">=" is what is left.
  EXPECT_EQ(printed("var a:Array<Int>>= x;"), "error t:1: Unexpected \">=\"");
  Parser p;
  auto both = p.parseString("var t:{@m a:Int, b:Int};", "t");
  const CType& anon = both->type(both->varType(both->root()));
  // Asserted because the lines below index both fields; a shorter list would be read past its end.
  ASSERT_EQ(anon.fields.size(), 2u);
  // In the comma form the entry written before a is expected on b too; in the var form below it
  // belongs to the first field alone.
  EXPECT_EQ(anon.fields[0].meta.size(), 1u);
  EXPECT_EQ(anon.fields[1].meta.size(), 1u);
  auto one = p.parseString("var t:{@m var a:Int; var b:Int;};", "t");
  const CType& vars = one->type(one->varType(one->root()));
  EXPECT_EQ(vars.fields[0].meta.size(), 1u);
  EXPECT_FALSE(vars.fields[1].hasMeta);
  // The rest of ">>" after the list it closes is one token, placed as the lexer's rule
  // for split operators gives it.
  try {
    p.parseString("var a:Array<Int>> 1;", "t");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.toString(), "t:1: Unexpected \">\"");
    EXPECT_EQ(e.pmin, 13);
    EXPECT_EQ(e.pmax, 16);
  }
}

// Offsets count from 0 and pmax is the last character, not the one after it: a and two spaces fill
// 0 to 2, so bcd covers 3 to 5.
TEST(Parser, ErrorsCarryTheOffendingSpan) {
  Parser p;
  try {
    p.parseString("a  bcd", "t");
    // Reached only when nothing was thrown; without it a text that parses would pass unnoticed.
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.e.kind, ErrorKind::EUnexpected);
    EXPECT_EQ(e.pmin, 3);
    EXPECT_EQ(e.pmax, 5);
  }
}

TEST(Parser, TypesOffMakesAColonUnexpected) {
  EXPECT_EQ(printed("function f(x:Int) {}", {false, false, false}), "error t:1: Unexpected \":\"");
  // The type is then the body of the catch.
  EXPECT_EQ(printed("try a catch (e:T) b", {false, false, false}), "error t:1: Unexpected \")\"");
}

// Without the switch such an object is an error, as the {"a": 1} row of kErrors shows. This key
// holds a space and is printed in quotes.
TEST(Parser, JsonObjectsNeedTheJsonSwitch) { EXPECT_EQ(printed("{\"a b\": 1}", {true}), "{\n\t\"a b\" : 1,\n}"); }

// One statement becomes the root without a block around it. Text with no statement, empty or
// comments only, gives an empty block, so the root can still be asked for its kind.
TEST(Parser, RootIsTheOnlyStatementOrABlock) {
  Parser p;
  auto one = p.parseString("x;", "t");
  EXPECT_EQ(one->kind(one->root()), ExprKind::EIdent);
  for (const char* empty : {"", "  // only a note\n /* and this */ "}) {
    auto tree = p.parseString(empty, "t");
    ASSERT_EQ(tree->kind(tree->root()), ExprKind::EBlock) << empty;
    EXPECT_TRUE(tree->items(tree->root()).empty());
  }
}

// Both ends are inclusive offsets from 0: foo(bar) has eight characters and ends at 7. The folded
// -5 spans 0 to 1, so the constant's position includes its minus.
TEST(Parser, PositionsAndLines) {
  Parser p;
  auto t = p.parseString("x", "t");
  EXPECT_EQ(t->pmin(t->root()), 0);
  EXPECT_EQ(t->pmax(t->root()), 0);
  t = p.parseString("-5", "t");
  EXPECT_EQ(t->pmin(t->root()), 0);
  EXPECT_EQ(t->pmax(t->root()), 1);
  t = p.parseString("foo(bar)", "t");
  EXPECT_EQ(t->pmax(t->root()), 7);
  // A second text numbers its lines on from where the first ended.
  Parser q;
  q.parseString("a;\nb;\n", "t");
  EXPECT_EQ(q.line, 3);
  try {
    q.parseString("x y", "t");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.line, 3);
  }
}

TEST(Parser, SharedNodesAndFlags) {
  Parser p;
  auto t = p.parseString("break; continue; a ?? b; a ?\?= b; using a.b;", "t");
  auto items = t->items(t->root());
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(t->kind(items[0]), ExprKind::EBreak);
  EXPECT_EQ(t->kind(items[1]), ExprKind::EContinue);
  EXPECT_FALSE(t->coalesceAssign(items[2]));
  EXPECT_TRUE(t->coalesceAssign(items[3]));
  EXPECT_EQ(t->kind(items[4]), ExprKind::EImport);
}

// A path that is not found is no parse error: the node gets a null value and keeps the last part
// of its path as its name. An alias replaces that name, so Math.PI as pi is called pi, and its
// value is the float itself.
TEST(Parser, ImportsResolveThroughTheRegistry) {
  Parser p;
  auto t = p.parseString("import Missing.Thing; import Math; import Math.PI as pi;", "t");
  auto items = t->items(t->root());
  EXPECT_TRUE(t->importInfo(items[0]).value.isNull());
  EXPECT_EQ(t->text(t->name(items[0])), "Thing");
  EXPECT_FALSE(t->importInfo(items[1]).value.isNull());
  EXPECT_EQ(t->text(t->name(items[1])), "Math");
  EXPECT_EQ(t->text(t->name(items[2])), "pi");
  EXPECT_TRUE(t->importInfo(items[2]).value.isFloat());
}

// An import path reads alike as a statement and as a module's declaration; only a module
// reads on past a star.
TEST(Parser, ImportPathsReadAlikeInStatementsAndModules) {
  struct Row {
    const char* text;
    std::vector<std::string> path;
    bool star;
  } rows[] = {
      {"import a.b.*;", {"a", "b"}, true},
      {"import a.b.C;", {"a", "b", "C"}, false},
  };
  for (const Row& row : rows) {
    Parser statement;
    auto t = statement.parseString(row.text, "t");
    const ImportInfo& info = t->importInfo(t->root());
    EXPECT_EQ(info.path, row.path) << row.text;
    EXPECT_EQ(info.star, row.star) << row.text;
    Parser module;
    Module m = module.parseModule(row.text);
    ASSERT_EQ(m.decls.size(), 1u) << row.text;
    EXPECT_EQ(m.decls[0].kind, ModuleDeclKind::DImport) << row.text;
    EXPECT_EQ(m.decls[0].path, row.path) << row.text;
    EXPECT_EQ(m.decls[0].everything, row.star) << row.text;
  }
  Parser module;
  Module m = module.parseModule("import a.*.b;");
  ASSERT_EQ(m.decls.size(), 1u);
  // The star sets everything, and the name after it is still added to the path. The extra
  // parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(m.decls[0].path, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(m.decls[0].everything);
}

// With resumeErrors set, an error need not end the parse, so a loop waiting for a closing sign
// must also stop when the input is used up. The test passes when parseString returns without
// throwing and checks nothing about the tree. Metadata is on so that "@m(1, 2" gets as far as its
// arguments.
TEST(Parser, ResumedErrorsStillEndAtTheEndOfInput) {
  const char* broken[] = {"{ a",        "[1, 2",        "switch x { case 1: a",
                          "f(a,",       "{a: 1, b",     "#if x a",
                          "function (", "var x:{a:Int", "a ? b",
                          "'${'",       "class",        "new a.b",
                          "@m(1, 2",    "for (",        "(a, b",
                          "try a",      "x = ",         "#elseif",
                          "\"abc",      "/* x"};
  for (const char* src : broken) {
    Parser p;
    p.resumeErrors = true;
    p.allowMetadata = true;
    EXPECT_NO_THROW(p.parseString(src, "t")) << src;
  }
}

// Recursion this deep could exhaust the stack, and such a crash can't be caught as an exception.
// The parser has to give up earlier with an Error, whether brackets, prefix operators, calls,
// types or conditional directives do the nesting.
TEST(Parser, DeepNestingIsAnErrorNotACrash) {
  const std::string bodies[] = {std::string(100000, '('),
                                std::string(100000, '['),
                                std::string(100000, '{'),
                                std::string(100000, '-') + "x",
                                std::string(100000, '!') + "x",
                                "a" +
                                    [] {
                                      std::string s;
                                      for (int i = 0; i < 100000; ++i) s += ".b";
                                      return s;
                                    }(),
                                [] {
                                  std::string s;
                                  for (int i = 0; i < 100000; ++i) s += "f(";
                                  return s;
                                }(),
                                [] {
                                  std::string s;
                                  for (int i = 0; i < 50000; ++i) s += "x()";
                                  return s;
                                }(),
                                "'${" + std::string(100000, '(') + "'",
                                [] {
                                  std::string s = "'";
                                  // Interpolated parts are joined by + from the left, so 30000 of
                                  // them ask for a tree of about that depth although the text
                                  // itself nests nothing.
                                  for (int i = 0; i < 30000; ++i) s += "$a";
                                  return s + "'";
                                }(),
                                [] {
                                  std::string s = "var t:";
                                  for (int i = 0; i < 100000; ++i) s += "Array<";
                                  return s;
                                }(),
                                [] {
                                  std::string s;
                                  for (int i = 0; i < 100000; ++i) s += "#if (";
                                  return s;
                                }()};
  for (const auto& src : bodies) {
    Parser p;
    try {
      p.parseString(src, "t");
      // Records the failure without leaving the test, so the remaining texts still run; the
      // message shows just the first 20 characters.
      ADD_FAILURE() << src.substr(0, 20);
    } catch (const Error& e) {
      EXPECT_TRUE(e.e.kind == ErrorKind::ECustom || e.e.kind == ErrorKind::EUnexpected) << e.toString();
    }
  }
}

// Walks the operators by number, which needs the Op values to run from 0 to kOpCount - 1. The
// totals act as an alarm: adding an operator or changing an associativity breaks the test until
// the numbers here are updated.
TEST(Parser, OperatorTables) {
  int keys = 0, right = 0;
  for (int i = 0; i < kOpCount; ++i) {
    ++keys;
    if (opRightAssoc(Op(i))) ++right;
  }
  EXPECT_EQ(keys, 41);
  EXPECT_EQ(right, 13);
  EXPECT_EQ(opPriority(Op::Sub), 2);
  EXPECT_EQ(opPriority(Op::Incr), -1);
  EXPECT_EQ(opPriority(Op::Not), -2);
  EXPECT_EQ(opPriority(Op::BitNot), -2);
  EXPECT_EQ(opPriority(Op::Arrow), 9);
  EXPECT_TRUE(opRightAssoc(Op::Arrow));
  EXPECT_EQ(opPriority(Op::Lambda), 10);
  EXPECT_FALSE(opRightAssoc(Op::Lambda));
}

}  // namespace
}  // namespace hscriptBase
