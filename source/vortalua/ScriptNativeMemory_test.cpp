// Scripts that make the game hold memory outside their own heaps: pictures, decoded
// sounds, closures, text buffers and structures. What each script's objects hold is
// charged to it: a picture too large for any graphics card is refused outright, and a
// script that would hold more than it may is refused the allocation and switched off,
// each with a line, while the song plays on to its end. Ordinary heavy set-ups (many
// stage pictures and atlases, a song's sounds, thousands of small closures, long lists
// and texts) complete.
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "openfl/display/BitmapData.h"
#include "runtime/ScriptMemory.h"
#include "tests/fixtures/textsound/ToneFile.h"
#include "tests/support/UntimedWorkBudget.h"
#include "vortalua/HScript.h"
#include "vortalua/LuaFixture.h"

namespace vortalua::testing {
namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using runtime::ScriptMemory;

// A one-colour picture of any size, written a row at a time: a 16384 x 16384 one packs
// into a few kB and never exists decoded here.
bool writeFlatPng(const fs::path& file, int width, int height) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row((width + 7) / 8, 0xFF);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

// How far the peak may grow under the attacks. ThreadSanitizer counts its shadow of what
// the process touches, several times its size, in the resident figure: there it says
// nothing, and only the refusals are checked.
#ifdef __SANITIZE_THREAD__
constexpr long kPeakGrowthMiB = 1L << 30;
#else
constexpr long kPeakGrowthMiB = 600;
#endif

// The most memory the process has held so far.
long peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

class ScriptNativeMemory : public LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    if (IsSkipped()) return;
    const fs::path images = gameFolder() / "mods/playtest/images";
    fs::create_directories(images);
    for (const auto& [name, side] : {std::pair{"huge", 16384}, std::pair{"big", 4096}})
      ASSERT_TRUE(writeFlatPng(images / (std::string(name) + ".png"), side, side)) << name;
    const std::string shortTone = textsound::toneFile(4), longTone = textsound::toneFile(12);
    if (shortTone.empty() || longTone.empty()) GTEST_SKIP() << "ffmpeg could not make the sounds";
    // A sound effect and a song's music, where a mod keeps them.
    for (const char* folder : {"sounds", "music"}) fs::create_directories(gameFolder() / "mods/playtest" / folder);
    shortSound_ = "mods/playtest/sounds/tick.ogg";
    longSound_ = "mods/playtest/music/tick.ogg";
    fs::copy_file(shortTone, gameFolder() / shortSound_, fs::copy_options::overwrite_existing);
    fs::copy_file(longTone, gameFolder() / longSound_, fs::copy_options::overwrite_existing);
    play("tiny");
  }
  void TearDown() override {
    ScriptMemory::perScript = savedPerScript_;
    ScriptMemory::total = savedTotal_;
    LuaFixture::TearDown();
  }
  // The caps of a test: small enough that an attack meets them in a few frames.
  static void lowerCaps() {
    ScriptMemory::perScript = std::size_t(96) << 20;
    ScriptMemory::total = std::size_t(160) << 20;
  }
  HScript* startHx(const std::string& name, const std::string& text) {
    const std::string path = "mods/playtest/scripts/" + name + ".hx";
    fs::create_directories(gameFolder() / "mods/playtest/scripts");
    std::ofstream(gameFolder() / path) << text;
    playState()->initHScript(path);
    for (const Dynamic& v : playState()->hscriptArray->items)
      if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) return s;
    return nullptr;
  }
  // Fills in the sounds' paths.
  std::string withSounds(std::string body) const {
    for (const auto& [mark, path] : {std::pair{"SHORT", &shortSound_}, std::pair{"LONG", &longSound_}})
      for (std::size_t at; (at = body.find(mark)) != std::string::npos;) body.replace(at, std::string(mark).size(), *path);
    return body;
  }
  std::string lastLines() const {
    std::string out;
    for (size_t i = traces.size() > 6 ? traces.size() - 6 : 0; i < traces.size(); ++i)
      out += traces[i].substr(0, 300) + "\n";
    return out;
  }

  std::string shortSound_, longSound_;
  vorta::testing::UntimedWorkBudget untimed_;

 private:
  std::size_t savedPerScript_ = ScriptMemory::perScript, savedTotal_ = ScriptMemory::total;
};

