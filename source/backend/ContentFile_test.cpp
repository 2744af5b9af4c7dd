// Every kind of data file the game reads, damaged the ways careless players and modders
// leave them: cut short, empty, binary junk, nested past any sense, holding the wrong
// kind of value, or a folder in its place. Each gets a line naming the file as the game
// opened it, and the reader goes on with its default.
#include "backend/ContentFile.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "backend/CoolUtil.h"
#include "backend/Mods.h"
#include "backend/Song.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "objects/NoteSplash.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ScriptError.h"
#include "runtime/haxe/ds/StringMap.h"
#include "states/ModMetadata.h"
#include "tests/support/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using flixel::graphics::frames::FlxAtlasFrames;
using runtime::Dynamic;

class DamagedContent : public ContentFolder {
 protected:
  std::string fixture() const override { return ""; }

  static runtime::Ref<flixel::graphics::FlxGraphic> picture() {
    return flixel::graphics::FlxGraphic::fromBitmapData(runtime::make<openfl::display::BitmapData>(8, 8, true, 0),
                                                        false, "images/sheet.png");
  }
};

// A chart read as the play state does; a damaged one is refused with the line as its
// error, which the callers show.
std::function<bool()> chartIsRefused(const char* name, const char* folder, std::vector<std::string>& traces) {
  return [=, &traces] {
    try {
      Dynamic chart = backend::Song::loadFromJson(name, folder);
      return !backend::Records::get(chart, "events").as<runtime::ArrayBase>() ||
             !backend::Records::get(chart, "notes").as<runtime::ArrayBase>();
    } catch (const runtime::ScriptError& e) {
      traces.emplace_back(e.what());
      return true;
    }
  };
}

