// Function bodies and the top level run compiled. Each script here runs twice, as a
// program and as the body of a function called once, and must give the result written
// beside it: its value, or its error at its line. The rows generated from every operator
// and every kind of operand keep their results in tests/fixtures/interp, one a line in
// the order the rows are made.
#include "hscriptBase/Compiler.h"

#include <gtest/gtest.h>

#include <fstream>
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

// A script and the result it gives.
struct Recorded {
  const char* script;
  const char* result;
};

// An interpreter on the general paths only, as class mode's is: names through resolve(),
// fields through get() and set(), operators through the table, calls through call().
class GeneralInterp : public Interp {
 public:
  GeneralInterp() { generalPathsOnly_ = true; }
};

// The value or error of the script and the line entered last; with locals, the locals
// the run left in view of its host too.
std::string run(const std::string& code, bool locals = false, bool general = false) {
  runtime::Ref<Interp> in = general ? runtime::make<GeneralInterp>() : runtime::make<Interp>();
  // Scripts change structures' fields by name through Reflect, as mods do.
  in->variables().put(Names::intern("Reflect"), Dynamic(runtime::ClassValue::find("Reflect")));
  Parser parser;
  parser.allowMetadata = true;  // (for the rows of "@meta" nodes)
  std::string out;
  try {
    auto tree = parser.parseString(code, "test");
    auto program = std::make_shared<const Program>(tree, tree->root());
    Dynamic v = in->execute(program);
    out = Tools::getType(v) + ":" + v.toString();
  } catch (...) {
    out = "error " + Interp::caughtValue().toString();
  }
  out += " @" + std::to_string(in->currentLine());
  if (locals)
    for (const auto& [name, value] : in->currentLocals()) out += " " + Names::text(name) + "=" + value.toString();
  return out;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The script on its own and as the body of a function (on the same lines) gives result,
// on the usual paths and on the general ones. (How deep recursion goes before the C++
// stack runs out depends on the build: a sanitizer's takes more of it a call, so there
// recursion near the call limit may end sooner, in a stack overflow at its line. Both
// paths of a plain build reach the limit.)
void expectRecorded(std::string script, const std::string& result) {
  if (script.back() != ';') script += ';';
  const bool nearTheLimit = script.find("depth(4990)") != std::string::npos;
  for (const std::string& code : {"\n" + script + "\n", "function body() {\n" + script + "\n}\nbody();"})
    for (bool general : {false, true}) {
      const std::string got = run(code, false, general);
      if (nearTheLimit && kSanitized && got == "error test:2: Stack overflow @2") continue;
      EXPECT_EQ(got, result) << script;
    }
}

// The results of a generated table, in the order its rows are made.
class RecordedFile {
 public:
  explicit RecordedFile(const std::string& name) : name_(name) {
    std::ifstream in(std::string(VORTA_SOURCE_DIR) + "/tests/fixtures/interp/" + name);
    for (std::string line; std::getline(in, line);) results_.push_back(line);
  }
  ~RecordedFile() { EXPECT_EQ(next_, results_.size()) << name_ << ": rows and results differ in number"; }
  void expect(const std::string& script) {
    ASSERT_LT(next_, results_.size()) << name_ << " has no result for " << script;
    expectRecorded(script, results_[next_++]);
  }

 private:
  std::string name_;
  std::vector<std::string> results_;
  std::size_t next_ = 0;
};

TEST(CompilerTest, ValuesAndErrorsAreAsRecorded) {
  const Recorded scripts[] = {
      // numbers: Ints only up to 255, every other result a Float; -0 is the Int 0
      {"var a = 200; var b = 100; a + b", "Float:300 @2"},
      {"var a = 3; var b = 4; a * b - 1", "Int:11 @2"},
      {"var x = 0.5; x * 2 - 1", "Int:0 @2"},
      {"var x = -1; x * 0", "Int:0 @2"},
      {"var a = 7; var b = 0; a % b", "Float:NaN @2"},
      {"var a = -7; var b = 2; a % b", "Int:-1 @2"},
      {"var a = -2147483648; var b = -1; a % b", "Int:0 @2"},
      {"var a = 7; var b = -1; a % b", "Int:0 @2"},
      {"var a = 9000000000; var b = 7; a % b", "Int:5 @2"},
      {"var a = 1; a / 3", "Float:0.333333333333333 @2"},
      // "%" by a constant: zero, -1, negative and fractional operands, whole Floats past
      // the Int range, NaN, and a remainder that stays past the Ints' boxing range
      {"var a = 7; a % 0", "Float:NaN @2"},
      {"var a = -7; a % 3 * 10 + a % -3", "Float:-11 @2"},
      {"var a = -6; a % 3", "Int:0 @2"},
      {"var a = -2147483648; a % -1", "Int:0 @2"},
      {"var a = 7.5; a % 2", "Float:1.5 @2"},
      {"var a = 3000000000.0; a % 7", "Int:4 @2"},
      {"var a = -3000000000.0; a % 1000", "Int:0 @2"},
      {"var x = Math.NaN; x % 5", "error test:2: Unknown variable: Math @2"},
      {"var i = 2147483647; (i + 1) % 10", "Int:8 @2"},
      {"var s = 0; for (i in 0...2000) s = (s + i * 31) % 1000; s", "Int:0 @2"},
      {"var s = 'ab'; s % 2", "Int:0 @2"},
      // arithmetic on a name that is no number takes the general rules
      {"var s = 'p'; var i = 3; s + i * 2", "String:p6 @2"},
      {"var s = null; var i = 3; i + s", "String:3null @2"},
      {"var t = true; 1 + t", "String:1true @2"},
      // comparisons in conditions and as values
      {"var a = 1; var b = 2.0; a < b ? 'y' : 'n'", "String:y @2"},
      {"var a = 'abc'; var b = 'abd'; a < b", "Bool:true @2"},
      {"var n = null; n == null", "Bool:true @2"},
      {"var a = 2; a * 2 == 4 && a + 1 > 2", "Bool:true @2"},
      {"var a = 0; a > 0 || a == 0", "Bool:true @2"},
      // stores: plain locals, arithmetic into locals, finals, globals, unknown names
      {"var s = 0; for (i in 0...10) s = s + i * i; s", "Float:285 @2"},
      {"var s = 0.0; var k = 2; s = s * k + 1; s", "Int:1 @2"},
      {"final f = 1; f = 2;", "error test:2: You cannot reassign a value to the final variable \"f\". @2"},
      {"undefinedName = 3;", "error test:2: Expected var or final for undefinedName @2"},
      {"var v = missing + 1; v", "error test:2: Unknown variable: missing @2"},
      {"var o = {a: 1}; o.a = o.a + 2; o.a", "Int:3 @2"},
      {"var a = [1, 2]; a[1] = a[0] + 5; a[1]", "Int:6 @2"},
      // counters: Ints become Floats past 255, strings take the step's text
      {"var i = 254; i++; ++i; i", "Float:256 @2"},
      {"var f = 0.5; f--; --f; f", "Float:-1.5 @2"},
      {"var s = 'a'; s++; s", "String:a1 @2"},
      {"var i = 5; var j = i++ + ++i; j * 100 + i", "Float:1207 @2"},
      {"var i = 0; var j = i--; j", "Int:0 @2"},
      {"neverDeclared++;", "error test:2: Unknown variable: neverDeclared @2"},
      {"var a = [1]; a[0]++; a[0]", "Int:2 @2"},
      // compound assignments: numbers in place, strings grow, other targets as ever
      {"var s = 1; var k = 250; s += k; s += 10; s -= 0.5; s *= 2; s", "Float:521 @2"},
      {"var s = 'x'; var n = 3; s += n; s += 'y'; s", "String:x3y @2"},
      {"var s = 2; var t = 'a'; s += t; s", "String:2a @2"},
      {"var s = 1; var o = {a: 2, b: 3}; s += o.a * o.b; s", "Int:7 @2"},
      {"var s = 1; s += missingToo; s", "error test:2: Unknown variable: missingToo @2"},
      {"var o = {a: 1}; o.a += 4; o.a", "Int:5 @2"},
      {"var s = 0; s /= 0; s", "Float:NaN @2"},
      // loops and their signals
      {"var s = 0; var i = 0; while (i < 10) { i++; if (i % 2 == 0) continue; if (i > 7) break; s += i; } s",
       "Int:16 @2"},
      {"var s = 0; for (x in [3, 4, 5]) { if (x == 4) continue; s += x; } s", "Int:8 @2"},
      {"var out = ''; for (c in 'ab'.split('')) out += c + c; out", "String:aabb @2"},
      {"var s = 0; do { s++; } while (s < 3); s", "Int:3 @2"},
      {"var s = 0; for (i in 0...5) { for (j in 0...5) { if (j > i) break; s += j; } } s", "Int:20 @2"},
      {"for (i in 0...3) { if (i == 1) return i * 10; } 99", "Int:10 @2"},
      {"break;", "error Invalid break @2"},
      // closures see the variable of their round
      {"var fs = []; for (i in 0...3) fs.push(function() return i); fs[0]() + fs[2]()", "Int:2 @2"},
      {"var c = 0; var inc = function(k) { c += k; return c; }; inc(2); inc(3); c", "Int:5 @2"},
      // switch: constant and computed cases, default, no fall-through
      {"var x = 2; switch (x) { case 1: 'one'; case 2: 'two'; default: 'other'; }", "String:two @2"},
      {"var x = 5; var k = 5; switch (x) { case 1, 2: 'low'; case k: 'k'; default: 'other'; }", "String:k @2"},
      {"var x = 'b'; switch (x) { case 'a': 1; default: 0; }", "Int:0 @2"},
      // calls: by name, through fields, with missing optional parameters, on null
      {"function add(a, ?b) return b == null ? a : a + b; add(1) + add(2, 3)", "Int:6 @2"},
      {"function two(a, b) return a; two(1)",
       "error test:2: Invalid number of parameters. Got 1, required 2 for function 'two' @2"},
      {"var a = [1, 2, 3]; a.push(4); a.length", "Int:4 @2"},
      {"var o = null; o.length", "error test:2: Invalid access to field length @2"},
      {"var n = null; n();", "error Null Object Reference @2"},
      {"var a = [3, 1]; var f = a.indexOf; f(1)", "Int:1 @2"},
      // blocks hand back their last value and drop their locals
      {"var r = { var inner = 4; inner * 2; }; r", "Int:8 @2"},
      {"{ var hidden = 1; } hidden", "error test:2: Unknown variable: hidden @2"},
      {"var a = 1; var r = { var b = 2; a = b * 3; }; r", "Int:6 @2"},
      {"var a = 1; var r = { a += 4; }; r", "Int:5 @2"},
      {"var q = 1; q = q + 6", "Int:7 @2"},
      // locals: shadowing, declarations outside blocks, loops that continue or break
      // out of blocks holding locals, loop variables reusing a name, named functions
      {"var x = 1; var r = 0; { var x = 5; x += 1; r = x; } r * 10 + x", "Int:61 @2"},
      {"function f(c) { var x = 1; if (c) var x = 2; return x; } f(false) * 10 + f(true)", "Int:12 @2"},
      {"var x = 1; if (x > 0) var y = x + 1; var z = 3; y * 10 + z", "Int:23 @2"},
      {"var s = 0; var i = 0; while (i < 6) { var a = i; i++; if (a % 2 == 0) continue; var b = a * 10; s += b + a; } "
       "s",
       "Int:99 @2"},
      {"var s = 0; for (i in 0...10) { var q = i * 2; if (q > 6) break; { var w = q + 1; s += w; } } var after = 7; s "
       "* "
       "10 + after",
       "Int:167 @2"},
      {"var i = 10; var s = 0; for (i in 0...3) s += i; s * 100 + i", "Float:310 @2"},
      {"var s = 0; for (i in { var t = 3; 0...t; }) { var d = i * 2; s += d; } s", "Int:6 @2"},
      {"var a = 1; function g(k) return k + a; var b = 2; g(b) * 10 + b", "Int:32 @2"},
      {"var a = 1; try { var b = 2; throw 'x'; } catch (e:Dynamic) { var c = 4; a += c; } var d = 3; a * 10 + d",
       "Int:53 @2"},
      {"var k = 0; var fs = []; for (i in 0...3) { var j = i * 2; fs.push(function() return j + k); } k = 10; fs[1]()",
       "Int:12 @2"},
      {"var f = function h(n) return n; var m = 5; f(m)", "Int:5 @2"},
      {"var r = 0; for (i in 0...3) { var v = i; switch (v) { case 1: { var inner = 100; r += inner; } default: r += "
       "v; "
       "} } r",
       "Int:102 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, FieldsElementsAndMapsAreAsRecorded) {
  const Recorded scripts[] = {
      // fields of named values: structures in place, engine objects through their
      // members, strings and missing values by name
      {"var o = {a: 1, b: 2}; o.a = o.a * 10 + o.b; o.b = o.a + 0.5; o.a + o.b", "Float:24.5 @2"},
      {"var o = {a: 1}; o.c = 5; o.c + o.a", "Int:6 @2"},
      {"var o = {a: 'x'}; o.a = o.a + 1; o.a", "String:x1 @2"},
      {"var o = {a: 1}; var n = o.a * o.missing; n", "Int:0 @2"},
      {"var s = 'abc'; var n = s.length * 2; n + s.length", "Int:9 @2"},
      {"var o = null; o.a = 1;", "error test:2: Invalid access to field a @2"},
      {"var o = null; var n = o.a + 1; n", "error test:2: Invalid access to field a @2"},
      {"var o = null; o.a", "error test:2: Invalid access to field a @2"},
      {"var p = {x: 1}; var f = p.x; p = {y: 2, x: 7}; f * 10 + p.x", "Int:17 @2"},
      {"{ if (true) var x = 1; } x", "error test:2: Unknown variable: x @2"},
      {"var r = 0; for (i in 0...4) { if (i % 2 == 0) { r += i; } else { r -= 1; } } r", "Int:0 @2"},
      {"var r = 0; for (i in 0...3) switch (i) { case 0: { r += 5; } case 1: r *= 2; default: { } } r", "Int:10 @2"},
      // elements: arrays and maps read and written, in the order the language reads them
      {"var g = [[1, 2], [3, 4]]; g[1][0] = g[0][1] * 10; g[1][0] + g[1][1]", "Int:24 @2"},
      {"var a = [1, 2, 3]; var s = 0; for (i in 0...3) s += a[i]; s", "Int:6 @2"},
      {"var a = [1]; a[4] = 2; a.length * 10 + a[4]", "Int:52 @2"},
      {"var a = [1]; a[-1] = 2; a.length", "Int:1 @2"},
      {"var m = ['x' => 1]; m['y'] = m['x'] + 1; m['y']", "Int:2 @2"},
      {"var n = null; n[0] = 1;", "error test:2: Invalid access to field 0 @2"},
      {"var n = null; var v = n[0]; v", "error test:2: Invalid access to field 0 @2"},
      {"var a = [1, 2]; var k = 1.7; a[k]", "Int:2 @2"},
      {"var i = 0; var a = [10, 20]; a[i++] = a[i]; a[0] * 100 + a[1] * 10 + i", "Float:1201 @2"},
      {"var s = 1; s += [5][0] * 2; s", "Int:11 @2"},
      // element writes of constants, names, elements and arithmetic, kept as they are
      {"var a = [70000, 2.5, 'x']; var i = 1; a[i] = a[0]; a[2] = a[2]; Std.string(a) + Std.isOfType(a[1], Int)",
       "error test:2: Unknown variable: Std @2"},
      {"var a = [0, 0]; var s = 'w'; var k = 0; a[k] = s; a[1] = s * 2; a[0] + a[1]", "String:w0 @2"},
      {"var a = [0]; var x = 300; var r = (a[0] = x * 2); r + a[0]", "Float:1200 @2"},
      {"var m = ['k' => 1]; var a = [0, 0]; var key = 'k'; a[0] = m[key]; m[key] = a[1]; a[0] * 10 + m['k']",
       "Int:10 @2"},
      {"var g = [[1, 2], [3, 4]]; var a = [0, 0]; var i = 1; a[i] = g[i][0] * 2 + g[0][i]; a[1]", "Int:8 @2"},
      {"var s = 1; function f() { s = 100; return 1; } s += f(); s", "Int:2 @2"},
      {"var s = 'a'; s += [1][0]; s", "String:a1 @2"},
      // elements read out of range, at Float, negative and NaN indexes, on strings
      {"var a = [1, 2]; a[5]", "null:null @2"},
      {"var a = [1, 2, 3]; var i = 1.9; a[i] += 3; a[i] * 10 + a[2.5]", "Int:53 @2"},
      {"var a = [1]; var k = -0.5; a[k] = 9; a[k] + a[0]", "Int:18 @2"},
      {"var a = [1, 2]; var n = 0 / 0; a[n] = 4; a[n]", "Int:4 @2"},
      {"var s = 'abc'; s[1]", "null:null @2"},
      // element writes that grow, or would grow too far
      {"var a = [1]; a[3] += 2; a.length * 10 + a[0]", "Int:41 @2"},
      {"var a = []; a[5000000] = 1;", "error Index 5000000 is too far past the end of an array of 0 @2"},
      {"var a = []; a[5000000] += 1;", "error Index 5000000 is too far past the end of an array of 0 @2"},
      // compound assignments and steps of elements: strings grow, null stays quiet
      {"var a = ['x']; a[0] += 'y'; a[0] += 3; a[0]", "String:xy3 @2"},
      {"var a = [1.5, 2]; a[0] *= 2; a[1] -= 0.5; a[0] + a[1]", "Float:4.5 @2"},
      {"var n = null; n[0] += 1;", "String:null1 @2"},
      {"var a = [1, 2]; a[1]--; a[0]++ + a[1] * 10 + ++a[0]", "Int:14 @2"},
      {"var g = [[1, 2], [3, 4]]; for (y in 0...2) for (x in 0...2) g[y][x] += y * 10; g[1][0] + g[1][1] + g[0][1]",
       "Int:29 @2"},
      // maps of text and integer keys: present and missing keys, Float keys, methods
      {"var m = ['a' => 1]; m['a'] += 2; m['b'] += 1; m['a'] * 10 + (m['b'] == null ? 0 : 1)", "Int:31 @2"},
      {"var m = [1 => 5]; m[1] += 1; m[1.7] += 1; m[2] = 3; m[1] * 10 + m[2]", "Int:73 @2"},
      {"var m = ['k' => 'a']; var w = 'k'; m[w] += 'b'; m[w] += 1; m[w]", "String:ab1 @2"},
      {"var m = ['a' => 0.5]; var k = 'a'; m[k] += 0.25; m[k] *= 2; m[k] -= 1; m[k]", "Float:0.5 @2"},
      {"var m = ['a' => 1]; m['a']++; --m['a']; ++m['a']", "Int:2 @2"},
      {"var m = ['a' => 1]; for (i in 0...300) if (m.exists('a')) m['a'] += 1; m.exists('zz') ? 0 : m.get('a')",
       "Float:301 @2"},
      {"var m = null; m.exists('a')", "error test:2: Invalid access to field exists @2"},
      {"var cs = [['a' => 1], [1 => 2], ['a' => 3], [4]]; var s = 0; for (c in cs) s += c.exists != null && "
       "c.exists('a') ? 1 : 10; s",
       "Int:22 @2"},
      {"var cs = [[1, 2], 'abc', [2]]; var s = 0; for (c in cs) s += c.indexOf(c == 'abc' ? 'b' : 2) + 10; s",
       "Int:32 @2"},
      {"var a = []; for (i in 0...300) a.push(i * 2); a[299] + a.length", "Float:898 @2"},
      {"var a = [1, 2]; a.nothing(1)", "error Invalid call: nothing @2"},
      {"var s = 0.0; for (i in 0...300) s += Math.abs(i - 150.5) + Math.max(i, 3) + Std.int(i / 7); s",
       "error test:2: Unknown variable: Math @2"},
      {"var cs = [Math, [1, 2], Math]; var s = 0; for (c in cs) s += c.indexOf != null ? c.indexOf(2) : c.abs(-4); s",
       "error test:2: Unknown variable: Math @2"},
      {"Math.nothing(1)", "error test:2: Unknown variable: Math @2"},
      // fields stepped in place, through the general rules, or through the registry
      {"var o = {x: 1.5, v: 2}; o.x += o.v * 0.5; o.x -= o.v; o.x *= 3; o.x", "Float:1.5 @2"},
      {"var o = {s: 'a', v: 2}; o.s += o.v * 2; o.s += o.v; o.s", "String:a42 @2"},
      {"var o = {a: 1}; o.b += 1; o.b", "String:null1 @2"},
      {"var o = {x: 1}; o.x++; ++o.x; o.x-- * 10 + o.x", "Int:32 @2"},
      {"var o = null; o.x += 1;", "error test:2: Invalid access to field x @2"},
      {"var o = null; o.x++;", "error test:2: Invalid access to field x @2"},
      {"var a = [1, 2]; a.length += 1;", "error Invalid field:length @2"},
      {"var ps = [{x: 1}, {y: 2, x: 5}]; var s = 0; for (p in ps) { p.x += 1; s += p.x; } s", "Int:8 @2"},
      // one read meets structures of other layouts, keys made by literals or by writes
      {"var a = {x: 1, y: 2}; var b = {y: 3}; b.x = 4; var s = 0; for (o in [a, b, a, b]) s = s * 10 + o.x; s",
       "Float:1414 @2"},
      {"var o = {a: 1, b: 2}; var s = o.b; Reflect.deleteField(o, 'a'); s * 10 + o.b + (o.a == null ? 100 : 0)",
       "Int:122 @2"},
      // the operand runs code that replaces or changes the container: the one read
      // first is the one written
      {"var o = {x: 1}; function f() { o = {x: 100}; return 1; } o.x += f(); o.x", "Int:100 @2"},
      {"var a = [1]; function g() { a = [50]; return 1; } a[0] += g(); a[0]", "Int:50 @2"},
      {"var m = ['a' => 1]; function h() { m.remove('a'); return 1; } m['a'] += h(); m['a']", "Int:2 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, MapsCountingAndMapMethodsAreAsRecorded) {
  const Recorded scripts[] = {
      // maps of text and integer keys: keys of other kinds normalised, NaN, a null key,
      // many keys removed and added again, in order
      {"var m = [1 => 'a']; m[1.9] = 'b'; m[-0.0] = 'z'; m.exists(1) + ':' + m[1] + m[0]", "String:true:bz @2"},
      {"var m = ['k' => 1]; m[null] = 2; m[Math.NaN] = 3; m['NaN'] + m[null] * 10 + m['k'] * 100",
       "error test:2: Unknown variable: Math @2"},
      {"var m = [0 => 0]; m[Math.NaN] = 5; m[0]", "error test:2: Unknown variable: Math @2"},
      {"var m = [0 => 0]; for (i in 0...300) m[i] = i; for (i in 0...300) if (i % 3 != 0) m.remove(i);"
       " for (i in 0...50) m[i * 7] = -i; var s = ''; for (k in m.keys()) if (k < 40) s += k + ','; s + m[98]",
       "String:0,3,6,9,12,15,18,21,24,27,30,33,36,39,7,14,28,35,-14 @2"},
      {"var m = ['' => 0]; var ws = ['a', 'b', 'c']; for (i in 0...100) { var w = ws[i % 3]; if (m.exists(w)) m[w] += "
       "1; else m[w] = 1; } m.toString()",
       "String:{ => 0, a => 34, b => 33, c => 33} @2"},
      // counting in maps: a compound step on a missing key (null + 1), integer keys over
      // and under 0 and at the ends of the Int range, Float keys past it (wrapped),
      // enough keys to grow the index many times, text keys made afresh each round
      {"var m = ['a' => 1]; m['b'] += 1; m[null] += 1; var s = ''; for (k in ['a', 'b']) s += m.exists(k) + ':' + m[k] "
       "+ ','; s",
       "String:true:1,true:null1, @2"},
      {"var m = [0 => 0]; for (i in -600...600) { var k = (i * 31) % 1000; if (m.exists(k)) m[k] += 1; else m[k] = 1; }"
       " m[0] * 1000000 + m[-31] * 1000 + m[999] + m.exists(-1000) * 7",
       "Float:1001001 @2"},
      {"var m = [0 => 0]; m[2147483647] = 1; m[-2147483648] = 2; m[4294967297.0] = 3; m[-1] += 5;"
       " m[2147483647] * 1000 + m[-2147483648] * 100 + m[1] * 10 + m.exists(-1) + m[-1]",
       "String:1230truenull5 @2"},
      {"var m = [0 => 0]; for (i in 0...5000) m[i * 64] = i; var s = 0; for (i in 0...5000) s += m.exists(i * 64) ? "
       "m[i "
       "* 64] : 1000000;"
       " s + m.exists(63) * 7",
       "Float:12497500 @2"},
      {"var m = ['' => 0]; var ws = ['ab', 'b', 'c']; for (i in 0...300) { var w = ws[i % 3] + (i % 2); m[w] += 1; "
       "m[w]++; } m.toString()",
       "String:{ => 0, ab0 => 99, b1 => 99, c0 => 99, ab1 => 99, b0 => 99, c1 => 99} @2"},
      {"var m = ['k' => 1]; var t = 'k'; t += ''; m[t] += 1; t += 'x'; m[t] = 9; m['k'] * 100 + m['kx']", "Int:209 @2"},
      // map methods whose arguments change the key or the map named at the call
      {"var m = ['a' => 1]; var k = 'a'; m.set(k, k = 'b'); k + m.exists('a') + m.exists('b')", "String:btruefalse @2"},
      {"var m = ['a' => 1]; var n = ['a' => 2]; var r = m.exists({ m = n; 'a'; }); r + ':' + m.get('a')",
       "String:true:2 @2"},
      {"var m = ['a' => 1]; var n = ['b' => 2]; var old = m; m.set('c', (m = n) != null); old.exists('c') + ':' + "
       "n.exists('c')",
       "String:false:true @2"},
      // map methods at one site: missing keys, what set and remove give back, other
      // argument counts, a structure or null met where a map was, keys converted
      {"var m = ['a' => 1]; var s = ''; for (k in ['a', 'b']) s += m.exists(k) + ',' + m.get(k) + ','; s",
       "String:true,1,false,null, @2"},
      {"var m = [1 => 'x']; var r = m.set(2, 'y'); r + ':' + m.get(2) + m.remove(1) + m.remove(1) + m.exists(1)",
       "String:null:ytruefalsefalse @2"},
      {"var m = [1 => 'x']; m.set(1.9, 'z'); m.get(1) + m.exists(1.2) + m.get(null)", "String:ztruenull @2"},
      {"var m = ['a' => 1]; m.set(3, 'n'); m.get('3') + m.get(3)", "String:nn @2"},
      {"var m = ['a' => 1]; m.get()", "null:null @2"},
      {"var m = ['a' => 1]; m.set('a')", "null:null @2"},
      {"var ms = [['a' => 1], {get: function(k) return k + '!'}, [7 => 2]]; var s = ''; for (m in ms) s += m.get('a') "
       "+ "
       "','; s",
       "String:1,a!,null, @2"},
      {"var ms = [['a' => 1], null]; var s = 0; for (m in ms) s += m.exists('a') ? 1 : 0; s",
       "error test:2: Invalid access to field exists @2"},
      {"var m = null; m.get(missingName)", "error test:2: Unknown variable: missingName @2"},
      {"var m = ['a' => 1]; m.get(missingName)", "error test:2: Unknown variable: missingName @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, OperandsOfEveryKindAndCallFramesAreAsRecorded) {
  const Recorded scripts[] = {
      // arithmetic on two leaves whose kinds are known only when it runs: Int results
      // past the boxing range, Floats, text, null and objects by the general rules
      {"function f(a, b) return a + b; f(200, 100) + ':' + f(2147483647, 1) + ':' + f(1.5, 2) + ':' + f(250, 5)",
       "String:300:2147483648:3.5:255 @2"},
      {"function f(a, b) return a - b; f(0, 2) + ':' + f(-2147483648, 1) + ':' + f(0.5, 0.25)",
       "String:-2:-2147483649:0.25 @2"},
      {"function f(a, b) return a * b; f(65536, 65536) + ':' + f(3, 0.5) + ':' + f(-1, 0)",
       "String:4294967296:1.5:0 @2"},
      {"function f(a, b) return a / b; f(1, 0) + ':' + f(7, 2) + ':' + f(-0.0, 1)", "String:Infinity:3.5:0 @2"},
      {"function f(a, b) return a < b; f(1, 2) + ':' + f(2.5, 2) + ':' + f('a', 'b') + ':' + f(null, 1)",
       "String:true:false:true:false @2"},
      {"function f(a, b) return a + b; f('s', 1) + ':' + f(1, 's') + ':' + f(null, 1) + ':' + f(1, null)",
       "String:s1:1s:null1:1null @2"},
      {"function f(a, b) return a * b; f('s', 2)", "Int:0 @2"},
      {"function f(a, b) return a - b; f({x: 1}, 2)", "Float:-2 @2"},
      {"function f(a, b) return a + b; var s = 0; for (i in 0...300) s = f(s, i) % 1000; s", "Float:850 @2"},
      // "%" by a constant on a call's result: negative, fractional and whole Floats, past
      // the Int range, text, null, NaN, a negative divisor
      {"function id(x) return x; id(-7) % 2 + ':' + id(9.5) % 2 + ':' + id(-4.0) % 2 + ':' + id(3000000000.0) % 7 + "
       "':' "
       "+ id(-2147483648) % 3",
       "String:-1:1.5:0:4:-2 @2"},
      {"function id(x) return x; id('9') % 4 + ':' + id(null) % 3 + ':' + id(1000) % -3 + ':' + id(Math.NaN) % 3 + ':' "
       "+ id(7) % 0.5",
       "error test:2: Unknown variable: Math @2"},
      {"function id(x) return x; id({}) % 3", "Int:0 @2"},
      // loop counters and locals: captured by closures, later given other kinds
      {"var fs = []; for (i in 0...3) fs.push(function() return i * 10); fs[0]() + fs[2]()", "Int:20 @2"},
      {"var s = 0; for (i in 0...5) { var t = i * 2; if (i == 3) t = 'x'; s += t; } s", "String:6x8 @2"},
      {"var t = 0; var i = 0; while (i < 10) { t = t + i; if (i == 8) t = 'end'; i++; } t", "String:end9 @2"},
      {"var i = 250; while (i < 260) i++; i", "Float:260 @2"},
      // errors and signals inside the operand
      {"var a = [1]; a[0] += missingName.x;", "error test:2: Unknown variable: missingName @2"},
      {"var n = null; var o = {x: 1}; o.x += n.y;", "error test:2: Invalid access to field y @2"},
      {"var a = [1, 2]; for (i in 0...2) a[i] += { if (i == 1) break; 5; }; a[0] * 10 + a[1]", "Int:62 @2"},
      {"var a = [0, 0, 0]; for (i in 0...10) { if (i == 5) break; a[i % 3] += i; } a[0] * 100 + a[1] * 10 + a[2]",
       "Float:352 @2"},
      // closures capturing a parameter, recursion over an array
      {"function mk(o) return function() { o.n += 1; return o.n; }; var f = mk({n: 1}); f(); f()", "Int:3 @2"},
      {"function fill(a, n) { if (n == 0) return a; a[n - 1] += n; return fill(a, n - 1); } var r = fill([0, 0, 0], "
       "3); "
       "r[0] + r[1] * 10 + r[2] * 100",
       "Float:321 @2"},
      // runaway recursion
      {"function down(n) return down(n + 1); down(0)", "error test:2: Stack overflow @2"},
      // calls whose locals live in their frame: recursion, parameters stepped and
      // reassigned, finals, the general rules on strings and nulls, many locals, loops
      // left by a return or a break, names of the caller unseen
      {"function fact(n) return n <= 1 ? 1 : n * fact(n - 1); fact(12)", "Float:479001600 @2"},
      {"function fib(n) return n < 2 ? n : fib(n - 1) + fib(n - 2); fib(15)", "Float:610 @2"},
      {"function f(a, b) { a += b; b++; a = a * 2; return a + b; } f(3, 4)", "Int:19 @2"},
      {"function f(a) { final k = a; k = 2; } f(1)",
       "error test:2: You cannot reassign a value to the final variable \"k\". @2"},
      {"function f(a) { final k = a + 1; return k * 2; } f(1)", "Int:4 @2"},
      {"function f(s) { for (i in 0...3) s += 'ab'; s += 1; return s; } f('x')", "String:xababab1 @2"},
      {"function f(s) { var t = s; s++; t += s; return t; } f('q')", "String:qq1 @2"},
      {"function f(a) { var b = a; b += 'y'; b += b; b += null; return a + '|' + b; } f('x')", "String:x|xyxynull @2"},
      {"function f(a, o) { a += o; return a; } f('p', {k: 1})", "String:p{ k : 1 } @2"},
      {"function f(a) { a += 2; a += 'z'; return a; } f(null)", "String:null2z @2"},
      {"function f(a, b) { var c = a + b; return c; } f(1, null)", "String:1null @2"},
      {"function f(o) { var n = 1; return o.length + n; } f(null)", "error test:2: Invalid access to field length @2"},
      {"function f(o) { var n = 2; o.x = n; } f(null)", "error test:2: Invalid access to field x @2"},
      {"function f(a, b) return a * b; f(2)",
       "error test:2: Invalid number of parameters. Got 1, required 2 for function 'f' @2"},
      {"function f(n) { var a = 1; var b = 2; var c = 3; var d = 4; var e = 5; var f1 = 6; var g = 7; var h = 8;"
       " var j = 9; var k = 10; for (i in 0...n) { var m = i; k += m + a + j; } return k + b + c + d + e + f1 + g + h; "
       "} f(4)",
       "Int:91 @2"},
      {"function f(n) { var s = 0; for (i in 0...n) { var d = i * 2; if (d > 6) return d + s; s += d; } return -1; }"
       " f(10) * 100 + f(2)",
       "Float:1999 @2"},
      {"function f(n) { var s = 0; var i = 0; while (true) { var q = i * 3; if (q > n) break; s += q; i++; } return s "
       "* "
       "10 + i; } f(20)",
       "Float:637 @2"},
      {"function f(a) { var s = 0; for (x in a) { var y = x; s += y; } return s; } f([1, 2, 3]) + f('ab'.split(''))",
       "String:60ab @2"},
      {"var hidden = 5; function f(a) { var hidden = a; return hidden; } f(1) * 10 + hidden", "Int:15 @2"},
      {"function f(a) { { var x = a; } { var y = x; } return y; } f(1)", "error test:2: Unknown variable: x @2"},
      {"function h(b) return b * 2; function g(a) return h(a) + 1; g(3)", "Int:7 @2"},
      {"function f(i) { var n = null; return n.field + i; } f(1)", "error test:2: Invalid access to field field @2"},
      {"function loop(n) { var s = 0; for (i in 0...n) s = s + i; return s; } loop(1000)", "Float:499500 @2"},
      // a closure capturing a parameter or a local keeps it after the call
      {"function mk(p) { var q = p + 1; return function() return p * 10 + q; } mk(2)()", "Int:23 @2"},
      {"function mk(p) { var f = function(k) { p += k; return p; }; f(1); return f(2) * 10 + p; } mk(1)", "Int:44 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, CallSitesAndFieldSitesMeetingManyValuesAreAsRecorded) {
  const Recorded scripts[] = {
      // a call site that calls again the function it called last, and one that meets
      // another: counts that differ, optional parameters, functions redefined between
      // calls, closures called through a variable, callees that throw or fail
      {"function add(a, ?b) return b == null ? a : a + b; var s = 0; for (i in 0...4) s = s * 10 + add(i) + add(i, 1); "
       "s",
       "Float:1357 @2"},
      {"var f = function(a, b) return a + b; var s = 0;"
       " for (i in 0...4) { s = s * 10 + f(i, 2); if (i == 1) f = function(a, ?b, ?c) return a * 2 + (c == null ? 0 : "
       "7); } s",
       "Float:2346 @2"},
      {"var f = function(a, b, c) return a; var s = 0; for (i in 0...3) { s += f(i, 1); if (i == 1) f = function(x) "
       "return x; } s",
       "error test:2: Invalid number of parameters. Got 2, required 3 @2"},
      {"var f = function(x) return x + 1; var s = 0; for (i in 0...4) { s = s * 10 + f(i); if (i == 1) f = 'text'; } s",
       "error Cannot call text @2"},
      {"var mk = function() { var c = 0; return function(k) { c += k; return c; }; }; var f = mk(); var g = mk(); var "
       "s "
       "= 0;"
       " for (i in 0...5) s = f(i) * 100 + g(1); s",
       "Float:1005 @2"},
      {"var fs = [for (k in 0...3) function(x) return x * 10 + k]; var s = 0; for (i in 0...6) s += fs[i % 3](i); s",
       "Int:156 @2"},
      {"function chk(x) { if (x == 3) throw 'bad ' + x; return x; } var s = 0; for (i in 0...5) s += chk(i); s",
       "error bad 3 @2"},
      {"function chk(x) { if (x == 3) throw 'bad'; var y = x * 2; return y; } var s = 0;"
       " for (i in 0...5) { try s += chk(i) catch (e:Dynamic) s += 100; } s",
       "Int:114 @2"},
      {"function bad(o, i) { var k = i; return o.x + k; } var s = 0; for (i in 0...3) s += bad(i == 2 ? null : {x: 1}, "
       "i); s",
       "error test:2: Invalid access to field x @2"},
      {"function id(x) return x; var s = 0; for (i in 0...5) s += id({ if (i == 3) break; i; }); s", "Int:3 @2"},
      {"function two(a, b) return a * 10 + b; var s = 0; for (i in 0...3) s += two(i, two(i, 1)); s", "Int:63 @2"},
      {"function down(n) { var m = n + 1; return down(m); } down(0)", "error test:2: Stack overflow @2"},
      {"function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); var s = 0; for (i in 0...3) s += depth(100 * i); s",
       "Float:300 @2"},
      // one site calling a closure held in a variable: replaced between calls, by a
      // native function, null or a number; capturing a loop variable and a parameter
      // and writing to what it captured; recursion through it; called after its maker
      // returned; given too few or too many arguments
      {"function mk(n) { var c = n; return function(k) { c += k; return c; }; } var f = mk(0); var s = 0;"
       " for (i in 0...4) { s = s * 10 + f(i % 3); if (i == 1) f = mk(5); } s + ':' + f(0)",
       "String:177:7 @2"},
      {"var f = function(x) return x + 1; var s = ''; for (i in 0...3) { s += f(i) + ','; f = Std.string; } s",
       "error test:2: Unknown variable: Std @2"},
      {"var f = function(x) return x; for (i in 0...2) { f(i); f = null; }", "error Null Object Reference @2"},
      {"var f = function(x) return x; for (i in 0...2) { f(i); f = 5; }", "error Cannot call 5 @2"},
      {"var fs = []; for (i in 0...3) { var j = i * 2; fs.push(function(k) { j += k; return i * 100 + j; }); } var s = "
       "0;"
       " for (r in 0...2) for (f in fs) s += f(r); s",
       "Float:615 @2"},
      {"function mk(p) { return function(k) { p = p * 2 + k; return p; }; } var f = mk(1); var s = 0; for (i in 0...3) "
       "s += f(i); s",
       "Int:19 @2"},
      {"var fact = null; fact = function(n) return n <= 1 ? 1 : n * fact(n - 1); var s = 0; for (i in 0...3) s += "
       "fact(i + 3); s",
       "Int:150 @2"},
      {"function mk() { var c = 10; return function(k) { c -= k; return c; }; } var f = mk(); f(1); f(2); f(3)",
       "Int:4 @2"},
      {"function mk() { var c = 0; return function(a, b) return a + b + c; } var f = mk(); var s = 0; for (i in 0...2) "
       "s += f(i); s",
       "error test:2: Invalid number of parameters. Got 1, required 2 @2"},
      {"function mk() { var c = 0; return function(a) return a + c; } var f = mk(); var s = 0; for (i in 0...2) s += "
       "f(i, 1, 2); s",
       "Int:1 @2"},
      {"function mk() { var c = 1; return function(a, ?b) return b == null ? a + c : a * b; } var f = mk(); var s = 0;"
       " for (i in 0...3) s = s * 10 + f(i) + (i == 2 ? f(i, 3) : 0); s",
       "Int:129 @2"},
      // one field site meeting structures that lack the field, gain it, lose it or
      // hold it under a key of their own, other objects and null
      {"var os = [{a: 1}, {b: 2}, {b: 3, a: 4}, {a: 'x'}]; var s = ''; for (o in os) s += o.a + ','; s",
       "String:1,null,4,x, @2"},
      {"var o = {b: 1}; var s = ''; for (i in 0...3) { s += o.a + ','; if (i == 0) o.a = 5; } s",
       "String:null,5,5, @2"},
      {"var o = {a: 1, b: 2}; var s = ''; for (i in 0...3) { s += o.b + ','; Reflect.deleteField(o, 'b'); o.c = 3; } s",
       "String:2,null,null, @2"},
      {"var o = {a: 1, b: 2}; var s = 0; for (i in 0...2) { s = s * 10 + o.b; Reflect.deleteField(o, 'a'); } s",
       "Int:22 @2"},
      {"var o = {}; Reflect.setField(o, 'a', 2); var s = 0; for (i in 0...3) { s += o.a; o.a = o.a * 2; o.a += 1; } s "
       "* "
       "100 + o.a",
       "Float:1823 @2"},
      {"var os = [{length: 1}, 'abc', [1, 2]]; var s = 0; for (o in os) s = s * 10 + o.length; s", "Int:132 @2"},
      {"var os = [{length: 2}, [1, 2, 3], 'abcd', {b: 1}]; var s = 0.0; for (o in os) s = s * 10 + o.length * 1.5; s",
       "Float:3510 @2"},
      {"var os = [{a: 1}, null]; var s = 0; for (o in os) s += o.a; s", "error test:2: Invalid access to field a @2"},
      {"var os = [{a: 1}, null]; var s = 0; for (o in os) { var n = o.a * 2; s += n; } s",
       "error test:2: Invalid access to field a @2"},
      {"var os = [{a: 1}, null]; for (o in os) o.a = 2;", "error test:2: Invalid access to field a @2"},
      {"var os = [{a: 1}, null]; for (o in os) o.a += 2;", "error test:2: Invalid access to field a @2"},
      {"var os = [{a: 1.5}, {a: 'x'}, {b: 1}]; var s = ''; for (o in os) { o.a = o.a * 2; s += o.a + ','; } s",
       "String:3,0,0, @2"},
      {"var ps = []; for (i in 0...3) ps.push({x: i, y: -i}); var s = 0; for (p in ps) { p.x += p.y * 2; s += p.x - "
       "p.y; } s",
       "Int:0 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, LiteralsSwitchesAndNumericLoopsAreAsRecorded) {
  const Recorded scripts[] = {
      // structure and array literals: values in order, errors and signals inside them,
      // closures made in them capturing the loop's variable
      {"var o = {a: 1, b: missing}; o.a", "error test:2: Unknown variable: missing @2"},
      {"var a = [1, 'x', [2], {k: 3}]; a.length + ':' + a[2][0] + a[3].k", "String:4:23 @2"},
      {"var a = [1, missingItem]; a", "error test:2: Unknown variable: missingItem @2"},
      {"var s = 0; for (i in 0...4) { var a = [i, { if (i == 2) break; i * 10; }]; s += a[1]; } s", "Int:10 @2"},
      {"var fs = []; for (i in 0...3) fs.push({get: function() return i}); fs[0].get() + fs[2].get() * 10",
       "Int:20 @2"},
      {"var m = ['a' => 1, 'b' => 2]; m['b'] * 10 + m['a']", "Int:21 @2"},
      {"var a = [for (i in 0...3) i * 2]; a[2]", "Int:4 @2"},
      // unary operators on every kind
      {"var s = 'abc'; var t = true; var n = null; var x = 0; '' + -s + !t + -n + ~5 + -x + !s + -(-2147483648) + -t",
       "String:0false0-60true2147483648-1 @2"},
      {"var f = 2.5; -f * 2", "Float:-5 @2"},
      {"-missingNumber", "error test:2: Unknown variable: missingNumber @2"},
      // a method replaced on a structure between calls at one site
      {"var o = {f: function() return 1}; var s = 0; for (i in 0...3) { s = s * 10 + o.f(); o.f = function() return 2; "
       "} s",
       "Int:122 @2"},
      // constants stored and chosen: plain and typed locals, a condition that fails
      {"var x:String = 'a'; x = 5; x", "Int:5 @2"},
      {"var a = 1; var r = 0; for (i in 0...3) r = r * 10 + (i > 0 ? 7 : 3); r", "Float:377 @2"},
      {"var r = missingCond > 0 ? 1 : 2; r", "error test:2: Unknown variable: missingCond @2"},
      // conditions of "||" and "&&" on fields: only true, 1 and 1.0 count as true, the
      // right side only when the left leaves it open, null and signals inside
      {"var o = {a: 2, b: 1.0, c: 'true', d: true}; var s = ''; if (o.a) s += 'a'; if (o.b) s += 'b'; if (o.c) s += "
       "'c';"
       " if (o.a || o.b) s += 'or'; if (o.b && o.missing) s += 'and'; if (o.d && (o.a || o.d)) s += 'both'; s",
       "String:borboth @2"},
      {"var n = 0; function bump() { n++; return true; } var o = {t: true, f: false}; if (o.t || bump()) n += 10;"
       " if (o.f && bump()) n += 100; if (o.f || bump()) n += 1000; n",
       "Float:1011 @2"},
      {"var o = null; if (o.a || true) 1; else 2;", "error test:2: Invalid access to field a @2"},
      {"var os = [{hit: false}, null]; var s = 0; for (o in os) if (!o.hit && s == 0) s++; s",
       "error test:2: Invalid access to field hit @2"},
      {"var s = 0; for (i in 0...5) { if (({ if (i == 3) break; false; }) || i % 2 == 0) s += i; } s", "Int:2 @2"},
      {"var t = 'ab'; var r = 0; while (t.length == 2 && r < 3) r++; if (t.length && r > 0) r = -r; r", "Int:3 @2"},
      // switches on constant cases: no match without a default, null, Floats equal to an
      // Int case, duplicates, Bools against numbers, texts, sparse and negative values
      {"var x = 7; var r = 5; r = switch (x) { case 1: 'a'; case 2: 'b'; }; r", "null:null @2"},
      {"var x = null; switch (x) { case 0: 'zero'; case 1: 'one'; default: 'other'; }", "String:other @2"},
      {"var x = 2.0; switch (x) { case 1: 'one'; case 2: 'two'; default: 'other'; }", "String:two @2"},
      {"var x = 2.5; switch (x) { case 2: 'two'; case 3: 'three'; default: 'other'; }", "String:other @2"},
      {"var x = -0.0; switch (x) { case 0: 'zero'; default: 'other'; }", "String:zero @2"},
      {"var x = 1; switch (x) { case 1: 'first'; case 1: 'second'; default: 'other'; }", "String:first @2"},
      {"var x = true; switch (x) { case 0: 'zero'; case 1: 'one'; default: 'other'; }", "String:one @2"},
      {"var x = 'b'; switch (x) { case 'a': 1; case 'b', 'c': 2; case 'b': 3; default: 0; }", "Int:2 @2"},
      {"var x = 3; switch (x) { case 'a': 1; default: 0; }", "Int:0 @2"},
      {"var x = 'a'; switch (x) { case 1: 1; case 2.5: 2; case 'a': 3; default: 0; }", "Int:3 @2"},
      {"var s = ''; for (x in [-2, 0, 5, 1000000, 0 / 0, 2147483648.0]) s += switch (x) { case -2: 'm'; case 0: 'z'; "
       "case 5: 'f'; default: '-'; }; s",
       "String:mzf--- @2"},
      {"var x = 1000; switch (x) { case 1: 'a'; case 1000: 'b'; case 50000: 'c'; default: 'd'; }", "String:b @2"},
      {"var x = 1; switch (x) { case 0: 1; case 1: missingInCase.y; }",
       "error test:2: Unknown variable: missingInCase @2"},
      {"var x = 9; switch (x) {\n case 1: 'a';\n case 2: 'b'; }", "null:null @4"},
      {"var x = 9; switch (x) {\n case 1: 'a';\n case 2: 'b'; }\n missingAfter",
       "error test:5: Unknown variable: missingAfter @5"},
      {"var s = 0; var st = 0; for (i in 0...30) switch (st) { case 0: st = 1; case 1: st = i % 3 == 0 ? 2 : 4; case "
       "2: "
       "s++; st = 3; case 3: st = 0; case 4: s += 2; st = 0; default: st = 0; } s",
       "Int:20 @2"},
      // numeric loops: Ints past their range, Ints and Floats mixed, a local that turns
      // into text, NaN and infinities, ranges empty or reversed, the loop variable
      // stepped in the body, elements read as numbers (out of range, null, nested, map)
      {"var i = 2147483600; var s = 0; for (k in 0...100) { i = i + 1; s = (s + i * 3) % 1000; } i * 1000 + s",
       "Float:2147483700150 @2"},
      {"var x = 250; while (x < 260) x = x + 1; x", "Float:260 @2"},
      {"var x = 0; x += 0.5; var y = 0; for (i in 0...4) y = y + 0.25; x * 10 + y", "Int:6 @2"},
      {"var x = 0; for (i in 0...6) { x = x * 2 + i; if (i == 3) x = 'a'; } x", "Int:13 @2"},
      {"var x = 1; var s = 0; for (i in 0...4) { s = s + x * 2; x = i == 1 ? 'q' : i; } s", "Int:6 @2"},
      {"var n = Math.NaN; var c = 0; for (i in 0...3) { if (n < i) c++; if (n >= i) c += 10; if (n != n) c += 100; } c",
       "error test:2: Unknown variable: Math @2"},
      {"var a = [1 / 0, -1 / 0, Math.NaN]; var c = 0; for (i in 0...3) { if (a[i] > 1e308) c += 1; if (a[i] * 0 == 0) "
       "c "
       "+= 10; } c",
       "error test:2: Unknown variable: Math @2"},
      {"var s = 0; for (i in 5...5) s++; for (i in 5...2) s += 10; for (i in 0...2.5) s += 100; s", "Int:200 @2"},
      {"var s = 0; for (i in 0...5) { i += 10; s += i; } s", "Int:60 @2"},
      {"var a = [1, 2]; var s = 0; for (i in 0...3) s += a[i] * 2; s", "Int:6 @2"},
      {"var a = [1, 2, 'x', 4]; var s = 0; for (i in 0...4) s = s + a[i] * 2; s", "Int:14 @2"},
      {"var m = [[1, 2], [3, 4]]; var t = 0; for (k in 0...2) t += m[k][1] * m[1][k]; t", "Int:22 @2"},
      {"var m = [1 => 5]; var v = 0; v = m[1] + 1; v", "Int:6 @2"},
      {"var a = [0, -1]; 1 / (a[0] * a[1])", "Float:Infinity @2"},
      {"var a = [3, null, 1]; var c = 0; for (i in 0...3) if (a[i] < 2) c++; c", "Int:1 @2"},
      {"var a = [5, 6]; var o = null; var s = 0; for (i in 0...2) s += a[i] * o.f; s",
       "error test:2: Invalid access to field f @2"},
      // recursion near the depth limit and past it, callees that throw in loops, returns
      // from inside nested loops
      {"function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); depth(4990)", "Float:4990 @2"},
      {"function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); depth(5100)", "error test:2: Stack overflow @2"},
      {"function depth(n) return n == 0 ? 0 : 1 + depth(n - 1); var s = 0; for (i in 0...3) s += depth(i * 100000); s",
       "error test:2: Stack overflow @2"},
      {"function chk(x) { if (x == 2) throw 'bad ' + x; return x; } var s = 0; for (i in 0...3) for (j in 0...3) s += "
       "chk(i + j); s",
       "error bad 2 @2"},
      {"function chk(x) { if (x % 3 == 2) throw x; return x; } var s = 0;"
       " for (i in 0...6) { try s += chk(i) * 10 catch (e:Dynamic) s += e; } s",
       "Int:87 @2"},
      {"function find(n) { for (i in 0...n) { var j = 0; while (j < n) { if (i * j == 12) return i * 100 + j; j++; } } "
       "return -1; }"
       " find(5) * 10000 + find(2)",
       "Float:3039999 @2"},
      {"function first(a) { for (r in a) for (x in r) if (x > 2) return x; return 0; } var s = 0;"
       " for (k in 0...3) s = s * 10 + first([[1, 2], [k + 2, 9]]); s",
       "Float:934 @2"},
      // arithmetic stored in locals as a loop body's statements: on numbers in place, on
      // a string, a null, a captured local or around a break by the general rules
      {"function f() { var x = 0; var s = 'a'; for (i in 0...3) { x = x + i; s = s + i; x = x * 2; } return s + x; } "
       "f()",
       "String:a0128 @2"},
      {"function f() { var x = 1; var g = function() return x; for (i in 0...3) { x = x * 3; x = x + 1; } return x + "
       "g(); }"
       " f()",
       "Int:80 @2"},
      {"function f() { var n = null; var x = 0; for (i in 0...2) { x = x + 1; x = n + x; } return x; } f()",
       "String:nullnull11 @2"},
      {"function f() { var x = 0; for (i in 0...10) { x = x + i; if (x > 10) break; x = x * 1.5; } return x; } f()",
       "Float:16.375 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

// One value of each kind the operators meet: Int, Float, text, null, Bool, and the Int
// past the boxing range.
const char* const kKinds[] = {"7", "-2.5", "'ab'", "null", "true", "300"};

TEST(CompilerTest, EveryBinaryOperatorOnEveryKindIsAsRecorded) {
  // Each operator on names, on constants and on values no leaf holds (a call's result),
  // and deciding a condition.
  const char* ops[] = {"+",   "-",  "*",  "/", "%",  "&", "|",  "^",  "<<", ">>",
                       ">>>", "==", "!=", "<", "<=", ">", ">=", "&&", "||"};
  RecordedFile recorded("operators.txt");
  for (const char* op : ops)
    for (const char* x : kKinds)
      for (const char* y : kKinds) {
        const std::string a = x, b = y, o = op;
        recorded.expect("var a = " + a + "; var b = " + b + "; a " + o + " b");
        recorded.expect(a + " " + o + " " + b);
        recorded.expect("function id(v) return v; id(" + a + ") " + o + " id(" + b + ")");
        recorded.expect("var a = " + a + "; var b = " + b + "; var r = 0; if (a " + o + " b) r = 1; r");
      }
  // The interval makes an iterator whatever its ends are.
  for (const char* x : kKinds) recorded.expect(std::string("var s = 0; for (i in ") + x + "...9) s += i; s");
}

TEST(CompilerTest, ComparisonsDecidingConditionsAreAsRecorded) {
  // Each comparison deciding an if, a while and a side of "&&", on operands of every form
  // a condition reads in its own way: a local, a constant, a captured name, an element,
  // a field and arithmetic, holding every kind.
  const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
  RecordedFile recorded("comparisons.txt");
  const char* forms[][2] = {{"a", "b"},       {"X", "Y"},     {"g", "h"},
                            {"l[0]", "l[1]"}, {"o.p", "o.q"}, {"(a * 1)", "(b - 0)"}};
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
            recorded.expect(
                with("var a = X; var b = Y; var g = X; var h = Y; var seen = function() return g + h; var l = [X, Y];"
                     " var o = {p: X, q: Y}; var r = 0; if (" +
                         test + ") r = 1; while (" + test + " && r < 3) r++; r",
                     x, y));
          }
}

TEST(CompilerTest, EveryCompoundAssignmentOnEveryTargetIsAsRecorded) {
  // Each compound assignment on a local, a structure's field, an array element and a map
  // entry, of every kind, by a name, a constant, arithmetic and a call's result.
  const char* ops[] = {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>="};
  RecordedFile recorded("compound-assignments.txt");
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
            recorded.expect(head + "var r = (" + place + rhs + "); r + ':' + " + target);
        }
}

TEST(CompilerTest, StringsGrowInPlaceOnlyWhereNothingElseSeesIt) {
  const Recorded scripts[] = {
      // another name, a closure, an array holding the same text keep the old text
      {"var s = 'a'; var t = s; s += 'b'; t + ':' + s", "String:a:ab @2"},
      {"var s = 'a'; var f = function() return s; s += 'b'; f() + ':' + s", "String:ab:ab @2"},
      {"var s = 'a'; var l = [s]; s += 1; l[0] + ':' + s", "String:a:a1 @2"},
      // the operand replacing the local first: the text read before it is the one grown
      {"var s = 'a'; s += { s = 'q'; 'x'; }; s", "String:ax @2"},
      {"var s = 'a'; function f() { s = 'z'; return 'y'; } s += f(); s", "String:ay @2"},
      // typed, final and global strings, and texts of every kind appended
      {"var s:String = 'a'; s += 1; s", "String:a1 @2"},
      {"final s = 'a'; s += 'b'; s", "String:ab @2"},
      {"g = 'x';", "error test:2: Expected var or final for g @2"},
      {"var s = ''; for (v in [1, 2.5, null, true, 'w', [1]]) s += v; s", "String:12.5nulltruew[1] @2"},
      {"var s = ''; for (i in 0...300) s += i % 10; s.length + ':' + s.charAt(299)", "String:300:9 @2"},
      {"function f(s) { var t = s; for (i in 0...3) t += i; return s + ':' + t; } f('p')", "String:p:p012 @2"},
      // a local that stops being a string, or becomes one
      {"var s = 'a'; for (i in 0...4) { s += i; if (i == 1) s = 5; } s", "Int:10 @2"},
      {"var s = 1; for (i in 0...3) { s += 'x'; } s", "String:1xxx @2"},
      // a local grown by itself, its text moving as it grows
      {"var s = 'ab'; s += s; s += s; s", "String:abababab @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
  const char* doubled =
      "var s = '\u00e9' + 'abcdefghijklmnopqrstuvwxyz'; for (i in 0...5) s += s;"
      " s.length + ':' + s.charCodeAt(27 * 31) + ':' + s.substr(850)";
  expectRecorded(doubled, "String:864:233:mnopqrstuvwxyz @2");
  EXPECT_EQ(run(doubled), "String:864:233:mnopqrstuvwxyz @1");
}

TEST(CompilerTest, PushesAreAsRecorded) {
  // "push" of one value: on arrays named and made in place, handing back the length, on
  // what is no array (a structure's own push, text, null), with the argument changing
  // the name or stopping the loop.
  const Recorded scripts[] = {
      {"var a = []; var n = 0; for (i in 0...300) n += a.push(i * 2); n * 1000 + a[299] + a.length",
       "Float:45150898 @2"},
      {"var g = [[1]]; g[0].push(2); [3].push(4) * 10 + g[0].length", "Int:22 @2"},
      {"var o = {push: function(v) return v * 2}; o.push(21)", "Int:42 @2"},
      {"var s = 'ab'; s.push(1)", "error Invalid call: String.push @2"},
      {"var n = null; n.push(1)", "error test:2: Invalid access to field push @2"},
      // (the arguments go first, so b takes itself; it lets go of itself after)
      {"var a = [1]; var b = [2]; a.push(a = b); var r = a.length * 10 + b.length; b.pop(); r", "Int:22 @2"},
      {"var a = []; for (i in 0...5) a.push({ if (i == 3) break; i; }); a.length", "Int:3 @2"},
      {"var a = []; a.push(); a.length", "Int:1 @2"},
      {"var a = []; a.push(1, 2); a.length", "Int:1 @2"},
      {"var a = []; a.push(missingValue);", "error test:2: Unknown variable: missingValue @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, CountersAndSumsSteppedInPlaceAreAsRecorded) {
  // An own local stepped by "+=", "-=" or "*=" with a constant, another local or
  // arithmetic: Ints past the boxing range, Floats, zeros of both signs, a local or an
  // operand that is no number, the operand changing kind between rounds.
  const Recorded scripts[] = {
      {"var j = 250; var i = 3; for (k in 0...4) { j += i; j -= 1; j *= 1; } j", "Float:258 @2"},
      {"var t = 0; var a = [1.5, -2, 3]; for (k in 0...3) t += a[k] * a[k]; t", "Float:15.25 @2"},
      {"var x = -0.0; x += 0; x *= -1; x -= 0.0; 1 / x", "Float:Infinity @2"},
      {"var x = 2147483647; x += 1; x *= 2; x", "Float:4294967296 @2"},
      {"var x = 1; var y = 'q'; x += y; x", "String:1q @2"},
      {"var x = 'p'; var y = 2; x += y; x -= y; x", "Float:-2 @2"},
      {"var x = null; x += 2; x *= 3; x", "Int:0 @2"},
      {"var x = 1; var y = 1; for (k in 0...4) { x += y; y = k == 1 ? 'z' : k; } x", "String:2z2 @2"},
      {"var x = 1.5; var n = 0 / 0; x += n; x -= 1; x", "Float:NaN @2"},
      {"var s = 0; var m = 3; s += m % 2 + m * 0.5; s -= (m - 1) * 2; s", "Float:-1.5 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, FieldsReadAsNumbersAreAsRecorded) {
  // Fields of named values in arithmetic, stores and conditions: structures of other
  // layouts at one site, a field missing or holding no number, text, arrays, null, a
  // value captured by a closure, a nested field.
  const Recorded scripts[] = {
      {"var s = 0.0; for (o in [{x: 1, y: 2}, {y: 3, x: 4.5}, {x: 'q'}, {z: 1}]) { var v = o.x * 2 + o.y; s = s + "
       "(v == v ? 1 : 0); } s",
       "Int:4 @2"},
      {"var s = 0; for (o in [[1, 2], 'abc', {length: 7}]) s = s * 10 + o.length - 1; s", "Int:126 @2"},
      {"var b = {m: 2, v: 1.5}; var f = function() return b.m; var e = 0.0; for (i in 0...3) { e = e + b.m * b.v; b.v "
       "= b.v - b.m * 0.25; } e + f()",
       "Int:8 @2"},
      {"var o = {p: {q: 3}}; o.p.q * 2 + o.p.q", "Int:9 @2"},
      {"var n = {t: 5.0, hit: false}; var c = 0; for (f in 0...10) if (n.t - f < 2 && !n.hit) c++; c", "Int:6 @2"},
      {"var os = [{x: 1}, null]; var s = 0; for (o in os) s = s + o.x * 2; s",
       "error test:2: Invalid access to field x @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, ElementsTestedAsConditionsAreAsRecorded) {
  // An element deciding a condition: only true, 1 and 1.0 count, out of range and Float
  // indexes, nested arrays, maps, text and null in the array's place.
  const Recorded scripts[] = {
      {"var a = [true, 1, 1.0, 'true', null, 2, false]; var c = 0; for (k in 0...9) if (a[k]) c += k + 1; c",
       "Int:6 @2"},
      {"var a = [true, false]; var i = 0.7; var c = 0; if (a[i]) c++; if (!a[i + 1]) c += 10; c", "Int:11 @2"},
      {"var g = [[false, true]]; var c = 0; for (k in 0...2) if (g[0][k]) c += k + 1; c", "Int:2 @2"},
      {"var m = ['a' => true]; var k = 'a'; var c = 0; if (m[k]) c++; if (m['b']) c += 10; c", "Int:1 @2"},
      {"var s = 'ab'; var c = 0; if (s[0]) c++; c", "Int:0 @2"},
      {"var n = null; if (n[0]) 1; else 2;", "error test:2: Invalid access to field 0 @2"},
      {"var a = [true]; var s = 0; while (a[0]) { s++; if (s == 3) a = [false]; } s", "Int:3 @2"},
      // plain values deciding conditions: calls' results of every kind, names, a map's
      // exists, an error or a break inside the value
      {"function id(v) return v; var c = 0; for (v in [true, 1, 1.0, 'true', null, 2, false]) if (id(v)) c++; c",
       "Int:3 @2"},
      {"var m = ['a' => 1]; var k = 'a'; var n = 0; while (m.exists(k)) { n++; m.remove(k); } var t = 1; if (t) n += "
       "10; n",
       "Int:11 @2"},
      {"if (missingFlag) 1; else 2;", "error test:2: Unknown variable: missingFlag @2"},
      {"var s = 0; for (i in 0...5) { if ({ if (i == 3) break; i % 2 == 0; }) s += i; } s", "Int:2 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, ElementsAtArithmeticIndexesAreAsRecorded) {
  // Indexes worked out by arithmetic: Ints, Floats truncated, negative, past the end,
  // NaN, a name holding text or null, maps of integer and text keys, null.
  const Recorded scripts[] = {
      {"var a = [10, 20, 30]; var t = 3; var s = 0; for (k in 0...5) s = s * 10 + (a[t - k] == null ? 9 : a[t - k] / "
       "10); s",
       "Float:93219 @2"},
      {"var a = [1, 2, 3]; var x = 0.75; a[x * 2] + a[x + 1.5] * 10", "Int:32 @2"},
      {"var a = [1, 2]; var n = 0 / 0; var q = 'x'; var z = null; a[n + 1] + ':' + a[q + 1] + ':' + a[z + 1]",
       "String:1:1:1 @2"},
      {"var m = [3 => 'c', 300 => 'h']; var i = 1; m[i + 2] + m[i * 300] + m[i - 1]", "String:chnull @2"},
      {"var m = ['1' => 'one']; var i = 0; m[i + 1]", "String:one @2"},
      {"var n = null; var i = 0; n[i + 1]", "error test:2: Invalid access to field 1 @2"},
      {"var w = ['a', 'b', 'c']; var s = ''; for (i in 0...7) s += w[(i * 7) % 3]; s", "String:abcabca @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, EveryNodeKindTheCompilerMakesIsAsRecorded) {
  // Kinds not met in the other rows: metadata and type checks around a value, a do-while,
  // a ternary on values, parentheses and unary operators on results, "??".
  const Recorded scripts[] = {
      {"var x = @keep 5; x * 2", "Int:10 @2"},
      {"var x = @meta(1, 2) missingMeta; x", "error test:2: Unknown variable: missingMeta @2"},
      {"var x = (5 : Int); var y = ('a' : String); x + y", "String:5a @2"},
      {"var n = 0; do n += 2 while (n < 7); n", "Int:8 @2"},
      {"var n = 0; do { if (n == 1) { n = 10; continue; } n++; } while (n < 5); n", "Int:10 @2"},
      {"var a = 3; var r = a > 2 ? a * 2 : 'no'; r", "Int:6 @2"},
      {"function id(v) return v; -(id(3)) + ~id(2) + (!id(true) ? 1 : 0)", "Float:-6 @2"},
      {"var n = null; var m = n ?? 4; var k = 3; k ?\?= 9; m * 10 + k", "Int:43 @2"},
      {"var o = {a: {b: [1, {c: 2}]}}; o.a.b[1].c + o.a.b[0]", "Int:3 @2"},
      {"var e = []; var o = {}; e.length + Reflect.fields(o).length", "Int:0 @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, TriesMapsDeclarationsAndStoresOnAnyTargetAreAsRecorded) {
  // Kinds the rows above meet seldom: try and catch around locals and loops, do-while,
  // map literals, new, coalescing stores, declarations with modifiers, imports and the
  // package, stores and steps on targets that are no names.
  const Recorded scripts[] = {
      // try and catch: locals of the body dropped on a failure, the caught value in its variable, nested tries,
      // rethrows, signals passing through
      {"function f() { var a = 1; try { var b = 2; { var c = 3; throw 'x' + b + c; } } catch (e:Dynamic) { var d = e; "
       "a = a * 10; return d + a; } return 'none'; } f()",
       "String:x2310 @2"},
      {"var s = ''; for (i in 0...3) { try { if (i == 1) throw i; s += 'ok' + i; } catch (e:Dynamic) { s += 'caught' + "
       "e; continue; } s += ';'; } s",
       "String:ok0;caught1ok2; @2"},
      {"var s = 0; try { try { throw 5; } catch (e:Dynamic) { s += e; throw e * 2; } } catch (f:Dynamic) { s += f; } s",
       "Int:15 @2"},
      {"function f() { for (i in 0...5) { try { if (i == 2) return i * 100; } catch (e:Dynamic) { } } return -1; } f()",
       "Int:200 @2"},
      {"var e = 'outer'; try { throw 'inner'; } catch (e:Dynamic) { } e", "String:outer @2"},
      {"var r = try 5 catch (e:Dynamic) 6; r", "Int:5 @2"},
      {"try { missingThing.x; } catch (e:Dynamic) { Std.string(e).indexOf('missingThing') >= 0; }",
       "error test:2: Unknown variable: Std @2"},
      {"throw {code: 7};", "error { code : 7 } @2"},
      {"var o = null; try { throw o; } catch (e:Dynamic) { e == null; }", "Bool:true @2"},
      // do-while: a body run once at least, continue and break, locals dropped each round
      {"var n = 0; var s = 0; do { n++; if (n % 2 == 0) continue; var t = n * 10; s += t; if (n > 6) break; } while (n "
       "< 10); s * 100 + n",
       "Float:16007 @2"},
      {"var n = 10; do n++ while (n < 5); n", "Int:11 @2"},
      {"do { var x = 1; } while (false); x", "error test:2: Unknown variable: x @2"},
      // maps: keys of one kind, of mixed kinds, a plain item among pairs, values in order, signals inside
      {"var m = [1 => 'a', 2 => 'b']; m[1] + m[2]", "String:ab @2"},
      {"var m = ['a' => 1, 2 => 'b'];", "error Inconsistent key types @2"},
      {"var m = ['a' => 1, 'b'];", "error => expected @2"},
      {"var log = ''; function k(x) { log += x; return x; } var m = [k('a') => k('1'), k('b') => k('2')]; log",
       "String:a1b2 @2"},
      {"var s = 0; for (i in 0...3) { var m = ['k' => { if (i == 1) continue; i; }]; s += m['k']; } s", "Int:2 @2"},
      // new: arguments in order, an unknown class, a failing constructor
      {"var a = new Array(); a.push(1); a.length", "Int:1 @2"},
      {"var x = new NoSuchClass(1, 2); x", "error test:2: Unknown variable: NoSuchClass @2"},
      // coalescing on names, fields and elements; the store only when null
      {"var o = {a: null}; o.a ?\?= 5; o.a ?\?= 6; o.a", "Int:5 @2"},
      {"var a = [null, 2]; a[0] ?\?= 3; a[1] ?\?= 4; a[0] * 10 + a[1]", "Int:32 @2"},
      {"var n = null; var k = 0; var v = n ?? { k++; 9; }; var w = 1 ?? { k++; 8; }; v * 100 + w * 10 + k",
       "Float:912 @2"},
      {"undefinedGlobal ?\?= 3;", "error test:2: Unknown variable: undefinedGlobal @2"},
      // declarations with modifiers and types, finals, public and inline names, functions
      {"var x:Int = 5; x = 'text'; x", "String:text @2"},
      {"function f() { public var inner = 1; return inner; } f()", "error test:2: Unexpected \"public\" @2"},
      {"final k:Int = 3; k", "Int:3 @2"},
      {"function outer() { inline function twice(v) return v * 2; return twice(4); } outer()", "Int:8 @2"},
      {"function outer() { function twice(v) return v * 2; twice = null; return twice; } outer()", "null:null @2"},
      {"dynamic function f() return 1; f = function() return 2; f()", "Int:2 @2"},
      // imports and the package
      {"package lower.name; 1", "Int:1 @2"},
      {"package Upper; 1", "error test:2: Package path cannot have capital letters. @2"},
      {"import Math; Math.abs(-2)", "Float:2 @2"},
      // stores and steps on targets of every kind: a field of a call's result, a nested field, parentheses, constants
      {"function mk() return {v: 1}; var o = mk(); mk().v = 5; o.v", "Int:1 @2"},
      {"var o = {p: {q: 1}}; o.p.q = o.p.q + 4; o.p.q += 2; o.p.q++; o.p.q", "Int:8 @2"},
      {"var a = 1; (a) = 2;", "error test:2: Invalid operator: = @2"},
      {"var a = 1; (a) += 2;", "error test:2: Invalid operator: += @2"},
      {"5++;", "error test:2: Invalid operator: ++ @2"},
      {"var a = 1; (a)++;", "error test:2: Unexpected \"++\" @0"},
      {"var o = {p: {q: 'x'}}; o.p.q++; o.p.q", "String:x1 @2"},
      // fields of values that are no names: results of calls, elements, literals
      {"function mk() return {v: 3, w: [4, 5]}; mk().v * 10 + mk().w[1]", "Int:35 @2"},
      {"var rows = [{n: 1}, {n: 2}]; rows[1].n * 10 + [{n: 7}][0].n", "Int:27 @2"},
      {"function mk() return null; mk().v", "error test:2: Invalid access to field v @2"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, PublicDeclarationsAreTheTopLevelsOnly) {
  // A public name is a field of the script: at the top level a global too, inside a
  // function an error.
  for (bool general : {false, true}) {
    EXPECT_EQ(run("\npublic var shared = 4; shared;\n", false, general), "Int:4 @2");
    EXPECT_EQ(run("\npublic function g() return 1; public function g() return 2;\n", false, general),
              "error test:2: Duplicate class field declaration (g). @2");
    EXPECT_EQ(run("function body() {\npublic var shared = 4; shared;\n}\nbody();", false, general),
              "error test:3: Unexpected \"public\" @3");
  }
}

double ticking = 0;
double tickingClock() { return ticking += 0.001; }

// A named function outside any function is a global method, which a script may not
// rebind unless it is declared dynamic; one declared inside a function is a local and
// takes a new value like any other.
TEST(CompilerTest, OnlyATopLevelNamedFunctionRefusesANewValue) {
  const std::string script =
      "function f() return 1; var s = 0; for (i in 0...2) { s += f(); f = function() return 2; } s";
  EXPECT_EQ(run("\n" + script + ";\n"),
            "error test:2: Cannot rebind this method (f) : please use 'dynamic' before method declaration @2");
  EXPECT_EQ(run("\ndynamic " + script + ";\n"), "Int:3 @2");
  EXPECT_EQ(run("function body() {\n" + script + ";\n}\nbody();"), "Int:3 @2");
}

TEST(CompilerTest, NumericLoopsAreStoppedByTheWorkBudget) {
  // The budget's clock moves on by a millisecond at every look: each endless loop is
  // ended after about fifty checks, at the line recorded, in a program and in a body.
  runtime::WorkBudget::setClock(&tickingClock);
  const Recorded scripts[] = {
      {"var x = 0.0;\nwhile (true) x = x * 0.5 + 1", "error test: loop ran past its work budget and was ended @3"},
      {"var s = 0;\nfor (i in 0...2147483647) s = (s + i * 3) % 65536",
       "error test: loop ran past its work budget and was ended @3"},
      {"var a = [1, 2]; var t = 0; var k = 0;\nwhile (k < 1) t += a[k] * a[1 - k]",
       "error test: loop ran past its work budget and was ended @3"},
  };
  for (const auto& [script, result] : scripts) {
    for (const std::string& code :
         {std::string("\n") + script + ";\n", std::string("function body() {\n") + script + ";\n}\nbody();"}) {
      for (bool general : {false, true}) {
        runtime::WorkBudget::Call call(kName, kHook);
        EXPECT_EQ(run(code, false, general), result) << code;
        EXPECT_TRUE(call.ended()) << code;
      }
    }
  }
  runtime::WorkBudget::setClock(nullptr);
}

// Code outside functions, where mod scripts keep their loops: the functions it defines
// read its locals (declared before or after them), closures capture them, errors name
// their lines.
TEST(CompilerTest, TheTopLevelRunsCompiled) {
  const Recorded scripts[] = {
      // loops over locals at the top level, nested, with blocks holding locals
      {"var n = 50; var flags = []; for (i in 0...n) flags.push(true);\n"
       "var i = 2; while (i * i < n) { if (flags[i]) { var j = i * i; while (j < n) { flags[j] = false; j += i; } }"
       " i++; }\nvar c = 0; for (k in 2...n) if (flags[k]) c++; c",
       "Int:15 @4"},
      {"var g = [[1, 2], [3, 4]]; var s = 0;\n"
       "for (y in 0...2) { var row = g[y]; for (x in 0...2) s += row[x] * (y + 1); } s",
       "Int:17 @3"},
      // functions reading and writing top-level locals, one declared after them
      {"var a = 5; function f() return a * 2; var b = 1; a = 7; f() + b", "Int:15 @2"},
      {"var c = 0; function inc() c++; for (i in 0...5) inc(); c", "Int:5 @2"},
      {"var hits = 0; var step = 2; function onBeat(n) { hits += n * step; return hits; }", "Function:<function> @2"},
      {"function f() return late; var late = 3; f()", "error test:2: Unknown variable: late @2"},
      {"var total = 0; function add(k) { total += k; return total; } var r = 0; for (i in 0...4) r = add(i);"
       " r * 10 + total",
       "Int:66 @2"},
      // closures capturing locals of the top level and of its loops' rounds
      {"var x = 1; var g = function() return x; x = 7; g()", "Int:7 @2"},
      {"var fs = []; for (i in 0...3) { var k = i * 2; fs.push(function() return k + i); } fs[2]() * 10 + fs[0]()",
       "Int:60 @2"},
      {"var base = 10; var add = function(v) return base + v; var s = 0; for (i in 0...3) s += add(i); s", "Int:33 @2"},
      // errors, with their lines
      {"var a = 1;\nvar b = null;\nvar c = a + b.x;\nc", "error test:4: Invalid access to field x @4"},
      {"var s = 0;\nfor (i in 0...3) {\n  s += i;\n  if (i == 2) throw 'boom' + s;\n}", "error boom3 @5"},
      {"var s = 0;\nwhile (s < 3) s++;\nbreak;", "error Invalid break @4"},
      {"var o = {n: 1};\nfor (i in 0...2)\n  o.n = o.n + missing;", "error test:4: Unknown variable: missing @4"},
  };
  for (const auto& [script, result] : scripts) expectRecorded(script, result);
}

TEST(CompilerTest, LocalsLeftForTheHostAreAsRecorded) {
  // A run that ends normally drops what its blocks declared; one that ends by a return or
  // an error leaves what was in scope (which the host reads by name afterwards), and a
  // single declaration is the program itself.
  const Recorded scripts[] = {
      {"var one = 5;", "null:null @1 one=5"},
      {"for (i in 0...3) { var inner = i; }", "null:null @1"},
      {"var a = 1; var b = 2; a + b;", "Int:3 @1"},
      {"var a = 1; var b = 2; return a + b;", "Int:3 @1 a=1 b=2"},
      {"var a = 1; for (i in 0...3) { var k = i * 2; if (i == 1) return k; } var z = 0;", "Int:2 @1 a=1 i=1 k=2"},
      {"var a = 3; function f() return a; var s = 0; for (i in 0...3) s += f(); return s;", "Int:9 @1 a=3 s=9"},
      {"var a = 3; var b = null; { var c = 4; b.x; }", "error test:1: Invalid access to field x @1 a=3 b=null c=4"},
      {"var s = 'x'; var n = 0; while (true) { n++; if (n > 2) throw s + n; }", "error x3 @1 s=x n=3"},
  };
  for (const auto& [script, result] : scripts)
    for (bool general : {false, true}) EXPECT_EQ(run(script, true, general), result) << script;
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