// Each attack runs every frame: `line` must be said, and with `switchedOff` the script
// is switched off as well.
struct Attack {
  const char* name;
  const char* body;
  const char* line;
  bool switchedOff;
};

constexpr const char* kTooLarge = "a 16384x16384 picture was refused: a script's pictures may be at most 8192x8192";
// The script's own cap, or all scripts' when what earlier rows' scripts made still lives.
constexpr const char* kPicture = "MB picture was refused: ";

const Attack kHxAttacks[] = {
    {"hugeFile", "held.push(BitmapData.fromFile('mods/playtest/images/huge.png'));", kTooLarge, false},
    {"hugeNew", "held.push(new BitmapData(16384, 16384));", kTooLarge, false},
    {"files", "held.push(BitmapData.fromFile('mods/playtest/images/big.png'));", kPicture, true},
    {"made", "held.push(new BitmapData(4096, 4096));", kPicture, true},
    {"sprites", "held.push(new FlxSprite().loadGraphic('mods/playtest/images/big.png', false, 0, 0, true));", kPicture,
     true},
    {"clones", "if (held.length == 0) held.push(new BitmapData(2048, 2048)); held.push(held[0].clone());", kPicture,
     true},
    {"sounds", "for (i in 0...40) held.push(AudioBuffer.fromFile('SHORT'));",
     "MB sound was refused: the script would hold more than 96 MB", true},
    {"stringBuf", "buf.add(StringTools.lpad('', 'x', 4194304));",
     "MB text buffer was refused: the script would hold more than 96 MB", true},
    {"closures", "for (i in 0...20000) { var s = 'kept' + i; held.push(function() return s); }",
     "was switched off: it holds more than 96 MB", true},
    {"structures", "for (i in 0...20000) held.push({at: i, name: 'row', next: null});",
     "was switched off: it holds more than 96 MB", true},
};

