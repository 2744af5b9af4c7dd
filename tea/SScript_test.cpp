// The script host: loading, the registry of live hosts, variables, call records and
// destruction, and what scripts may reach of the file system and the process.
#include "tea/SScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassValue.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "tests/support/ReachableNames.h"
#include "tests/support/UntimedWorkBudget.h"

namespace tea {
namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;
using runtime::Ref;

// Every host of this test program sees a home folder of its own, so the defines file
// hand-over never touches the real one.
class TempHome : public ::testing::Environment {
 public:
  void SetUp() override {
    // The process id is part of the folder name, so two copies of this test program running at
    // once each get a home of their own and neither deletes the other's.
    home = fs::temp_directory_path() / ("sscript-home-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
  }
  void TearDown() override {
    // With an error_code passed, remove_all reports a failed deletion there instead of throwing,
    // so leftovers on disk cannot make the clean-up raise.
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  fs::path home;
};
// Registration has to happen before the tests start, so it is done by the initialiser of a
// namespace-scope constant. GoogleTest takes ownership of the object and deletes it, so nothing
// here may.
const auto* const tempHome = ::testing::AddGlobalTestEnvironment(new TempHome);

// Gives each test a folder of its own and a list of the hosts it made. Both are undone after the
// test, hosts first, so nothing of one test's scripts stays registered when the next one starts.
class SScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For process 4242 the test PresetsAndClear works in "sscript-4242-PresetsAndClear" under the
    // temporary folder. Two tests of this fixture can't share a name, so their folders can't
    // collide within one run.
    dir = fs::temp_directory_path() / ("sscript-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The game destroys every host it made; so do the tests (a live host keeps itself
    // through its "this").
    for (auto& h : hosts) h->destroy();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Keeps a reference until TearDown and hands the same host back, so creation can be wrapped in
  // place. Tests that destroy a tracked host themselves are fine: TearDown's second destroy()
  // changes nothing.
  Ref<SScript> track(Ref<SScript> h) {
    hosts.push_back(h);
    return h;
  }
  std::string write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    // The name may hold a subfolder, as in "scripts/a.hx", and an ofstream does not create missing
    // folders.
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is complete before the returned path can reach a host.
    std::ofstream(p) << text;
    return p.string();
  }
  // The constructor takes a path or script text in the same parameter. A string that names no
  // asset or file is run as text, with the presets set and the top level executed at once.
  Ref<SScript> fromText(const std::string& text) { return track(runtime::make<SScript>(text)); }

  fs::path dir;
  std::vector<Ref<SScript>> hosts;
};

// Packs the values into the runtime's Array, the shape in which SScript::call is handed its
// arguments here.
Dynamic args(std::initializer_list<Dynamic> items) {
  return Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>(items)));
}

// The script's top-level variable outlives each call: hits goes from 0 to 2 in the first and from
// 2 to 5 in the second, which is the value the second record must hold.
TEST_F(SScriptTest, HooksAreCalledByName) {
  auto host = track(
      runtime::make<SScript>(write("hooks.hx", "var hits = 0;\nfunction onBeat(n) { hits += n; return hits; }\n")));
  // The field starts at -1, so a value of zero or more shows that the load ran to its end and was
  // timed.
  EXPECT_GE(host->lastReportedTime, 0);
  ASSERT_TRUE(host->exists("onBeat"));
  host->call(Dynamic("onBeat"), args({Dynamic(2)}));
  auto r = host->call(Dynamic("onBeat"), args({Dynamic(3)}));
  EXPECT_TRUE(r->succeeded);
  EXPECT_EQ(r->returnValue.toString(), "5");
  EXPECT_EQ(r->calledFunction.toString(), "onBeat");
  ASSERT_TRUE(r->fileName.has_value());
  EXPECT_EQ(*r->fileName, (dir / "hooks.hx").string());
  EXPECT_TRUE(r->exceptions->items.empty());
  EXPECT_GE(host->lastReportedCallTime, 0);
}

