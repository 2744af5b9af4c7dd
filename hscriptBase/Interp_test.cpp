// The interpreter's rules, shown as small scripts and what they give: a value with its
// kind ("Int:3"), or the text of the error they raise.
#include "hscriptBase/Interp.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"

#include <string>
#include <vector>

#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "hscriptBase/Tools.h"
#include "runtime/Trace.h"

namespace hscriptBase {
namespace {

using runtime::Dynamic;

// Both members are matched as text, so a right number of the wrong kind still fails: "Int:3" and
// "Float:3" are different answers.
struct Case {
  const char* script;
  const char* expected;
};

// The kind comes first because the text alone can hide it: 200 + 100 prints as 300 but must be a
// Float.
std::string describe(const Dynamic& v) { return Tools::getType(v) + ":" + v.toString(); }

// Runs the script on a fresh interpreter.
std::string run(const std::string& code, Interp* in = nullptr) {
  // Declared outside the if so that a fresh interpreter lives until the function returns; in only
  // borrows it.
  runtime::Ref<Interp> own;
  if (!in) {
    own = runtime::make<Interp>();
    in = own.get();
  }
  Parser parser;
  // Parsing happens inside the try as well, so a script that fails to parse and one that fails
  // while running are reported in the same "error ..." form.
  try {
    // The name "test" and the line in the script make the "test:1:" prefix of the expected errors.
    // Some errors carry no position, such as "error Invalid break".
    auto tree = parser.parseString(code, "test");
    auto program = std::make_shared<const Program>(tree, tree->root());
    return describe(in->execute(program));
  } catch (...) {
    // caughtValue() is given no exception, so it has to be called here, while the handler is still
    // active.
    return "error " + Interp::caughtValue().toString();
  }
}

// Each case runs without an interpreter argument and so gets its own: names set by one script
// can't leak into the next. EXPECT_EQ lets the rest of the table run after a failure, and the
// script is added to the message to tell the cases apart.
void expectTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;
}

// The kind of a result depends on its value, not on its operands. Whole results from -1 to 255
// come out as Int here, even from 0.5 + 0.5, while 255 + 1 and 0 - 2 give Float. The bit operators
// stay Int outside that range, as ~5 shows with -6.
TEST(InterpTest, Arithmetic) {
  // With "+", an operand that is no number turns the sum into joined text, so true + 1 is "true1".
  // The other operators turn text into a number by its leading part: '2.5xy' * 2 is 5 and 'abc' *
  // 2 is 0. Shift counts wrap at 32, so 1 << 33 equals 1 << 1, which is 2.
  expectTable({
      {"1 + 2", "Int:3"},
      {"200 + 100", "Float:300"},
      {"255 + 1", "Float:256"},
      {"0.5 + 0.5", "Int:1"},
      {"-1", "Int:-1"},
      {"-2", "Int:-2"},
      {"0 - 2", "Float:-2"},
      {"2147483647 + 1", "Float:2147483648"},
      {"'5' + 3", "String:53"},
      {"5 + '3'", "String:53"},
      {"'5' - 3", "Int:2"},
      {"'abc' * 2", "Int:0"},
      {"'2.5xy' * 2", "Int:5"},
      {"true + 1", "String:true1"},
      {"null + 1", "String:null1"},
      {"null + null", "String:nullnull"},
      {"[1, 2] + 'x'", "String:[1,2]x"},
      {"7 / 2", "Float:3.5"},
      {"6 / 3", "Int:2"},
      {"1 / 0", "Float:Infinity"},
      {"0 / 0", "Float:NaN"},
      {"5 % 0", "Float:NaN"},
      {"-7 % 3", "Int:-1"},
      {"7 % -3", "Int:1"},
      {"5.5 % 2", "Float:1.5"},
      {"5.9 & 7", "Int:5"},
      {"'12' | 1", "Int:13"},
      {"6 ^ 3", "Int:5"},
      {"1 << 32", "Int:1"},
      {"1 << 33", "Int:2"},
      {"-8 >> 1", "Int:-4"},
      {"-8 >>> 28", "Int:15"},
      {"-1 >>> 0", "Int:-1"},
      {"-1 >>> 28", "Int:15"},
      {"~5", "Int:-6"},
      {"~null", "Int:-1"},
      {"-null", "Int:0"},
      {"-'3'", "Float:-3"},
      {"-'1'", "Int:-1"},
      {"-true", "Int:-1"},
  });
}

// Arithmetic made only of names and numbers is worked out on plain numbers; it must give
// what the general rules give, kind included. Reading each name through an array
// ([a][0]) makes the same expression go the general way.
TEST(InterpTest, ArithmeticOnNamesFollowsTheGeneralRules) {
  // These are pieces of script text, not values, so "0 / 0" is evaluated by the script and yields
  // NaN. They sit on the edges where the kind or the path may change: 255 and 256, both ends of
  // the 32-bit range, fractions, and operands that are no numbers at all.
  const char* values[] = {"0",           "1",   "-1",   "255",   "256",   "3",   "-7",   "65536", "2147483647",
                          "-2147483648", "0.5", "-2.5", "1e300", "0 / 0", "'4'", "null", "true",  "[2]"};
  // The shapes nest on the left, on the right and in a chain, with and without literals, because a
  // nested result feeds the next operation and its kind has to carry over correctly.
  const char* shapes[] = {"a OP b", "(a OP b) OP a", "a OP (b OP 2)", "b OP a OP 255 OP b"};
  const char* ops[] = {"+", "-", "*", "/", "%"};
  // Builds one expression from a shape: with "+", "[a][0]" and "[b][0]", the shape "a OP b"
  // becomes "[a][0] + [b][0]".
  auto with = [](std::string shape, const std::string& op, const std::string& a, const std::string& b) {
    // The operators go in first; none of them contains "OP", so the loop ends. The names are then
    // copied character by character, since a search and replace would find the "a" inside "[a][0]"
    // again.
    for (std::size_t at; (at = shape.find("OP")) != std::string::npos;) shape.replace(at, 2, op);
    std::string out;
    for (char c : shape) out += c == 'a' ? a : c == 'b' ? b : std::string(1, c);
    return out;
  };
  // 18 values for each side, 4 shapes and 5 operators make 6480 comparisons, each of them running
  // two scripts.
  for (const char* x : values)
    for (const char* y : values)
      for (const char* shape : shapes)
        for (const char* op : ops) {
          // Both runs share this prefix, so the expression after it is the only difference between
          // them.
          std::string prefix = std::string("var a = ") + x + "; var b = " + y + "; ";
          std::string direct = with(shape, op, "a", "b");
          std::string general = with(shape, op, "[a][0]", "[b][0]");
          // There is no expected value to write down: the general way is the reference. Errors are
          // compared too, since run() returns them as text.
          EXPECT_EQ(run(prefix + direct), run(prefix + general)) << prefix + direct;
        }
  // The comparison above would pass if both ways were wrong alike, so these results are fixed by
  // hand. In the first, 0 * -1 must give a plain zero: a negative zero would make the division
  // -Infinity. In the third, 65536 + 3000 leaves 3000.
  expectTable({
      {"var z = 0; var m = -1; 1 / (z * m)", "Float:Infinity"},
      {"var m = -1; var t = 3; t * m + 3", "Int:0"},
      {"var big = 65536; var i = 1000; (big + i * 3) % 65536", "Float:3000"},
      {"var x = 7.5; x % 2", "Float:1.5"},
      {"var x = -7; x % 0", "Float:NaN"},
      {"var s = 'p'; var i = 2; s + i * 3", "String:p6"},
      {"var i = 2; i * missing", "error test:1: Unknown variable: missing"},
  });
}

// Truth is narrow: true and the number 1 count as true, while 2, 'yes' and null do not, so "2 ||
// false" is false and if ('yes') takes the else branch.
TEST(InterpTest, EqualityOrderingAndTruth) {
  // Numbers and booleans compare with each other, but '1' == 1 is false, and '10' is neither below
  // nor above 9. Arrays are equal by identity, not by content. The cases with undefinedName prove
  // that || and && skip the right side, as reading that name would raise an error.
  expectTable({
      {"true == 1", "Bool:true"},
      {"false == 0", "Bool:true"},
      {"1 == 1.0", "Bool:true"},
      {"null == null", "Bool:true"},
      {"'1' == 1", "Bool:false"},
      {"null == 0", "Bool:false"},
      {"null == false", "Bool:false"},
      {"var n = 0 / 0; n == n", "Bool:false"},
      {"1 != 2", "Bool:true"},
      {"'a' == 'a'", "Bool:true"},
      {"var a = [1]; a == a", "Bool:true"},
      {"[1] == [1]", "Bool:false"},
      {"null <= null", "Bool:true"},
      {"null >= null", "Bool:true"},
      {"null < null", "Bool:false"},
      {"null < 1", "Bool:false"},
      {"'a' < 'b'", "Bool:true"},
      {"'10' < 9", "Bool:false"},
      {"'10' > 9", "Bool:false"},
      {"true < 2", "Bool:true"},
      {"1.5 > 1", "Bool:true"},
      {"var n = 0 / 0; n < 1 || n >= 1", "Bool:false"},
      {"var a = [1]; a <= a && a >= a && !(a < a)", "Bool:true"},
      {"!1", "Bool:false"},
      {"!0", "Bool:true"},
      {"!2", "Bool:true"},
      {"!null", "Bool:true"},
      {"!''", "Bool:true"},
      {"1 || undefinedName", "Bool:true"},
      {"2 || false", "Bool:false"},
      {"0 && undefinedName", "Bool:false"},
      {"1.0 && true", "Bool:true"},
      {"if (1) 'then' else 'else'", "String:then"},
      {"if (2) 'then' else 'else'", "String:else"},
      {"if ('yes') 'then' else 'else'", "String:else"},
      {"1 ? 'a' : 'b'", "String:a"},
      {"1 === 1", "error test:1: Invalid operator: ==="},
  });
}

// A function sees the variable it closed over, not a copy: after x = 5 it returns 5. A second "var
// x" makes a new variable, so the function goes on returning 1 from the old one.
TEST(InterpTest, ScopesAndNames) {
  // A name must be declared before the function that reads it is made, or the call reports it as
  // unknown. Writing to an undeclared name fails with one message for "=" and another for "+=".
  // Cases that store arithmetic into a name are listed per kind of name, including names captured
  // by a function.
  expectTable({
      {"true", "Bool:true"},
      {"null", "null:null"},
      {"Int", "Object:Int"},
      {"var x = 1; { var x = 2; } x", "Int:1"},
      {"{ var y = 2; } y", "error test:1: Unknown variable: y"},
      {"missing", "error test:1: Unknown variable: missing"},
      {"var x = 1; var f = function() return x; x = 5; f()", "Int:5"},
      {"var x = 1; var f = function() return x; var x = 7; f()", "Int:1"},
      {"var f = function() return later; var later = 3; f()", "error test:1: Unknown variable: later"},
      {"return 5; 6", "Int:5"},
      {"x = 3", "error test:1: Expected var or final for x"},
      {"x += 3", "error test:1: Unknown variable: x"},
      {"final k = 1; k = 2", "error test:1: You cannot reassign a value to the final variable \"k\"."},
      {"final k = 1; k += 1; k", "Int:2"},
      {"final k = 1; k++; k", "Int:2"},
      {"var a; var b; a = b = 3; a + b", "Int:6"},
      // Compound assignments of numbers to names.
      {"var x = 3; x += x; x", "Int:6"},
      {"var x = 250; x += 10; x", "Float:260"},
      {"var x = 1; x -= 0.5; x", "Float:0.5"},
      {"var x = 2; var k = 4; x *= k; x", "Int:8"},
      {"var x = 2; x += 'a'; x", "String:2a"},
      {"var x = 1; x -= missing", "error test:1: Unknown variable: missing"},
      {"var c = 0; var f = function(k) { c += k; return c; }; f(2); f(3)", "Int:5"},
      // Arithmetic stored into a name, for each kind of name it may be.
      {"var x = 1; var y = 2.5; x = x * 2 + y; x", "Float:4.5"},
      {"var x = 0; x = 128 + 128; x", "Float:256"},
      {"var x = 0; x = 0.5 - 0.5; x", "Int:0"},
      {"var s = 'a'; s = s + 1; s", "String:a1"},
      {"var n = null; n = n + 1; n", "String:null1"},
      {"final k = 1; k = k + 1", "error test:1: You cannot reassign a value to the final variable \"k\"."},
      {"var x = 1; x = x + missing", "error test:1: Unknown variable: missing"},
      {"var c = 0; var f = function() c = c + 1; f(); f(); c", "Int:2"},
      {"function f() return 1; f = 2",
       "error test:1: Cannot rebind this method (f) : please use 'dynamic' before method declaration"},
      {"dynamic function f() return 1; f = 2; f", "Int:2"},
  });
}

// Missing optional arguments become null and surplus ones are dropped. With too few values the
// required parameters are served first: f(?a, b) called as f(9) gives [null,9].
TEST(InterpTest, FunctionsAndCalls) {
  // The order case fixes that arguments are evaluated before the callee: "a,b,callee,f". The fs
  // case needs a new i in each pass of the loop, or all three functions would return the same
  // number. A break inside a function can't reach a loop outside it and is an error.
  expectTable({
      {"function f(a, ?b) return b; f(1)", "null:null"},
      {"function f(a, ?b) return b; f(1, 2, 3)", "Int:2"},
      {"function f(a, b) return a; f(1)",
       "error test:1: Invalid number of parameters. Got 1, required 2 for function 'f'"},
      {"var f = function(a, b) return a; f(1)", "error test:1: Invalid number of parameters. Got 1, required 2"},
      {"function f(?a, b) return [a, b]; f(9)", "Array:[null,9]"},
      {"function fact(n) return n <= 1 ? 1 : n * fact(n - 1); fact(5)", "Int:120"},
      {"function outer() { function inner(n) return n == 0 ? 'done' : inner(n - 1); return inner(3); } outer()",
       "String:done"},
      {"var order = []; function a() { order.push('a'); return 1; } function b() { order.push('b'); return 2; }"
       "function f(x, y) { order.push('f'); return x + y; } var g = function() { order.push('callee'); return f; };"
       "g()(a(), b()); order.join(',')",
       "String:a,b,callee,f"},
      {"var count = 0; function g() { count++; return 1; } var x:Int = g(); count", "Int:2"},
      {"var fs = []; for (i in 0...3) fs.push(function() return i); [fs[0](), fs[1](), fs[2]()]", "Array:[0,1,2]"},
      {"function f() { while (true) { return 'out'; } } f()", "String:out"},
      {"function f() { break; } f()", "error Invalid break"},
      // Bodies that end in a return, with statements before it.
      {"function f(x) { var y = x * 2; return y + 1; } f(3)", "Int:7"},
      {"function f(x) { if (x > 0) return 'early'; return 'late'; } f(1) + f(0)", "String:earlylate"},
      {"function f() { break; return 1; } f()", "error Invalid break"},
      {"function f() { for (i in 0...5) if (i == 2) return i; return -1; } f()", "Int:2"},
      {"function f() { var n = 1; function g() return n; n = 5; return g(); } f()", "Int:5"},
      {"function f() { missing; return 1; } f()", "error test:1: Unknown variable: missing"},
      {"var f = function() { 'first'; return; } f()", "null:null"},
      {"continue", "error Invalid continue"},
      {"var o = {v: 2, f: function(a, b) return a + b}; o.f(3, 4)", "Int:7"},
      {"var o = null; o.f()", "error test:1: Invalid access to field f"},
      {"null.x", "error test:1: Invalid access to field x"},
      {"var o = null; o.x = 1", "error test:1: Invalid access to field x"},
  });
}

// Range bounds are cut to whole numbers before the loop starts, so 0.9...2.9 runs over 0 and 1. A
// range whose start lies above its end runs no pass.
TEST(InterpTest, LoopsAndIteration) {
  // The ranges written with and without spaces also exercise the reading of a number directly
  // followed by "...". In the last case the break must pass through the script's own catch; were
  // it caught there, n++ would run and the loop would never end.
  expectTable({
      {"var s = ''; for (i in 0...3) s += i; s", "String:012"},
      {"var s = ''; for (i in 3...0) s += i; s", "String:"},
      {"var s = ''; var a = 0.9; var b = 2.9; for (i in a...b) s += i; s", "String:01"},
      {"var s = ''; for (i in 0.9 ... 2.9) s += i; s", "String:01"},
      {"var s = ''; for (i in 0.9...2.9) s += i; s", "String:01"},
      {"package; import Math; 1", "Int:1"},
      {"package a.b; 1", "Int:1"},
      {"import Math; 1", "Int:1"},
      {"var n = 0; while (1) { n++; if (n == 3) break; } n", "Int:3"},
      {"var n = 0; while ('yes') n++; n", "Int:0"},
      {"var n = 0; do { n++; continue; } while (false); n", "Int:1"},
      {"var s = 0; for (x in [1, 2, 3]) { if (x == 2) continue; s += x; } s", "Int:4"},
      {"var s = ''; for (v in ['a' => 1, 'b' => 2]) s += v; s", "String:12"},
      {"var it = {i: 0, hasNext: function() return false, next: function() return 1}; var n = 0; for (x in it) n++; n",
       "Int:0"},
      {"for (x in 5) 1", "error test:1: Invalid iterator: 5"},
      {"var i = 'outer'; for (i in 0...2) {} i", "String:outer"},
      {"for (i in 0...2) {} i", "error test:1: Unknown variable: i"},
      {"var n = 0; while (true) { try { break; } catch (e:Dynamic) {} n++; } n", "Int:0"},
  });
}

// Case values are evaluated from left to right and only until one matches. With switch (2), v(1)
// and v(2) are called and the second case is not, so the log reads "12" and the result is
// "first12".
TEST(InterpTest, LiteralsSwitchTryAndThrow) {
  // The scripts with the null-coalescing assignment are split into two literals, so that the
  // source never spells the trigraph for "#", which compilers that honour trigraphs would replace.
  // The nine-pass switch adds 1, 10 and 100 three times each, giving 333.
  expectTable({
      {"[]", "Array:[]"},
      {"['a' => 1, 'b' => 2]", "StringMap:{a => 1, b => 2}"},
      {"[1 => 'x']", "IntMap:{1 => x}"},
      {"[1 => 2, 3]", "error => expected"},
      {"[1 => 2, 'a' => 3]", "error Inconsistent key types"},
      {"var m = ['a' => 1]; m['a'] + m['b']", "String:1null"},
      {"var m = [1 => 10]; m[1] = 11; m[1]++; m[1]", "Int:12"},
      {"var a = [1, 2, 3]; a[1.9] = 7; a", "Array:[1,7,3]"},
      {"var a = [2.7]; var old = a[0]++; [old, a[0]]", "Array:[2,3]"},
      {"var s = 'ab'; s++; s", "String:ab1"},
      {"var i = 255; i++", "Int:255"},
      {"var i = 255; i++; i", "Float:256"},
      {"var i = 256; i--; i", "Int:255"},
      {"var i = -1; --i", "Float:-2"},
      {"var f = 1.5; f++", "Float:1.5"},
      {"var f = -1.5; ++f", "Float:-0.5"},
      {"var f = -0.5; ++f", "Float:0.5"},
      {"var f = 0.5; --f; ++f", "Float:0.5"},
      {"var f = 1.0; --f", "Int:0"},
      {"var log = ''; function v(x) { log += x; return x; } switch (2) { case v(1), v(2): 'first'; case v(2): "
       "'second'; } + log",
       "String:first12"},
      {"switch (3) { case 1: 'a'; default: 'd'; }", "String:d"},
      {"switch (3) { case 1: 'a'; }", "null:null"},
      {"switch (2.0) { case 1: 'a'; case 2: 'b'; }", "String:b"},
      {"switch (2) { case 1.5: 'a'; case 2.0: 'b'; }", "String:b"},
      {"switch ('b') { case 'a': 1; case 'c', 'b': 2; default: 3; }", "Int:2"},
      {"switch (null) { case 0: 'zero'; case null: 'none'; }", "String:none"},
      {"switch (true) { case 1: 'one'; case true: 'yes'; }", "String:one"},
      {"var k = 4; switch (k) { case 1: 'a'; case k * 1: 'k'; default: 'd'; }", "String:k"},
      {"var n = 0; for (i in 0...9) switch (i % 3) { case 0: n += 1; case 1: n += 10; default: n += 100; } n",
       "Float:333"},
      {"try { throw 'boom'; } catch (e:Int) { e; }", "String:boom"},
      {"try { missing; } catch (e) { e.message; }", "String:Unknown variable: missing"},
      {"try { var inner = 1; throw 1; } catch (e) { inner; }", "error test:1: Unknown variable: inner"},
      {"throw 'plain'", "error plain"},
      {"var o = {a: 1}; o.a += 2; o.a", "Int:3"},
      {"var x = null; x ?? 5", "Int:5"},
      {"var n = 0; var x = 1; x ?? n++; n", "Int:1"},
      {"var n = 0; var x = 1; x ?"
       "?= n++; n",
       "Int:0"},
      {"var x = null; x ?"
       "?= 4; x",
       "Int:4"},
      {"var name = 'you'; 'hi $name ${1 + 2}'", "String:hi you 3"},
  });
}

// Package and import lines count only ahead of the other statements; after a "var" the same words
// are errors. A script that ends in a declaration gives null.
TEST(InterpTest, ProgramPlacement) {
  expectTable({
      {"package; import Math; var x = 1;", "null:null"},
      {"var x = 1; import Math;", "error test:1: Unexpected import"},
      {"var x = 1; package;", "error test:1: Unexpected package"},
      {"package Foo;", "error test:1: Package path cannot have capital letters."},
  });
}

// The runs share one interpreter. A function declared at the top level outlives its run, whereas a
// "var" belongs to the run that made it.
TEST(InterpTest, GlobalsPersistBetweenRuns) {
  auto in = runtime::make<Interp>();
  EXPECT_EQ(run("var local = 1; function f() return 42; 0", in.get()), "Int:0");
  EXPECT_EQ(run("f()", in.get()), "Int:42");
  EXPECT_EQ(run("local", in.get()), "error test:1: Unknown variable: local");
}

// The runs share one interpreter because the checks depend on its flag and on globals placed in it
// from outside.
TEST(InterpTest, TypeChecks) {
  auto in = runtime::make<Interp>();
  in->typecheck = true;
  EXPECT_EQ(run("var x:Int = 'a'", in.get()), "error test:1: String should be Int for variable \"x\".");
  // An Int is accepted where Float is declared; the reverse direction is not tried here.
  EXPECT_EQ(run("var y:Float = 1; y = 2.5; y", in.get()), "Float:2.5");
  EXPECT_EQ(run("var z:Int = 1; z = 'a'", in.get()), "error test:1: String should be Int for variable \"z\".");
  // The value is the result of arithmetic, so the check must also hold when a sum is stored
  // straight into a name.
  EXPECT_EQ(run("var w:String = 'a'; w = 1 + 2", in.get()), "error test:1: Int should be String for variable \"w\".");
  // A global put in from outside has no declared type; the kind of the value it holds stands in
  // for one, and null may still be stored.
  in->variables().put(Names::intern("g"), Dynamic(1));
  EXPECT_EQ(run("g = 2; g = null; g", in.get()), "null:null");
  // The run before left g as null, which has no kind to check against, so an Int is put back
  // first.
  in->variables().put(Names::intern("g"), Dynamic(1));
  EXPECT_EQ(run("g = 'a'", in.get()), "error test:1: String should be Int for variable \"g\".");
  // A Float global takes an Int, and the stored value stays an Int instead of being converted.
  in->variables().put(Names::intern("h"), Dynamic(1.5));
  EXPECT_EQ(run("h = 2; h", in.get()), "Int:2");
  // With the flag off the annotation has no effect: the same declaration that failed above now
  // stores the string.
  in->typecheck = false;
  EXPECT_EQ(run("var x:Int = 'a'; x", in.get()), "String:a");
}

// Typed declarations follow the one set of type rules: Null<T> is T, and a type written
// with its package names the class.
TEST(InterpTest, TypedDeclarationsAcceptNullableAndPackagedTypes) {
  auto in = runtime::make<Interp>();
  in->typecheck = true;
  in->variables().put(Names::intern("made"), Dynamic(runtime::make<runtime::Anon>()));
  EXPECT_EQ(run("var ni:Null<Int> = 3; ni", in.get()), "Int:3");
  // Null passes for the nullable type, while the next line shows that the wrapped Int is still
  // enforced.
  EXPECT_EQ(run("var nn:Null<Int> = null; nn", in.get()), "null:null");
  EXPECT_EQ(run("var bad:Null<Int> = 'a'", in.get()), "error test:1: String should be Int for variable \"bad\".");
  EXPECT_EQ(run("var st:haxe.ds.StringMap = new haxe.ds.StringMap(); 1", in.get()), "Int:1");
}

// A string grown by "+=" in a loop keeps its text right (and is built in place).
TEST(InterpTest, AppendingToAStringInALoop) {
  auto in = runtime::make<Interp>();
  // The loop appends 0 to 4, then text, then a fraction, so numbers are appended as text without a
  // separate conversion in the script.
  EXPECT_EQ(run("var s = ''; for (i in 0...5) s += i; s += 'x'; s += 2.5; s", in.get()), "String:01234x2.5");
  // b is taken before a grows. It must keep "ab", which would break if a were extended in place
  // while both names shared one text.
  EXPECT_EQ(run("var a = 'ab'; var b = a; a += 'c'; b + ' ' + a", in.get()), "String:ab abc");
  // Here the text appended is the text being grown, so growth must not disturb its own source: q,
  // qq, qqqq.
  EXPECT_EQ(run("var t = 'q'; t += t; t += t; t", in.get()), "String:qqqq");
  // Length counts characters: each of these two letters takes two bytes in UTF-8, yet the result
  // is 2 and not 4.
  EXPECT_EQ(run("var u = 'é'; u += 'ü'; u.length", in.get()), "Int:2");
  // The string starts as plain ASCII and gains a wider letter later, so anything remembered about
  // its length or its being ASCII must be renewed by the append.
  EXPECT_EQ(run("var w = 'ab'; w += 'é'; w.length + ':' + w.charAt(2)", in.get()), "String:3:é");
}

TEST(InterpTest, ResumeErrorGoesOn) {
  auto in = runtime::make<Interp>();
  // With this flag an unknown name doesn't end the script; the statement after it still runs and
  // gives the result.
  in->resumeError = true;
  EXPECT_EQ(run("var a = missing; 'went on'", in.get()), "String:went on");
}

// The recursion has to end as an error the script can catch, before the native stack runs out and
// takes the process down.
TEST(InterpTest, UnboundedRecursionIsAScriptError) {
  EXPECT_EQ(run("function f(n) return f(n + 1); f(0)"), "error test:1: Stack overflow");
  // The interpreter is still usable afterwards.
  auto in = runtime::make<Interp>();
  EXPECT_EQ(run("function g() return g(); try { g(); } catch (e) { 'caught'; }", in.get()), "String:caught");
  // After the overflow the same interpreter must still allow ordinary recursion, here 50 levels
  // deep.
  EXPECT_EQ(run("var d = 0; function h(n) return n == 0 ? 'ok' : h(n - 1); h(50)", in.get()), "String:ok");
  // The calls were left by an error and not by returning, so this checks that the depth count is
  // wound back on that path too. A remainder would shrink the room of later scripts.
  EXPECT_EQ(in->depth, 0);
}

TEST(InterpTest, TraceReportsPositionAndExtras) {
  std::vector<std::string> lines;
  // The sink gets a view, so each line is copied into a string of its own.
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  run("\ntrace('a', 1, 2); trace();");
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  runtime::setTraceSink({});
  // ASSERT stops the test here if the count is wrong, since the lines below index into the vector.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "test:2: a, 1, 2");
  EXPECT_EQ(lines[1], "test:2: null");
}

}  // namespace
}  // namespace hscriptBase

