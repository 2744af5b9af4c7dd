#include "flixel/util/FlxSave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flixel/FlxG.h"
#include "lime/app/Application.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

namespace fs = std::filesystem;
using flixel::util::FlxSave;
using runtime::Dynamic;

// Every test gets its own user data folder through XDG_DATA_HOME, named after the test
// and the test process. A death test's child is a new process that runs the test again
// from its start: it inherits the name of its parent's run, and so finds the same folder.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string run = [] {
      const char* inherited = std::getenv("VORTA_SAVE_TEST_RUN");
      if (inherited) return std::string(inherited);
      const std::string own = std::to_string(::getpid());
      setenv("VORTA_SAVE_TEST_RUN", own.c_str(), 1);
      return own;
    }();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("vorta-save-" + run + "-" + test->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    FlxSave::readUserDataFolder();
    runtime::setTraceSink([this](std::string_view line) { traces_.emplace_back(line); });
  }
  void TearDown() override {
    runtime::setTraceSink({});
    unsetenv("XDG_DATA_HOME");
    FlxSave::readUserDataFolder();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static runtime::Object* data(FlxSave& s) { return s.data.asObject(); }

  fs::path root_;
  std::vector<std::string> traces_;
};

TEST_F(SaveTest, ValuesComeBackWithTheirKinds) {
  {
    FlxSave save;
    ASSERT_TRUE(save.bind("bopkin", "Company/Game"));
    auto* d = data(save);
    d->setField("int", Dynamic(7));
    d->setField("float", Dynamic(10.0));
    d->setField("fraction", Dynamic(0.1));
    d->setField("text", Dynamic("a \"quoted\"\nline \xc3\xa9"));
    d->setField("bytes", Dynamic(std::string("ok\xff\xfe", 4)));  // not UTF-8: must not spoil the file
    d->setField("flag", Dynamic(true));
    d->setField("none", Dynamic());
    d->setField("nan", Dynamic(std::nan("")));
    d->setField("list", runtime::testing::array({Dynamic(1), Dynamic("two"), Dynamic(3.5)}));
    auto scores = runtime::make<runtime::haxe::ds::StringMap>();
    scores->set(Dynamic("night-walk-hard"), Dynamic(120000));
    // Keys that are not UTF-8 all become the same key in the file, written once.
    scores->set(Dynamic(std::string("bad\xff", 4)), Dynamic(1));
    scores->set(Dynamic(std::string("bad\xfe", 4)), Dynamic(2));
    scores->set(Dynamic("bad\xef\xbf\xbd"), Dynamic(3));
    auto binds = runtime::make<runtime::haxe::ds::StringMap>();
    binds->set(Dynamic("note_left"), runtime::testing::array({Dynamic(65), Dynamic(37)}));
    auto byLane = runtime::make<runtime::haxe::ds::IntMap>();
    byLane->set(Dynamic(3), Dynamic("up"));
    d->setField("scores", Dynamic(scores));
    d->setField("binds", Dynamic(binds));
    d->setField("lanes", Dynamic(byLane));
    auto nested = runtime::make<runtime::Anon>();
    nested->setField("inner", Dynamic(-2));
    d->setField("record", Dynamic(nested));
    ASSERT_TRUE(save.flush());
  }
  EXPECT_TRUE(fs::exists(root_ / "Company/Game/bopkin.json"));
  const std::string text = read(root_ / "Company/Game/bopkin.json");
  EXPECT_EQ(text.find("bad\xef\xbf\xbd"), text.rfind("bad\xef\xbf\xbd")) << text;
  for (const auto& entry : fs::directory_iterator(root_ / "Company/Game"))
    EXPECT_EQ(entry.path().filename(), "bopkin.json");  // no temporary file left behind

  FlxSave again;
  ASSERT_TRUE(again.bind("bopkin", "Company/Game"));
  auto* d = data(again);
  EXPECT_TRUE(d->getField("int").isInt());
  EXPECT_TRUE(d->getField("float").isFloat());
  EXPECT_EQ(d->getField("float").toFloat(), 10.0);
  EXPECT_EQ(d->getField("fraction").toFloat(), 0.1);
  EXPECT_EQ(d->getField("text").toString(), "a \"quoted\"\nline \xc3\xa9");
  EXPECT_EQ(d->getField("flag"), Dynamic(true));
  EXPECT_EQ(d->getField("bytes").toString().substr(0, 2), "ok");
  EXPECT_TRUE(d->hasField("none"));
  EXPECT_TRUE(std::isnan(d->getField("nan").toFloat()));
  EXPECT_EQ(d->getField("list").toString(), "[1,two,3.5]");
  auto* scores = d->getField("scores").as<runtime::haxe::ds::StringMap>();
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->get(Dynamic("night-walk-hard")), Dynamic(120000));
  EXPECT_EQ(scores->keyList().size(), 2u);
  auto* binds = d->getField("binds").as<runtime::haxe::ds::StringMap>();
  ASSERT_NE(binds, nullptr);
  EXPECT_EQ(binds->get(Dynamic("note_left")).toString(), "[65,37]");
  auto* lanes = d->getField("lanes").as<runtime::haxe::ds::IntMap>();
  ASSERT_NE(lanes, nullptr);
  EXPECT_EQ(lanes->get(Dynamic(3)), Dynamic("up"));
  EXPECT_EQ(d->getField("record").get("inner"), Dynamic(-2));
}

