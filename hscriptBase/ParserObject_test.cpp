// The script language's own parser, printer and tree tools as scripts reach them by name:
// a script parses a text, walks and prints the tree, builds trees by name and catches
// reading errors with their positions.
#include "hscriptBase/ParserObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hscriptBase/Interp.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Program.h"
#include "runtime/ClassValue.h"
#include "runtime/haxe/IMap.h"
#include "tests/support/ReachableNames.h"

namespace hscriptBase {
namespace {

using runtime::Dynamic;

// The names a host presets for its scripts, plus the syntax classes under short names.
constexpr const char* kPrelude = R"S(
  var ExprDef = Type.resolveEnum("hscriptBase.ExprDef");
  var Const = Type.resolveEnum("hscriptBase.Const");
  var CType = Type.resolveEnum("hscriptBase.CType");
  var Token = Type.resolveEnum("hscriptBase.Token");
  var ErrorDef = Type.resolveEnum("hscriptBase.ErrorDef");
  var Printer = Type.resolveClass("hscriptBase.Printer");
  var Tools = Type.resolveClass("hscriptBase.Tools");
  var kind = function(n) return Type.enumConstructor(n.e);
  var arg = function(n, i) return Type.enumParameters(n.e)[i];
)S";

// Runs the script after the prelude (and the imports before it) on a fresh interpreter;
// its value as text, or the text of the error it raised.
std::string run(const std::string& code, const std::string& imports = "") {
  // Every call builds its own interpreter, so two scripts in one test can both declare p or out
  // without seeing each other's variables.
  auto in = runtime::make<Interp>();
  // Type has to be in place before execute, because the first statement of the prelude already
  // calls Type.resolveEnum. The names the prelude declares all come from that one class.
  in->variables().put(Names::intern("Type"), Dynamic(runtime::ClassValue::find("Type")));
  Parser parser;
  // Reading and running share one handler, so a syntax error in a test script and an error raised
  // while it runs both come back as text starting with "error". A table row can therefore expect a
  // failure in the same way as a value.
  try {
    auto tree = parser.parseString(imports + kPrelude + code, "test");
    // Turning the value into text happens inside the try as well, so an error raised by toString
    // is reported like any other. Since only text is compared, a script result of 2 and one of "2"
    // look the same to a test.
    return in->execute(std::make_shared<const Program>(tree, tree->root())).toString();
  } catch (...) {
    // caughtValue takes no argument, so it is called here in the handler, while the exception is
    // still the current one.
    return "error " + Interp::caughtValue().toString();
  }
}

// The walk notes a node before Tools.iter hands it the children, which gives the order +, 1, *, 2,
// x: the product is the right child of the sum. A case does not fall through to the next, so each
// node adds one entry, and an unforeseen kind would show up with a "?" in front. The text has 9
// characters, and pmax is the offset of the last one, 8, not the offset after it. With no origin
// passed, the records carry "hscript".
TEST(ParserObject, AScriptParsesWalksAndPrintsATree) {
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    var e = p.parseString("1 + 2 * x");
    var seen = [];
    function walk(n) {
      switch (kind(n)) {
        case "EBinop": seen.push(arg(n, 0));
        case "EConst": seen.push(Type.enumParameters(arg(n, 0))[0]);
        case "EIdent": seen.push(arg(n, 0));
        default: seen.push("?" + kind(n));
      }
      Tools.iter(n, walk);
    }
    walk(e);
    seen.join(",") + " | " + new hscriptBase.Printer().exprToString(e) + " | " + e.pmin + ".." + e.pmax + " line " +
      e.line + " in " + e.origin;
  )S"),
            "+,1,*,2,x | 1 + 2 * x | 0..8 line 1 in hscript");
}

TEST(ParserObject, TheSyntaxClassesImportByTheirDottedNames) {
  const char* imports =
      "import hscriptBase.ExprDef; import hscriptBase.Const as K; import hscriptBase.Printer as P;"
      "import hscriptBase.Nothing;";
  // K and P exist only through the imports' aliases, while ExprDef is also declared by the
  // prelude. The tree is made of bare ExprDef values with no position records around them, and the
  // printer takes it as it is.
  EXPECT_EQ(run("P.toString(ExprDef.EBinop('-', ExprDef.EConst(K.CInt(1)), ExprDef.EIdent('y')))", imports), "1 - y");
  // An import that found nothing shows only when its name is used, as an unknown variable. The 11
  // is the first line after the prelude, so a line added to or taken from kPrelude changes this
  // expected text.
  EXPECT_EQ(run("Nothing", imports), "error test:11: Unknown variable: Nothing");
}

