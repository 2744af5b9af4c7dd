// The script interpreter next to Lua 5.1 on the same five programs: recursive fib(27), a
// million-round integer loop, a string of 10^5 pieces, 10^6 array pushes and indexed
// reads, 10^5 string-map sets and gets. Each Lua round runs the Debian lua5.1 program and
// times only the work inside it (os.clock), so process start-up is not counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "runtime/Array.h"
#include "tea/SScript.h"

namespace {

struct Program {
  const char* name;
  const char* script;  // defines run()
  const char* lua;     // defines run()
};

const Program kPrograms[] = {
    {"fib27",
     "function fib(n) return n < 2 ? n : fib(n - 1) + fib(n - 2);\n"
     "function run() return fib(27);",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "function run() return fib(27) end"},
    {"intLoop",
     "function run() { var s = 0; var i = 0; while (i < 1000000) { s = (s + i * 3) % 65536; i++; } return s; }",
     "function run() local s = 0 local i = 0 while i < 1000000 do s = (s + i * 3) % 65536 i = i + 1 end return s end"},
    {"stringBuild",
     "function run() { var parts = []; for (i in 0...100000) parts.push('p' + i); return parts.join('').length; }",
     "function run() local t = {} for i = 0, 99999 do t[#t + 1] = 'p' .. i end return #table.concat(t) end"},
    {"arrayPushRead",
     "function run() { var a = []; for (i in 0...1000000) a.push(i); var s = 0;"
     " for (i in 0...1000000) s += a[i]; return s; }",
     "function run() local a = {} for i = 0, 999999 do a[#a + 1] = i end local s = 0"
     " for i = 0, 999999 do s = s + a[i + 1] end return s end"},
    {"stringMap",
     "function run() { var m = ['' => 0]; for (i in 0...100000) m['k' + i] = i; var s = 0;"
     " for (i in 0...100000) s += m['k' + i]; return s; }",
     "function run() local m = {} for i = 0, 99999 do m['k' .. i] = i end local s = 0"
     " for i = 0, 99999 do s = s + m['k' .. i] end return s end"},
};

void BM_Interp(benchmark::State& state) {
  const Program& p = kPrograms[state.range(0)];
  state.SetLabel(p.name);
  auto host = runtime::make<tea::SScript>(p.script);
  auto empty = runtime::Dynamic(runtime::make<runtime::Array>());
  for (auto _ : state) {
    auto r = host->call(runtime::Dynamic("run"), empty);
    if (!r->succeeded) {
      state.SkipWithError(r->messages().empty() ? "failed" : r->messages()[0].c_str());
      break;
    }
    benchmark::DoNotOptimize(r->returnValue);
  }
  host->destroy();
}

void BM_Lua51(benchmark::State& state) {
  const Program& p = kPrograms[state.range(0)];
  state.SetLabel(p.name);
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("interp_bench_" + std::to_string(::getpid()) + "_" + p.name + ".lua");
  std::ofstream(file) << p.lua << "\nlocal t0 = os.clock() local r = run() local t1 = os.clock()\n"
                      << "io.write(string.format('%.9f %s\\n', t1 - t0, tostring(r)))\n";
  std::string command = "lua5.1 " + file.string();
  for (auto _ : state) {
    FILE* pipe = ::popen(command.c_str(), "r");
    double seconds = -1;
    char result[128] = {};
    if (!pipe || std::fscanf(pipe, "%lf %127s", &seconds, result) != 2) seconds = -1;
    if (pipe) ::pclose(pipe);
    if (seconds < 0) {
      state.SkipWithError("lua5.1 did not run");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_Interp)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua51)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);