// Runs every kind of failing call against one host, so a failure that damaged the interpreter
// would also show in the rows after it and in the working call at the end.
TEST_F(SScriptTest, CallFailuresBecomeRecords) {
  const vorta::testing::UntimedWorkBudget untimed;  // the recursion meets its depth limit, however slowly
  auto host = fromText(
      "function bad() { return missing; } function deep() return deep();"
      "function throwsValue() throw {code: 7};");
  // A name that exists but holds a number must fail differently from a name that does not exist,
  // so the rows need both.
  host->set(Dynamic("notFn"), Dynamic(3));
  struct Row {
    const char* func;
    const char* message;
  } rows[] = {
      {"missing", "Function missing does not exist in SScript instance."},
      {"notFn", "notFn is not a function"},
      {"bad", "SScript:1: Unknown variable: missing"},
      {"deep", "SScript:1: Stack overflow"},
      {"throwsValue", "{ code : 7 }"},
  };
  for (const Row& row : rows) {
    auto r = host->call(Dynamic(row.func));
    // This stops the test on a null record, since the checks below dereference it.
    ASSERT_TRUE(r) << row.func;
    EXPECT_FALSE(r->succeeded) << row.func;
    EXPECT_TRUE(r->returnValue.isNull()) << row.func;
    EXPECT_FALSE(r->fileName.has_value());
    EXPECT_EQ(r->messages(), std::vector<std::string>{row.message}) << row.func;
    // No call in this loop succeeds, so the time still reads its starting value of -1 after each
    // one.
    EXPECT_EQ(host->lastReportedCallTime, -1);
  }
  auto r = host->call(Dynamic());
  EXPECT_EQ(r->messages(), std::vector<std::string>{"Function name cannot be null for !"});
  // The interpreter is still whole after all that.
  host->set(Dynamic("k"), Dynamic(4));
  // A further text runs in the same interpreter, so it sees the k set from C++ just before: 4 * 2
  // gives 8.
  host->doString("function ok() return k * 2;");
  EXPECT_EQ(host->call(Dynamic("ok"))->returnValue.toString(), "8");
}

// Each run of a text parses it from its own first line, so an error keeps its line however
// often the host runs the text again.
TEST_F(SScriptTest, RunningATextAgainKeepsItsErrorLines) {
  auto host = fromText("function ok() return 1;");
  host->script = "var a = 1;\nvar b = 2;\nfunction bad() return missing;\nbad();";
  for (int run = 0; run < 3; ++run) {
    try {
      host->execute();
      // ADD_FAILURE records the problem without leaving the test, so the remaining runs are still
      // tried.
      ADD_FAILURE() << "run " << run << " raised nothing";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(":3:"), std::string::npos) << "run " << run << ": " << e.what();
    }
  }
}

// A C++ exception from a native function passes through the script that called it and ends in the
// record like a script error. Its text is kept as it was, without a script position in front.
TEST_F(SScriptTest, NativeFailuresInsideCallsAreRecordedToo) {
  auto host = fromText("function useIt() return native(1);");
  // The function is supplied after the text has loaded. That works because useIt looks the name up
  // when it runs, not when it is parsed.
  host->set(
      Dynamic("native"),
      Dynamic(runtime::makeFunction([](runtime::Args) -> Dynamic { throw std::runtime_error("native trouble"); })));
  auto r = host->call(Dynamic("useIt"));
  EXPECT_FALSE(r->succeeded);
  EXPECT_EQ(r->messages(), std::vector<std::string>{"native trouble"});
}

TEST_F(SScriptTest, ParseFailureIsKeptAndAddedToFailedCalls) {
  auto host = fromText("function ok() return 1;");
  // A text that does not parse raises nothing here. Its error is kept on the host, and the
  // functions of the earlier text stay callable.
  host->doString("function broken( {");
  ASSERT_EQ(host->parsingExceptions->items.size(), 1u);
  std::string parseError = host->parsingExceptions->items[0].toString();
  // The kept parse error does not taint a call that succeeds: its message list is empty although
  // parsingExceptions still has an entry.
  EXPECT_EQ(host->call(Dynamic("ok"))->messages(), std::vector<std::string>{});
  auto r = host->call(Dynamic("nope"));
  // The call's own failure comes first and the kept parse error second. The size must be checked
  // before index 1 is read.
  ASSERT_EQ(r->messages().size(), 2u);
  EXPECT_EQ(r->messages()[1], parseError);
}