TEST_F(DamagedContent, EachKindIsToldWithItsNameAndReadsAsItsDefault) {
  struct Kind {
    const char* name;
    const char* file;
    const char* truncated;
    const char* wrongTyped;   // nullptr where a kind has no types (a list of names)
    const std::string* deep;  // nullptr where nesting means nothing (a line of "[" is a fine name)
    std::function<bool()> readsDefault;
  };
  write("assets/weeks/week1.json", R"({"songs": [["Tiny", "dad", [1, 2, 3]]]})");
  fs::create_directories("mods/a");
  fs::create_directories("mods/b");
  std::string deep(100000, '[');
  std::string deepXml;
  for (int i = 0; i < 100000; ++i) deepXml += "<a>";
  const Kind kinds[] = {
      {"week list", "assets/weeks/weekList.txt", "week1\nwee", nullptr, &deep,
       [] {
         backend::WeekData::reloadWeekFiles(false);
         return backend::WeekData::weeksLoaded.count("week1") == 1;  // the folder's weeks still come
       }},
      {"mod list", "modsList.txt", "a|1\nb|", nullptr, &deep,
       [] {
         backend::Mods::updatedOnState = false;
         const auto all = backend::Mods::parseList().all;
         return all.empty() || std::find(all.begin(), all.end(), "a") != all.end();
       }},
      {"chart", "mods/data/tiny/tiny.json", R"({"song": {"song": "Tiny", "notes": [{"sectionNotes": [[0, 1)",
       R"({"song": "Tiny"})", &deep, chartIsRefused("tiny", "tiny", traces)},
      {"events", "mods/data/tiny/events.json", R"({"song": {"events": [[1000, [["Hey!", "", ""]]], [2)",
       R"({"song": {"events": 5, "notes": []}})", &deep, chartIsRefused("events", "tiny", traces)},
      {"week", "mods/weeks/tiny.json", R"({"songs": [["Tiny", "dad")", "[1, 2]", &deep,
       [] { return backend::WeekData::getWeekFile("mods/weeks/tiny.json").isNull(); }},
      {"dialogue", "mods/data/tiny/dialogue.json", R"({"dialogue": [{"portrait": "bf", "text": "hel)",
       R"({"dialogue": 5})", &deep,
       [] {
         Dynamic file = cutscenes::DialogueBoxVorta::parseDialogue("mods/data/tiny/dialogue.json");
         auto* lines = backend::Records::get(file, "dialogue").as<runtime::ArrayBase>();
         return lines && lines->length() == 0;
       }},
      {"mod pack", "mods/a/pack.json", R"({"name": "A", "runsGlo)", R"("A mod")", &deep,
       [] { return backend::Mods::getPack("a").isNull(); }},
      {"stage", "mods/stages/tiny.json", R"({"defaultZoom": 0.9, "boyfr)", "5", &deep,
       [] { return backend::StageData::getStageFile("tiny").isNull(); }},
      {"sprite sheet", "images/sheet.xml", R"(<TextureAtlas><SubTexture name="a" x="0" y=)",
       R"(<Atlas><SubTexture name="a"/></Atlas>)", &deepXml,
       [] { return FlxAtlasFrames::fromSparrow(Dynamic(picture()), "images/sheet.xml")->frames->length() == 0; }},
      {"packer sheet", "images/packed.txt", "a = 0 0 4 4\nb = 4 0", "a = left top 4 4\nb = 4 0 wide 4", &deep,
       [] {
         return FlxAtlasFrames::fromSpriteSheetPacker(Dynamic(picture()), "images/packed.txt")->frames->length() < 2;
       }},
      {"splash config", "mods/images/tinysplash.txt", "note splash\n22", "note splash\nfast slow\n-6 -12", nullptr,
       [] {
         objects::NoteSplash::configs = runtime::make<runtime::haxe::ds::StringMap>();
         Dynamic config = objects::NoteSplash::precacheConfig("tinysplash");
         return config.isNull() || !backend::Records::get(config, "maxFps").isInt();
       }},
  };
  const std::string garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x01\x02", 18);
  for (const Kind& kind : kinds) {
    // Each damage as the file's text; none for a folder in its place.
    const std::pair<const char*, std::optional<std::string>> damages[] = {
        {"truncated", kind.truncated},
        {"empty", ""},
        {"garbage", garbage},
        {"deep nesting", kind.deep ? std::optional<std::string>(*kind.deep) : std::nullopt},
        {"wrong-typed", kind.wrongTyped ? std::optional<std::string>(kind.wrongTyped) : std::nullopt},
        {"folder", std::nullopt}};
    for (const auto& [damage, text] : damages) {
      const std::string what = std::string(kind.name) + " " + damage;
      const bool folder = std::string(damage) == "folder";
      if (!text && !folder) continue;
      std::error_code ec;
      fs::remove_all(kind.file, ec);
      if (folder)
        fs::create_directories(kind.file);
      else
        write(kind.file, *text);
      traces.clear();
      EXPECT_TRUE(kind.readsDefault()) << what;
      EXPECT_TRUE(traced({kind.file})) << what << ": no line names " << kind.file << "\n"
                                       << (traces.empty() ? "" : traces.front().substr(0, 300));
    }
    std::error_code ec;
    fs::remove_all(kind.file, ec);
  }
}