TEST_F(SaveTest, ACorruptFileIsMovedAsideAndTheSaveReadsEmpty) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {{"cut off mid-write", R"({"volume": 0.5, "mute)"},
                        {"not a record", "[1, 2, 3]"},
                        {"empty", ""},
                        {"binary", "\x89PNG\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root_ / "game/controls_v3.json";
    fs::remove(file.string() + ".bad");
    write(file, c.text);
    traces_.clear();
    FlxSave save;
    ASSERT_TRUE(save.bind("controls_v3", "game"));
    EXPECT_TRUE(save.isEmpty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read(file.string() + ".bad"), c.text);
    ASSERT_EQ(traces_.size(), 1u);
    EXPECT_NE(traces_[0].find("moved aside"), std::string::npos) << traces_[0];
    // The save goes on working.
    data(save)->setField("ok", Dynamic(1));
    EXPECT_TRUE(save.flush());
    FlxSave reread;
    reread.bind("controls_v3", "game");
    EXPECT_EQ(data(reread)->getField("ok"), Dynamic(1));
    fs::remove(file);
  }
}

TEST_F(SaveTest, EveryDamagedCopyIsKept) {
  const fs::path file = root_ / "game/bopkin.json";
  const std::string damaged[] = {"{\"first", "{\"second", "{\"third"};
  for (const std::string& text : damaged) {
    write(file, text);
    FlxSave save;
    ASSERT_TRUE(save.bind("bopkin", "game"));
    EXPECT_TRUE(save.isEmpty());
  }
  EXPECT_EQ(read(file.string() + ".bad"), damaged[0]);
  EXPECT_EQ(read(file.string() + ".bad.1"), damaged[1]);
  EXPECT_EQ(read(file.string() + ".bad.2"), damaged[2]);
}

TEST_F(SaveTest, NamesAndPathsFromModsCannotLeaveTheSaveFolder) {
  struct Case {
    const char* name;
    const char* path;
    bool accepted;
  };
  const Case cases[] = {
      {"scores", "Company/Game/vortaenginemods", true},
      {"..", "mods", false},
      {"a/b", "mods", false},
      {"../escape", "mods", false},
      {"scores", "/etc", false},
      {"scores", "mods/../../..", false},
      {"scores", "..\\..\\up", false},
      {"scores", "~/elsewhere", false},
      {"", "mods", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.path);
    traces_.clear();
    FlxSave save;
    EXPECT_EQ(save.bind(c.name, c.path), c.accepted);
    EXPECT_EQ(save.isBound(), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(traces_.size(), 1u);
      EXPECT_FALSE(save.flush());
    } else {
      EXPECT_TRUE(save.flush());
      EXPECT_EQ(fs::path(save.file()).parent_path().parent_path().parent_path().parent_path(), root_);
    }
  }
  // Characters a file name cannot hold are cleaned, not refused.
  FlxSave save;
  ASSERT_TRUE(save.bind("my save?", "Company/Murkle Fest"));
  EXPECT_EQ(save.name(), "my-save-");
  EXPECT_EQ(save.path(), "Company/Murkle-Fest");
  EXPECT_EQ(FlxSave::validate("a b~c%d&e\\f;g:h\"i'j,k<l>m?n#o"), "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o");
}

TEST_F(SaveTest, AFailedWriteLeavesThePreviousSaveAndSaysSo) {
  FlxSave save;
  ASSERT_TRUE(save.bind("bopkin", "game"));
  data(save)->setField("score", Dynamic(1));
  ASSERT_TRUE(save.flush());
  const std::string before = read(save.file());
  // A folder where the temporary file has to go makes the write fail.
  const std::string temp = save.file() + "." + std::to_string(::getpid()) + ".tmp";
  fs::create_directories(temp + "/x");
  data(save)->setField("score", Dynamic(2));
  traces_.clear();
  const int failedBefore = FlxSave::failedWrites();
  EXPECT_FALSE(save.flush());
  EXPECT_EQ(read(save.file()), before);
  EXPECT_EQ(traces_.size(), 1u);
  // Counted, with its reason, for the screen to tell the player.
  EXPECT_EQ(FlxSave::failedWrites(), failedBefore + 1);
  EXPECT_NE(traces_[0].find(FlxSave::lastFailure()), std::string::npos) << traces_[0];
  EXPECT_FALSE(FlxSave::lastFailure().empty());
}

