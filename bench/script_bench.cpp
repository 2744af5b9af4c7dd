// Parsing a megabyte of mod script: functions, loops, string interpolation, maps, object
// literals and nested calls, as stage and event scripts are written. Reports the parse
// speed and the tree's memory per byte of source.
#include <benchmark/benchmark.h>

#include <string>

#include "hscriptBase/Parser.h"

namespace {

// Every top-level name in the returned text ends in k, so many blocks can stand in one source
// without declaring a name twice: k = 3 gives sprites3, settings3, onCreate3, onBeatHit3 and
// onUpdate3. The $i, ${count} and $songName inside the single-quoted script strings mean nothing
// to C++ and reach the parser as written.
std::string block(int k) {
  std::string n = std::to_string(k);
  return "// Stage part " + n +
         ": lights, sprites and the beat zoom.\n"
         "var sprites" +
         n +
         " = new StringMap();\n"
         "var settings" +
         n +
         " = [\"speed\" => 2.5, \"health\" => 1.0, \"zoom\" => 0.015];\n"
         "function onCreate" +
         n +
         "() {\n"
         "\tvar count = 0;\n"
         "\tfor (i in 0...8) {\n"
         "\t\tvar spr = new FlxSprite(100 + i * 40, 200 - i * 12.5);\n"
         "\t\tspr.makeGraphic(32, 32, 0xFF00FF00);\n"
         "\t\tspr.scrollFactor.set(0.9, 0.9);\n"
         "\t\tsprites" +
         n +
         ".set('light$i', spr);\n"
         "\t\tadd(spr);\n"
         "\t\tcount++;\n"
         "\t}\n"
         "\ttrace('made ${count} sprites for $songName on part " +
         n +
         "');\n"
         "}\n"
         "function onBeatHit" +
         n +
         "() {\n"
         "\tif (curBeat % 4 == 0 && camZooming) {\n"
         "\t\tFlxG.camera.zoom += settings" +
         n +
         "[\"zoom\"] * camZoomingMult;\n"
         "\t\tgame.camHUD.zoom += 0.03;\n"
         "\t} else if (curBeat == 64) {\n"
         "\t\tFlxTween.tween(dad, {alpha: 0.5, x: dad.x - 100}, 1.2, {ease: FlxEase.quadInOut, onComplete: function(t) "
         "{\n"
         "\t\t\ttrace(\"tween done\");\n"
         "\t\t}});\n"
         "\t}\n"
         "\tfor (key in sprites" +
         n + ".keys()) sprites" + n +
         ".get(key).alpha = curBeat % 2 == 0 ? 1 : 0.6;\n"
         "}\n"
         "function onUpdate" +
         n +
         "(elapsed:Float) {\n"
         "\tvar t = Conductor.songPosition / 1000;\n"
         "\tswitch (curStep % 3) {\n"
         "\t\tcase 0: boyfriend.x = 770 + Math.sin(t * Math.PI) * 20;\n"
         "\t\tcase 1, 2: boyfriend.y = 100 + Math.cos(t) * 10;\n"
         "\t\tdefault:\n"
         "\t}\n"
         "\tvar picked = [for (s in sprites" +
         n +
         ") if (s.visible) s];\n"
         "\twhile (picked.length > 4) picked.pop().kill();\n"
         "\tif (health < 0.2 && !practice) setVar('lowHealth', true);\n"
         "\treturn Function_Continue;\n"
         "}\n\n";
}

// The text is built on the first call and kept for the life of the program, so the reference stays
// valid and later calls cost nothing.
const std::string& script() {
  static const std::string text = [] {
    std::string s;
    // The size is tested before a block is added, so the text ends with a whole block and is at
    // least 1048576 bytes long.
    for (int k = 0; s.size() < (1u << 20); ++k) s += block(k);
    return s;
  }();
  return text;
}

// The source is fetched before the loop, which keeps building it out of the measured time.
void BM_ParseModScript(benchmark::State& state) {
  const std::string& text = script();
  std::size_t treeBytes = 0;
  for (auto _ : state) {
    // A new parser for each pass: nothing kept by an earlier parse can speed up a later one, and
    // making the parser is part of the time.
    hscriptBase::Parser parser;
    auto tree = parser.parseString(text, "bench");
    // Marks the result as used, so the optimizer can't drop the parse.
    benchmark::DoNotOptimize(tree->root());
    // Each pass parses the same text, so the figure kept from the last one stands for the run.
    treeBytes = tree->memoryBytes();
  }
  // The library divides this total by the measured time to show bytes per second.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["source_bytes"] = double(text.size());
  state.counters["tree_bytes_per_source_byte"] = double(treeBytes) / double(text.size());
}
BENCHMARK(BM_ParseModScript)->Unit(benchmark::kMillisecond);

}  // namespace