// Files that read but hold the wrong kinds, or are no text at all: one line names the
// file and what is wrong, however often the game reads it, and the game goes on with
// what it read, as before.
TEST_F(DamagedContent, WrongKindsAndFilesThatAreNotTextAreToldOnceAndRead) {
  fs::create_directories("mods/a");
  struct Case {
    const char* file;
    std::string text;
    std::function<bool()> readsOn;  // reads the file as the game does; whether it went on
    const char* line;
  };
  const Case cases[] = {
      {"mods/a/pack.json", R"({"name": 5, "color": ["red", 0, 0], "restart": 1, "runsGlobally": "yes"})",
       [] { return states::ModMetadata("a").name == "a" && !backend::Mods::getPack("a").isNull(); },
       "Damaged file mods/a/pack.json: wrong fields: name (a text), color (a list of numbers), runsGlobally (true or "
       "false); their defaults are used"},
      {"mods/data/tiny/dialogue.json",
       R"({"dialogue": [{"portrait": 5, "text": [1, 2]}, {"portrait": "bf", "text": "fine"}, {"speed": "fast"}]})",
       [] {
         Dynamic file = cutscenes::DialogueBoxVorta::parseDialogue("mods/data/tiny/dialogue.json");
         auto* lines = backend::Records::get(file, "dialogue").as<runtime::ArrayBase>();
         return lines && lines->length() == 3;
       },
       "Damaged file mods/data/tiny/dialogue.json: 2 dialogue lines have fields of another kind (the first, line 0: "
       "portrait (a text), text (a text))"},
      {"mods/data/introText.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR--x\n", 20),
       [] { return !backend::Mods::mergeAllTextsNamed("data/introText.txt").empty(); },
       "Damaged file mods/data/introText.txt: not text (it holds binary bytes); its lines are shown as they are"},
      {"mods/data/tiny/tinyDialogue.txt", "dad:hello \xff\xfe there\nbf:beep",
       [] { return backend::CoolUtil::coolTextFile("mods/data/tiny/tinyDialogue.txt").size() == 2; },
       "Damaged file mods/data/tiny/tinyDialogue.txt: not text (it holds binary bytes); its lines are shown as they "
       "are"},
  };
  for (const Case& c : cases) {
    write(c.file, c.text);
    traces.clear();
    EXPECT_TRUE(c.readsOn()) << c.file;
    EXPECT_TRUE(c.readsOn()) << c.file;
    const auto told = std::count_if(traces.begin(), traces.end(),
                                    [&](const std::string& line) { return line.find(c.file) != std::string::npos; });
    EXPECT_EQ(told, 1) << c.file;
    EXPECT_TRUE(traced({c.line})) << c.file << ": " << (traces.empty() ? "no line" : traces.front());
  }
  // Sound files of the same kinds, accents and all, give no line.
  write("mods/a/pack.json", R"({"name": "A", "color": [1, 2, 3], "restart": false, "runsGlobally": 1})");
  write("mods/data/tiny/dialogue.json", R"({"dialogue": [{"portrait": "bf", "text": "héllo", "speed": 0.04}]})");
  write("mods/data/tiny/tinyDialogue.txt", "dad:café au lait\tto go\r\nbf:beep\n");
  traces.clear();
  EXPECT_FALSE(backend::Mods::getPack("a").isNull());
  cutscenes::DialogueBoxVorta::parseDialogue("mods/data/tiny/dialogue.json");
  EXPECT_EQ(backend::CoolUtil::coolTextFile("mods/data/tiny/tinyDialogue.txt").size(), 2u);
  EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(DamagedContent, TheLineSaysWhatIsWrong) {
  const struct {
    const char* text;
    const char* key;
    const char* problem;
  } cases[] = {
      {"  \n", "", "empty"},
      {"{\"a\": [1, 2", "", "not JSON: "},
      {"[1, 2]", "", "expected an object, got a list"},
      {"{\"events\": 5}", "song", "expected an object with \"song\" (an object), got an object without it"},
      {"{\"song\": \"x\"}", "song", "got \"song\" as a text"},
      {"7", "song", "got a number"},
  };
  for (const auto& c : cases) {
    write("data/file.json", c.text);
    traces.clear();
    Dynamic out;
    const std::string problem = backend::ContentFile::parseRecord(c.text, c.key, out);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    EXPECT_TRUE(out.isNull()) << c.text;
    EXPECT_TRUE(backend::ContentFile::record("data/file.json", c.key).isNull()) << c.text;
    EXPECT_TRUE(traced({"Damaged file data/file.json: ", c.problem})) << c.text;
  }
  // A sound file and its record read back with no line.
  write("data/good.json", "{\"song\": {\"bpm\": 100}}");
  traces.clear();
  EXPECT_EQ(backend::Records::get(backend::ContentFile::record("data/good.json", "song"), "song").get("bpm").toInt(),
            100);
  EXPECT_TRUE(traces.empty()) << traces.front();
}

// The game itself writes an empty mod list when there are no mods: that one is no damage.
TEST_F(DamagedContent, AnEmptyModListIsDamageOnlyBesideModFolders) {
  write("modsList.txt", "");
  backend::Mods::parseList();
  EXPECT_FALSE(traced({"modsList.txt"}));
  fs::create_directories("mods/a");
  write("modsList.txt", "");
  backend::Mods::updatedOnState = false;
  EXPECT_EQ(backend::Mods::parseList().enabled, std::vector<std::string>{"a"});
  EXPECT_TRUE(traced({"Damaged file modsList.txt: empty"}));
}

}  // namespace