// A pipe would block the game at start until something wrote to it; a folder reads as
// nothing. Neither is opened: the save starts empty with a line naming it, and the next
// write puts a file in a pipe's place, while a folder stays and the write fails.
TEST_F(SaveTest, ASaveFileThatIsAPipeOrAFolderIsNeverOpened) {
  struct Case {
    const char* what;
    bool pipe;
  };
  for (const Case c : {Case{"a pipe", true}, Case{"a folder", false}}) {
    SCOPED_TRACE(c.what);
    const fs::path file = root_ / "game/controls_v3.json";
    fs::create_directories(file.parent_path());
    if (c.pipe)
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else
      fs::create_directories(file / "inside");
    traces_.clear();
    FlxSave save;
    ASSERT_TRUE(save.bind("controls_v3", "game"));
    EXPECT_TRUE(save.isEmpty());
    ASSERT_EQ(traces_.size(), 1u);
    EXPECT_NE(traces_[0].find("not a regular file: " + file.string()), std::string::npos) << traces_[0];
    data(save)->setField("ok", Dynamic(1));
    traces_.clear();
    EXPECT_EQ(save.flush(), c.pipe);
    if (c.pipe) {
      EXPECT_TRUE(fs::is_regular_file(file));
      EXPECT_EQ(read(file), R"({"ok":1})");
    } else {
      EXPECT_TRUE(fs::is_directory(file / "inside"));
      ASSERT_EQ(traces_.size(), 1u);
      EXPECT_NE(traces_[0].find("could not write " + file.string()), std::string::npos) << traces_[0];
    }
    save.destroy();
    fs::remove_all(file);
  }
}

// Saves with rules (the game's own) reconcile with what the file holds when they write:
// a second copy of the game bound to the same file does not write over the first.
TEST_F(SaveTest, RulesSeeWhatTheFileHoldsAndWhatThisCopyLastWrote) {
  struct Seen {
    std::string disk, synced;
  };
  static std::vector<Seen> seen;
  seen.clear();
  // Keeps every field of the file that this copy lacks.
  FlxSave::setRules("shared-save", [](const Dynamic& mine, const Dynamic& disk, const Dynamic& synced) {
    seen.push_back({disk.isNull() ? "null" : disk.toString(), synced.isNull() ? "null" : synced.toString()});
    if (auto* saved = disk.asObject()) {
      std::vector<std::string> names;
      saved->fieldNames(names);
      for (const std::string& name : names)
        if (!mine.asObject()->hasField(name)) mine.asObject()->setField(name, saved->getField(name));
    }
    return mine;
  });
  FlxSave first, second;
  ASSERT_TRUE(first.bind("shared-save", "game"));
  ASSERT_TRUE(second.bind("shared-save", "game"));
  data(first)->setField("a", Dynamic(1));
  ASSERT_TRUE(first.flush());
  data(second)->setField("b", Dynamic(2));
  ASSERT_TRUE(second.flush());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].disk, "null");
  EXPECT_EQ(seen[1].disk, "{ a : 1 }");
  EXPECT_EQ(seen[1].synced, "null");
  EXPECT_EQ(read(first.file()), R"({"b":2,"a":1})");
  EXPECT_EQ(data(second)->getField("a"), Dynamic(1));  // what was written is the save's data
  ASSERT_TRUE(second.flush());
  EXPECT_EQ(seen[2].synced, "{ b : 2, a : 1 }");
  EXPECT_EQ(seen[2].disk, seen[2].synced);  // no other copy wrote since
  EXPECT_TRUE(fs::exists(first.file() + ".lock"));
  // A save the rules do not name is written as it is, with no lock.
  FlxSave other;
  ASSERT_TRUE(other.bind("other-save", "game"));
  ASSERT_TRUE(other.flush());
  EXPECT_FALSE(fs::exists(other.file() + ".lock"));
  EXPECT_EQ(seen.size(), 3u);
  // Rules make the name the game's own: scripts cannot bind it.
  EXPECT_FALSE(FlxSave::scriptNameAllowed("shared-save"));
  first.destroy();
  second.destroy();
}