// An error thrown by the top level does not leave the constructor. The caller gets a live host
// whose load time is still -1, and that is how it can tell the load did not finish.
TEST_F(SScriptTest, ConstructionSwallowsScriptErrors) {
  auto host = fromText("throw 'during load';");
  EXPECT_EQ(host->lastReportedTime, -1);
  EXPECT_FALSE(host->destroyed());
}

TEST_F(SScriptTest, SetGetExistsUnset) {
  auto host = track(runtime::make<SScript>());
  EXPECT_GE(host->lastReportedTime, 0);
  EXPECT_EQ(host->toString(), "[SScript SScript]");
  // set returns the host, so calls can be chained, and a null result means the host took nothing.
  ASSERT_EQ(host->set(Dynamic("x"), Dynamic(1))->set(Dynamic("y"), Dynamic(2)), host.get());
  EXPECT_EQ(host->get("x").toString(), "1");
  EXPECT_TRUE(host->exists("x"));
  EXPECT_EQ(host->unset("x"), host.get());
  // unset answers null when there was no such name to remove, so the two results differ for the
  // same call.
  EXPECT_EQ(host->unset("x"), nullptr);
  EXPECT_FALSE(host->exists("x"));
  EXPECT_TRUE(host->get("x").isNull());
  try {
    // A keyword is refused with an exception thrown straight at the caller. Unlike call, set has
    // no record to put a failure in.
    host->set(Dynamic("var"), Dynamic(1));
    FAIL() << "a keyword was accepted";
  } catch (const runtime::ScriptError& e) {
    EXPECT_STREQ(e.what(), "var is a keyword, set something else");
  }
  // Switching a host off is not destroying it: set raises nothing, yet the name is not found
  // afterwards.
  host->active = false;
  host->set(Dynamic("z"), Dynamic(1));
  EXPECT_FALSE(host->exists("z"));
}

TEST_F(SScriptTest, PresetsAndClear) {
  auto host = track(runtime::make<SScript>());
  for (const char* name :
       {"Date", "DateTools", "Math", "Std", "SScript", "StringTools", "File", "FileSystem", "Sys", "this"})
    EXPECT_TRUE(host->exists(name)) << name;
  EXPECT_EQ(host->get("this").asObject(), host.get());
  // clear also takes away the presets, including "this". What remains are the names that the
  // language itself relies on, such as true and null, and trace.
  host->clear();
  for (const char* name : {"true", "false", "null", "trace"}) EXPECT_TRUE(host->exists(name)) << name;
  for (const char* name : {"this", "Math", "Int"}) EXPECT_FALSE(host->exists(name)) << name;
}

TEST_F(SScriptTest, ProtectedClassesAreRefused) {
  auto host = track(runtime::make<SScript>());
  for (const char* cls :
       {"haxe.macro.Compiler", "haxe.macro.Context", "haxe.macro.MacroStringTools", "haxe.macro.Printer",
        "haxe.macro.ComplexTypeTools", "haxe.macro.TypedExprTools", "haxe.macro.ExprTools", "haxe.macro.TypeTools"}) {
    Ref<runtime::ClassValue> c = runtime::ClassValue::find(cls);
    // The class has to be found first. With a null class the refusal below would no longer be
    // about the class named in the row.
    ASSERT_TRUE(c) << cls;
    // The refusal goes by the value and not by the name it is set under, so the harmless name "m"
    // makes no difference.
    EXPECT_THROW(host->set(Dynamic("m"), Dynamic(c)), runtime::ScriptError) << cls;
  }
  Ref<runtime::ClassValue> math = runtime::ClassValue::find("Math");
  // The list belongs to the host and can grow while it lives: Math, which is a preset elsewhere,
  // is refused as soon as it is added.
  host->notAllowedClasses->items.push_back(Dynamic(math));
  try {
    host->set(Dynamic("M"), Dynamic(math));
    FAIL();
  } catch (const runtime::ScriptError& e) {
    EXPECT_STREQ(e.what(), "Tried to set Math which is not allowed.");
  }
}