// A registered class the scripts below reach by name.
namespace hscriptBase::probe {

// The counters let a script tell how it was served: created rises with each construction, and
// setterCalls shows whether a write went through the setter.
class Probe : public runtime::Object {
  VORTA_CLASS(Probe)
  Probe(double x, double y) : x(x), y(y) { ++created; }
  double getAlpha() const { return alpha; }
  // Clamping makes the setter visible in the result: writing -5 reads back as 0, where a direct
  // write to the field would read back as -5.
  void setAlpha(double a) {
    ++setterCalls;
    alpha = a < 0 ? 0 : a;
  }
  double sum(double k) const { return x + y + k; }

  double x;
  double y;
  double alpha = 1;
  int setterCalls = 0;
  // Shared by the whole process and also raised by Echo objects, so a test may only compare its
  // value before and after.
  static inline int created = 0;
};

// A subclass that answers field reads itself (every field reads as 100), as classes with
// fields of their own making do.
class Echo : public Probe {
  VORTA_CLASS(Echo)
  Echo() : Probe(1, 2) {}
  // Only x is answered here, as 100 although the constructor stores 1; other names go to Probe's
  // own lookup. A reader that went straight to the stored field would see 1.
  runtime::Dynamic getField(std::string_view name) override {
    return name == "x" ? runtime::Dynamic(100) : Probe::getField(name);
  }
};

}  // namespace hscriptBase::probe