TEST_F(SaveTest, ACopyKeptAsideLeavesTheFileAsItIs) {
  const fs::path file = root_ / "game/bopkin.json";
  write(file, R"({"songScores": 1})");
  write(file.string() + ".bad", "older damage");
  FlxSave save;
  ASSERT_TRUE(save.bind("bopkin", "game"));
  traces_.clear();
  save.keepCopyAside("an entry was left out");
  EXPECT_EQ(read(file), R"({"songScores": 1})");
  EXPECT_EQ(read(file.string() + ".bad"), "older damage");
  EXPECT_EQ(read(file.string() + ".bad.1"), R"({"songScores": 1})");
  ASSERT_EQ(traces_.size(), 1u);
  EXPECT_NE(traces_[0].find("an entry was left out"), std::string::npos) << traces_[0];
  EXPECT_NE(traces_[0].find(file.string() + ".bad.1"), std::string::npos) << traces_[0];
  save.destroy();
}

TEST_F(SaveTest, EraseCloseAndUnboundSaves) {
  FlxSave save;
  EXPECT_FALSE(save.flush());
  ASSERT_TRUE(save.bind("temp", "game"));
  data(save)->setField("a", Dynamic(1));
  ASSERT_TRUE(save.flush());
  EXPECT_TRUE(save.erase());
  EXPECT_TRUE(save.isEmpty());
  EXPECT_TRUE(save.isBound());
  EXPECT_FALSE(fs::exists(save.file()));
  data(save)->setField("b", Dynamic(2));
  const std::string file = save.file();
  EXPECT_TRUE(save.close());
  EXPECT_FALSE(save.isBound());
  EXPECT_TRUE(fs::exists(file));
  // A script that replaced the data with something that is no record saves an empty one.
  FlxSave other;
  ASSERT_TRUE(other.bind("temp", "game"));
  other.data = Dynamic(5);
  EXPECT_TRUE(other.flush());
  FlxSave reread;
  reread.bind("temp", "game");
  EXPECT_TRUE(reread.isEmpty());
}

TEST_F(SaveTest, FlushAllWritesEveryBoundSave) {
  FlxSave a, b, unbound;
  a.bind("a", "game");
  b.bind("b", "game");
  data(a)->setField("x", Dynamic(1));
  data(b)->setField("y", Dynamic(2));
  FlxSave::flushAll();
  EXPECT_NE(read(root_ / "game/a.json").find("\"x\":1"), std::string::npos);
  EXPECT_NE(read(root_ / "game/b.json").find("\"y\":2"), std::string::npos);
  // A bound save that is let go of, or bound elsewhere, first writes what it held.
  {
    auto dropped = runtime::make<FlxSave>();
    dropped->bind("dropped", "game");
    dropped->data.set("kept", Dynamic(true));
  }
  EXPECT_NE(read(root_ / "game/dropped.json").find("kept"), std::string::npos);
  data(a)->setField("x", Dynamic(5));
  a.bind("elsewhere", "game");
  EXPECT_NE(read(root_ / "game/a.json").find("\"x\":5"), std::string::npos);
}