TEST_F(SScriptTest, RegistryKeepsNewerHostOnDestroy) {
  std::string path = write("shared.hx", "function f() return 1;");
  auto first = track(runtime::make<SScript>(path));
  EXPECT_EQ(SScript::global()->get(Dynamic(path)).asObject(), first.get());
  // A second host for the same path takes over the registry entry, while the first one stays alive
  // without it.
  auto second = track(runtime::make<SScript>(path));
  EXPECT_EQ(SScript::global()->get(Dynamic(path)).asObject(), second.get());
  // Destroying the older host must leave the entry alone, because it now holds the newer one.
  // Removing it by key alone would make a live host unreachable through the registry.
  first->destroy();
  EXPECT_EQ(SScript::global()->get(Dynamic(path)).asObject(), second.get());
  second->destroy();
  EXPECT_FALSE(SScript::global()->exists(Dynamic(path)));
}

// Changing a default reaches every registered host, and clearing it turns the option off.
TEST_F(SScriptTest, DefaultOptionsReachEveryLiveHost) {
  auto a = track(runtime::make<SScript>(write("a.hx", "function f() return 1;")));
  auto b = track(runtime::make<SScript>(write("b.hx", "function f() return 2;")));
  // Each row pairs an option's setter and its stored default with the host field it controls, so
  // both options go through the same checks.
  struct Row {
    std::optional<bool> (*set)(std::optional<bool>);
    std::optional<bool>& (*current)();
    bool SScript::*flag;
  } rows[] = {{&SScript::set_defaultTypeCheck, &SScript::defaultTypeCheck, &SScript::typeCheck},
              {&SScript::set_defaultClassSupport, &SScript::defaultClassSupport, &SScript::classSupport}};
  for (const Row& row : rows) {
    // This is a copy, although current() returns a reference. A reference would change along with
    // the default and there would be nothing to restore.
    const std::optional<bool> before = row.current();
    row.set(true);
    EXPECT_TRUE(a.get()->*row.flag);
    EXPECT_TRUE(b.get()->*row.flag);
    EXPECT_EQ(row.current(), std::optional<bool>(true));
    row.set(std::nullopt);
    EXPECT_FALSE(a.get()->*row.flag);
    EXPECT_FALSE(b.get()->*row.flag);
    EXPECT_FALSE(row.current().has_value());
    // The last row has by now switched class support on and off again, and the script's function
    // must still be there to return 2.
    EXPECT_EQ(b->call(Dynamic("f"))->returnValue.toInt(), 2);
    // Writing through the reference restores the process-wide default without the setter, so the
    // hosts are not run once more.
    row.current() = before;
  }
}

// A default set from a script's own code runs every other live host again once, and never
// the one that set it (which would set it again from its top level, for ever).
TEST_F(SScriptTest, ADefaultSetFromAScriptNeverRunsThatScriptAgain) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  const std::optional<bool> before = SScript::defaultTypeCheck();
  // This host must be registered before the setter is built, because the setter's top level
  // already changes the default and has to find it.
  auto other = track(runtime::make<SScript>(write("other.hx", "trace('other ran');")));
  auto setter = track(runtime::make<SScript>(
      write("setter.hx", "trace('setter ran'); SScript.defaultTypeCheck = false; function f() { SScript.defaultTypeCheck = true; }")));
  setter->call(Dynamic("f"));
  // The sink holds a reference to the local list of lines, so it is removed before that list goes
  // out of scope.
  runtime::setTraceSink({});
  SScript::defaultTypeCheck() = before;
  // Matches part of a line, since trace puts the script's path and line number in front of the
  // text.
  auto count = [&](const std::string& text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count("setter ran"), 1);
  EXPECT_EQ(count("other ran"), 3);  // its own start, then once per default set
  EXPECT_TRUE(other->typeCheck);
}

TEST_F(SScriptTest, DestroyLeavesNoEntryOfItsOwn) {
  auto host = fromText("var a = 1;");
  host->doString("var b = 2;");
  host->doString("var c = 3;");
  auto other = fromText("var b = 2;");  // newer host under a text the first one ran
  host->destroy();
  // Walks the values and not the keys, because this host has run three texts and could have been
  // left under any of them.
  for (const Dynamic& value : SScript::global()->valueList()) EXPECT_NE(value.asObject(), host.get());
  // The text "var b = 2;" was run by both hosts. The entry belongs to the newer one, so the older
  // host's destruction must not remove it.
  EXPECT_EQ(SScript::global()->get(Dynamic("var b = 2;")).asObject(), other.get());
}

