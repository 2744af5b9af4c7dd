// An interpreter a script made and drives step by step: nodes from a script's own parser
// are evaluated, looped over and assigned through the interpreter's operations, and its
// operator table can be read and changed.
#include "hscriptBase/InterpAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ReachableNames.h"

namespace hscriptBase {
namespace {

constexpr const char* kPrelude = R"S(
  var ExprDef = Type.resolveEnum("hscriptBase.ExprDef");
  var ErrorDef = Type.resolveEnum("hscriptBase.ErrorDef");
  var Printer = Type.resolveClass("hscriptBase.Printer");
  var p = new hscriptBase.Parser();
  var interp = new hscriptBase.Interp();
  function tree(code) return p.parseString(code);
  function global(name) return interp.variables.get(name);
)S";

std::string run(const std::string& code) { return tests::runScript(kPrelude + code); }

TEST(InterpAccess, AScriptEvaluatesAParsedTreeAndReplacesAnOperator) {
  EXPECT_EQ(run(R"S(
    var e = tree("1 + 2 * x");
    // Taken apart and put together again with the parser's own routines.
    var parts = Type.enumParameters(e.e);
    var product = Type.enumParameters(parts[2].e);
    var rebuilt = p.makeBinop(parts[0], parts[1], p.makeBinop(product[0], product[1], product[2]));
    interp.variables.set("x", 3);
    var before = interp.expr(rebuilt);
    var add = interp.binops.get("+");
    interp.binops.set("+", function(a, b) return interp.expr(a) - interp.expr(b));
    var replaced = interp.expr(e);
    var ran = interp.execute(tree("var y = 10; y + x * 2"));
    // The interpreter's own entry still adds, and an operator under it still takes the table.
    var own = add(parts[1], tree("4 + 1"));
    interp.binops.remove("+");
    var gone = try interp.expr(e) catch (err:Dynamic) Printer.errorToString(err);
    interp.initOps();
    [before, replaced, ran, own, gone, interp.expr(e)].join(" | ");
  )S"),
            "7 | -5 | 4 | 4 | hscript:1: Invalid operator: + | 7");
}

TEST(InterpAccess, AFunctionRunBeforeTheTableWasReadMeetsItAfterwards) {
  // The function's body ran on the usual paths first; once the table is read, its next
  // calls take the operators the table holds, in loops too. A comparison deciding a
  // condition is the language's own.
  EXPECT_EQ(run(R"S(
    interp.execute(tree("function sum(n) { var s = 0; for (i in 0...n) s = s + i; return s; }"
      + " function big(x) return x > 2 ? 'big' : 'small';"));
    var sum = global("sum"), big = global("big");
    var before = [sum(4), big(3)];
    interp.binops.set("+", function(a, b) return interp.expr(a) * 10 + interp.expr(b));
    interp.binops.set(">", function(a, b) return interp.expr(a) < interp.expr(b));
    var after = [sum(4), big(3)];
    before.concat(after).join(" ");
  )S"),
            "6 big 123 big");
}

TEST(InterpAccess, AnUntouchedTableChangesNothing) {
  EXPECT_EQ(run(R"S(
    var keys = [for (k in interp.binops.keys()) k];
    var r = interp.execute(tree("var s = 0; for (i in 0...5) s += i * 2; s > 10 && s != 21 ? s : -1"));
    [keys.length, keys[0], keys[19], keys[31], r].join(" ");
  )S"),
            "32 + = >>>= 20");
}

TEST(InterpAccess, OperationsTakeTheirArguments) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"interp.variables.set('y', 1); interp.resetVariables(); "
       "[interp.variables.exists('y'), interp.variables.exists('trace'), global('Int') != null].join(' ')",
       "false true true"},
      {"[interp.setPsr(p) == p, interp.parser == p, interp.setScr(null)].join(' ')", "true true null"},
      {"interp.setScr(p)", "error Interp.setScr: not a script host: [object hscriptBase.Parser]"},
      {"var m = ['a' => {r: 1}]; var d = interp.duplicate(m); [d == m, d.get('a') == m.get('a')].join(' ')",
       "false true"},
      {"interp.restore(0); interp.declared.length", "0"},
      {"interp.error(ErrorDef.EUnknownVariable('q'))", "error SScript:0: Unknown variable: q"},
      {"interp.resumeError = true; interp.error(ErrorDef.EUnknownVariable('q'), true)", "null"},
      {"interp.exprReturn(tree('{ return 4; 5; }'))", "4"},
      {"interp.variables.set('i', 0); interp.whileLoop(tree('i < 3'), tree('i++')); global('i')", "3"},
      {"interp.variables.set('i', 0); interp.doWhileLoop(tree('false'), tree('i++')); global('i')", "1"},
      {"interp.variables.set('s', 0); interp.forLoop('k', tree('0...4'), tree('s += k')); global('s')", "6"},
      {"interp.makeIterator([1, 2]).hasNext()", "true"},
      {"interp.makeIterator(5)", "error SScript:0: Invalid iterator: 5"},
      {"interp.variables.set('z', 0); interp.assign(tree('z'), tree('2 + 3')); global('z')", "5"},
      {"interp.assignOp('+=', function(old, v) return old * 10 + v); interp.execute(tree('var w = 1; w += 2; w'))", "12"},
      {"interp.variables.set('w', 5); interp.evalAssignOp('-=', null, tree('w'), tree('1')) + ' ' + global('w')",
       "4 4"},
      {"interp.variables.set('w', 5); "
       "interp.evalAssignOp('*=', function(a, b) return a + b, tree('w'), tree('2')) + ' ' + global('w')",
       "7 7"},
      {"interp.variables.set('n', 1); interp.increment(tree('n'), false, 1) + ' ' + global('n')", "1 2"},
      {"interp.variables.set('n', 1); interp.increment(tree('n'), true, -1) + ' ' + global('n')", "0 0"},
      {"interp.coalesce(tree('null'), tree('7'))", "7"},
      {"interp.variables.set('c', null); interp.coalesce2(tree('c'), tree('8')) + ' ' + global('c')", "8 8"},
      {"interp.execute(tree('dynamic function f() return 1;')); interp.dynamicFuncs.exists('f')", "true"},
      {"interp.variables.set('t', 2); interp.execute(tree('t = t * 21'))", "42"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;
}