TEST_F(SaveTest, OpenSavesAreWrittenWhenTheProcessExits) {
  // The child starts afresh instead of forking this process, which may hold a window
  // (and its display connection) of an earlier test that an exit in a copy would close.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path file = root_ / "game/atexit.json";
  EXPECT_EXIT(
      {
        static runtime::Ref<FlxSave> save = runtime::make<FlxSave>();  // still bound at the end
        save->bind("atexit", "game");
        save->data.set("left", Dynamic("unflushed"));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(read(file).find("unflushed"), std::string::npos);
}

TEST_F(SaveTest, ARecordHoldingItselfIsStoredWithoutRecursingForever) {
  FlxSave save;
  save.bind("loop", "game");
  auto self = runtime::make<runtime::Anon>();
  self->setField("me", Dynamic(self));
  data(save)->setField("loop", Dynamic(self));
  EXPECT_TRUE(save.flush());
  self->deleteField("me");  // let the record go
  FlxSave reread;
  EXPECT_TRUE(reread.bind("loop", "game"));
  EXPECT_FALSE(reread.isEmpty());
}

// The reader takes deeper JSON than the writer stores: such a save is refused whole and
// kept aside, never written back cut short.
TEST_F(SaveTest, ASaveNestedDeeperThanTheWriterStoresIsKeptAsideUnchanged) {
  for (int levels : {400, 600}) {
    std::string text = "{\"deep\":" + std::string(levels, '[') + "1" + std::string(levels, ']') + "}";
    const fs::path file = root_ / "game" / ("deep" + std::to_string(levels) + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    {
      FlxSave save;
      ASSERT_TRUE(save.bind("deep" + std::to_string(levels), "game"));
      EXPECT_EQ(save.isEmpty(), levels > 500) << levels;
      EXPECT_TRUE(save.flush());
    }
    if (levels > 500) {
      EXPECT_EQ(read(fs::path(file.string() + ".bad")), text);
    } else {
      EXPECT_EQ(read(file), text);
    }
  }
}

TEST_F(SaveTest, TheDefaultPathIsTheBuildMetaCompanyAndFile) {
  auto app = runtime::make<lime::app::Application>();
  app->meta["company"] = "MurkleTeam";
  app->meta["file"] = "Murkle Fest";
  FlxSave save;
  ASSERT_TRUE(save.bind("bopkin"));
  EXPECT_EQ(fs::path(save.file()), root_ / "MurkleTeam/Murkle-Fest/bopkin.json");
}

TEST_F(SaveTest, WithoutAnAbsoluteXdgDataHomeSavesGoBelowHome) {
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  setenv("HOME", root_.c_str(), 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  FlxSave::readUserDataFolder();
  EXPECT_EQ(FlxSave::userDataFolder(), root_.string() + "/.local/share");
  unsetenv("XDG_DATA_HOME");
  FlxSave::readUserDataFolder();
  EXPECT_EQ(FlxSave::userDataFolder(), root_.string() + "/.local/share");
  setenv("HOME", oldHome.c_str(), 1);
}

// A save interrupted by a kill leaves its temporary file; binding the save folder again
// clears it (the game's own current temporary name is never touched).
TEST_F(SaveTest, BindingClearsTemporaryFilesOfEndedProcesses) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const fs::path stale = root_ / "Team/Game" / ("bopkin.json." + std::to_string(child) + ".tmp");
  fs::create_directories(stale.parent_path());
  std::ofstream(stale) << "{\"half";
  FlxSave save;
  ASSERT_TRUE(save.bind("bopkin", "Team/Game"));
  EXPECT_FALSE(fs::exists(stale));
  save.destroy();
}

// A script moving the variable after start-up does not move where saves go.
TEST_F(SaveTest, ChangingTheEnvironmentLaterDoesNotMoveTheSaves) {
  const fs::path elsewhere = root_ / "elsewhere";
  // Scripts cannot set it at all; the game's own code could.
  EXPECT_THROW(runtime::testing::callStatic("Sys", "putEnv", {Dynamic("XDG_DATA_HOME"), Dynamic(elsewhere.string())}),
               runtime::ScriptError);
  ::setenv("XDG_DATA_HOME", elsewhere.c_str(), 1);
  FlxSave save;
  ASSERT_TRUE(save.bind("moved", "Team/Game"));
  save.data.set("x", Dynamic(1));
  ASSERT_TRUE(save.flush());
  EXPECT_TRUE(fs::exists(root_ / "Team/Game/moved.json"));
  EXPECT_FALSE(fs::exists(elsewhere));
  save.destroy();
}

TEST_F(SaveTest, ScriptsBindFlushAndReadThroughTheRegistry) {
  using runtime::testing::callOn;
  using runtime::testing::callStatic;
  using runtime::testing::construct;
  Dynamic save = construct("flixel.util.FlxSave");
  // A script's save keeps to one folder of its own below the game's saves.
  EXPECT_EQ(callOn(save, "bind", {Dynamic("modsave"), Dynamic("Co/Game/vortaenginemods")}), Dynamic(false));
  EXPECT_EQ(callOn(save, "bind", {Dynamic("modsave"), Dynamic("mymod")}), Dynamic(true));
  EXPECT_EQ(save.get("isBound"), Dynamic(true));
  save.get("data").set("hits", Dynamic(3));
  EXPECT_EQ(callOn(save, "flush"), Dynamic(true));
  EXPECT_EQ(callStatic("flixel.util.FlxSave", "validate", {Dynamic("Murkle Fest")}), Dynamic("Murkle-Fest"));
  Dynamic again = construct("flixel.util.FlxSave");
  callOn(again, "bind", {Dynamic("modsave"), Dynamic("mymod")});
  EXPECT_EQ(again.get("data").get("hits"), Dynamic(3));
  EXPECT_EQ(callOn(again, "bind", {Dynamic("../x"), Dynamic("Co")}), Dynamic(false));
  // FlxG.save is the game's main save, reached by name.
  EXPECT_EQ(runtime::ClassValue::find("flixel.FlxG")->getField("save").asObject(), flixel::FlxG::save.get());
}

}  // namespace