TEST(ParserObject, AScriptBuildsTreesByName) {
  EXPECT_EQ(run(R"S(
    var one = ExprDef.EConst(Const.CInt(1));
    var sum = ExprDef.EBinop("+", one, ExprDef.EIdent("x"));
    var at = new hscriptBase.Parser().parseString("\n  y", "pos");
    var placed = Tools.mk(sum, at);
    [Printer.toString(placed), placed.pmin + ":" + placed.line + ":" + placed.origin,
     Printer.toString(ExprDef.EBlock([sum, ExprDef.EReturn()])),
     Printer.toString(ExprDef.EIf(ExprDef.EIdent("c"), ExprDef.ECall(ExprDef.EIdent("f"), [one]))),
     Printer.toString(ExprDef.EVar("v", CType.CTPath(["Int"]), one))].join(" / ");
  )S"),
            "1 + x / 3:2:pos / {\n\t1 + x;\n\treturn;\n} / if( c ) f(1) / var v : Int = 1");
}

// sub replaces a matching identifier and otherwise lets Tools.map rebuild the node with sub
// applied to its children, which is how the x inside the list is reached. The closing parenthesis
// is at offset 16, and the rebuilt call keeps that pmax. Printing e after out shows that map gave
// a new tree and left the first one alone.
TEST(ParserObject, TreesRebuiltByMapKeepTheirShape) {
  // Every x becomes 5, at any depth; the rest of the tree and its positions stay.
  EXPECT_EQ(run(R"S(
    var e = new hscriptBase.Parser().parseString("f(x + x * 2, [x])");
    function sub(n) return kind(n) == "EIdent" && arg(n, 0) == "x" ? Tools.mk(ExprDef.EConst(Const.CInt(5)), n)
                                                                    : Tools.map(n, sub);
    var out = sub(e);
    Printer.toString(out) + " " + out.pmax + " " + Printer.toString(e) + " " + Tools.getIdent(arg(out, 0));
  )S"),
            "f(5 + 5 * 2, [5]) 16 f(x + x * 2, [x]) f");
}

TEST(ParserObject, ReadingErrorsAreCaughtWithTheirPositions) {
  // The string "no error" is the value of the try when nothing is thrown, so a missing error fails
  // the comparison with a readable text.
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    try {
      p.parseString("a;\nvar = 3", "mod.hx");
      "no error";
    } catch (err:Dynamic) {
      [kind(err), arg(err, 0), err.pmin, err.pmax, err.line, err.origin, Printer.errorToString(err)].join(" ");
    }
  )S"),
            "EUnexpected = 7 7 2 mod.hx mod.hx:2: Unexpected \"=\"");
  // A script's own error record renders the same way.
  EXPECT_EQ(run(R"S(
    var err = new hscriptBase.Error(ErrorDef.EUnmatchingType("Int", "String", "x"), 1, 2, "a", 7);
    err.toString() + " | " + Printer.errorToString({e: ErrorDef.EInvalidChar(0), origin: "b", line: 3});
  )S"),
            "a:7: String should be Int for variable \"x\". | b:3: Invalid character: 'EOF' (0)");
}