TEST_F(SScriptTest, DestroyedHostDoesNothing) {
  auto host = track(runtime::make<SScript>(write("d.hx", "var v = 1; function f() return v;")));
  // The function is fetched while the host lives, since get gives null once it is destroyed.
  Dynamic kept = host->get("f");
  host->destroy();
  EXPECT_TRUE(host->destroyed());
  EXPECT_EQ(host->toString(), "null");
  // A destroyed host returns a null record, not a failed one, so a caller has to test the
  // reference before reading it.
  EXPECT_FALSE(host->call(Dynamic("f")));
  EXPECT_EQ(host->set(Dynamic("v"), Dynamic(2)), nullptr);
  EXPECT_TRUE(host->get("v").isNull());
  EXPECT_FALSE(host->exists("v"));
  EXPECT_EQ(host->unset("v"), nullptr);
  EXPECT_EQ(host->doString("1"), nullptr);
  EXPECT_TRUE(host->get_variables().isNull());
  EXPECT_TRUE(host->locals().isNull());
  EXPECT_EQ(host->clear(), nullptr);
  host->destroy();  // a second time changes nothing
  // A function the game kept from the script no longer reaches it.
  auto* fn = kept.as<runtime::Function>();
  ASSERT_TRUE(fn);
  EXPECT_TRUE(fn->call({}).isNull());
}

TEST_F(SScriptTest, ScriptDestroyingItsHostInAHook) {
  // The function destroys its host and then still reads n. The running call must keep what it
  // needs until it returns: 5 + 1 gives 6, and the host is destroyed by then.
  auto host = fromText("var n = 5; function quit() { this.destroy(); return n + 1; }");
  auto r = host->call(Dynamic("quit"));
  EXPECT_TRUE(r->succeeded);
  EXPECT_EQ(r->returnValue.toString(), "6");
  EXPECT_TRUE(host->destroyed());
}

TEST_F(SScriptTest, DoStringBlankTextRunsNothing) {
  auto host = track(runtime::make<SScript>());
  for (const char* blank : {"\t", "\n", "\t\n", ""}) {
    // Blank text still returns the host. Null is kept for a destroyed one.
    EXPECT_EQ(host->doString(blank), host.get());
    EXPECT_TRUE(host->parsingExceptions->items.empty());
  }
  // Two spaces do not count as blank under the host's rule, so this text goes on to the parser,
  // which must accept it as an empty script.
  host->doString("  ");
  EXPECT_TRUE(host->parsingExceptions->items.empty());
  host->doString("var fromText = 3;", "custom");
  EXPECT_EQ(host->customOrigin, "custom");
  EXPECT_EQ(host->get("fromText").toString(), "3");
}

TEST_F(SScriptTest, TheHostReadsTopLevelLocalsByNameWhileTheScriptRuns) {
  // The top level's loops run compiled, yet a local the script asks its host for by name
  // is found, during the run and after a return.
  auto host = track(runtime::make<SScript>());
  // The range 0...4 leaves out 4, so total is 0 + 1 + 2 + 3 = 6. The script reads that 6 back
  // through its host and returns 60, and a top-level return ends up in returnValue.
  host->doString("var total = 0; for (i in 0...4) total += i; var seen = this.get('total'); return seen * 10;");
  EXPECT_EQ(host->returnValue.toString(), "60");
  EXPECT_EQ(host->get("seen").toString(), "6");
  EXPECT_TRUE(host->exists("total"));
}

TEST_F(SScriptTest, LoadWithoutPresetOrRun) {
  std::string path = write("quiet.hx", "var ran = true;");
  // The two flags turn off the presets and the first run. The file is still read, so its text is
  // in script and a later execute() can run it.
  auto host = track(runtime::make<SScript>(path, false, false));
  EXPECT_FALSE(host->exists("Math"));
  EXPECT_FALSE(host->exists("ran"));
  EXPECT_EQ(host->script, "var ran = true;");
  EXPECT_EQ(host->toString(), path);
  host->execute();
  EXPECT_TRUE(host->exists("ran"));
}