TEST_F(ScriptNativeMemory, EveryInterpretedRouteIsRefusedWithALineAndTheSongPlaysOn) {
  lowerCaps();
  const long peakBefore = peakMiB();
  for (const Attack& attack : kHxAttacks) {
    SCOPED_TRACE(attack.name);
    ASSERT_TRUE(playState()) << "the song ended before the attacks did";
    traces.clear();
    HScript* s = startHx(attack.name, withSounds(std::string(R"(
      import openfl.display.BitmapData;
      import lime.media.AudioBuffer;
      import flixel.FlxSprite;
      import Reflect;
      var held = [];
      var buf = new StringBuf();
      function onUpdate() { )") + attack.body + " }"));
    ASSERT_TRUE(s);
    runtime::Ref<HScript> keep(s);
    for (int i = 0; i < (attack.switchedOff ? 90 : 3) && !keep->destroyed(); ++i) frames(1);
    EXPECT_TRUE(traced(attack.line)) << lastLines();
    EXPECT_EQ(keep->destroyed(), attack.switchedOff) << lastLines();
    if (attack.switchedOff) {
      EXPECT_TRUE(traced(ScriptMemory::switchedOffLine("mods/playtest/scripts/" + std::string(attack.name) + ".hx")));
    }
    if (!keep->destroyed()) keep->destroy();
  }
  // Refused before the pixels were taken: never a gigabyte picture, and no more than one
  // script's worth at a time.
  EXPECT_LT(peakMiB() - peakBefore, kPeakGrowthMiB);
  EXPECT_TRUE(toTheEnd());
}

const Attack kLuaAttacks[] = {
    {"hugeNew", "createInstance('b' .. n, 'openfl.display.BitmapData', {16384, 16384})", kTooLarge, false},
    {"hugeFile", "callMethodFromClass('openfl.display.BitmapData', 'fromFile', {'mods/playtest/images/huge.png'})",
     kTooLarge, false},
    {"made", "createInstance('b' .. n, 'openfl.display.BitmapData', {4096, 4096})", kPicture, true},
    {"sprites",
     "createInstance('s' .. n, 'flixel.FlxSprite', {}) "
     "callMethod('variables.s' .. n .. '.loadGraphic', {'mods/playtest/images/big.png', false, 0, 0, true})",
     kPicture, true},
    {"graphics", "makeLuaSprite('s' .. n) makeGraphic('s' .. n, 4096, 4096, string.format('%06X', n))", kPicture,
     true},
    {"haxe", "runHaxeCode('setVar(\"h' .. n .. '\", new openfl.display.BitmapData(4096, 4096));')", kPicture, true},
};

TEST_F(ScriptNativeMemory, EveryLuaRouteIsRefusedWithALineAndTheSongPlaysOn) {
  lowerCaps();
  const long peakBefore = peakMiB();
  for (const Attack& attack : kLuaAttacks) {
    SCOPED_TRACE(attack.name);
    ASSERT_TRUE(playState()) << "the song ended before the attacks did";
    traces.clear();
    auto s = run(attack.name, std::string("n = 0 function onUpdate() n = n + 1 ") + attack.body + " end");
    for (int i = 0; i < (attack.switchedOff ? 60 : 3) && !s->closed; ++i) frames(1);
    EXPECT_TRUE(traced(attack.line)) << lastLines();
    EXPECT_EQ(s->closed, attack.switchedOff) << lastLines();
    if (attack.switchedOff) {
      EXPECT_TRUE(traced(ScriptMemory::switchedOffLine("lua/" + std::string(attack.name) + ".lua")));
    }
    s->stop();
  }
  EXPECT_LT(peakMiB() - peakBefore, kPeakGrowthMiB);
  EXPECT_TRUE(toTheEnd());
}

TEST_F(ScriptNativeMemory, WhatAScriptsObjectsHoldIsChargedUntilTheyAreFreed) {
  HScript* s = startHx("count", R"(
    import openfl.display.BitmapData;
    var kept = [];
    function make() { kept.push(new BitmapData(1024, 1024)); kept.push(new BitmapData(1024, 512)); }
    function drop() { kept[0].dispose(); kept = []; }
  )");
  ASSERT_TRUE(s);
  const std::string name = "mods/playtest/scripts/count.hx";
  const std::size_t before = ScriptMemory::native(name);
  s->call(Dynamic("make"), Dynamic(runtime::make<runtime::Array>()));
  EXPECT_EQ(ScriptMemory::native(name) - before, std::size_t(1024 * 1536 * 4));
  const std::size_t all = ScriptMemory::heldByAll();
  s->call(Dynamic("drop"), Dynamic(runtime::make<runtime::Array>()));
  EXPECT_EQ(ScriptMemory::native(name), before);
  EXPECT_EQ(all - ScriptMemory::heldByAll(), std::size_t(1024 * 1536 * 4));
  // Pictures the game makes for itself are not a script's.
  const std::size_t game = ScriptMemory::heldByAll();
  auto own = runtime::make<openfl::display::BitmapData>(2048, 2048);
  EXPECT_EQ(ScriptMemory::heldByAll(), game);
}

TEST_F(ScriptNativeMemory, ALongSoundAScriptOpensIsStreamedNotDecoded) {
  HScript* s = startHx("music", withSounds(R"(
    import lime.media.AudioBuffer;
    import openfl.media.Sound;
    var sound;
    function open() {
      var buffer = AudioBuffer.fromFile('LONG');
      sound = Sound.fromAudioBuffer(buffer);
      return sound.length;
    }
    function samples() { return sound.__buffer.sampleRate; }
  )"));
  ASSERT_TRUE(s);
  const std::size_t before = ScriptMemory::heldByAll();
  auto length = s->call(Dynamic("open"), Dynamic(runtime::make<runtime::Array>()));
  ASSERT_TRUE(length && length->succeeded);
  EXPECT_NEAR(length->returnValue.toFloat(), 12000, 50);
  auto rate = s->call(Dynamic("samples"), Dynamic(runtime::make<runtime::Array>()));
  ASSERT_TRUE(rate && rate->succeeded);
  EXPECT_EQ(rate->returnValue.toFloat(), 44100);
  // 12 s decoded would be 2 MB.
  EXPECT_LT(ScriptMemory::heldByAll() - before, std::size_t(256) << 10);
}

// Work a mod may do that holds a great deal: it completes at the game's own caps, with
// no refusal and no script switched off.
struct HeavyWork {
  const char* name;
  const char* hx;
  const char* lua;
};

const HeavyWork kHeavyWork[] = {
    {"stagePictures",
     "for (i in 0...40) held.push(BitmapData.fromFile('mods/playtest/images/stage' + i + '.png'));"
     "held.push(BitmapData.fromFile('mods/playtest/images/sheet.png'));",
     "for i = 0, 39 do makeLuaSprite('p' .. i, 'stage' .. i) addLuaSprite('p' .. i) end "
     "makeLuaSprite('sheet', 'sheet') addLuaSprite('sheet')"},
    {"atlases",
     "for (i in 0...8) held.push(FlxAtlasFrames.fromSparrow('mods/playtest/images/atlas' + i + '.png', "
     "'mods/playtest/images/atlas' + i + '.xml'));",
     "for i = 0, 7 do makeAnimatedLuaSprite('a' .. i, 'atlas' .. i) addAnimationByPrefix('a' .. i, 'idle', 'idle', 24) "
     "addLuaSprite('a' .. i) end"},
    {"songSounds",
     "held.push(Sound.fromFile('LONG')); held.push(AudioBuffer.fromFile('LONG'));"
     "for (i in 0...30) held.push(AudioBuffer.fromFile('SHORT'));",
     "for i = 1, 30 do precacheSound('tick') end playMusic('tick', 1, true)"},
    {"closures",
     "for (i in 0...5000) { var n = i; held.push(new FlxTimer().start(60, function(t) { n++; })); }",
     "for i = 1, 5000 do runTimer('t' .. i, 60) end"},
    {"longListAndText",
     "var list = [for (i in 0...1000000) i]; held.push(list); var b = new StringBuf();"
     "for (i in 0...200000) b.add('line ' + i + '\\n'); held.push(b.toString());",
     "local t = {} for i = 1, 1000000 do t[i] = i end held = t local s = {} "
     "for i = 1, 200000 do s[i] = 'line ' .. i end text = table.concat(s, '\\n')"},
};

TEST_F(ScriptNativeMemory, HeavyButOrdinaryWorkCompletesInBothHosts) {
  const fs::path images = gameFolder() / "mods/playtest/images";
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(writeFlatPng(images / ("stage" + std::to_string(i) + ".png"), 1280, 720));
  // A big stage sheet, as large as the game's own largest picture.
  ASSERT_TRUE(writeFlatPng(images / "sheet.png", 4802, 5206));
  for (int i = 0; i < 8; ++i) {
    const std::string name = "atlas" + std::to_string(i);
    ASSERT_TRUE(writeFlatPng(images / (name + ".png"), 2048, 2048));
    std::ofstream(images / (name + ".xml"))
        << "<TextureAtlas imagePath=\"" << name << ".png\">"
        << "<SubTexture name=\"idle0000\" x=\"0\" y=\"0\" width=\"1024\" height=\"1024\"/>"
        << "<SubTexture name=\"idle0001\" x=\"1024\" y=\"0\" width=\"1024\" height=\"1024\"/></TextureAtlas>";
  }
  for (const HeavyWork& work : kHeavyWork) {
    SCOPED_TRACE(work.name);
    traces.clear();
    HScript* hx = startHx(work.name, withSounds(std::string(R"(
      import openfl.display.BitmapData;
      import openfl.media.Sound;
      import lime.media.AudioBuffer;
      import flixel.graphics.frames.FlxAtlasFrames;
      import flixel.util.FlxTimer;
      var held = [];
      function onCreatePost() { )") + work.hx + " }"));
    ASSERT_TRUE(hx);
    runtime::Ref<HScript> keep(hx);
    auto record = hx->call(Dynamic("onCreatePost"), Dynamic(runtime::make<runtime::Array>()));
    ASSERT_TRUE(record && record->succeeded) << lastLines();
    auto lua = run(work.name, std::string("function onCreatePost() ") + work.lua + " end");
    call(*lua, "onCreatePost");
    frames(4);
    EXPECT_FALSE(traced("was refused")) << lastLines();
    EXPECT_FALSE(traced("was switched off")) << lastLines();
    EXPECT_FALSE(traced("ran out of memory")) << lastLines();
    EXPECT_FALSE(keep->destroyed());
    EXPECT_FALSE(lua->closed);
    keep->destroy();
    lua->stop();
  }
  EXPECT_TRUE(toTheEnd());
}

}  // namespace
}  // namespace vortalua::testing