// These rows fix how constructor arguments are counted and converted. A direct EIdent('x') still
// stores 2 fields, while createEnum with the same single argument is refused. The "+ 1" at the end
// of some rows tells text from number: a field 5 kept as a number would give 6, and as text it
// gives 51. EBreak's index 14 counts from zero.
TEST(ParserObject, KindsAreMadeWithTheirFieldCounts) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const std::vector<Case> cases = {
      // Direct calls may leave trailing optional fields out; reflection wants all of them.
      {"Type.enumParameters(ExprDef.EIdent('x')).length", "2"},
      {"Type.enumParameters(ExprDef.EVar('v')).length", "5"},
      {"ExprDef.EBinop('+', ExprDef.EIdent('a'))",
       "error Constructor hscriptBase.ExprDef.EBinop takes 3 parameters, got 2"},
      {"Type.createEnum(ExprDef, 'EIdent', ['x'])",
       "error Constructor hscriptBase.ExprDef.EIdent takes 2 parameters, got 1"},
      {"Type.createEnum(ExprDef, 'ENothing', [])", "error No such constructor ENothing in hscriptBase.ExprDef"},
      // Fields are converted to what they hold, or refused.
      {"Type.enumParameters(ExprDef.EField(ExprDef.EIdent('o'), 5))[1] + 1", "51"},
      {"Type.enumParameters(ExprDef.EUnop('!', 1, ExprDef.EIdent('a')))[1]", "true"},
      {"ExprDef.EConst(5)", "error hscriptBase.ExprDef.EConst: field 1 must be a hscriptBase.Const, got 5"},
      {"ExprDef.EParent('a')", "error hscriptBase.ExprDef.EParent: field 1 must be an expression record, got a"},
      {"ExprDef.EBlock(ExprDef.EBreak)",
       "error hscriptBase.ExprDef.EBlock: field 1 must be a list, got EBreak"},
      {"Type.enumParameters(CType.CTPath(['a', 1]))[0][1] + 1", "11"},
      {"ErrorDef.EInvalidChar('x')", "error hscriptBase.ErrorDef.EInvalidChar: field 1 must be a number, got x"},
      // Kinds without fields are one shared value each, also in parsed trees.
      {"ExprDef.EBreak == arg(new hscriptBase.Parser().parseString('while (true) break'), 1).e", "true"},
      {"Type.enumConstructor(new hscriptBase.Parser().parseString('break').e) + Type.enumIndex(ExprDef.EBreak)",
       "EBreak14"},
  };
  // Printing the script after a mismatch names the row that failed, and as EXPECT does not stop
  // the test, the later rows still run.
  for (const Case& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;
}

TEST(ParserObject, EverySyntaxNameResolves) {
  struct Case {
    const char* name;
    bool isEnum;
    // Read only when isEnum is set; the class rows fill this and the next field with 0 and an
    // empty text.
    int constructors;
    const char* first;
  };
  // The counts and first names pin each enum's size and where it begins. Adding a kind to one of
  // these enums means changing its row here, and for ExprDef and ErrorDef also the check of the
  // last names after the loop.
  const std::vector<Case> cases = {
      {"hscriptBase.Parser", false, 0, ""},
      {"hscriptBase.Printer", false, 0, ""},
      {"hscriptBase.Tools", false, 0, ""},
      {"hscriptBase.ExprDef", true, 32, "EConst"},
      {"hscriptBase.ErrorDef", true, 18, "EDuplicate"},
      {"hscriptBase.Token", true, 18, "TEof"},
      {"hscriptBase.Const", true, 3, "CInt"},
      {"hscriptBase.CType", true, 6, "CTPath"},
      {"hscriptBase.FieldAccess", true, 6, "APublic"},
      {"hscriptBase.ModuleDecl", true, 4, "DPackage"},
      {"hscriptBase.FieldKind", true, 2, "KFunction"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    // A class has no constructors to list, so it is enough that its name resolves to something
    // other than null.
    if (!c.isEnum) {
      EXPECT_EQ(run("Type.resolveClass('" + name + "') != null"), "true") << name;
      continue;
    }
    EXPECT_EQ(run("var n = Type.getEnumConstructs(Type.resolveEnum('" + name + "')); n.length + ' ' + n[0]"),
              std::to_string(c.constructors) + " " + c.first)
        << name;
  }
  // Indexes start at 0, so 31 and 17 are the last of the 32 and 18 constructors counted above.
  // Together with the first names this fixes both ends of the two enums.
  EXPECT_EQ(run("Type.getEnumConstructs(ExprDef)[31] + ' ' + Type.getEnumConstructs(ErrorDef)[17]"),
            "ECheckType EUpperCase");
}

TEST(ParserObject, FieldsInDeclarationOrderAndOperatorTables) {
  // The expected text lists 26 names in a fixed order, and slice cuts off whatever
  // getInstanceFields gives after them. A field inserted among these moves the later ones and
  // pushes the last out of the slice.
  EXPECT_EQ(run("Type.getInstanceFields(Type.resolveClass('hscriptBase.Parser')).slice(0, 26).join(',')"),
            "line,opChars,identChars,opPriority,opRightAssoc,script,packaged,allowJSON,allowTypes,allowMetadata,"
            "resumeErrors,interp,input,readPos,char,ops,idents,uid,origin,tokenMin,tokenMax,oldTokenMin,"
            "oldTokenMax,tokens,preprocStack,poppedStack");
  ParserObject p;
  // The Dynamic stays in a local because as() below gives a plain pointer, which does not keep the
  // map alive by itself.
  Dynamic prioValue = p.getField("opPriority");
  Dynamic rightValue = p.getField("opRightAssoc");
  auto* prio = prioValue.as<runtime::haxe::IMap>();
  auto* right = rightValue.as<runtime::haxe::IMap>();
  // This is an ASSERT, not an EXPECT, because the lines below go through both pointers: if a field
  // were not a map, the test has to end here instead of following null.
  ASSERT_TRUE(prio && right);
  EXPECT_EQ(prio->size(), 41);
  EXPECT_EQ(right->size(), 13);
  // A smaller number binds tighter: the prefix "!" at -2 comes before "-" at 2, and "->" at 10 is
  // looser than both.
  EXPECT_EQ(prio->get(Dynamic("-")).toInt(), 2);
  EXPECT_EQ(prio->get(Dynamic("!")).toInt(), -2);
  EXPECT_EQ(prio->get(Dynamic("->")).toInt(), 10);
  EXPECT_TRUE(right->get(Dynamic("=>")).truthy());
  EXPECT_EQ(p.getField("ops").asObject()->getField("length").toInt(), 128);
}

TEST(ParserObject, OptionsAndReadingStateAreFields) {
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    var before = p.readPos + "," + p.char + "," + p.line;
    p.parseString("a;\nb");
    var after = p.input.length + "," + p.tokenMin + "," + p.line;
    p.line = 10;
    p.allowJSON = true;
    var e = p.parseString("'\\u0041'", "json");
    [before, after, p.line, Type.enumParameters(arg(e, 0))[0], p.origin].join(" ");
  )S"),
            "0,-1,1 4,4,2 10 A json");
  // Types are an option: with them off, a typed var is a reading error.
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    p.allowTypes = false;
    try p.parseString("var x:Int = 1") catch (err:Dynamic) kind(err);
  )S"),
            "EUnexpected");
}