TEST_F(SScriptTest, ListScriptsRunsMatchingFiles) {
  write("scripts/a.hx", "var a = 1;");
  write("scripts/b.txt", "var b = 1;");
  // No extension is given, so the default applies: the .hx file is taken and the .txt file is left
  // out.
  auto listed = SScript::listScripts((dir / "scripts").string());
  // The listed hosts are live and registered like any other, so they need tracking to be destroyed
  // after the test.
  for (auto& h : listed) track(h);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->scriptFile, (dir / "scripts" / "a.hx").string());
  EXPECT_TRUE(listed[0]->exists("a"));
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(SScript::listScripts((dir / "none").string()).empty());
}

TEST_F(SScriptTest, ScriptsCannotStartProcessesOrWriteOutsideTheGame) {
  fs::path game = dir / "game";
  fs::create_directories(game / "mods");
  // The root is shared by the whole process, so the old one is kept and put back at the end for
  // the tests that follow.
  fs::path oldRoot = runtime::sys::Sandbox::root();
  runtime::sys::Sandbox::setRoot(game);
  // This file sits next to the game folder, inside the test's own folder where the process may
  // write. A refusal therefore comes from the sandbox and not from file permissions.
  std::string outside = (dir / "outside.txt").string();
  std::string inside = (game / "mods/inside.txt").string();
  auto host = fromText(
      "function tryCommand() return Sys.command('true');"
      "function tryWrite(p) { File.saveContent(p, 'x'); return 'written'; }");
  auto cmd = host->call(Dynamic("tryCommand"));
  EXPECT_FALSE(cmd->succeeded);
  auto out = host->call(Dynamic("tryWrite"), args({Dynamic(outside)}));
  EXPECT_FALSE(out->succeeded);
  ASSERT_EQ(out->messages().size(), 1u);
  EXPECT_NE(out->messages()[0].find(outside), std::string::npos) << out->messages()[0];
  EXPECT_FALSE(fs::exists(outside));
  // The same function with the same content succeeds inside the root, so the path alone decided
  // the refusal above.
  EXPECT_TRUE(host->call(Dynamic("tryWrite"), args({Dynamic(inside)}))->succeeded);
  EXPECT_TRUE(fs::exists(inside));
  runtime::sys::Sandbox::setRoot(oldRoot);
}

TEST_F(SScriptTest, DefinesReachThePreprocessor) {
  // The #if is settled while parsing, so the defines must be filled before a host reads its first
  // text. With sys defined, the #else branch is never declared.
  auto host = fromText("#if sys var where = 'sys'; #else var where = 'other'; #end");
  EXPECT_EQ(host->get("where").toString(), "sys");
  EXPECT_EQ(SScript::defines().count("hscriptPos"), 1u);
}

TEST_F(SScriptTest, OnlyTheFirstHostReadsTheDefinesFile) {
  track(runtime::make<SScript>());
  ASSERT_TRUE(SScript::definesLoaded());
  // auto drops the reference, so this is a snapshot. Bound by reference, the comparison below
  // would compare the map with itself.
  auto before = SScript::defines();
  fs::path file = fs::path(std::getenv("HOME")) / "defines.thk";
  std::ofstream(file) << "late|1\n";
  track(runtime::make<SScript>());
  // The file is still there and the table is unchanged, so the second host neither read nor
  // consumed it.
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(SScript::defines(), before);
  fs::remove(file);
}

TEST_F(SScriptTest, TraceLinesCarryTheScriptPosition) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto host = track(runtime::make<SScript>(write("t.hx", "\n\ntrace('hello');")));
  runtime::setTraceSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (dir / "t.hx").string() + ":3: hello");
}

