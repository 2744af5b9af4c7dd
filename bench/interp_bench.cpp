// The script interpreter next to Lua 5.1 on the same programs: calls and recursion,
// integer and float loops, array reads and writes, map and object field reads and
// writes, string appends and building, fields of an engine object read through the
// registry, closures and a switch-heavy state machine. Each Lua round runs the Debian
// lua5.1 program and times only the work inside it (os.clock), so process start-up is
// not counted on either side. Both sides must give the same result, or the round fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

#include "flixel/math/FlxPoint.h"
#include "runtime/Array.h"
#include "runtime/WorkBudget.h"
#include "tea/SScript.h"

namespace {

// One benchmark written twice, once for each language, with the answer both must reach. A row runs
// as a pair: the same index picks it for the interpreter and for Lua, so the two texts have to do
// the same work and not only return the same number. Each answer is a whole number, because the
// Lua side prints its value with no decimals and the comparison is by text.
struct Program {
  // Shown as the label of the run and built into the temporary Lua file's name and command line,
  // so it should stay a plain word without spaces.
  const char* name;
  const char* script;    // defines run(); a top-level program sets result instead
  const char* lua;       // the same
  // Compared character by character with the value's text, so 6 and 6.0 would not match. Programs
  // whose sum is fractional end in Std.int or Math.floor, which leaves a whole number.
  const char* expected;  // the text of run()'s value (or of result)
};

const Program kPrograms[] = {
    {"fib27",
     "function fib(n) return n < 2 ? n : fib(n - 1) + fib(n - 2);\n"
     "function run() return fib(27);",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "function run() return fib(27) end",
     "196418"},
    {"calls",
     "function add(a, b) { return a + b; }\n"
     "function run() { var s = 0; for (i in 0...1000000) s = add(s, i) % 1000003; return s; }",
     "local function add(a, b) return a + b end\n"
     "function run() local s = 0 for i = 0, 999999 do s = add(s, i) % 1000003 end return s end",
     "6"},
    {"intLoop",
     "function run() { var s = 0; var i = 0; while (i < 1000000) { s = (s + i * 3) % 65536; i++; } return s; }",
     "function run() local s = 0 local i = 0 while i < 1000000 do s = (s + i * 3) % 65536 i = i + 1 end return s end",
     "46240"},
    {"floatLoop",
     "function run() { var x = 0.0; var y = 1.5; for (i in 0...1000000) { x = x * 0.5 + y; y = y * 0.999 + 0.001; }"
     " return Std.int(x * 1000); }",
     "function run() local x = 0.0 local y = 1.5 for i = 0, 999999 do x = x * 0.5 + y y = y * 0.999 + 0.001 end"
     " return math.floor(x * 1000) end",
     "2000"},
    {"stringAppend", "function run() { var s = ''; for (i in 0...50000) s += 'ab'; return s.length; }",
     "function run() local s = '' for i = 0, 49999 do s = s .. 'ab' end return #s end", "100000"},
    {"stringBuild",
     "function run() { var parts = []; for (i in 0...100000) parts.push('p' + i); return parts.join('').length; }",
     "function run() local t = {} for i = 0, 99999 do t[#t + 1] = 'p' .. i end return #table.concat(t) end", "588890"},
    {"arrayPushRead",
     "function run() { var a = []; for (i in 0...1000000) a.push(i); var s = 0;"
     " for (i in 0...1000000) s += a[i]; return s; }",
     "function run() local a = {} for i = 0, 999999 do a[#a + 1] = i end local s = 0"
     " for i = 0, 999999 do s = s + a[i + 1] end return s end",
     "499999500000"},
    {"grid",
     "function run() { var n = 700; var g = [];"
     " for (y in 0...n) { var row = []; for (x in 0...n) row.push(0); g.push(row); }"
     " for (y in 0...n) for (x in 0...n) g[y][x] = (x * y) % 7;"
     " var s = 0; for (y in 0...n) for (x in 0...n) s += g[y][x]; return s; }",
     "function run() local n = 700 local g = {}"
     " for y = 1, n do local row = {} for x = 1, n do row[#row + 1] = 0 end g[#g + 1] = row end"
     " for y = 0, n - 1 do for x = 0, n - 1 do g[y + 1][x + 1] = (x * y) % 7 end end"
     " local s = 0 for y = 1, n do for x = 1, n do s = s + g[y][x] end end return s end",
     "1260000"},
    {"stringMap",
     "function run() { var m = ['' => 0]; for (i in 0...100000) m['k' + i] = i; var s = 0;"
     " for (i in 0...100000) s += m['k' + i]; return s; }",
     "function run() local m = {} for i = 0, 99999 do m['k' .. i] = i end local s = 0"
     " for i = 0, 99999 do s = s + m['k' .. i] end return s end",
     "4999950000"},
    {"objectFields",
     "function run() { var o = {a: 0, b: 1}; for (i in 0...1000000) { o.a = o.a + o.b; o.b = (o.b + 1) % 100; }"
     " return o.a; }",
     "function run() local o = {a = 0, b = 1} for i = 0, 999999 do o.a = o.a + o.b o.b = (o.b + 1) % 100 end"
     " return o.a end",
     "49500000"},
    {"engineFields",
     // The host sets `point`, an engine point read through its registered fields; Lua
     // reads a table standing for it behind a metatable, as a binding of a host object would.
     "function run() { var p = point; var s = 0.0; for (i in 0...1000000) s += p.x * p.y;"
     " return Std.int(s); }",
     "local fields = {x = 3, y = 4}\n"
     "function run() local p = setmetatable({}, {__index = fields}) local s = 0.0"
     " for i = 0, 999999 do s = s + p.x * p.y end return math.floor(s) end",
     "12000000"},
    {"closures",
     "function counter() { var c = 0; return function(k) { c += k; return c; }; }\n"
     "function run() { var f = counter(); var s = 0; for (i in 0...1000000) s = f(i % 3); return s; }",
     "local function counter() local c = 0 return function(k) c = c + k return c end end\n"
     "function run() local f = counter() local s = 0 for i = 0, 999999 do s = f(i % 3) end return s end",
     "999999"},
    {"stateMachine",
     "function run() { var state = 0; var count = 0; for (i in 0...1000000) { switch (state) {"
     " case 0: state = 1;"
     " case 1: state = i % 3 == 0 ? 2 : 4;"
     " case 2: count++; state = 3;"
     " case 3: state = 0;"
     " case 4: count += 2; state = 0;"
     " default: state = 0; } } return count; }",
     "function run() local state = 0 local count = 0 for i = 0, 999999 do"
     " if state == 0 then state = 1"
     " elseif state == 1 then if i % 3 == 0 then state = 2 else state = 4 end"
     " elseif state == 2 then count = count + 1 state = 3"
     " elseif state == 3 then state = 0"
     " elseif state == 4 then count = count + 2 state = 0"
     " else state = 0 end end return count end",
     "666666"},
    // The kinds mod scripts are made of: nested arrays, a big array, a sort in place,
    // fields of anonymous objects, map counting and a frame loop over note records.
    {"matrixProduct",
     "function run() { var n = 120; var a = []; var b = [];"
     " for (i in 0...n) { var ra = []; var rb = []; for (j in 0...n) { ra.push((i + j) % 10); rb.push((i * j) % 10); }"
     " a.push(ra); b.push(rb); }"
     " var s = 0; for (i in 0...n) { var ai = a[i]; for (j in 0...n) { var t = 0;"
     " for (k in 0...n) t += ai[k] * b[k][j]; s += t % 1000; } } return s; }",
     "function run() local n = 120 local a = {} local b = {}"
     " for i = 0, n - 1 do local ra = {} local rb = {} for j = 0, n - 1 do ra[#ra + 1] = (i + j) % 10"
     " rb[#rb + 1] = (i * j) % 10 end a[#a + 1] = ra b[#b + 1] = rb end"
     " local s = 0 for i = 1, n do local ai = a[i] for j = 1, n do local t = 0"
     " for k = 1, n do t = t + ai[k] * b[k][j] end s = s + t % 1000 end end return s end",
     "6926400"},
    {"sieve",
     "function run() { var n = 1000000; var s = []; for (i in 0...n + 1) s.push(true); s[0] = false; s[1] = false;"
     " var i = 2; while (i * i <= n) { if (s[i]) { var j = i * i; while (j <= n) { s[j] = false; j += i; } } i++; }"
     " var c = 0; for (k in 0...n + 1) if (s[k]) c++; return c; }",
     "function run() local n = 1000000 local s = {} for i = 1, n + 1 do s[i] = true end s[1] = false s[2] = false"
     " local i = 2 while i * i <= n do if s[i + 1] then local j = i * i while j <= n do s[j + 1] = false j = j + i end"
     " end i = i + 1 end local c = 0 for k = 1, n + 1 do if s[k] then c = c + 1 end end return c end",
     "78498"},
    {"sortInPlace",
     "function qs(a, lo, hi) { while (lo < hi) { var p = a[(lo + hi) >> 1]; var i = lo; var j = hi;"
     " while (i <= j) { while (a[i] < p) i++; while (a[j] > p) j--;"
     " if (i <= j) { var t = a[i]; a[i] = a[j]; a[j] = t; i++; j--; } }"
     " if (j - lo < hi - i) { qs(a, lo, j); lo = i; } else { qs(a, i, hi); hi = j; } } }\n"
     "function run() { var n = 200000; var a = []; var x = 1; for (i in 0...n) { x = (x * 75 + 74) % 65537; a.push(x); }"
     " qs(a, 0, n - 1); for (i in 1...n) if (a[i - 1] > a[i]) return -1;"
     " return a[0] + a[n >> 1] * 7 + a[n - 1] * 13; }",
     "local function qs(a, lo, hi) while lo < hi do local p = a[math.floor((lo + hi) / 2)] local i = lo local j = hi"
     " while i <= j do while a[i] < p do i = i + 1 end while a[j] > p do j = j - 1 end"
     " if i <= j then local t = a[i] a[i] = a[j] a[j] = t i = i + 1 j = j - 1 end end"
     " if j - lo < hi - i then qs(a, lo, j) lo = i else qs(a, i, hi) hi = j end end end\n"
     "function run() local n = 200000 local a = {} local x = 1 for i = 1, n do x = (x * 75 + 74) % 65537 a[i] = x end"
     " qs(a, 1, n) for i = 2, n do if a[i - 1] > a[i] then return -1 end end"
     " return a[1] + a[n / 2 + 1] * 7 + a[n] * 13 end",
     "1081345"},
    {"physicsFields",
     "function run() { var ps = []; for (i in 0...1000) ps.push({x: i * 1.0, y: 0.0, vx: (i % 7) - 3.0, vy: 0.0});"
     " for (step in 0...1000) for (p in ps) { p.vy += 0.5; p.x += p.vx * 0.016; p.y += p.vy * 0.016;"
     " if (p.y > 100) { p.y = 100; p.vy = -p.vy * 0.8; } }"
     " var s = 0.0; for (p in ps) s += p.x + p.y; return Std.int(s); }",
     "function run() local ps = {} for i = 0, 999 do ps[#ps + 1] = {x = i * 1.0, y = 0.0, vx = (i % 7) - 3.0, vy = 0.0} end"
     " for step = 0, 999 do for k = 1, #ps do local p = ps[k] p.vy = p.vy + 0.5 p.x = p.x + p.vx * 0.016"
     " p.y = p.y + p.vy * 0.016 if p.y > 100 then p.y = 100 p.vy = -p.vy * 0.8 end end end"
     " local s = 0.0 for k = 1, #ps do local p = ps[k] s = s + p.x + p.y end return math.floor(s) end",
     "598536"},
    {"mapCounting",
     "function run() { var words = ['note', 'beat', 'step', 'hold', 'miss', 'sick', 'good', 'bad'];"
     " var sm = ['' => 0]; var im = [0 => 0];"
     " for (i in 0...1000000) { var w = words[(i * 7) % 8]; if (sm.exists(w)) sm[w] += 1; else sm[w] = 1;"
     " var k = (i * 31) % 1000; if (im.exists(k)) im[k] += 1; else im[k] = 1; }"
     " return sm['note'] * 1000 + im[7]; }",
     "function run() local words = {'note', 'beat', 'step', 'hold', 'miss', 'sick', 'good', 'bad'}"
     " local sm = {} local im = {}"
     " for i = 0, 999999 do local w = words[(i * 7) % 8 + 1] if sm[w] then sm[w] = sm[w] + 1 else sm[w] = 1 end"
     " local k = (i * 31) % 1000 if im[k] then im[k] = im[k] + 1 else im[k] = 1 end end"
     " return sm['note'] * 1000 + im[7] end",
     "125001000"},
    {"noteFrames",
     "function run() { var notes = [];"
     " for (i in 0...2000) notes.push({strumTime: i * 50.0, lane: i % 4, hit: false, tooLate: false, y: 0.0});"
     " var hits = 0; var misses = 0;"
     " for (frame in 0...600) { var songPos = frame * 1000 / 6;"
     " for (n in notes) { if (n.hit || n.tooLate) continue; n.y = (n.strumTime - songPos) * 0.45;"
     " if (n.strumTime - songPos < -166) { n.tooLate = true; misses++; }"
     " else if (n.lane != 3 && Math.abs(n.strumTime - songPos) < 10) { n.hit = true; hits++; } } }"
     " return hits * 10000 + misses; }",
     "function run() local notes = {}"
     " for i = 0, 1999 do notes[#notes + 1] = {strumTime = i * 50.0, lane = i % 4, hit = false, tooLate = false, y = 0.0} end"
     " local hits = 0 local misses = 0"
     " for frame = 0, 599 do local songPos = frame * 1000 / 6"
     " for k = 1, #notes do local n = notes[k] if not (n.hit or n.tooLate) then n.y = (n.strumTime - songPos) * 0.45"
     " if n.strumTime - songPos < -166 then n.tooLate = true misses = misses + 1"
     " elseif n.lane ~= 3 and math.abs(n.strumTime - songPos) < 10 then n.hit = true hits = hits + 1 end end end end"
     " return hits * 10000 + misses end",
     "2001794"},
};
// Taken from the table itself, so a new row is benchmarked on both sides with no other edit; the
// registrations at the end of the file count up to it.
constexpr int kProgramCount = int(std::size(kPrograms));

// Programs that run as plain top-level text and leave their answer in `result`, which in the Lua
// texts is a global while the working variables are local. Quicksort keeps its pending ranges on a
// stack of its own: it pushes the larger part and goes on with the smaller, so the stack stays
// shallow. Its `ok` factor turns the answer into 0 when the list is out of order. mapCounting runs
// 3,000,000 rounds here, giving 375000 * 1000 + 3000 = 375003000.
const Program kTopLevel[] = {
    {"sieve",
     "var n = 2000000; var s = []; for (i in 0...n + 1) s.push(true); s[0] = false; s[1] = false;\n"
     "var i = 2; while (i * i <= n) { if (s[i]) { var j = i * i; while (j <= n) { s[j] = false; j += i; } } i++; }\n"
     "var c = 0; for (k in 0...n + 1) if (s[k]) c++;\n"
     "result = c;",
     "local n = 2000000 local s = {} for i = 1, n + 1 do s[i] = true end s[1] = false s[2] = false\n"
     "local i = 2 while i * i <= n do if s[i + 1] then local j = i * i while j <= n do s[j + 1] = false j = j + i end end i = i + 1 end\n"
     "local c = 0 for k = 1, n + 1 do if s[k] then c = c + 1 end end\n"
     "result = c",
     "148933"},
    {"matrixProduct",
     "var n = 240; var a = []; var b = [];\n"
     "for (i in 0...n) { var ra = []; var rb = []; for (j in 0...n) { ra.push((i + j) % 10); rb.push((i * j) % 10); } a.push(ra); b.push(rb); }\n"
     "var s = 0; for (i in 0...n) { var ai = a[i]; for (j in 0...n) { var t = 0; for (k in 0...n) t += ai[k] * b[k][j]; s += t % 1000; } }\n"
     "result = s;",
     "local n = 240 local a = {} local b = {}\n"
     "for i = 0, n - 1 do local ra = {} local rb = {} for j = 0, n - 1 do ra[#ra + 1] = (i + j) % 10 rb[#rb + 1] = (i * j) % 10 end a[#a + 1] = ra b[#b + 1] = rb end\n"
     "local s = 0 for i = 1, n do local ai = a[i] for j = 1, n do local t = 0 for k = 1, n do t = t + ai[k] * b[k][j] end s = s + t % 1000 end end\n"
     "result = s",
     "31795200"},
    {"quicksort",
     "var n = 300000; var a = []; var x = 1; for (i in 0...n) { x = (x * 75 + 74) % 65537; a.push(x); }\n"
     "var stack = [0, n - 1]; var top = 2;\n"
     "while (top > 0) { var hi = stack[top - 1]; var lo = stack[top - 2]; top -= 2;\n"
     " while (lo < hi) { var p = a[(lo + hi) >> 1]; var i = lo; var j = hi;\n"
     "  while (i <= j) { while (a[i] < p) i++; while (a[j] > p) j--;\n"
     "   if (i <= j) { var t = a[i]; a[i] = a[j]; a[j] = t; i++; j--; } }\n"
     "  if (j - lo < hi - i) { stack[top] = i; stack[top + 1] = hi; top += 2; hi = j; }\n"
     "  else { stack[top] = lo; stack[top + 1] = j; top += 2; lo = i; } } }\n"
     "var ok = 1; for (i in 1...n) if (a[i - 1] > a[i]) ok = 0;\n"
     "result = ok * (a[0] + a[n >> 1] * 7 + a[n - 1] * 13);",
     "local n = 300000 local a = {} local x = 1 for i = 1, n do x = (x * 75 + 74) % 65537 a[i] = x end\n"
     "local stack = {1, n} local top = 2\n"
     "while top > 0 do local hi = stack[top] local lo = stack[top - 1] top = top - 2\n"
     " while lo < hi do local p = a[math.floor((lo + hi) / 2)] local i = lo local j = hi\n"
     "  while i <= j do while a[i] < p do i = i + 1 end while a[j] > p do j = j - 1 end\n"
     "   if i <= j then local t = a[i] a[i] = a[j] a[j] = t i = i + 1 j = j - 1 end end\n"
     "  if j - lo < hi - i then stack[top + 1] = i stack[top + 2] = hi top = top + 2 hi = j\n"
     "  else stack[top + 1] = lo stack[top + 2] = j top = top + 2 lo = i end end end\n"
     "local ok = 1 for i = 2, n do if a[i - 1] > a[i] then ok = 0 end end\n"
     "result = ok * (a[1] + a[n / 2 + 1] * 7 + a[n] * 13)",
     "1081359"},
    {"nBody",
     "var bodies = []; for (i in 0...80) bodies.push({x: i * 1.5, y: (i % 7) * 2.0, z: (i % 3) * 1.0, vx: 0.0, vy: 0.0, vz: 0.0, m: 1.0 + (i % 5)});\n"
     "var count = bodies.length;\n"
     "for (step in 0...300) {\n"
     " for (i in 0...count) { var b = bodies[i];\n"
     "  for (j in i + 1...count) { var o = bodies[j];\n"
     "   var dx = b.x - o.x; var dy = b.y - o.y; var dz = b.z - o.z;\n"
     "   var d2 = dx * dx + dy * dy + dz * dz + 0.01; var mag = 0.001 / (d2 * Math.sqrt(d2));\n"
     "   b.vx = b.vx - dx * o.m * mag; b.vy = b.vy - dy * o.m * mag; b.vz = b.vz - dz * o.m * mag;\n"
     "   o.vx = o.vx + dx * b.m * mag; o.vy = o.vy + dy * b.m * mag; o.vz = o.vz + dz * b.m * mag; } }\n"
     " for (b in bodies) { b.x = b.x + b.vx * 0.01; b.y = b.y + b.vy * 0.01; b.z = b.z + b.vz * 0.01; } }\n"
     "var e = 0.0; for (b in bodies) e = e + b.m * (b.vx * b.vx + b.vy * b.vy + b.vz * b.vz) + b.x;\n"
     "result = Math.floor(e * 1000);",
     "local bodies = {} for i = 0, 79 do bodies[#bodies + 1] = {x = i * 1.5, y = (i % 7) * 2.0, z = (i % 3) * 1.0, vx = 0.0, vy = 0.0, vz = 0.0, m = 1.0 + (i % 5)} end\n"
     "local count = #bodies\n"
     "for step = 1, 300 do\n"
     " for i = 1, count do local b = bodies[i]\n"
     "  for j = i + 1, count do local o = bodies[j]\n"
     "   local dx = b.x - o.x local dy = b.y - o.y local dz = b.z - o.z\n"
     "   local d2 = dx * dx + dy * dy + dz * dz + 0.01 local mag = 0.001 / (d2 * math.sqrt(d2))\n"
     "   b.vx = b.vx - dx * o.m * mag b.vy = b.vy - dy * o.m * mag b.vz = b.vz - dz * o.m * mag\n"
     "   o.vx = o.vx + dx * b.m * mag o.vy = o.vy + dy * b.m * mag o.vz = o.vz + dz * b.m * mag end end\n"
     " for i = 1, count do local b = bodies[i] b.x = b.x + b.vx * 0.01 b.y = b.y + b.vy * 0.01 b.z = b.z + b.vz * 0.01 end end\n"
     "local e = 0.0 for i = 1, count do local b = bodies[i] e = e + b.m * (b.vx * b.vx + b.vy * b.vy + b.vz * b.vz) + b.x end\n"
     "result = math.floor(e * 1000)",
     "4749230"},
    {"mapCounting",
     "var words = ['note', 'beat', 'step', 'hold', 'miss', 'sick', 'good', 'bad'];\n"
     "var sm = ['' => 0]; var im = [0 => 0];\n"
     "for (i in 0...3000000) { var w = words[(i * 7) % 8]; if (sm.exists(w)) sm[w] += 1; else sm[w] = 1;\n"
     " var k = (i * 31) % 1000; if (im.exists(k)) im[k] += 1; else im[k] = 1; }\n"
     "result = sm['note'] * 1000 + im[7];",
     "local words = {'note', 'beat', 'step', 'hold', 'miss', 'sick', 'good', 'bad'}\n"
     "local sm = {} local im = {}\n"
     "for i = 0, 2999999 do local w = words[(i * 7) % 8 + 1] if sm[w] then sm[w] = sm[w] + 1 else sm[w] = 1 end\n"
     " local k = (i * 31) % 1000 if im[k] then im[k] = im[k] + 1 else im[k] = 1 end end\n"
     "result = sm['note'] * 1000 + im[7]",
     "375003000"},
    {"noteFrames",
     "var notes = [];\n"
     "for (i in 0...4000) notes.push({strumTime: i * 50.0, lane: i % 4, hit: false, tooLate: false, y: 0.0});\n"
     "var hits = 0; var misses = 0;\n"
     "for (frame in 0...1200) { var songPos = frame * 1000 / 6;\n"
     " for (n in notes) { if (n.hit || n.tooLate) continue; n.y = (n.strumTime - songPos) * 0.45;\n"
     "  if (n.strumTime - songPos < -166) { n.tooLate = true; misses++; }\n"
     "  else if (n.lane != 3 && Math.abs(n.strumTime - songPos) < 10) { n.hit = true; hits++; } } }\n"
     "result = hits * 10000 + misses;",
     "local notes = {}\n"
     "for i = 0, 3999 do notes[#notes + 1] = {strumTime = i * 50.0, lane = i % 4, hit = false, tooLate = false, y = 0.0} end\n"
     "local hits = 0 local misses = 0\n"
     "for frame = 0, 1199 do local songPos = frame * 1000 / 6\n"
     " for k = 1, #notes do local n = notes[k] if not (n.hit or n.tooLate) then n.y = (n.strumTime - songPos) * 0.45\n"
     "  if n.strumTime - songPos < -166 then n.tooLate = true misses = misses + 1\n"
     "  elseif n.lane ~= 3 and math.abs(n.strumTime - songPos) < 10 then n.hit = true hits = hits + 1 end end end end\n"
     "result = hits * 10000 + misses",
     "4003594"},
};
// Kept apart from kProgramCount because the tables differ in length, and the same index means a
// different program in each.
constexpr int kTopLevelCount = int(std::size(kTopLevel));

// Gives true when the value's text is the expected answer. Otherwise it marks the run as failed
// with the text it got, and the caller must leave its timing loop: marking a run does not end a
// range-based loop by itself.
bool check(benchmark::State& state, const runtime::Dynamic& value, const Program& p) {
  if (value.toString() == p.expected) return true;
  state.SkipWithError(("wrong result " + value.toString()).c_str());
  return false;
}

void BM_Interp(benchmark::State& state) {
  // Each round is one long call: measured, not ended by the work budget.
  runtime::WorkBudget::bound = 1e9;
  const Program& p = kPrograms[state.range(0)];
  state.SetLabel(p.name);
  // One host serves all rounds. That works because every run() builds its data anew, so nothing is
  // carried from one round to the next.
  auto host = runtime::make<tea::SScript>("", true, false);
  // Has to be set before run() is called. Only engineFields reads it: 3 * 4 added a million times
  // is the 12000000 it expects.
  host->set(runtime::Dynamic("point"), runtime::Dynamic(runtime::make<flixel::math::FlxPoint>(3, 4)));
  // Defines run() outside the timed loop, so parsing is not part of the measured time here, unlike
  // in BM_InterpTopLevel.
  host->doString(p.script);
  auto empty = runtime::Dynamic(runtime::make<runtime::Array>());
  for (auto _ : state) {
    auto r = host->call(runtime::Dynamic("run"), empty);
    // The outcome has to be looked at before the return value. The list of messages may be empty,
    // so there is a fixed text to fall back on.
    if (!r->succeeded) {
      state.SkipWithError(r->messages().empty() ? "failed" : r->messages()[0].c_str());
      break;
    }
    // The comparison happens inside the timed loop, so each round also counts one conversion of
    // the result to text, which is tiny beside a program's loops.
    if (!check(state, r->returnValue, p)) break;
    benchmark::DoNotOptimize(r->returnValue);
  }
  // Errors above break rather than return, so the host is destroyed after a failed round too.
  host->destroy();
}

// Differs from BM_Interp in what a round covers: the text is parsed and run again each time on the
// same host, and the answer is read from a variable instead of a return value.
void BM_InterpTopLevel(benchmark::State& state) {
  // Each round runs the whole text (its parse is a small part of it), with room for its
  // big arrays.
  runtime::WorkBudget::bound = 1e9;
  // The limits are static members, set again by each benchmark that needs them, so a filter that
  // runs this one alone still has them in place.
  runtime::WorkBudget::memoryBound = std::numeric_limits<std::size_t>::max();
  const Program& p = kTopLevel[state.range(0)];
  state.SetLabel(p.name);
  auto host = runtime::make<tea::SScript>("", true, false);
  for (auto _ : state) {
    // Clearing the variable matters: without it, a round that stopped before its last line would
    // be judged on the answer left by the round before. Zero is no program's expected value.
    host->set(runtime::Dynamic("result"), runtime::Dynamic(0.0));
    host->doString(p.script);
    // Errors are read from the host's list after doString, and the first one becomes the reason
    // given. Without this test a text that failed to parse would show up only as a wrong result.
    if (!host->parsingExceptions->items.empty()) {
      state.SkipWithError(host->parsingExceptions->items[0].toString().c_str());
      break;
    }
    if (!check(state, host->get("result"), p)) break;
  }
  host->destroy();
}

// Runs the lua5.1 program `chunk`, then `timed` between two os.clock() reads, and
// checks the text `value` gives.
void luaRounds(benchmark::State& state, const Program& p, const char* chunk, const char* timed, const char* value) {
  state.SetLabel(p.name);
  // The process number keeps two benchmark runs at once from sharing a file. Names such as sieve
  // occur in both tables, so both Lua benchmarks use the same path for them; this works because
  // each writes the file anew and removes it before the other begins.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("interp_bench_" + std::to_string(::getpid()) + "_" + p.name + ".lua");
  // The file holds the untimed chunk, the first clock read, the timed text, the second read, then
  // one line of output such as `0.050000000 196418` for fib27. The timed text must not declare t0
  // itself, and what `value` names must still be visible after it: r is a local of the file,
  // result a global. The stream is a temporary, so the file is flushed and closed at the end of
  // this statement, before lua5.1 opens it.
  std::ofstream(file) << chunk << "\nlocal t0 = os.clock()\n"
                      << timed << "\nlocal t1 = os.clock()\n"
                      << "io.write(string.format('%.9f %s\\n', t1 - t0, string.format('%.0f', " << value << ")))\n";
  std::string command = "lua5.1 " + file.string();
  for (auto _ : state) {
    // Every round starts a new process, so Lua begins each one with a fresh state, while the
    // interpreter's side keeps its host between rounds.
    FILE* pipe = ::popen(command.c_str(), "r");
    double seconds = -1;
    char result[128] = {};
    // Both fields must arrive. A program that stopped on an error prints no line, and a line cut
    // after the time would leave a plausible number in `seconds`, so it is set back to -1 either
    // way. The width 127 leaves room for the terminating zero in the 128-byte buffer.
    if (!pipe || std::fscanf(pipe, "%lf %127s", &seconds, result) != 2) seconds = -1;
    // Waits for the process to end, so one round is over before the next starts; a pipe that
    // failed to open must not be passed to it.
    if (pipe) ::pclose(pipe);
    if (seconds < 0) {
      state.SkipWithError("lua5.1 did not run");
      break;
    }
    // Checked before the time is recorded, so a wrong answer does not add to the figures.
    if (std::string(result) != p.expected) {
      state.SkipWithError((std::string("wrong result ") + result).c_str());
      break;
    }
    // Gives the round Lua's own figure in place of the time spent here starting the process and
    // waiting for it. It needs UseManualTime on the registration, and each completed round has to
    // call it.
    state.SetIterationTime(seconds);
  }
  // Reached after a break as well, so a failed program does not leave its file behind.
  std::filesystem::remove(file);
}

// Here the program text only sets up run() and its helpers, so it goes in front of the first clock
// read and just the call is timed, which matches BM_Interp.
void BM_Lua51(benchmark::State& state) {
  const Program& p = kPrograms[state.range(0)];
  luaRounds(state, p, p.lua, "local r = run()", "r");
}

// The whole program goes between the clock reads. Lua compiles the complete file before its first
// statement runs, so compiling is left out of its time, while BM_InterpTopLevel counts the parse
// in every round.
void BM_Lua51TopLevel(benchmark::State& state) {
  const Program& p = kTopLevel[state.range(0)];
  luaRounds(state, p, "", p.lua, "result");
}

}  // namespace

// DenseRange includes both ends, so the last index is the count less one. The argument is a row of
// kPrograms, and equal arguments in this line and the next mean the same program.
BENCHMARK(BM_Interp)->DenseRange(0, kProgramCount - 1)->Unit(benchmark::kMillisecond);
// With manual time the reported time is Lua's own processor seconds. The CPU column covers this
// process, which mostly waits on the pipe, so it says little about Lua.
BENCHMARK(BM_Lua51)->DenseRange(0, kProgramCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
// These arguments index kTopLevel, so argument 0 is sieve here but fib27 in the two lines above.
BENCHMARK(BM_InterpTopLevel)->DenseRange(0, kTopLevelCount - 1)->Unit(benchmark::kMillisecond);
// Manual time again, since luaRounds sets the time of each round itself; without it the process
// start-up would be measured too.
BENCHMARK(BM_Lua51TopLevel)->DenseRange(0, kTopLevelCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond);