#include "runtime/ClassBuilder.h"

// Scripts reach the class by the text "test.Probe". Here alpha goes through its getter and setter,
// while setterCalls can be read but not written.
VORTA_REGISTER(hscriptBase::probe::Probe, "test.Probe", runtime::Object) {
  using hscriptBase::probe::Probe;
  b.ctor<double, double>()
      .field("x", &Probe::x)
      .field("y", &Probe::y)
      .prop("alpha", &Probe::getAlpha, &Probe::setAlpha)
      .readonly("setterCalls", &Probe::setterCalls)
      .method("sum", &Probe::sum)
      .staticField("created", &Probe::created)
      .staticMethod("twice", [](int v) { return v * 2; });
}

// The third argument names the parent, through which Echo takes over Probe's fields and methods;
// it adds only a constructor without arguments.
VORTA_REGISTER(hscriptBase::probe::Echo, "test.Echo", hscriptBase::probe::Probe) { b.ctor<>(); }

namespace hscriptBase {
namespace {

// A class is found by its full name, or by its short name or alias after an import. Math needs its
// import as well.
TEST(InterpTest, RegisteredClassesByName) {
  // Values from native doubles stay Float, so sum(1) on 10 and 4 is "Float:15", while p.x + p.y is
  // script arithmetic and gives "Int:3". A method taken from an object stays bound to it: f(2) is
  // 1 + 1 + 2, even though no variable holds the object.
  expectTable({
      {"var p = new test.Probe(1, 2); p.x + p.y", "Int:3"},
      {"import test.Probe; var p = new Probe(3, 4); p.x = 10; p.sum(1)", "Float:15"},
      {"import test.Probe; var p = new Probe(0, 0); p.alpha = -5; [p.alpha, p.setterCalls]", "Array:[0,1]"},
      {"import test.Probe; var p = new Probe(0, 0); p.alpha += 0.25; p.alpha", "Float:1.25"},
      {"import test.Probe; var f = new Probe(1, 1).sum; f(2)", "Float:4"},
      {"import test.Probe; Probe.twice(21)", "Int:42"},
      {"import test.Probe; var before = Probe.created; new Probe(0, 0); Probe.created - before", "Int:1"},
      {"import test.Probe as P; new P(1, 1).x", "Float:1"},
      {"new no.Such()", "error test:1: Unknown variable: no.Such"},
      {"import test.Probe; new Probe(0, 0).nope = 1", "error Invalid field:nope"},
      {"Math.max(2, 3)", "error test:1: Unknown variable: Math"},
      {"import Math; Math.max(2, 3)", "Float:3"},
  });
}

TEST(InterpTest, MapAccessByEveryKeyKind) {
  // An array used as a key is found again through the same variable k. An enum value works as a
  // key too and prints by its name.
  expectTable({
      {"var m = ['a' => 1]; m['a'] = 2; m['a']", "Int:2"},
      {"var m = [1 => 'one']; m[2] = 'two'; m[1] + m[2]", "String:onetwo"},
      {"var k = [1]; var m = [k => 'arr']; m[k]", "String:arr"},
      {"var m = ['a' => 1]; m['a'] += 5; m['a']", "Int:6"},
      {"var m = ['a' => 1]; m.exists('a') && !m.exists('b')", "Bool:true"},
      {"import ex.Param; var m = [Param.Unused => 'u']; [m[Param.Unused], m]", "Array:[u,{Unused => u}]"},
  });
}

}  // namespace
}  // namespace hscriptBase