// script-tool --run: trace lines as they happen, then the call's value or its errors.
TEST_F(SScriptTest, ScriptToolRunsAFileAndCallsAFunction) {
  // /proc/self/exe links to the running test binary. The tool is expected in the same folder,
  // whatever the working directory is.
  std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "script-tool").string();
  ASSERT_TRUE(fs::exists(tool));
  std::string file =
      write("tool.hx", "trace('loaded');\nfunction add(a, b) return a + b;\nfunction bad() return nope;\n");
  std::string broken = write("broken.hx", "var = ;");
  // The arguments are a JSON list in single quotes, because the command goes through a shell. [2,
  // 3] adds up to 5 and ["a", 1] joins to a1. Trace lines come before the result, and a failed
  // load or call exits with 1.
  struct Row {
    std::string args;
    std::string output;
    int code;
  } rows[] = {
      {file + " add '[2, 3]'", file + ":1: loaded\n5\n", 0},
      {file + " add '[\"a\", 1]'", file + ":1: loaded\na1\n", 0},
      {file + " bad", file + ":1: loaded\nerror: " + file + ":3: Unknown variable: nope\n", 1},
      {file, file + ":1: loaded\n", 0},
      {broken, "load failed: " + broken + ":1: Unexpected \"=\"\n", 1},
  };
  auto runTool = [&](const std::string& args, int& code) {
    // The redirection merges error output into the pipe, so one string holds the trace lines and
    // the error messages.
    FILE* pipe = ::popen((tool + " " + args + " 2>&1").c_str(), "r");
    std::string out;
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
    int status = pipe ? ::pclose(pipe) : -1;
    // The status from pclose has to be decoded first. A tool ended by a signal gives -1, which no
    // row expects.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  };
  for (const Row& row : rows) {
    int code = 0;
    EXPECT_EQ(runTool("--run " + row.args, code), row.output) << row.args;
    EXPECT_EQ(code, row.code) << row.args;
  }
  // A run goes to its end; --budget shows what the game's limits would do with it.
  std::string slow = write("slow.hx", "Sys.sleep(0.2);\nvar n = 0; while (n < 1000) n++;\ntrace('woke');\n");
  int code = 0;
  EXPECT_EQ(runTool("--run " + slow, code), slow + ":3: woke\n");
  EXPECT_EQ(code, 0);
  const std::string limited = runTool("--budget --run " + slow, code);
  EXPECT_NE(limited.find("work budget"), std::string::npos) << limited;
  EXPECT_EQ(limited.find("woke"), std::string::npos) << limited;
  EXPECT_NE(runTool("--help", code).find("--budget"), std::string::npos);
  EXPECT_EQ(code, 0);
}

// script-tool --print keeps the #if sections a run keeps: both read the host's defines.
TEST_F(SScriptTest, ScriptToolPrintsWithTheDefinesOfARun) {
  std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "script-tool").string();
  std::string file = write("defs.hx", "#if sys\ntrace('kept');\n#else\ntrace('dropped');\n#end\n");
  // Returns whatever the tool writes in the given mode, so running and printing the same file can
  // be compared.
  auto output = [&](const std::string& mode) {
    FILE* pipe = ::popen((tool + " " + mode + " " + file + " 2>&1").c_str(), "r");
    std::string out;
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
    if (pipe) ::pclose(pipe);
    return out;
  };
  EXPECT_NE(output("--run").find("kept"), std::string::npos);
  const std::string printed = output("--print");
  EXPECT_NE(printed.find("kept"), std::string::npos) << printed;
  // Printing works on the parsed script, after the #if was decided, so the branch a run would skip
  // must not appear.
  EXPECT_EQ(printed.find("dropped"), std::string::npos) << printed;
}

