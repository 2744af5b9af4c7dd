// Function bodies and the top level run compiled; Interp::run walks a node. Each script
// here runs three ways, walked, compiled as a program and as the body of a function
// called once, and must give the same value, or the same error at the same line.
#include "hscriptBase/Compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "hscriptBase/Tools.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace hscriptBase {
namespace {

using runtime::Dynamic;

const std::string kName = "test";
const std::string kHook = "loop";

enum class How { Compiled, Walked };

// The value or error of the script and the line entered last; with locals, the locals
// the run left in view of its host too.
std::string run(const std::string& code, How how = How::Compiled, bool locals = false) {
  auto in = runtime::make<Interp>();
  // Scripts change structures' fields by name through Reflect, as mods do.
  in->variables().put(Names::intern("Reflect"), Dynamic(runtime::ClassValue::find("Reflect")));
  Parser parser;
  parser.allowMetadata = true;  // (for the rows of "@meta" nodes)
  std::string out;
  try {
    auto tree = parser.parseString(code, "test");
    auto program = std::make_shared<const Program>(tree, tree->root());
    Dynamic v = how == How::Walked ? in->run(program, program->root()) : in->execute(program);
    out = Tools::getType(v) + ":" + v.toString();
  } catch (...) {
    out = "error " + Interp::caughtValue().toString();
  }
  out += " @" + std::to_string(in->currentLine());
  if (locals)
    for (const auto& [name, value] : in->currentLocals()) out += " " + Names::text(name) + "=" + value.toString();
  return out;
}

// The script on its own, walked and compiled, and as the body of a function (on the
// same lines).
void expectSameBothWays(std::string script) {
  if (script.back() != ';') script += ';';
  std::string walked = run("\n" + script + "\n", How::Walked);
  EXPECT_EQ(run("\n" + script + "\n"), walked) << script;
  std::string compiled = run("function body() {\n" + script + "\n}\nbody();");
  EXPECT_EQ(compiled, walked) << script;
}

TEST(CompilerTest, ValuesAndErrorsAreTheWalksOnes) {
  const char* scripts[] = {
      // numbers: Ints only up to 255, every other result a Float; -0 is the Int 0
      "var a = 200; var b = 100; a + b",
      "var a = 3; var b = 4; a * b - 1",
      "var x = 0.5; x * 2 - 1",
      "var x = -1; x * 0",
      "var a = 7; var b = 0; a % b",
      "var a = -7; var b = 2; a % b",
      "var a = -2147483648; var b = -1; a % b",
      "var a = 7; var b = -1; a % b",
      "var a = 9000000000; var b = 7; a % b",
      "var a = 1; a / 3",
      // "%" by a constant: zero, -1, negative and fractional operands, whole Floats past
      // the Int range, NaN, and a remainder that stays past the Ints' boxing range
      "var a = 7; a % 0",
      "var a = -7; a % 3 * 10 + a % -3",
      "var a = -6; a % 3",
      "var a = -2147483648; a % -1",
      "var a = 7.5; a % 2",
      "var a = 3000000000.0; a % 7",
      "var a = -3000000000.0; a % 1000",
      "var x = Math.NaN; x % 5",
      "var i = 2147483647; (i + 1) % 10",
      "var s = 0; for (i in 0...2000) s = (s + i * 31) % 1000; s",
      "var s = 'ab'; s % 2",
      // arithmetic on a name that is no number takes the general rules
      "var s = 'p'; var i = 3; s + i * 2",
      "var s = null; var i = 3; i + s",
      "var t = true; 1 + t",
      // comparisons in conditions and as values
      "var a = 1; var b = 2.0; a < b ? 'y' : 'n'",
      "var a = 'abc'; var b = 'abd'; a < b",
      "var n = null; n == null",
      "var a = 2; a * 2 == 4 && a + 1 > 2",
      "var a = 0; a > 0 || a == 0",
      // stores: plain locals, arithmetic into locals, finals, globals, unknown names
      "var s = 0; for (i in 0...10) s = s + i * i; s",
      "var s = 0.0; var k = 2; s = s * k + 1; s",
      "final f = 1; f = 2;",
      "undefinedName = 3;",
      "var v = missing + 1; v",
      "var o = {a: 1}; o.a = o.a + 2; o.a",
      "var a = [1, 2]; a[1] = a[0] + 5; a[1]",
      // counters: Ints become Floats past 255, strings take the step's text
      "var i = 254; i++; ++i; i",
      "var f = 0.5; f--; --f; f",
      "var s = 'a'; s++; s",
      "var i = 5; var j = i++ + ++i; j * 100 + i",
      "var i = 0; var j = i--; j",
      "neverDeclared++;",
      "var a = [1]; a[0]++; a[0]",
      // compound assignments: numbers in place, strings grow, other targets as ever
      "var s = 1; var k = 250; s += k; s += 10; s -= 0.5; s *= 2; s",
      "var s = 'x'; var n = 3; s += n; s += 'y'; s",
      "var s = 2; var t = 'a'; s += t; s",
      "var s = 1; var o = {a: 2, b: 3}; s += o.a * o.b; s",
      "var s = 1; s += missingToo; s",
      "var o = {a: 1}; o.a += 4; o.a",
      "var s = 0; s /= 0; s",
      // loops and their signals
      "var s = 0; var i = 0; while (i < 10) { i++; if (i % 2 == 0) continue; if (i > 7) break; s += i; } s",
      "var s = 0; for (x in [3, 4, 5]) { if (x == 4) continue; s += x; } s",
      "var out = ''; for (c in 'ab'.split('')) out += c + c; out",
      "var s = 0; do { s++; } while (s < 3); s",
      "var s = 0; for (i in 0...5) { for (j in 0...5) { if (j > i) break; s += j; } } s",
      "for (i in 0...3) { if (i == 1) return i * 10; } 99",
      "break;",
      // closures see the variable of their round
      "var fs = []; for (i in 0...3) fs.push(function() return i); fs[0]() + fs[2]()",
      "var c = 0; var inc = function(k) { c += k; return c; }; inc(2); inc(3); c",
      // switch: constant and computed cases, default, no fall-through
      "var x = 2; switch (x) { case 1: 'one'; case 2: 'two'; default: 'other'; }",
      "var x = 5; var k = 5; switch (x) { case 1, 2: 'low'; case k: 'k'; default: 'other'; }",
      "var x = 'b'; switch (x) { case 'a': 1; default: 0; }",
      // calls: by name, through fields, with missing optional parameters, on null
      "function add(a, ?b) return b == null ? a : a + b; add(1) + add(2, 3)",
      "function two(a, b) return a; two(1)",
      "var a = [1, 2, 3]; a.push(4); a.length",
      "var o = null; o.length",
      "var n = null; n();",
      "var a = [3, 1]; var f = a.indexOf; f(1)",
      // blocks hand back their last value and drop their locals
      "var r = { var inner = 4; inner * 2; }; r",
      "{ var hidden = 1; } hidden",
      "var a = 1; var r = { var b = 2; a = b * 3; }; r",
      "var a = 1; var r = { a += 4; }; r",
      "var q = 1; q = q + 6",
      // locals: shadowing, declarations outside blocks, loops that continue or break
      // out of blocks holding locals, loop variables reusing a name, named functions
      "var x = 1; var r = 0; { var x = 5; x += 1; r = x; } r * 10 + x",
      "function f(c) { var x = 1; if (c) var x = 2; return x; } f(false) * 10 + f(true)",
      "var x = 1; if (x > 0) var y = x + 1; var z = 3; y * 10 + z",
      "var s = 0; var i = 0; while (i < 6) { var a = i; i++; if (a % 2 == 0) continue; var b = a * 10; s += b + a; } s",
      "var s = 0; for (i in 0...10) { var q = i * 2; if (q > 6) break; { var w = q + 1; s += w; } } var after = 7; s * "
      "10 + after",
      "var i = 10; var s = 0; for (i in 0...3) s += i; s * 100 + i",
      "var s = 0; for (i in { var t = 3; 0...t; }) { var d = i * 2; s += d; } s",
      "var a = 1; function g(k) return k + a; var b = 2; g(b) * 10 + b",
      "var a = 1; try { var b = 2; throw 'x'; } catch (e:Dynamic) { var c = 4; a += c; } var d = 3; a * 10 + d",
      "var k = 0; var fs = []; for (i in 0...3) { var j = i * 2; fs.push(function() return j + k); } k = 10; fs[1]()",
      "var f = function h(n) return n; var m = 5; f(m)",
      "var r = 0; for (i in 0...3) { var v = i; switch (v) { case 1: { var inner = 100; r += inner; } default: r += v; "
      "} } r",
      // fields of named values: structures in place, engine objects through their
      // members, strings and missing values by name
      "var o = {a: 1, b: 2}; o.a = o.a * 10 + o.b; o.b = o.a + 0.5; o.a + o.b",
      "var o = {a: 1}; o.c = 5; o.c + o.a",
      "var o = {a: 'x'}; o.a = o.a + 1; o.a",
      "var o = {a: 1}; var n = o.a * o.missing; n",
      "var s = 'abc'; var n = s.length * 2; n + s.length",
      "var o = null; o.a = 1;",
      "var o = null; var n = o.a + 1; n",
      "var o = null; o.a",
      "var p = {x: 1}; var f = p.x; p = {y: 2, x: 7}; f * 10 + p.x",
      "{ if (true) var x = 1; } x",
      "var r = 0; for (i in 0...4) { if (i % 2 == 0) { r += i; } else { r -= 1; } } r",
      "var r = 0; for (i in 0...3) switch (i) { case 0: { r += 5; } case 1: r *= 2; default: { } } r",
      // elements: arrays and maps read and written, in the walk's order
      "var g = [[1, 2], [3, 4]]; g[1][0] = g[0][1] * 10; g[1][0] + g[1][1]",
      "var a = [1, 2, 3]; var s = 0; for (i in 0...3) s += a[i]; s",
      "var a = [1]; a[4] = 2; a.length * 10 + a[4]",
      "var a = [1]; a[-1] = 2; a.length",
      "var m = ['x' => 1]; m['y'] = m['x'] + 1; m['y']",
      "var n = null; n[0] = 1;",
      "var n = null; var v = n[0]; v",
      "var a = [1, 2]; var k = 1.7; a[k]",
      "var i = 0; var a = [10, 20]; a[i++] = a[i]; a[0] * 100 + a[1] * 10 + i",
      "var s = 1; s += [5][0] * 2; s",
      // element writes of constants, names, elements and arithmetic, kept as they are
      "var a = [70000, 2.5, 'x']; var i = 1; a[i] = a[0]; a[2] = a[2]; Std.string(a) + Std.isOfType(a[1], Int)",
      "var a = [0, 0]; var s = 'w'; var k = 0; a[k] = s; a[1] = s * 2; a[0] + a[1]",
      "var a = [0]; var x = 300; var r = (a[0] = x * 2); r + a[0]",
      "var m = ['k' => 1]; var a = [0, 0]; var key = 'k'; a[0] = m[key]; m[key] = a[1]; a[0] * 10 + m['k']",
      "var g = [[1, 2], [3, 4]]; var a = [0, 0]; var i = 1; a[i] = g[i][0] * 2 + g[0][i]; a[1]",
      "var s = 1; function f() { s = 100; return 1; } s += f(); s",
      "var s = 'a'; s += [1][0]; s",
      // elements read out of range, at Float, negative and NaN indexes, on strings
      "var a = [1, 2]; a[5]",
      "var a = [1, 2, 3]; var i = 1.9; a[i] += 3; a[i] * 10 + a[2.5]",
      "var a = [1]; var k = -0.5; a[k] = 9; a[k] + a[0]",
      "var a = [1, 2]; var n = 0 / 0; a[n] = 4; a[n]",
      "var s = 'abc'; s[1]",
      // element writes that grow, or would grow too far
      "var a = [1]; a[3] += 2; a.length * 10 + a[0]",
      "var a = []; a[5000000] = 1;",
      "var a = []; a[5000000] += 1;",
      // compound assignments and steps of elements: strings grow, null stays quiet
      "var a = ['x']; a[0] += 'y'; a[0] += 3; a[0]",
      "var a = [1.5, 2]; a[0] *= 2; a[1] -= 0.5; a[0] + a[1]",
      "var n = null; n[0] += 1;",
      "var a = [1, 2]; a[1]--; a[0]++ + a[1] * 10 + ++a[0]",
      "var g = [[1, 2], [3, 4]]; for (y in 0...2) for (x in 0...2) g[y][x] += y * 10; g[1][0] + g[1][1] + g[0][1]",
      // maps of text and integer keys: present and missing keys, Float keys, methods
      "var m = ['a' => 1]; m['a'] += 2; m['b'] += 1; m['a'] * 10 + (m['b'] == null ? 0 : 1)",
      "var m = [1 => 5]; m[1] += 1; m[1.7] += 1; m[2] = 3; m[1] * 10 + m[2]",
      "var m = ['k' => 'a']; var w = 'k'; m[w] += 'b'; m[w] += 1; m[w]",
      "var m = ['a' => 0.5]; var k = 'a'; m[k] += 0.25; m[k] *= 2; m[k] -= 1; m[k]",
      "var m = ['a' => 1]; m['a']++; --m['a']; ++m['a']",
      "var m = ['a' => 1]; for (i in 0...300) if (m.exists('a')) m['a'] += 1; m.exists('zz') ? 0 : m.get('a')",
      "var m = null; m.exists('a')",
      "var cs = [['a' => 1], [1 => 2], ['a' => 3], [4]]; var s = 0; for (c in cs) s += c.exists != null && "
      "c.exists('a') ? 1 : 10; s",
      "var cs = [[1, 2], 'abc', [2]]; var s = 0; for (c in cs) s += c.indexOf(c == 'abc' ? 'b' : 2) + 10; s",
      "var a = []; for (i in 0...300) a.push(i * 2); a[299] + a.length",
      "var a = [1, 2]; a.nothing(1)",
      "var s = 0.0; for (i in 0...300) s += Math.abs(i - 150.5) + Math.max(i, 3) + Std.int(i / 7); s",
      "var cs = [Math, [1, 2], Math]; var s = 0; for (c in cs) s += c.indexOf != null ? c.indexOf(2) : c.abs(-4); s",
      "Math.nothing(1)",
      // fields stepped in place, through the general rules, or through the registry
      "var o = {x: 1.5, v: 2}; o.x += o.v * 0.5; o.x -= o.v; o.x *= 3; o.x",
      "var o = {s: 'a', v: 2}; o.s += o.v * 2; o.s += o.v; o.s",
      "var o = {a: 1}; o.b += 1; o.b",
      "var o = {x: 1}; o.x++; ++o.x; o.x-- * 10 + o.x",
      "var o = null; o.x += 1;",
      "var o = null; o.x++;",
      "var a = [1, 2]; a.length += 1;",
      "var ps = [{x: 1}, {y: 2, x: 5}]; var s = 0; for (p in ps) { p.x += 1; s += p.x; } s",
      // one read meets structures of other layouts, keys made by literals or by writes
      "var a = {x: 1, y: 2}; var b = {y: 3}; b.x = 4; var s = 0; for (o in [a, b, a, b]) s = s * 10 + o.x; s",
      "var o = {a: 1, b: 2}; var s = o.b; Reflect.deleteField(o, 'a'); s * 10 + o.b + (o.a == null ? 100 : 0)",
      // the operand runs code that replaces or changes the container: the one read
      // first is the one written
      "var o = {x: 1}; function f() { o = {x: 100}; return 1; } o.x += f(); o.x",
      "var a = [1]; function g() { a = [50]; return 1; } a[0] += g(); a[0]",
      "var m = ['a' => 1]; function h() { m.remove('a'); return 1; } m['a'] += h(); m['a']",
      // maps of text and integer keys: keys of other kinds normalised, NaN, a null key,
      // many keys removed and added again, in order
      "var m = [1 => 'a']; m[1.9] = 'b'; m[-0.0] = 'z'; m.exists(1) + ':' + m[1] + m[0]",
      "var m = ['k' => 1]; m[null] = 2; m[Math.NaN] = 3; m['NaN'] + m[null] * 10 + m['k'] * 100",
      "var m = [0 => 0]; m[Math.NaN] = 5; m[0]",
      "var m = [0 => 0]; for (i in 0...300) m[i] = i; for (i in 0...300) if (i % 3 != 0) m.remove(i);"
      " for (i in 0...50) m[i * 7] = -i; var s = ''; for (k in m.keys()) if (k < 40) s += k + ','; s + m[98]",
      "var m = ['' => 0]; var ws = ['a', 'b', 'c']; for (i in 0...100) { var w = ws[i % 3]; if (m.exists(w)) m[w] += "
      "1; else m[w] = 1; } m.toString()",
      // counting in maps: a compound step on a missing key (null + 1), integer keys over
      // and under 0 and at the ends of the Int range, Float keys past it (wrapped),
      // enough keys to grow the index many times, text keys made afresh each round
      "var m = ['a' => 1]; m['b'] += 1; m[null] += 1; var s = ''; for (k in ['a', 'b']) s += m.exists(k) + ':' + m[k] "
      "+ ','; s",
      "var m = [0 => 0]; for (i in -600...600) { var k = (i * 31) % 1000; if (m.exists(k)) m[k] += 1; else m[k] = 1; }"
      " m[0] * 1000000 + m[-31] * 1000 + m[999] + m.exists(-1000) * 7",
      "var m = [0 => 0]; m[2147483647] = 1; m[-2147483648] = 2; m[4294967297.0] = 3; m[-1] += 5;"
      " m[2147483647] * 1000 + m[-2147483648] * 100 + m[1] * 10 + m.exists(-1) + m[-1]",
      "var m = [0 => 0]; for (i in 0...5000) m[i * 64] = i; var s = 0; for (i in 0...5000) s += m.exists(i * 64) ? m[i "
      "* 64] : 1000000;"
      " s + m.exists(63) * 7",
      "var m = ['' => 0]; var ws = ['ab', 'b', 'c']; for (i in 0...300) { var w = ws[i % 3] + (i % 2); m[w] += 1; "
      "m[w]++; } m.toString()",
      "var m = ['k' => 1]; var t = 'k'; t += ''; m[t] += 1; t += 'x'; m[t] = 9; m['k'] * 100 + m['kx']",
      // map methods whose arguments change the key or the map named at the call
      "var m = ['a' => 1]; var k = 'a'; m.set(k, k = 'b'); k + m.exists('a') + m.exists('b')",
      "var m = ['a' => 1]; var n = ['a' => 2]; var r = m.exists({ m = n; 'a'; }); r + ':' + m.get('a')",
      "var m = ['a' => 1]; var n = ['b' => 2]; var old = m; m.set('c', (m = n) != null); old.exists('c') + ':' + "
      "n.exists('c')",
      // map methods at one site: missing keys, what set and remove give back, other
      // argument counts, a structure or null met where a map was, keys converted
      "var m = ['a' => 1]; var s = ''; for (k in ['a', 'b']) s += m.exists(k) + ',' + m.get(k) + ','; s",
      "var m = [1 => 'x']; var r = m.set(2, 'y'); r + ':' + m.get(2) + m.remove(1) + m.remove(1) + m.exists(1)",
      "var m = [1 => 'x']; m.set(1.9, 'z'); m.get(1) + m.exists(1.2) + m.get(null)",
      "var m = ['a' => 1]; m.set(3, 'n'); m.get('3') + m.get(3)",
      "var m = ['a' => 1]; m.get()",
      "var m = ['a' => 1]; m.set('a')",
      "var ms = [['a' => 1], {get: function(k) return k + '!'}, [7 => 2]]; var s = ''; for (m in ms) s += m.get('a') + "
      "','; s",
      "var ms = [['a' => 1], null]; var s = 0; for (m in ms) s += m.exists('a') ? 1 : 0; s",
      "var m = null; m.get(missingName)",
      "var m = ['a' => 1]; m.get(missingName)",
      // arithmetic on two leaves whose kinds are known only when it runs: Int results
      // past the boxing range, Floats, text, null and objects by the general rules
      "function f(a, b) return a + b; f(200, 100) + ':' + f(2147483647, 1) + ':' + f(1.5, 2) + ':' + f(250, 5)",
      "function f(a, b) return a - b; f(0, 2) + ':' + f(-2147483648, 1) + ':' + f(0.5, 0.25)",
      "function f(a, b) return a * b; f(65536, 65536) + ':' + f(3, 0.5) + ':' + f(-1, 0)",
      "function f(a, b) return a / b; f(1, 0) + ':' + f(7, 2) + ':' + f(-0.0, 1)",
      "function f(a, b) return a < b; f(1, 2) + ':' + f(2.5, 2) + ':' + f('a', 'b') + ':' + f(null, 1)",
      "function f(a, b) return a + b; f('s', 1) + ':' + f(1, 's') + ':' + f(null, 1) + ':' + f(1, null)",
      "function f(a, b) return a * b; f('s', 2)",
      "function f(a, b) return a - b; f({x: 1}, 2)",
      "function f(a, b) return a + b; var s = 0; for (i in 0...300) s = f(s, i) % 1000; s",
      // "%" by a constant on a call's result: negative, fractional and whole Floats, past
      // the Int range, text, null, NaN, a negative divisor
      "function id(x) return x; id(-7) % 2 + ':' + id(9.5) % 2 + ':' + id(-4.0) % 2 + ':' + id(3000000000.0) % 7 + ':' "
      "+ id(-2147483648) % 3",
      "function id(x) return x; id('9') % 4 + ':' + id(null) % 3 + ':' + id(1000) % -3 + ':' + id(Math.NaN) % 3 + ':' "
      "+ id(7) % 0.5",
      "function id(x) return x; id({}) % 3",
      // loop counters and locals: captured by closures, later given other kinds
      "var fs = []; for (i in 0...3) fs.push(function() return i * 10); fs[0]() + fs[2]()",
      "var s = 0; for (i in 0...5) { var t = i * 2; if (i == 3) t = 'x'; s += t; } s",
      "var t = 0; var i = 0; while (i < 10) { t = t + i; if (i == 8) t = 'end'; i++; } t",
      "var i = 250; while (i < 260) i++; i",
      // errors and signals inside the operand
      "var a = [1]; a[0] += missingName.x;",
      "var n = null; var o = {x: 1}; o.x += n.y;",
      "var a = [1, 2]; for (i in 0...2) a[i] += { if (i == 1) break; 5; }; a[0] * 10 + a[1]",
      "var a = [0, 0, 0]; for (i in 0...10) { if (i == 5) break; a[i % 3] += i; } a[0] * 100 + a[1] * 10 + a[2]",
      // closures capturing a parameter, recursion over an array
      "function mk(o) return function() { o.n += 1; return o.n; }; var f = mk({n: 1}); f(); f()",
      "function fill(a, n) { if (n == 0) return a; a[n - 1] += n; return fill(a, n - 1); } var r = fill([0, 0, 0], 3); "
      "r[0] + r[1] * 10 + r[2] * 100",
      // runaway recursion
      "function down(n) return down(n + 1); down(0)",
      // calls whose locals live in their frame: recursion, parameters stepped and
      // reassigned, finals, the general rules on strings and nulls, many locals, loops
      // left by a return or a break, names of the caller unseen
      "function fact(n) return n <= 1 ? 1 : n * fact(n - 1); fact(12)",
      "function fib(n) return n < 2 ? n : fib(n - 1) + fib(n - 2); fib(15)",
      "function f(a, b) { a += b; b++; a = a * 2; return a + b; } f(3, 4)",
      "function f(a) { final k = a; k = 2; } f(1)",
      "function f(a) { final k = a + 1; return k * 2; } f(1)",
      "function f(s) { for (i in 0...3) s += 'ab'; s += 1; return s; } f('x')",
      "function f(s) { var t = s; s++; t += s; return t; } f('q')",
      "function f(a) { var b = a; b += 'y'; b += b; b += null; return a + '|' + b; } f('x')",
      "function f(a, o) { a += o; return a; } f('p', {k: 1})",
      "function f(a) { a += 2; a += 'z'; return a; } f(null)",
      "function f(a, b) { var c = a + b; return c; } f(1, null)",
      "function f(o) { var n = 1; return o.length + n; } f(null)",
      "function f(o) { var n = 2; o.x = n; } f(null)",
      "function f(a, b) return a * b; f(2)",
      "function f(n) { var a = 1; var b = 2; var c = 3; var d = 4; var e = 5; var f1 = 6; var g = 7; var h = 8;"
      " var j = 9; var k = 10; for (i in 0...n) { var m = i; k += m + a + j; } return k + b + c + d + e + f1 + g + h; "
      "} f(4)",
      "function f(n) { var s = 0; for (i in 0...n) { var d = i * 2; if (d > 6) return d + s; s += d; } return -1; }"
      " f(10) * 100 + f(2)",
      "function f(n) { var s = 0; var i = 0; while (true) { var q = i * 3; if (q > n) break; s += q; i++; } return s * "
      "10 + i; } f(20)",
      "function f(a) { var s = 0; for (x in a) { var y = x; s += y; } return s; } f([1, 2, 3]) + f('ab'.split(''))",
      "var hidden = 5; function f(a) { var hidden = a; return hidden; } f(1) * 10 + hidden",
      "function f(a) { { var x = a; } { var y = x; } return y; } f(1)",
      "function h(b) return b * 2; function g(a) return h(a) + 1; g(3)",
      "function f(i) { var n = null; return n.field + i; } f(1)",
      "function loop(n) { var s = 0; for (i in 0...n) s = s + i; return s; } loop(1000)",
      // a closure capturing a parameter or a local keeps it after the call
      "function mk(p) { var q = p + 1; return function() return p * 10 + q; } mk(2)()",
      "function mk(p) { var f = function(k) { p += k; return p; }; f(1); return f(2) * 10 + p; } mk(1)",
      // a call site that calls again the function it called last, and one that meets
      // another: counts that differ, optional parameters, functions redefined between
      // calls, closures called through a variable, callees that throw or fail
      "function add(a, ?b) return b == null ? a : a + b; var s = 0; for (i in 0...4) s = s * 10 + add(i) + add(i, 1); "
      "s",
      "var f = function(a, b) return a + b; var s = 0;"
      " for (i in 0...4) { s = s * 10 + f(i, 2); if (i == 1) f = function(a, ?b, ?c) return a * 2 + (c == null ? 0 : "
      "7); } s",
      "var f = function(a, b, c) return a; var s = 0; for (i in 0...3) { s += f(i, 1); if (i == 1) f = function(x) "
      "return x; } s",
      "var f = function(x) return x + 1; var s = 0; for (i in 0...4) { s = s * 10 + f(i); if (i == 1) f = 'text'; } s",
      "var mk = function() { var c = 0; return function(k) { c += k; return c; }; }; var f = mk(); var g = mk(); var s "
      "= 0;"
      " for (i in 0...5) s = f(i) * 100 + g(1); s",
      "var fs = [for (k in 0...3) function(x) return x * 10 + k]; var s = 0; for (i in 0...6) s += fs[i % 3](i); s",
      "function chk(x) { if (x == 3) throw 'bad ' + x; return x; } var s = 0; for (i in 0...5) s += chk(i); s",
      "function chk(x) { if (x == 3) throw 'bad'; var y = x * 2; return y; } var s = 0;"
      " for (i in 0...5) { try s += chk(i) catch (e:Dynamic) s += 100; } s",
      "function bad(o, i) { var k = i; return o.x + k; } var s = 0; for (i in 0...3) s += bad(i == 2 ? null : {x: 1}, "
      "i); s",
      "function id(x) return x; var s = 0; for (i in 0...5) s += id({ if (i == 3) break; i; }); s",
      "function two(a, b) return a * 10 + b; var s = 0; for (i in 0...3) s += two(i, two(i, 1)); s",
      "function down(n) { var m = n + 1; return down(m); } down(0)",
      "function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); var s = 0; for (i in 0...3) s += depth(100 * i); s",
      // one site calling a closure held in a variable: replaced between calls, by a
      // native function, null or a number; capturing a loop variable and a parameter
      // and writing to what it captured; recursion through it; called after its maker
      // returned; given too few or too many arguments
      "function mk(n) { var c = n; return function(k) { c += k; return c; }; } var f = mk(0); var s = 0;"
      " for (i in 0...4) { s = s * 10 + f(i % 3); if (i == 1) f = mk(5); } s + ':' + f(0)",
      "var f = function(x) return x + 1; var s = ''; for (i in 0...3) { s += f(i) + ','; f = Std.string; } s",
      "var f = function(x) return x; for (i in 0...2) { f(i); f = null; }",
      "var f = function(x) return x; for (i in 0...2) { f(i); f = 5; }",
      "var fs = []; for (i in 0...3) { var j = i * 2; fs.push(function(k) { j += k; return i * 100 + j; }); } var s = "
      "0;"
      " for (r in 0...2) for (f in fs) s += f(r); s",
      "function mk(p) { return function(k) { p = p * 2 + k; return p; }; } var f = mk(1); var s = 0; for (i in 0...3) "
      "s += f(i); s",
      "var fact = null; fact = function(n) return n <= 1 ? 1 : n * fact(n - 1); var s = 0; for (i in 0...3) s += "
      "fact(i + 3); s",
      "function mk() { var c = 10; return function(k) { c -= k; return c; }; } var f = mk(); f(1); f(2); f(3)",
      "function mk() { var c = 0; return function(a, b) return a + b + c; } var f = mk(); var s = 0; for (i in 0...2) "
      "s += f(i); s",
      "function mk() { var c = 0; return function(a) return a + c; } var f = mk(); var s = 0; for (i in 0...2) s += "
      "f(i, 1, 2); s",
      "function mk() { var c = 1; return function(a, ?b) return b == null ? a + c : a * b; } var f = mk(); var s = 0;"
      " for (i in 0...3) s = s * 10 + f(i) + (i == 2 ? f(i, 3) : 0); s",
      // one field site meeting structures that lack the field, gain it, lose it or
      // hold it under a key of their own, other objects and null
      "var os = [{a: 1}, {b: 2}, {b: 3, a: 4}, {a: 'x'}]; var s = ''; for (o in os) s += o.a + ','; s",
      "var o = {b: 1}; var s = ''; for (i in 0...3) { s += o.a + ','; if (i == 0) o.a = 5; } s",
      "var o = {a: 1, b: 2}; var s = ''; for (i in 0...3) { s += o.b + ','; Reflect.deleteField(o, 'b'); o.c = 3; } s",
      "var o = {a: 1, b: 2}; var s = 0; for (i in 0...2) { s = s * 10 + o.b; Reflect.deleteField(o, 'a'); } s",
      "var o = {}; Reflect.setField(o, 'a', 2); var s = 0; for (i in 0...3) { s += o.a; o.a = o.a * 2; o.a += 1; } s * "
      "100 + o.a",
      "var os = [{length: 1}, 'abc', [1, 2]]; var s = 0; for (o in os) s = s * 10 + o.length; s",
      "var os = [{length: 2}, [1, 2, 3], 'abcd', {b: 1}]; var s = 0.0; for (o in os) s = s * 10 + o.length * 1.5; s",
      "var os = [{a: 1}, null]; var s = 0; for (o in os) s += o.a; s",
      "var os = [{a: 1}, null]; var s = 0; for (o in os) { var n = o.a * 2; s += n; } s",
      "var os = [{a: 1}, null]; for (o in os) o.a = 2;",
      "var os = [{a: 1}, null]; for (o in os) o.a += 2;",
      "var os = [{a: 1.5}, {a: 'x'}, {b: 1}]; var s = ''; for (o in os) { o.a = o.a * 2; s += o.a + ','; } s",
      "var ps = []; for (i in 0...3) ps.push({x: i, y: -i}); var s = 0; for (p in ps) { p.x += p.y * 2; s += p.x - "
      "p.y; } s",
      // structure and array literals: values in order, errors and signals inside them,
      // closures made in them capturing the loop's variable
      "var o = {a: 1, b: missing}; o.a",
      "var a = [1, 'x', [2], {k: 3}]; a.length + ':' + a[2][0] + a[3].k",
      "var a = [1, missingItem]; a",
      "var s = 0; for (i in 0...4) { var a = [i, { if (i == 2) break; i * 10; }]; s += a[1]; } s",
      "var fs = []; for (i in 0...3) fs.push({get: function() return i}); fs[0].get() + fs[2].get() * 10",
      "var m = ['a' => 1, 'b' => 2]; m['b'] * 10 + m['a']",
      "var a = [for (i in 0...3) i * 2]; a[2]",
      // unary operators on every kind
      "var s = 'abc'; var t = true; var n = null; var x = 0; '' + -s + !t + -n + ~5 + -x + !s + -(-2147483648) + -t",
      "var f = 2.5; -f * 2",
      "-missingNumber",
      // a method replaced on a structure between calls at one site
      "var o = {f: function() return 1}; var s = 0; for (i in 0...3) { s = s * 10 + o.f(); o.f = function() return 2; "
      "} s",
      // constants stored and chosen: plain and typed locals, a condition that fails
      "var x:String = 'a'; x = 5; x",
      "var a = 1; var r = 0; for (i in 0...3) r = r * 10 + (i > 0 ? 7 : 3); r",
      "var r = missingCond > 0 ? 1 : 2; r",
      // conditions of "||" and "&&" on fields: only true, 1 and 1.0 count as true, the
      // right side only when the left leaves it open, null and signals inside
      "var o = {a: 2, b: 1.0, c: 'true', d: true}; var s = ''; if (o.a) s += 'a'; if (o.b) s += 'b'; if (o.c) s += 'c';"
      " if (o.a || o.b) s += 'or'; if (o.b && o.missing) s += 'and'; if (o.d && (o.a || o.d)) s += 'both'; s",
      "var n = 0; function bump() { n++; return true; } var o = {t: true, f: false}; if (o.t || bump()) n += 10;"
      " if (o.f && bump()) n += 100; if (o.f || bump()) n += 1000; n",
      "var o = null; if (o.a || true) 1; else 2;",
      "var os = [{hit: false}, null]; var s = 0; for (o in os) if (!o.hit && s == 0) s++; s",
      "var s = 0; for (i in 0...5) { if (({ if (i == 3) break; false; }) || i % 2 == 0) s += i; } s",
      "var t = 'ab'; var r = 0; while (t.length == 2 && r < 3) r++; if (t.length && r > 0) r = -r; r",
      // switches on constant cases: no match without a default, null, Floats equal to an
      // Int case, duplicates, Bools against numbers, texts, sparse and negative values
      "var x = 7; var r = 5; r = switch (x) { case 1: 'a'; case 2: 'b'; }; r",
      "var x = null; switch (x) { case 0: 'zero'; case 1: 'one'; default: 'other'; }",
      "var x = 2.0; switch (x) { case 1: 'one'; case 2: 'two'; default: 'other'; }",
      "var x = 2.5; switch (x) { case 2: 'two'; case 3: 'three'; default: 'other'; }",
      "var x = -0.0; switch (x) { case 0: 'zero'; default: 'other'; }",
      "var x = 1; switch (x) { case 1: 'first'; case 1: 'second'; default: 'other'; }",
      "var x = true; switch (x) { case 0: 'zero'; case 1: 'one'; default: 'other'; }",
      "var x = 'b'; switch (x) { case 'a': 1; case 'b', 'c': 2; case 'b': 3; default: 0; }",
      "var x = 3; switch (x) { case 'a': 1; default: 0; }",
      "var x = 'a'; switch (x) { case 1: 1; case 2.5: 2; case 'a': 3; default: 0; }",
      "var s = ''; for (x in [-2, 0, 5, 1000000, 0 / 0, 2147483648.0]) s += switch (x) { case -2: 'm'; case 0: 'z'; "
      "case 5: 'f'; default: '-'; }; s",
      "var x = 1000; switch (x) { case 1: 'a'; case 1000: 'b'; case 50000: 'c'; default: 'd'; }",
      "var x = 1; switch (x) { case 0: 1; case 1: missingInCase.y; }",
      "var x = 9; switch (x) {\n case 1: 'a';\n case 2: 'b'; }",
      "var x = 9; switch (x) {\n case 1: 'a';\n case 2: 'b'; }\n missingAfter",
      "var s = 0; var st = 0; for (i in 0...30) switch (st) { case 0: st = 1; case 1: st = i % 3 == 0 ? 2 : 4; case 2: "
      "s++; st = 3; case 3: st = 0; case 4: s += 2; st = 0; default: st = 0; } s",
      // numeric loops: Ints past their range, Ints and Floats mixed, a local that turns
      // into text, NaN and infinities, ranges empty or reversed, the loop variable
      // stepped in the body, elements read as numbers (out of range, null, nested, map)
      "var i = 2147483600; var s = 0; for (k in 0...100) { i = i + 1; s = (s + i * 3) % 1000; } i * 1000 + s",
      "var x = 250; while (x < 260) x = x + 1; x",
      "var x = 0; x += 0.5; var y = 0; for (i in 0...4) y = y + 0.25; x * 10 + y",
      "var x = 0; for (i in 0...6) { x = x * 2 + i; if (i == 3) x = 'a'; } x",
      "var x = 1; var s = 0; for (i in 0...4) { s = s + x * 2; x = i == 1 ? 'q' : i; } s",
      "var n = Math.NaN; var c = 0; for (i in 0...3) { if (n < i) c++; if (n >= i) c += 10; if (n != n) c += 100; } c",
      "var a = [1 / 0, -1 / 0, Math.NaN]; var c = 0; for (i in 0...3) { if (a[i] > 1e308) c += 1; if (a[i] * 0 == 0) c "
      "+= 10; } c",
      "var s = 0; for (i in 5...5) s++; for (i in 5...2) s += 10; for (i in 0...2.5) s += 100; s",
      "var s = 0; for (i in 0...5) { i += 10; s += i; } s",
      "var a = [1, 2]; var s = 0; for (i in 0...3) s += a[i] * 2; s",
      "var a = [1, 2, 'x', 4]; var s = 0; for (i in 0...4) s = s + a[i] * 2; s",
      "var m = [[1, 2], [3, 4]]; var t = 0; for (k in 0...2) t += m[k][1] * m[1][k]; t",
      "var m = [1 => 5]; var v = 0; v = m[1] + 1; v",
      "var a = [0, -1]; 1 / (a[0] * a[1])",
      "var a = [3, null, 1]; var c = 0; for (i in 0...3) if (a[i] < 2) c++; c",
      "var a = [5, 6]; var o = null; var s = 0; for (i in 0...2) s += a[i] * o.f; s",
      // recursion near the depth limit and past it, callees that throw in loops, returns
      // from inside nested loops
      "function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); depth(4990)",
      "function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); depth(5100)",
      "function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); var s = 0; for (i in 0...3) s += depth(i * 100000); s",
      "function chk(x) { if (x == 2) throw 'bad ' + x; return x; } var s = 0; for (i in 0...3) for (j in 0...3) s += "
      "chk(i + j); s",
      "function chk(x) { if (x % 3 == 2) throw x; return x; } var s = 0;"
      " for (i in 0...6) { try s += chk(i) * 10 catch (e:Dynamic) s += e; } s",
      "function find(n) { for (i in 0...n) { var j = 0; while (j < n) { if (i * j == 12) return i * 100 + j; j++; } } "
      "return -1; }"
      " find(5) * 10000 + find(2)",
      "function first(a) { for (r in a) for (x in r) if (x > 2) return x; return 0; } var s = 0;"
      " for (k in 0...3) s = s * 10 + first([[1, 2], [k + 2, 9]]); s",
      // arithmetic stored in locals as a loop body's statements: on numbers in place, on
      // a string, a null, a captured local or around a break by the general rules
      "function f() { var x = 0; var s = 'a'; for (i in 0...3) { x = x + i; s = s + i; x = x * 2; } return s + x; } "
      "f()",
      "function f() { var x = 1; var g = function() return x; for (i in 0...3) { x = x * 3; x = x + 1; } return x + "
      "g(); }"
      " f()",
      "function f() { var n = null; var x = 0; for (i in 0...2) { x = x + 1; x = n + x; } return x; } f()",
      "function f() { var x = 0; for (i in 0...10) { x = x + i; if (x > 10) break; x = x * 1.5; } return x; } f()",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

// One value of each kind the operators meet: Int, Float, text, null, Bool, and the Int
// past the boxing range.
const char* const kKinds[] = {"7", "-2.5", "'ab'", "null", "true", "300"};

TEST(CompilerTest, EveryBinaryOperatorOnEveryKindIsTheWalksOne) {
  // Each operator on names, on constants and on values no leaf holds (a call's result),
  // and deciding a condition.
  const char* ops[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", ">>>", "==", "!=",
                       "<", "<=", ">", ">=", "&&", "||"};
  for (const char* op : ops)
    for (const char* x : kKinds)
      for (const char* y : kKinds) {
        const std::string a = x, b = y, o = op;
        expectSameBothWays("var a = " + a + "; var b = " + b + "; a " + o + " b");
        expectSameBothWays(a + " " + o + " " + b);
        expectSameBothWays("function id(v) return v; id(" + a + ") " + o + " id(" + b + ")");
        expectSameBothWays("var a = " + a + "; var b = " + b + "; var r = 0; if (a " + o + " b) r = 1; r");
      }
  // The interval makes an iterator whatever its ends are.
  for (const char* x : kKinds) expectSameBothWays(std::string("var s = 0; for (i in ") + x + "...9) s += i; s");
}

TEST(CompilerTest, ComparisonsDecidingConditionsAreTheWalksOnes) {
  // Each comparison deciding an if, a while and a side of "&&", on operands of every form
  // a condition reads in its own way: a local, a constant, a captured name, an element,
  // a field and arithmetic, holding every kind.
  const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
  const char* forms[][2] = {{"a", "b"}, {"X", "Y"}, {"g", "h"}, {"l[0]", "l[1]"}, {"o.p", "o.q"}, {"(a * 1)", "(b - 0)"}};
  auto with = [](std::string text, const std::string& x, const std::string& y) {
    for (std::size_t at; (at = text.find('X')) != std::string::npos;) text.replace(at, 1, x);
    for (std::size_t at; (at = text.find('Y')) != std::string::npos;) text.replace(at, 1, y);
    return text;
  };
  for (const char* op : ops)
    for (const auto& left : forms)
      for (const auto& right : forms)
        for (const char* x : kKinds)
          for (const char* y : kKinds) {
            const std::string test = with(std::string(left[0]) + " " + op + " " + right[1], x, y);
            expectSameBothWays(with(
                "var a = X; var b = Y; var g = X; var h = Y; var seen = function() return g + h; var l = [X, Y];"
                " var o = {p: X, q: Y}; var r = 0; if (" + test + ") r = 1; while (" + test + " && r < 3) r++; r",
                x, y));
          }
}

TEST(CompilerTest, EveryCompoundAssignmentOnEveryTargetIsTheWalksOne) {
  // Each compound assignment on a local, a structure's field, an array element and a map
  // entry, of every kind, by a name, a constant, arithmetic and a call's result.
  const char* ops[] = {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>="};
  const char* targets[][2] = {
      {"var t = X;", "t"}, {"var o = {t: X};", "o.t"}, {"var a = [X];", "a[0]"}, {"var m = ['k' => X];", "m['k']"}};
  auto with = [](std::string text, const std::string& x) {
    text.replace(text.find('X'), 1, x);
    return text;
  };
  for (const char* op : ops)
    for (const auto& [declare, target] : targets)
      for (const char* x : kKinds)
        for (const char* y : kKinds) {
          const std::string head = "function id(v) return v; " + with(declare, x) + " var y = " + y + "; ";
          const std::string place = std::string(target) + " " + op + " ";
          for (const std::string& rhs : {std::string("y"), std::string(y), std::string("y * 2"), std::string("id(y)")})
            expectSameBothWays(head + "var r = (" + place + rhs + "); r + ':' + " + target);
        }
}

TEST(CompilerTest, StringsGrowInPlaceOnlyWhereNothingElseSeesIt) {
  const char* scripts[] = {
      // another name, a closure, an array holding the same text keep the old text
      "var s = 'a'; var t = s; s += 'b'; t + ':' + s",
      "var s = 'a'; var f = function() return s; s += 'b'; f() + ':' + s",
      "var s = 'a'; var l = [s]; s += 1; l[0] + ':' + s",
      // the operand replacing the local first: the text read before it is the one grown
      "var s = 'a'; s += { s = 'q'; 'x'; }; s",
      "var s = 'a'; function f() { s = 'z'; return 'y'; } s += f(); s",
      // typed, final and global strings, and texts of every kind appended
      "var s:String = 'a'; s += 1; s",
      "final s = 'a'; s += 'b'; s",
      "g = 'x';",
      "var s = ''; for (v in [1, 2.5, null, true, 'w', [1]]) s += v; s",
      "var s = ''; for (i in 0...300) s += i % 10; s.length + ':' + s.charAt(299)",
      "function f(s) { var t = s; for (i in 0...3) t += i; return s + ':' + t; } f('p')",
      // a local that stops being a string, or becomes one
      "var s = 'a'; for (i in 0...4) { s += i; if (i == 1) s = 5; } s",
      "var s = 1; for (i in 0...3) { s += 'x'; } s",
      // a local grown by itself, its text moving as it grows
      "var s = 'ab'; s += s; s += s; s",
  };
  for (const char* s : scripts) expectSameBothWays(s);
  const char* doubled = "var s = '\u00e9' + 'abcdefghijklmnopqrstuvwxyz'; for (i in 0...5) s += s;"
                        " s.length + ':' + s.charCodeAt(27 * 31) + ':' + s.substr(850)";
  expectSameBothWays(doubled);
  EXPECT_EQ(run(doubled), "String:864:233:mnopqrstuvwxyz @1");
}

TEST(CompilerTest, PushesAreTheWalksOnes) {
  // "push" of one value: on arrays named and made in place, handing back the length, on
  // what is no array (a structure's own push, text, null), with the argument changing
  // the name or stopping the loop.
  const char* scripts[] = {
      "var a = []; var n = 0; for (i in 0...300) n += a.push(i * 2); n * 1000 + a[299] + a.length",
      "var g = [[1]]; g[0].push(2); [3].push(4) * 10 + g[0].length",
      "var o = {push: function(v) return v * 2}; o.push(21)",
      "var s = 'ab'; s.push(1)",
      "var n = null; n.push(1)",
      // (the arguments go first, so b takes itself; it lets go of itself after)
      "var a = [1]; var b = [2]; a.push(a = b); var r = a.length * 10 + b.length; b.pop(); r",
      "var a = []; for (i in 0...5) a.push({ if (i == 3) break; i; }); a.length",
      "var a = []; a.push(); a.length",
      "var a = []; a.push(1, 2); a.length",
      "var a = []; a.push(missingValue);",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

TEST(CompilerTest, CountersAndSumsSteppedInPlaceAreTheWalksOnes) {
  // An own local stepped by "+=", "-=" or "*=" with a constant, another local or
  // arithmetic: Ints past the boxing range, Floats, zeros of both signs, a local or an
  // operand that is no number, the operand changing kind between rounds.
  const char* scripts[] = {
      "var j = 250; var i = 3; for (k in 0...4) { j += i; j -= 1; j *= 1; } j",
      "var t = 0; var a = [1.5, -2, 3]; for (k in 0...3) t += a[k] * a[k]; t",
      "var x = -0.0; x += 0; x *= -1; x -= 0.0; 1 / x",
      "var x = 2147483647; x += 1; x *= 2; x",
      "var x = 1; var y = 'q'; x += y; x",
      "var x = 'p'; var y = 2; x += y; x -= y; x",
      "var x = null; x += 2; x *= 3; x",
      "var x = 1; var y = 1; for (k in 0...4) { x += y; y = k == 1 ? 'z' : k; } x",
      "var x = 1.5; var n = 0 / 0; x += n; x -= 1; x",
      "var s = 0; var m = 3; s += m % 2 + m * 0.5; s -= (m - 1) * 2; s",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

TEST(CompilerTest, FieldsReadAsNumbersAreTheWalksOnes) {
  // Fields of named values in arithmetic, stores and conditions: structures of other
  // layouts at one site, a field missing or holding no number, text, arrays, null, a
  // value captured by a closure, a nested field.
  const char* scripts[] = {
      "var s = 0.0; for (o in [{x: 1, y: 2}, {y: 3, x: 4.5}, {x: 'q'}, {z: 1}]) { var v = o.x * 2 + o.y; s = s + "
      "(v == v ? 1 : 0); } s",
      "var s = 0; for (o in [[1, 2], 'abc', {length: 7}]) s = s * 10 + o.length - 1; s",
      "var b = {m: 2, v: 1.5}; var f = function() return b.m; var e = 0.0; for (i in 0...3) { e = e + b.m * b.v; b.v "
      "= b.v - b.m * 0.25; } e + f()",
      "var o = {p: {q: 3}}; o.p.q * 2 + o.p.q",
      "var n = {t: 5.0, hit: false}; var c = 0; for (f in 0...10) if (n.t - f < 2 && !n.hit) c++; c",
      "var os = [{x: 1}, null]; var s = 0; for (o in os) s = s + o.x * 2; s",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

TEST(CompilerTest, ElementsTestedAsConditionsAreTheWalksOnes) {
  // An element deciding a condition: only true, 1 and 1.0 count, out of range and Float
  // indexes, nested arrays, maps, text and null in the array's place.
  const char* scripts[] = {
      "var a = [true, 1, 1.0, 'true', null, 2, false]; var c = 0; for (k in 0...9) if (a[k]) c += k + 1; c",
      "var a = [true, false]; var i = 0.7; var c = 0; if (a[i]) c++; if (!a[i + 1]) c += 10; c",
      "var g = [[false, true]]; var c = 0; for (k in 0...2) if (g[0][k]) c += k + 1; c",
      "var m = ['a' => true]; var k = 'a'; var c = 0; if (m[k]) c++; if (m['b']) c += 10; c",
      "var s = 'ab'; var c = 0; if (s[0]) c++; c",
      "var n = null; if (n[0]) 1; else 2;",
      "var a = [true]; var s = 0; while (a[0]) { s++; if (s == 3) a = [false]; } s",
      // plain values deciding conditions: calls' results of every kind, names, a map's
      // exists, an error or a break inside the value
      "function id(v) return v; var c = 0; for (v in [true, 1, 1.0, 'true', null, 2, false]) if (id(v)) c++; c",
      "var m = ['a' => 1]; var k = 'a'; var n = 0; while (m.exists(k)) { n++; m.remove(k); } var t = 1; if (t) n += "
      "10; n",
      "if (missingFlag) 1; else 2;",
      "var s = 0; for (i in 0...5) { if ({ if (i == 3) break; i % 2 == 0; }) s += i; } s",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

TEST(CompilerTest, ElementsAtArithmeticIndexesAreTheWalksOnes) {
  // Indexes worked out by arithmetic: Ints, Floats truncated, negative, past the end,
  // NaN, a name holding text or null, maps of integer and text keys, null.
  const char* scripts[] = {
      "var a = [10, 20, 30]; var t = 3; var s = 0; for (k in 0...5) s = s * 10 + (a[t - k] == null ? 9 : a[t - k] / "
      "10); s",
      "var a = [1, 2, 3]; var x = 0.75; a[x * 2] + a[x + 1.5] * 10",
      "var a = [1, 2]; var n = 0 / 0; var q = 'x'; var z = null; a[n + 1] + ':' + a[q + 1] + ':' + a[z + 1]",
      "var m = [3 => 'c', 300 => 'h']; var i = 1; m[i + 2] + m[i * 300] + m[i - 1]",
      "var m = ['1' => 'one']; var i = 0; m[i + 1]",
      "var n = null; var i = 0; n[i + 1]",
      "var w = ['a', 'b', 'c']; var s = ''; for (i in 0...7) s += w[(i * 7) % 3]; s",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

TEST(CompilerTest, EveryNodeKindTheCompilerMakesIsTheWalksOne) {
  // Kinds not met in the other rows: metadata and type checks around a value, a do-while,
  // a ternary on values, parentheses and unary operators on results, "??".
  const char* scripts[] = {
      "var x = @keep 5; x * 2",
      "var x = @meta(1, 2) missingMeta; x",
      "var x = (5 : Int); var y = ('a' : String); x + y",
      "var n = 0; do n += 2 while (n < 7); n",
      "var n = 0; do { if (n == 1) { n = 10; continue; } n++; } while (n < 5); n",
      "var a = 3; var r = a > 2 ? a * 2 : 'no'; r",
      "function id(v) return v; -(id(3)) + ~id(2) + (!id(true) ? 1 : 0)",
      "var n = null; var m = n ?? 4; var k = 3; k ??= 9; m * 10 + k",
      "var o = {a: {b: [1, {c: 2}]}}; o.a.b[1].c + o.a.b[0]",
      "var e = []; var o = {}; e.length + Reflect.fields(o).length",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

double ticking = 0;
double tickingClock() { return ticking += 0.001; }

// A named function outside any function is a global method, which a script may not
// rebind unless it is declared dynamic; one declared inside a function is a local and
// takes a new value like any other, compiled as walked.
TEST(CompilerTest, OnlyATopLevelNamedFunctionRefusesANewValue) {
  const std::string script =
      "function f() return 1; var s = 0; for (i in 0...2) { s += f(); f = function() return 2; } s";
  EXPECT_EQ(run("\n" + script + ";\n"),
            "error test:2: Cannot rebind this method (f) : please use 'dynamic' before method declaration @2");
  EXPECT_EQ(run("\ndynamic " + script + ";\n"), "Int:3 @2");
  EXPECT_EQ(run("function body() {\n" + script + ";\n}\nbody();"), "Int:3 @2");
}

TEST(CompilerTest, NumericLoopsAreStoppedByTheWorkBudgetAsWalked) {
  // The budget's clock moves on by a millisecond at every look: each endless loop is
  // ended after about fifty checks, at the same line either way.
  runtime::WorkBudget::setClock(&tickingClock);
  const char* scripts[] = {
      "var x = 0.0;\nwhile (true) x = x * 0.5 + 1",
      "var s = 0;\nfor (i in 0...2147483647) s = (s + i * 3) % 65536",
      "var a = [1, 2]; var t = 0; var k = 0;\nwhile (k < 1) t += a[k] * a[1 - k]",
  };
  for (const char* script : scripts) {
    std::string walked, compiled, topLevel;
    {
      runtime::WorkBudget::Call call(kName, kHook);
      walked = run(std::string("\n") + script + ";\n", How::Walked);
      EXPECT_TRUE(call.ended()) << script;
    }
    {
      runtime::WorkBudget::Call call(kName, kHook);
      topLevel = run(std::string("\n") + script + ";\n");
      EXPECT_TRUE(call.ended()) << script;
    }
    {
      runtime::WorkBudget::Call call(kName, kHook);
      compiled = run(std::string("function body() {\n") + script + ";\n}\nbody();");
      EXPECT_TRUE(call.ended()) << script;
    }
    EXPECT_EQ(compiled, walked) << script;
    EXPECT_EQ(topLevel, walked) << script;
  }
  runtime::WorkBudget::setClock(nullptr);
}

// Code outside functions, where mod scripts keep their loops: the functions it defines
// read its locals (declared before or after them), closures capture them, errors name
// their lines, as walked.
TEST(CompilerTest, TheTopLevelRunsCompiledAsWalked) {
  const char* scripts[] = {
      // loops over locals at the top level, nested, with blocks holding locals
      "var n = 50; var flags = []; for (i in 0...n) flags.push(true);\n"
      "var i = 2; while (i * i < n) { if (flags[i]) { var j = i * i; while (j < n) { flags[j] = false; j += i; } }"
      " i++; }\nvar c = 0; for (k in 2...n) if (flags[k]) c++; c",
      "var g = [[1, 2], [3, 4]]; var s = 0;\n"
      "for (y in 0...2) { var row = g[y]; for (x in 0...2) s += row[x] * (y + 1); } s",
      // functions reading and writing top-level locals, one declared after them
      "var a = 5; function f() return a * 2; var b = 1; a = 7; f() + b",
      "var c = 0; function inc() c++; for (i in 0...5) inc(); c",
      "var hits = 0; var step = 2; function onBeat(n) { hits += n * step; return hits; }",
      "function f() return late; var late = 3; f()",
      "var total = 0; function add(k) { total += k; return total; } var r = 0; for (i in 0...4) r = add(i);"
      " r * 10 + total",
      // closures capturing locals of the top level and of its loops' rounds
      "var x = 1; var g = function() return x; x = 7; g()",
      "var fs = []; for (i in 0...3) { var k = i * 2; fs.push(function() return k + i); } fs[2]() * 10 + fs[0]()",
      "var base = 10; var add = function(v) return base + v; var s = 0; for (i in 0...3) s += add(i); s",
      // errors, with their lines
      "var a = 1;\nvar b = null;\nvar c = a + b.x;\nc",
      "var s = 0;\nfor (i in 0...3) {\n  s += i;\n  if (i == 2) throw 'boom' + s;\n}",
      "var s = 0;\nwhile (s < 3) s++;\nbreak;",
      "var o = {n: 1};\nfor (i in 0...2)\n  o.n = o.n + missing;",
  };
  for (const char* s : scripts) expectSameBothWays(s);
}

TEST(CompilerTest, LocalsLeftForTheHostAreTheWalksOnes) {
  // A run that ends normally drops what its blocks declared; one that ends by a return or
  // an error leaves what was in scope (which the host reads by name afterwards), and a
  // single declaration is the program itself.
  const char* scripts[] = {
      "var one = 5;",
      "for (i in 0...3) { var inner = i; }",
      "var a = 1; var b = 2; a + b;",
      "var a = 1; var b = 2; return a + b;",
      "var a = 1; for (i in 0...3) { var k = i * 2; if (i == 1) return k; } var z = 0;",
      "var a = 3; function f() return a; var s = 0; for (i in 0...3) s += f(); return s;",
      "var a = 3; var b = null; { var c = 4; b.x; }",
      "var s = 'x'; var n = 0; while (true) { n++; if (n > 2) throw s + n; }",
  };
  for (const char* s : scripts) EXPECT_EQ(run(s, How::Compiled, true), run(s, How::Walked, true)) << s;
}

TEST(CompilerTest, ABodyIsCompiledOnceForEveryFunctionValueOfIt) {
  // Function values made one after another from one declaration share its compiled
  // body, each with its own captured variables.
  EXPECT_EQ(run("function counter() { var c = 0; return function() { c++; return c; }; }\n"
                "var a = counter(); var b = counter(); a(); a(); b(); a() * 10 + b()"),
            "Int:32 @1");  // the line of the body run last
}

TEST(CompilerTest, TracesGiveTheLineOfTheCallInsideACompiledBody) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  run("function f(x) {\n  var y = x * 2;\n  trace(y);\n}\nf(4);");
  runtime::setTraceSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "test:3: 8");
}

}  // namespace
}  // namespace hscriptBase