// A script evaluating a node on the interpreter that runs it sees its own locals.
TEST(InterpAccess, ANodeEvaluatedInsideARunSeesTheCallersLocals) {
  auto in = runtime::make<Interp>();
  in->variables().put(Names::intern("Type"), runtime::Dynamic(runtime::ClassValue::find("Type")));
  in->variables().put(Names::intern("self"), runtime::Dynamic(static_cast<runtime::Object*>(in.get())));
  Parser parser;
  auto tree = parser.parseString(R"S(
    function f(a) {
      var b = a * 2;
      return self.expr(new hscriptBase.Parser().parseString("a + b"));
    }
    f(5) + " " + self.depth;
  )S",
                                 "test");
  EXPECT_EQ(in->execute(std::make_shared<const Program>(tree, tree->root())).toString(), "15 0");
  // The interpreter holds itself through "self": let go so it can be freed.
  in->variables().put(Names::intern("self"), runtime::Dynamic());
}

// The same from a function that walks nothing itself, whose locals are no entries of the
// interpreter's stack: they are seen, and an assignment to one reaches the function.
TEST(InterpAccess, AFunctionWhoseLocalsLiveInItsFrameShowsThemToo) {
  auto in = runtime::make<Interp>();
  in->variables().put(Names::intern("self"), runtime::Dynamic(static_cast<runtime::Object*>(in.get())));
  Parser parser;
  auto tree = parser.parseString(R"S(
    function f(a, t, u) {
      var b = a * 2;
      var seen = self.expr(t);
      self.expr(u);
      var names = self.locals;
      return seen + " " + b + " " + names.get("a") + names.get("b") + names.exists("seen");
    }
    var p = new hscriptBase.Parser();
    f(5, p.parseString("a + b"), p.parseString("b = b + 1"));
  )S",
                                 "test");
  EXPECT_EQ(in->execute(std::make_shared<const Program>(tree, tree->root())).toString(), "15 11 511true");
  // A program run from inside such a function has a scope of its own.
  auto nested = parser.parseString(R"S(
    function g(a, t) { var b = a + 1; return self.execute(t) + " " + b; }
    g(1, new hscriptBase.Parser().parseString("var y = 2; self.locals.exists('b') + ',' + self.locals.exists('y')"));
  )S",
                                   "test");
  EXPECT_EQ(in->execute(std::make_shared<const Program>(nested, nested->root())).toString(), "false,true 2");
  in->variables().put(Names::intern("self"), runtime::Dynamic());
}

}  // namespace
}  // namespace hscriptBase