// The interpreter, the host and the class mode as mods reach them by name.
TEST(ScriptHostNames, EveryMemberTheInterpreterAndItsHostsNameIsReachable) {
  // Each entry gives a class name, then its instance members, then its static ones. The result
  // names what could not be reached, so an empty string means that all were found.
  EXPECT_EQ(tests::unreachableNames({
                {"hscriptBase.Interp",
                 {"variables", "dynamicFuncs", "locals", "binops", "depth", "inTry", "declared", "returnValue",
                  "typecheck", "parser", "script", "curExpr", "resumeError", "inFunc", "resetVariables", "initOps",
                  "setPsr", "setScr", "posInfos", "resolve", "setVar", "duplicate", "restore", "error", "rethrow",
                  "exprReturn", "execute", "expr", "whileLoop", "doWhileLoop", "forLoop", "makeIterator", "assign",
                  "assignOp", "evalAssignOp", "increment", "coalesce", "coalesce2", "get", "set", "fcall", "call",
                  "cnew", "isMap", "getMapValue", "setMapValue"},
                 {}},
                {"tea.SScript",
                 {"customOrigin", "returnValue", "typeCheck", "classSupport", "lastReportedTime",
                  "lastReportedCallTime", "notAllowedClasses", "variables", "interp", "parser", "script", "active",
                  "scriptFile", "traces", "debugTraces", "exMode", "packagePath", "classes", "currentClass",
                  "currentScriptClass", "currentSuperClass", "parsingExceptions", "scriptX", "_destroyed", "set", "get",
                  "call", "unset", "clear", "locals", "exists", "preset", "doFile", "doString", "execute", "destroy",
                  "setClass", "setClassString", "setPackagePath", "toString", "get_variables", "get_classes",
                  "get_exMode", "get_packagePath", "get_currentClass", "set_currentClass", "get_currentScriptClass",
                  "get_currentSuperClass", "set_customOrigin"},
                 {"global", "globalVariables", "superClassInstances", "defines", "defaultTypeCheck",
                  "defaultClassSupport", "BlankReg", "listScripts", "get_BlankReg", "set_defaultTypeCheck",
                  "set_defaultClassSupport"}},
                {"ex.ScriptClass",
                 {"superClass", "superClassName", "className", "_c", "_interp", "_cachedFieldDecls",
                  "_cachedFunctionDecls", "_cachedVarDecls", "findVar", "findField", "findFunction", "buildCaches",
                  "callFunction", "callFunction0", "callFunction1", "callFunction2", "callFunction3", "callFunction4",
                  "listFunctions", "get_className", "superConstructor", "createSuperClass"},
                 {}},
                {"ex.InterpEx",
                 {"pkg", "_proxy", "origin", "changedClasses", "_nextCallObject", "posInfos", "cnew", "assign", "fcall",
                  "call", "get", "set", "resolve", "addModule", "createScriptClassInstance", "registerModule"},
                 {"interps", "_scriptClassDescriptors", "registerScriptClass", "findScriptClassDescriptor"}},
                {"ex.ParserEx", {"parseString", "parseModule", "line", "allowTypes"}, {}},
                {"tea.backend.SScriptX",
                 {"tea", "script", "interpEX", "classes", "currentClass", "currentScriptClass", "currentSuperClass",
                  "scriptFile", "doString", "callFunction", "createClasses", "clearClasses", "set", "set_currentClass",
                  "get_currentSuperClass", "toString"},
                 {"variables", "NONE"}},
            }),
            "");
}

TEST(ScriptHostNames, TheHostsParserAndTheClassRegistryWorkByName) {
  // The literal is raw, so the script's own parser turns "\n" into a line break. The text handed
  // to doString thus has two lines, and p.line reads 2. The class has size 3, so area gives 3 * 3
  // = 9. An empty array is not a declaration list from parseModule, so registerModule throws and
  // the script catches the message.
  EXPECT_EQ(tests::runScript(R"S(
    var host = new tea.SScript("", false, false);
    var p = host.parser;
    var same = host.interp.parser == p;
    host.doString("var v = 1;\nvar w = 2;");
    var blank = Type.resolveClass("tea.SScript").BlankReg.match("\t");
    var decls = new ex.ParserEx().parseModule("package pk; class Box { var size = 3; function area() { return size * size; } }");
    var interp = new ex.InterpEx(null, false);
    interp.registerModule(decls);
    var box = interp.createScriptClassInstance("pk.Box", []);
    var vars = [for (k in box._cachedVarDecls.keys()) k].join(",");
    var fns = [for (k in box._cachedFunctionDecls.keys()) k].join(",");
    var found = Type.resolveClass("ex.InterpEx")._scriptClassDescriptors.exists("pk.Box");
    var refused = try { interp.registerModule([]); "taken"; } catch (e:Dynamic) Std.string(e);
    [same, p.line, blank, vars, fns, box.callFunction0("area"), found, refused,
     Type.resolveClass("tea.backend.SScriptX").NONE.length].join(" ");
  )S"),
            "true 2 true size area 9 true InterpEx.registerModule: expected the declaration list a parser's "
            "parseModule returned 0");
}

}  // namespace
}  // namespace tea