TEST(ParserObject, TokensConstantsAndErrorShapes) {
  // TEol has no text, so tokenString gives null, which join writes as "null". For a constant the
  // bare value comes back: the string q appears without quotes.
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    [p.tokenString(Token.TOp("+=")), p.tokenString(Token.TEol), p.tokenString(Token.TMeta(":keep")),
     p.tokenString(Token.TConst(Const.CInt(-3))), p.tokenString(Token.TBrClose), p.constString(Const.CFloat(1.5)),
     p.constString(Const.CString("q"))].join(",");
  )S"),
            "+=,null,@:keep,-3,},1.5,q");
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    var shapes = [];
    try p.unexpected(Token.TBkClose) catch (err:Dynamic) shapes.push(err.toString());
    try p.error(ErrorDef.ECustom("own"), 3, 4) catch (err:Dynamic) shapes.push(err.toString() + "@" + err.pmin);
    p.resumeErrors = true;
    shapes.push(p.unexpected(Token.TComma));
    shapes.join(" ");
  )S"),
            "hscript:1: Unexpected \"]\" hscript:1: own@3 null");
}

TEST(ParserObject, AScriptReadsTokenByToken) {
  // Sections of an untaken #if are skipped here too; maybe gives back what it does not take.
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    p.input = "x==1;\n#if no_such_define\ny\n#end\n'z'";
    p.initParser("tok");
    var seen = [];
    seen.push(p.maybe(Token.TOp("=")));
    for (i in 0...5) {
      var t = p.token();
      seen.push(p.tokenString(t) + "@" + p.tokenMin);
      if (t == Token.TEof) break;
    }
    p.push(Token.TId("again"));
    seen.push(Type.enumParameters(p.token())[0] + " line " + p.line);
    p.ensureToken(Token.TEof);
    try p.ensure(Token.TComma) catch (err:Dynamic) seen.push(err.toString());
    seen.join(" ");
  )S"),
            "false x@0 ==@1 1@3 ;@4 z@32 again line 5 tok:5: Unexpected \"<eof>\"");
}