namespace hscriptBase {
namespace {

// A write far past the end of a list is an error instead of gigabytes of nulls (or, at
// the largest index, an overflow); a write near the end still grows the list.
TEST(InterpTest, AnIndexFarPastTheEndIsAnError) {
  // Writing at index 3 of an empty list gives length 4, with the gap filled. Index 2147483647
  // would need a length one above the largest 32-bit integer. The compound form has to be refused
  // in the same way as the plain write.
  expectTable({
      {"var a = []; a[3] = 1; a.length;", "Int:4"},
      {"var a = [1]; a[1000] = 1; a.length;", "Int:1001"},
      {"var a = []; a[30000000] = 1; a.length;", "error Index 30000000 is too far past the end of an array of 0"},
      {"var a = []; a[2147483647] = 5; a.length;", "error Index 2147483647 is too far past the end of an array of 0"},
      {"var a = []; a[2147483647] += 5; a.length;", "error Index 2147483647 is too far past the end of an array of 0"},
  });
}

// One node meets values of several kinds in turn: each read and write must be what the
// by-name rules give for that value, whatever the node met before.
TEST(InterpTest, FieldsAndIndicesReadOneNodeAtATime) {
  // In the first script one read of o.x meets 1, 10, 100, 3 and 1000, which makes 1114; the last
  // structure holds x in second place, so a remembered position can't be trusted. In the second, g
  // ends as the plain function and f as p's method: 5 and 1 + 2 + 5 = 8. In a[f()] the container
  // is read before the index, so the old list answers with 2.
  expectTable({
      // structures, engine objects and a class reading its own fields, through one node
      {"import test.Probe; import test.Echo; var s = 0.0;"
       " for (o in [new Probe(1, 2), {x: 10}, new Echo(), new Probe(3, 4), {y: 1, x: 1000}]) s += o.x; s",
       "Float:1114"},
      {"import test.Probe; function id(k) return k; var p = new Probe(1, 2); var f = null; var g = null;"
       " for (o in [p, {sum: id}, p]) { g = f; f = o.sum; }; [g(5), f(5)]",
       "Array:[5,8]"},
      {"import test.Probe; var p = new Probe(0, 0); for (i in 0...3) p.alpha = p.alpha - 1; p.setterCalls",
       "Int:3"},
      // arithmetic on structure fields, numbers or not
      {"var o = {a: 0, b: 300}; for (i in 0...3) o.a = o.a + o.b; o.a", "Float:900"},
      {"var o = {a: 'x', b: 1}; o.a = o.a + o.b; o.a", "String:x1"},
      {"var o = {b: 2}; o.a = o.b * 3; o.a", "Int:6"},
      {"var o = null; o.a = 1 + 2", "error test:1: Invalid access to field a"},
      {"import test.Probe; var p = new Probe(1, 2); var s = 0; for (i in 0...2) s += p.x * p.y + 1; s",
       "Int:6"},
      {"var s = 'n'; var o = {a: 2}; s += o.a * 2; s", "String:n4"},
      {"var s = 1; s += missing.a * 2", "error test:1: Unknown variable: missing"},
      // indices read in place, and an index that changes its container first
      {"var a = [1, 2, 3]; var i = 300 - 299; a[i] + a[2]", "Int:5"},
      {"var a = [1, 2]; function f() { a = [7, 8]; return 1; } a[f()]", "Int:2"},
      {"var a = null; var i = 0; a[i]", "error test:1: Invalid access to field 0"},
  });
}

}  // namespace
}  // namespace hscriptBase
