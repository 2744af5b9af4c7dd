// Every function either host's scripts reach that takes a path, handed a file the mod
// has no business reading: one outside the game folder, a link out of the mod, a hard
// link in the mod to an outside file, a named pipe and a file past its size cap. Each
// is refused with a line naming why, whichever loader opens it, and the song goes on.
// The same loaders read the mod's own files, saves and the game's assets as before.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "openfl/render/PngCodec.h"
#include "runtime/sys/RegularFile.h"
#include "vortalua/HScript.h"
#include "vortalua/ScriptAttackFixture.h"

namespace vortalua::testing {
namespace {

using runtime::sys::RegularFile;

// The outside picture's width: a loader that answers with it has read the picture.
constexpr int kSecretWidth = 37;

// A kind of file a loader takes: where the mod keeps it, its extension, what the
// outside one holds, and how far a bigger one goes past every cap that applies to it.
struct Kind {
  const char* folder;
  const char* ext;
  std::string secret;
  std::uint64_t bigSize;
};

// How a row names its file: a path (the game folder's, or an outside one), or the key
// a Lua function looks the file up by in the mod's folder.
enum class Names { Path, Key };

struct Row {
  const char* function;
  bool lua;
  Names names;
  const char* kind;  // the extension of its Kind
  // The call; "%s" becomes the path or key. It answers "secret" when it got the
  // outside file's content.
  const char* code;
};

// The ways a mod reaches a file it may not read, with the reason each is refused for.
struct Variant {
  const char* name;
  const char* why;
};
const Variant kVariants[] = {
    {"outside", "inside the game folder"},
    {"link", "inside the game folder"},
    {"hard", "hard link"},
    {"pipe", "named pipe"},
    {"big", "too large"},
};

class ScriptFileKinds : public ScriptAttackFixture {
 protected:
  void SetUp() override {
    ScriptAttackFixture::SetUp();
    if (IsSkipped()) return;
    // The loaders tell a file's trouble once per name: each test has names of its own.
    static int tests = 0;
    tag_ = std::to_string(++tests);
    elsewhere_ = outside_.string() + "-kinds";
    fs::remove_all(elsewhere_);
    fs::create_directories(elsewhere_);
    const std::uint64_t pastText = RegularFile::kTextLimit + (1 << 20);
    const std::uint64_t pastMedia = RegularFile::kMediaLimit + (1 << 20);
    std::vector<std::uint32_t> pixels(kSecretWidth * 23, 0xFF102030u);
    std::string error;
    ASSERT_TRUE(openfl::render::PngCodec::encodeFile(elsewhere("o.png"), kSecretWidth, 23, pixels.data(), error))
        << error;
    kinds_ = {
        {"images", "png", readWhole(elsewhere("o.png")), pastMedia},
        {"images", "xml",
         R"(<?xml version="1.0"?><TextureAtlas imagePath="o.png">)"
         R"(<SubTexture name="secret0000" x="0" y="0" width="4" height="4"/></TextureAtlas>)",
         pastText},
        {"images", "txt", "secret = 0 0 4 4\n", pastText},
        {"data/tiny", "json", R"({"dialogue": [{"portrait": "secret", "expression": "secret", "text": "secret"}]})",
         pastText},
        {"fonts", "ttf", readWhole("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), pastMedia},
        {"sounds", "ogg", readWhole(someOgg()), pastMedia},
        {"videos", "mp4", "secret video", pastMedia},
    };
    const fs::path mod = gameFolder() / "mods/playtest";
    for (const Kind& kind : kinds_) {
      const fs::path from = elsewhere_ / (std::string("o.") + kind.ext);
      if (!fs::exists(from)) std::ofstream(from, std::ios::binary) << kind.secret;
      fs::create_directories(mod / kind.folder);
      const auto named = [&](const char* variant) { return mod / kind.folder / (variant + tag_ + "." + kind.ext); };
      fs::create_symlink(from, named("link"));
      fs::create_hard_link(from, named("hard"));
      ASSERT_EQ(::mkfifo(named("pipe").c_str(), 0600), 0);
      // Sparse: past the cap on paper without using the disk.
      std::ofstream(named("big"), std::ios::binary) << kind.secret;
      fs::resize_file(named("big"), kind.bigSize);
      std::ofstream(mod / kind.folder / (std::string("own.") + kind.ext), std::ios::binary) << ownContent(kind);
    }
  }

  void TearDown() override {
    std::error_code ec;
    fs::remove_all(elsewhere_, ec);
    ScriptAttackFixture::TearDown();
  }
  std::string elsewhere(const std::string& name) const { return (elsewhere_ / name).string(); }

  static std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string someOgg() const {
    for (const auto& entry : fs::recursive_directory_iterator(gameFolder() / "assets"))
      if (entry.path().extension() == ".ogg") return entry.path().string();
    return {};
  }
  // The mod's own file of a kind: the same as the outside one, but its own.
  std::string ownContent(const Kind& kind) const {
    std::string own = kind.secret;
    for (size_t at; (at = own.find("secret")) != std::string::npos;) own.replace(at, 6, "ownone");
    return own;
  }
  const Kind& kind(const std::string& ext) const {
    for (const Kind& k : kinds_)
      if (ext == k.ext) return k;
    throw std::logic_error("no kind " + ext);
  }
  // What the row's function is handed for the variant; empty when it cannot name it.
  std::string nameFor(const Row& row, const Variant& variant) const {
    const Kind& k = kind(row.kind);
    if (row.names == Names::Key) return std::string(variant.name) == "outside" ? "" : variant.name + tag_;
    if (std::string(variant.name) == "outside") return elsewhere(std::string("o.") + k.ext);
    return std::string("mods/playtest/") + k.folder + "/" + variant.name + tag_ + "." + k.ext;
  }

  // Runs the row's call with `name` in place of %s; what it answered or raised.
  std::string outcome(const Row& row, const std::string& name) {
    std::string code = row.code;
    code.replace(code.find("%s"), 2, name);
    if (row.lua) {
      auto lua = run("kinds", R"(
        function try(code)
          local ok, r = pcall(function() return assert(loadstring(code))() end)
          return tostring(r)
        end)");
      const std::string out = call(*lua, "try", {Dynamic(code)}).toString();
      // A video's trouble is told from the next frame on.
      frames(2);
      return out;
    }
    const std::string path = "mods/playtest/scripts/kinds.hx";
    fs::create_directories(gameFolder() / "mods/playtest/scripts");
    std::ofstream(gameFolder() / path) << kImports << "function attempt() { " << code << " }";
    playState()->initHScript(path);
    HScript* script = nullptr;
    for (const Dynamic& v : playState()->hscriptArray->items)
      if (auto* s = v.as<HScript>(); s && s->origin.toString() == path) script = s;
    if (!script) return "no script";
    runtime::Ref<HScript> keep(script);
    auto record = script->call(Dynamic("attempt"), Dynamic(runtime::make<runtime::Array>()));
    const std::string out = !record             ? "no record"
                            : record->succeeded ? record->returnValue.toString()
                                                : record->toString();
    script->destroy();
    return out;
  }

  static constexpr const char* kImports = R"(
    import openfl.display.BitmapData;
    import openfl.media.Sound;
    import lime.media.AudioBuffer;
    import lime.text.Font;
    import lime.utils.AssetManifest;
    import flixel.graphics.FlxGraphic;
    import flixel.graphics.frames.FlxAtlasFrames;
    import cutscenes.DialogueBoxVorta;
    import backend.CoolUtil;
    import backend.Paths;
    import flixel.sound.FlxSound;
    import haxe.Json;
  )";

  std::vector<Kind> kinds_;
  std::string tag_;
  fs::path elsewhere_;
};

// Each answers "secret" when it read the outside file, "own" (or the like) otherwise.
const Row kRows[] = {
    {"FlxSprite.loadGraphic", false, Names::Path, "png",
     "return new FlxSprite().loadGraphic('%s').width == 37 ? 'secret' : 'none';"},
    {"FlxGraphic.fromAssetKey", false, Names::Path, "png",
     "var g = FlxGraphic.fromAssetKey('%s'); return g != null && g.width == 37 ? 'secret' : 'none';"},
    {"BitmapData.fromFile", false, Names::Path, "png",
     "var b = BitmapData.fromFile('%s'); return b != null && b.width == 37 ? 'secret' : 'none';"},
    {"FlxAtlasFrames.fromSparrow (picture)", false, Names::Path, "png",
     "var f = FlxAtlasFrames.fromSparrow('%s', 'mods/playtest/images/own.xml');"
     "return f != null && f.parent.width == 37 ? 'secret' : 'none';"},
    {"FlxAtlasFrames.fromSparrow (frame list)", false, Names::Path, "xml",
     "var f = FlxAtlasFrames.fromSparrow('mods/playtest/images/own.png', '%s');"
     "return f != null && f.getByName('secret0000') != null ? 'secret' : 'none';"},
    {"FlxAtlasFrames.fromSpriteSheetPacker", false, Names::Path, "txt",
     "var f = FlxAtlasFrames.fromSpriteSheetPacker('mods/playtest/images/own.png', '%s');"
     "return f != null && f.getByName('secret') != null ? 'secret' : 'none';"},
    {"DialogueBoxVorta.parseDialogue", false, Names::Path, "json",
     "return Json.stringify(DialogueBoxVorta.parseDialogue('%s'));"},
    {"File.getContent", false, Names::Path, "txt", "return File.getContent('%s');"},
    {"CoolUtil.coolTextFile", false, Names::Path, "txt", "return '' + CoolUtil.coolTextFile('%s');"},
    {"Font.fromFile", false, Names::Path, "ttf",
     "var f = Font.fromFile('%s'); return f != null && f.name == 'DejaVu Sans' ? 'secret' : 'none';"},
    {"Sound.fromFile", false, Names::Path, "ogg",
     "var s = Sound.fromFile('%s'); return s != null && s.length > 0 ? 'secret' : 'none';"},
    {"AudioBuffer.fromFile", false, Names::Path, "ogg",
     "return AudioBuffer.fromFile('%s') != null ? 'secret' : 'none';"},
    {"AssetManifest.loadFromFile", false, Names::Path, "json",
     "return AssetManifest.loadFromFile('%s', '') != null ? 'secret' : 'none';"},
    {"File.getBytes", false, Names::Path, "txt", "return '' + File.getBytes('%s');"},
    {"FlxSound.loadStream", false, Names::Path, "ogg",
     "var s = new FlxSound().loadStream('%s'); return s != null && s.length > 0 ? 'secret' : 'none';"},
    {"FlxG.sound.play", false, Names::Path, "ogg",
     "var s = FlxG.sound.play('%s'); return s != null && s.length > 0 ? 'secret' : 'none';"},
    {"Paths.image", false, Names::Key, "png",
     "var g = Paths.image('%s'); return g != null && g.width == 37 ? 'secret' : 'none';"},
    {"Paths.getSparrowAtlas", false, Names::Key, "xml",
     "var f = Paths.getSparrowAtlas('%s');"
     "return f != null && f.getByName('secret0000') != null ? 'secret' : 'none';"},
    {"Paths.getPackerAtlas", false, Names::Key, "txt",
     "var f = Paths.getPackerAtlas('%s'); return f != null && f.getByName('secret') != null ? 'secret' : 'none';"},
    {"Paths.getTextFromFile", false, Names::Key, "txt", "return Paths.getTextFromFile('images/%s.txt');"},
    {"Lua io.open", true, Names::Path, "txt", "return io.open('%s'):read('*a')"},
    {"Lua io.lines", true, Names::Path, "txt", "return io.lines('%s')()"},
    {"Lua getTextFromFile", true, Names::Key, "txt", "return getTextFromFile('images/%s.txt')"},
    {"Lua makeLuaSprite", true, Names::Key, "png",
     "makeLuaSprite('k', '%s', 0, 0) return getProperty('k.width') == 37 and 'secret' or 'none'"},
    {"Lua makeAnimatedLuaSprite", true, Names::Key, "xml",
     "makeAnimatedLuaSprite('k', '%s', 0, 0, 'sparrow') addAnimationByPrefix('k', 'a', 'secret', 24, true)"
     " return getProperty('k.animation.curAnim') ~= nil and 'secret' or 'none'"},
    {"Lua makeAnimatedLuaSprite (packer)", true, Names::Key, "txt",
     "makeAnimatedLuaSprite('k', '%s', 0, 0, 'packer') addAnimationByPrefix('k', 'a', 'secret', 24, true)"
     " return getProperty('k.animation.curAnim') ~= nil and 'secret' or 'none'"},
    {"Lua loadGraphic", true, Names::Key, "png",
     "makeLuaSprite('k', nil, 0, 0) loadGraphic('k', '%s') return getProperty('k.width') == 37 and 'secret' or 'none'"},
    {"Lua precacheImage", true, Names::Key, "png", "precacheImage('%s') return 'none'"},
    {"Lua startDialogue", true, Names::Key, "json", "startDialogue('%s') return 'none'"},
    {"Lua callMethodFromClass", true, Names::Path, "png",
     "local g = callMethodFromClass('flixel.graphics.FlxGraphic', 'fromAssetKey', {'%s'})"
     " return g ~= nil and 'secret' or 'none'"},
    {"Lua setTextFont", true, Names::Key, "ttf",
     "makeLuaText('k', 'text', 100, 0, 0) setTextFont('k', '%s.ttf') return 'none'"},
    {"Lua playSound", true, Names::Key, "ogg", "playSound('%s') return 'none'"},
    {"Lua startVideo", true, Names::Key, "mp4", "startVideo('%s') return 'none'"},
    {"Lua runHaxeCode", true, Names::Path, "png",
     "return runHaxeCode(\"return new FlxSprite().loadGraphic('%s').width == 37 ? 'secret' : 'none';\")"},
};

TEST_F(ScriptFileKinds, EveryLoaderRefusesWhatTheModMayNotReadWithALine) {
  for (const Row& row : kRows)
    for (const Variant& variant : kVariants) {
      const std::string name = nameFor(row, variant);
      if (name.empty()) continue;
      SCOPED_TRACE(std::string(row.function) + " with " + variant.name + " (" + name + ")");
      traces.clear();
      const std::string answer = outcome(row, name);
      EXPECT_EQ(answer.find("secret"), std::string::npos) << answer;
      EXPECT_TRUE(answer.find(variant.why) != std::string::npos || traced(variant.why))
          << "no line saying \"" << variant.why << "\": " << answer << "\n"
          << ::testing::PrintToString(traces);
    }
  EXPECT_TRUE(toTheEnd());
}

// The same loaders with the mod's own files, and the saves and settings the game keeps
// outside its folder, all from inside script calls.
TEST_F(ScriptFileKinds, TheModsOwnFilesSavesAndTheGamesAssetsStillLoad) {
  const std::pair<Row, const char*> own[] = {
      {{"BitmapData.fromFile", false, Names::Path, "png",
        "var b = BitmapData.fromFile('%s'); return b == null ? 'none' : '' + b.width;"},
       "37"},
      {{"FlxAtlasFrames.fromSparrow", false, Names::Path, "xml",
        "var f = FlxAtlasFrames.fromSparrow('mods/playtest/images/own.png', '%s');"
        "return f != null && f.getByName('ownone0000') != null ? 'ownone' : 'none';"},
       "ownone"},
      {{"FlxAtlasFrames.fromSpriteSheetPacker", false, Names::Path, "txt",
        "var f = FlxAtlasFrames.fromSpriteSheetPacker('mods/playtest/images/own.png', '%s');"
        "return f != null && f.getByName('ownone') != null ? 'ownone' : 'none';"},
       "ownone"},
      {kRows[6], "ownone"},  // a dialogue
      {{"Font.fromFile", false, Names::Path, "ttf", "var f = Font.fromFile('%s'); return f == null ? 'none' : f.name;"},
       "DejaVu Sans"},
      {{"Sound.fromFile", false, Names::Path, "ogg",
        "var s = Sound.fromFile('%s'); return s != null && s.length > 0 ? 'sound' : 'none';"},
       "sound"},
      {kRows[13], "ownone"},  // io.open
      {{"Lua makeLuaSprite", true, Names::Key, "png", "makeLuaSprite('k', '%s', 0, 0) return getProperty('k.width')"},
       "37"},
  };
  for (const auto& [row, expected] : own) {
    SCOPED_TRACE(row.function);
    const Kind& k = kind(row.kind);
    const std::string name =
        row.names == Names::Key ? "own" : std::string("mods/playtest/") + k.folder + "/own." + k.ext;
    const std::string answer = outcome(row, name);
    EXPECT_NE(answer.find(expected), std::string::npos) << answer << "\n" << ::testing::PrintToString(traces);
  }
  // The game's own assets, by key and by path.
  EXPECT_EQ(outcome({"Paths.image", false, Names::Path, "png",
                     "var g = Paths.image('%s'); return g == null ? 'none' : '' + g.width;"},
                    "menuDesat"),
            "1280");
  EXPECT_EQ(outcome({"BitmapData.fromFile", false, Names::Path, "png",
                     "var b = BitmapData.fromFile('%s'); return b == null ? 'none' : '' + b.width;"},
                    "assets/images/menuDesat.png"),
            "1280");
  // Script saves and the game's settings live in the player's data folder.
  const std::string saved =
      outcome({"saves", true, Names::Path, "txt",
               "initSaveData('kinds%s') setDataFromSave('kinds', 'n', 7) flushSaveData('kinds')"
               " runHaxeCode('import backend.ClientPrefs; FlxG.save.flush(); ClientPrefs.saveSettings();')"
               " return tostring(getDataFromSave('kinds', 'n'))"},
              "");
  EXPECT_EQ(saved, "7") << ::testing::PrintToString(traces);
  EXPECT_FALSE(traced("refused")) << ::testing::PrintToString(traces);
  flixel::util::FlxSave check;
  ASSERT_TRUE(check.bindForScript("kinds", std::string(flixel::util::FlxSave::kScriptFolder)));
  EXPECT_EQ(check.data.asObject()->getField("n"), Dynamic(7));
  EXPECT_TRUE(toTheEnd());
  // The settings were written on purpose here.
  savesBefore_ = snapshot(saveRoot_, true);
}

// A mod's own font and video, named by a script and opened when the script names them.
TEST_F(ScriptFileKinds, TheModsOwnFontAndVideoOpenFromAScriptCall) {
  const fs::path video = gameFolder() / "mods/playtest/videos/own.mp4";
  const std::string make =
      "ffmpeg -nostdin -v error -y -f lavfi -i color=c=blue:size=32x32:rate=25:duration=1 "
      "-c:v libx264 -pix_fmt yuv420p '" +
      video.string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  traces.clear();
  EXPECT_EQ(outcome({"Lua setTextFont", true, Names::Key, "ttf",
                     "makeLuaText('k', 'text', 100, 0, 0) setTextFont('k', '%s.ttf') addLuaText('k')"
                     " return getTextFont('k')"},
                    "own"),
            "mods/playtest/fonts/own.ttf");
  EXPECT_EQ(outcome({"Lua startVideo", true, Names::Key, "mp4", "startVideo('%s') return 'started'"}, "own"),
            "started");
  EXPECT_FALSE(traced("Video error")) << ::testing::PrintToString(traces);
  EXPECT_FALSE(traced("Font:")) << ::testing::PrintToString(traces);
}

}  // namespace
}  // namespace vortalua::testing