// The three calls share one reading position. parseExpr ends at the parenthesis at offset 10,
// since a name cannot continue the expression, and leaves Map for parseType. parseType in turn
// leaves the semicolon for token. The printed type has spaces around its arrow that the input
// lacks, so it comes from the tree and not from the source text.
TEST(ParserObject, AScriptReadsOneExpressionOrTypeAtATime) {
  EXPECT_EQ(run(R"S(
    var p = new hscriptBase.Parser();
    p.input = "a * (b + 1) Map<String, Int->Void> ;";
    p.initParser("piece");
    var e = p.parseExpr();
    var t = p.parseType();
    [Printer.toString(e), e.pmax, new hscriptBase.Printer().typeToString(t), p.tokenString(p.token())].join(" | ");
  )S"),
            "a * (b + 1) | 10 | Map<String, Int -> Void> | ;");
}

// Declarations keep the order of the text, so decls[2] is the class. The `true` is the import's
// second field, set for the ".*" form. A property's accessors arrive as the words get and never,
// and the parent type is a CType that ctToType shortens to its name. A field's kind wraps the
// record with its details, which is why n.kind and cls.fields[1].kind are opened with
// enumParameters first.
TEST(ParserObject, ModulesReadAsDeclarations) {
  EXPECT_EQ(run(R"S(
    var decls = new hscriptBase.Parser().parseModule(
      "package a.b; import x.y.*; class C extends B implements I { public static var n(get, never):Int = 3; " +
      "override function f(a:Int) { return a; } }", "m");
    var out = [];
    for (d in decls) out.push(Type.enumConstructor(d));
    var cls = Type.enumParameters(decls[2])[0];
    var n = cls.fields[0];
    var vr = Type.enumParameters(n.kind)[0];
    var fn = Type.enumParameters(cls.fields[1].kind)[0];
    out.push(Type.enumParameters(decls[0])[0].join("."));
    out.push(Type.enumParameters(decls[1])[1]);
    out.push(cls.name + " " + Tools.ctToType(cls.extend) + " " + cls.implement.length);
    out.push(n.name + " " + [for (a in n.access) Type.enumConstructor(a)].join("+") + " " + vr.get + "/" + vr.set +
             " " + Printer.toString(vr.expr) + " " + new hscriptBase.Printer().typeToString(vr.type));
    out.push(Type.enumConstructor(cls.fields[1].kind) + " " + fn.args[0].name + " " + Printer.toString(fn.expr));
    out.join(" | ");
  )S"),
            "DPackage | DImport | DClass | a.b | true | C B 1 | n APublic+AStatic get/never 3 Int | KFunction a "
            "{\n\treturn a;\n}");
}

// add is refused on a new printer, because there is no buffer until a call such as typeToString
// starts one. That call leaves its text in buf, and the later pieces are appended to it. addType
// puts " : " before a type and adds nothing for null. Presetting tabs to one tab makes the block's
// inner line start with two.
TEST(ParserObject, PrinterPiecesFollowItsBuffer) {
  EXPECT_EQ(run(R"S(
    var pr = new hscriptBase.Printer();
    var early = try { pr.add(1); "added"; } catch (err:Dynamic) "refused";
    var t = Type.enumParameters(new hscriptBase.Parser().parseString("var m:Map<String, Array<Int>>;").e)[1];
    pr.typeToString(t);
    pr.addType(null);
    pr.addType(CType.CTOpt(CType.CTPath(["Int"])));
    pr.add(" ");
    pr.tabs = "\t";
    pr.expr(ExprDef.EBlock([ExprDef.EIdent("a")]));
    [early, Tools.ctToType(t), pr.buf].join(" ");
  )S"),
            "refused Map Map<String, Array<Int>> : ?Int {\n\t\ta;\n}");
}

TEST(ParserObject, MalformedTreesAreRefusedNotFollowed) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // A missing list is refused, while a missing node prints as a marker, so null is treated
  // differently depending on where it stands. In the last expected text the backslash in "?\?("
  // keeps the compiler from seeing the trigraph for an opening bracket; the string itself still
  // holds two question marks.
  const std::vector<Case> cases = {
      // A record that holds itself would never end.
      // (The script breaks its own cycle afterwards, so that nothing is left holding itself.)
      {"var r = {e: null, pmin: 0, pmax: 0, origin: 'x', line: 1}; r.e = ExprDef.EParent(r);"
       "var out = try Printer.toString(r) catch (err:Dynamic) 'refused: ' + err; r.e = null; out",
       "refused: Syntax tree too deep (or holding itself)"},
      {"Printer.toString({e: 3})", "error Expected a value of hscriptBase.ExprDef, got 3"},
      {"Printer.toString(ExprDef.EBinop('<>', ExprDef.EIdent('a'), ExprDef.EIdent('b')))",
       "error Expected an operator, got <>"},
      {"Printer.toString(ExprDef.EBlock(null))", "error Expected a list of expressions, got null"},
      {"Tools.iter(ExprDef.EIdent('a'), 3)", "error Tools.iter: expected a function, got 3"},
      // A missing node or child prints as the null marker.
      {"Printer.toString(null)", "??NULL??"},
      {"Printer.toString(ExprDef.ECall(null, [ExprDef.EIdent('x')]))", "??NULL?\?(x)"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;
}


// Each grammar routine called on a parser a script made, on the text in `input`; the
// result printed (P: the printer) or its length.
TEST(ParserObject, TheGrammarRoutinesWorkOneAtATime) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // Most inputs begin just after what the routine's caller would have read already: parseObject
  // starts behind the opening brace, parseStructure behind the keyword, and readString behind the
  // opening quote, whose character code 39 is passed in. readChar returns 0 at the end and still
  // moves on, so "ab" leaves readPos at 3. In the interpolate row '$' and 'x!' are joined at run
  // time, so that the test script's own string is not interpolated first.
  const std::vector<Case> cases = {
      {"p.input = 'ab'; [p.readChar(), p.readChar(), p.readChar(), p.readPos].join(',')", "97,98,0,3"},
      {R"(p.input = "a\\tb' rest"; p.readString(39) == "a\tb")", "true"},
      {"p.input = ' note\\nb'; p.tokenString(p.tokenComment('//', 0)) + ' ' + p.line", "b 2"},
      {"p.input = ' no_such\\nskipped #end y'; p.tokenString(p.preprocess('if'))", "y"},
      {"p.evalPreproCond(ExprDef.EIdent('no_such')) + ' ' + p.evalPreproCond(ExprDef.EUnop('!', true, "
       "ExprDef.EIdent('no_such')))",
       "false true"},
      {"p.evalPreproCond(ExprDef.EConst(Const.CInt(1)))", "error hscript:1: Invalid preprocessor (Can't eval EConst)"},
      {"p.input = '!a'; P.toString(p.parsePreproCond())", "!a"},
      {"p.input = '+ 2 * 3'; P.toString(p.parseExprNext(p.mk(ExprDef.EConst(Const.CInt(1)), 0, 0)))", "1 + 2 * 3"},
      {"p.input = 'a = 1; b'; var out = []; p.parseFullExpr(out); out.length + ' ' + P.toString(out[0])", "1 a = 1"},
      {"p.input = '1, x)'; var l = p.parseExprList(Token.TPClose); l.length + ' ' + P.toString(l[1])", "2 x"},
      {"p.input = 'a: 1, b: 2}'; P.toString(p.parseObject(0))", "{\n\ta : 1,\n\tb : 2,\n}"},
      // The operator binds tighter than the one it meets, so the tree is rebalanced.
      {"P.toString(p.makeBinop('*', p.parseString('1 + 2'), ExprDef.EIdent('x')))", "1 + 2 * x"},
      {"P.toString(p.makeUnop('-', ExprDef.EIdent('x')))", "-x"},
      {"p.isBlock(p.parseString('{ a; }')) + ' ' + p.isBlock(p.parseString('a'))", "true false"},
      {"var e = p.mk(ExprDef.EIdent('z'), 3, 4); [kind(e), e.pmin, e.pmax, e.origin].join(' ')", "EIdent 3 4 hscript"},
      {"P.toString(p.interpolate('x is ' + '$' + 'x!'))", "\"x is \" + x + \"!\""},
      {"p.input = 'b) -> a * b'; P.toString(p.parseLambda([{name: 'a'}], 0))", "function(a, b) return a * b"},
      {"P.toString(p.mapCompr('tmp', p.parseString('for (i in 0...3) i')))", "for( i in 0 ... 3 ) tmp.push(i)"},
      {"p.input = '(a) b else c'; P.toString(p.parseStructure('if'))", "if( a ) b else c"},
      {"p.input = 'plain'; p.parseStructure('plain')", "null"},
      {"p.input = 'a, ?b:Int = 2)'; var a = p.parseFunctionArgs(); a.length + ' ' + a[1].name + ' ' + a[1].opt", "2 b true"},
      {"p.input = '(a) return a;'; var d = p.parseFunctionDecl(); d.args.length + ' ' + P.toString(d.body)", "1 return a"},
      {"p.input = 'a.b.C;'; p.parsePath().join('/')", "a/b/C"},
      {"p.input = 'x'; p.parseParams(); p.tokenString(p.token())", "x"},
      {"p.input = '<T> x'; p.parseParams()", "error hscript:1: Invalid operator: Unsupported class type parameters"},
      {"p.input = '(1, 2) x'; p.parseMetaArgs().length", "2"},
      {"p.input = 'x'; p.parseMetaArgs()", "null"},
      {"p.allowMetadata = true; p.input = '@:keep @x(1) var'; var m = p.parseMetadata(); m.length + ' ' + m[1].name", "2 x"},
      {"p.input = 'class A { var x:Int; }'; Type.enumConstructor(p.parseModuleDecl())", "DClass"},
      {"p.input = 'var x:Int = 1;'; var f = p.parseField(); f.name + ' ' + Type.enumConstructor(f.kind)", "x KVar"},
      {"p.skipTokens()", "error Parser.skipTokens: branches not taken are skipped by the reader itself; use preprocess"},
      {"p.makeBinop('nope', ExprDef.EIdent('a'), ExprDef.EIdent('b'))", "error Parser.makeBinop: unknown operator nope"},
  };
  // Each row gets a new parser, so no position, line or option set by one row reaches another. The
  // conversion to std::string is needed because two plain character pointers cannot be added.
  for (const Case& c : cases)
    EXPECT_EQ(run("var p = new hscriptBase.Parser(); var P = Printer; " + std::string(c.script)), c.expected)
        << c.script;
}

TEST(ParserObject, EveryMemberTheParserNamesIsReachable) {
  // The helper returns the names it could not reach as text, so a failure shows which ones are
  // missing and the empty text means none are. This checks reachability alone: skipTokens belongs
  // in the list although calling it raises an error, as a row of the grammar test shows.
  EXPECT_EQ(tests::unreachableNames({
                {"hscriptBase.Parser",
                 {// fields
                  "line", "opChars", "identChars", "opPriority", "opRightAssoc", "script", "packaged", "allowJSON",
                  "allowTypes", "allowMetadata", "resumeErrors", "interp", "input", "readPos", "char", "ops", "idents",
                  "uid", "origin", "tokenMin", "tokenMax", "oldTokenMin", "oldTokenMax", "tokens", "preprocStack",
                  "poppedStack",
                  // frame and lexer
                  "setIntrp", "parseString", "initParser", "token", "push", "maybe", "ensure", "ensureToken", "error",
                  "invalidChar", "unexpected", "readChar", "readString", "tokenComment", "constString", "tokenString",
                  // preprocessor
                  "preprocess", "evalPreproCond", "parsePreproCond", "skipTokens",
                  // expressions, sugar, statements
                  "parseExpr", "parseExprNext", "parseFullExpr", "parseExprList", "parseObject", "makeBinop",
                  "makeUnop", "isBlock", "mk", "getIdent", "interpolate", "parseLambda", "mapCompr", "parseStructure",
                  // types, functions, metadata, modules
                  "parseType", "parseFunctionArgs", "parseFunctionDecl", "parsePath", "parseParams", "parseMetaArgs",
                  "parseMetadata", "parseModule", "parseModuleDecl", "parseField"},
                 {}},
                {"hscriptBase.Printer", {}, {}},
                {"hscriptBase.Tools", {}, {}},
            }),
            "");
}

}  // namespace
}  // namespace hscriptBase
