/*
 * Tests JSON as its outside users meet it: scripts, through the registered haxe.Json class, and
 * the command line, through the json-check program. The script tests look methods up in the
 * registry, so they also cover registration and error conversion. The tool tests write files into
 * a temporary directory, run the program on them and check its exit code and printed text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Json.h"
#include "runtime/Registry.h"
#include "runtime/ClassInfo.h"
#include "runtime/ScriptError.h"

namespace {

using runtime::Dynamic;

// Missing registrations throw with a clear message instead of dereferencing null. The list's
// elements live until the caller's full expression ends, so Args can point at them during the
// call.
Dynamic callJson(const char* method, std::initializer_list<Dynamic> args) {
  const auto* cls = runtime::Registry::instance().findClass("haxe.Json");
  if (!cls) throw std::runtime_error("haxe.Json is not registered");
  const auto* member = cls->findStatic(method);
  if (!member) throw std::runtime_error(std::string("no haxe.Json.") + method);
  return member->call(nullptr, runtime::Args(args.begin(), args.size()));
}

TEST(HaxeJson, ParseAndStringifyFromScripts) {
  Dynamic v = callJson("parse", {Dynamic(R"({"b": [1, 2.5], "a": "x"})")});
  EXPECT_EQ(v.get("a").toString(), "x");
  EXPECT_EQ(callJson("stringify", {v}).toString(), R"({"b":[1,2.5],"a":"x"})");
  // The null fills the replacer's place, so the tab arrives as space.
  EXPECT_EQ(callJson("stringify", {v, Dynamic(), Dynamic("\t")}).toString(),
            "{\n\t\"b\": [\n\t\t1,\n\t\t2.5\n\t],\n\t\"a\": \"x\"\n}");
  EXPECT_EQ(callJson("stringify", {Dynamic()}).toString(), "null");
}

// Scripts catch reader errors as script errors; they must not escape as other C++ types.
TEST(HaxeJson, BadTextRaisesACatchableScriptError) {
  try {
    callJson("parse", {Dynamic("{\"a\": }")});
    FAIL() << "accepted";
  } catch (const runtime::ScriptError& e) {
    EXPECT_TRUE(e.value().toString().starts_with("JSON Data on line 1: ")) << e.what();
  }
  // Null is not a String, so the binding refuses it before any parsing.
  EXPECT_THROW(callJson("parse", {Dynamic()}), runtime::ScriptError);
}

// The json-check tool, run as a program.
class JsonCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("json-check-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the contents are on file before
    // the tool opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs the tool; returns its exit code and fills `output`.
  int run(const std::string& args, std::string& output) {
    // Tools land in <build>/bin, beside the game folder.
    std::string tool = (std::filesystem::path(VORTA_GAME_DIR).parent_path() / "bin" / "json-check").string();
    if (!std::filesystem::exists(tool)) {
      ADD_FAILURE() << "json-check is not built at " << tool;
      return -1;
    }
    // Error output is merged into the pipe, so the tests see both streams as one text.
    FILE* pipe = ::popen((tool + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    output.clear();
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    int status = ::pclose(pipe);
    // Anything but a normal exit gives -1, a code none of the tests expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
};

TEST_F(JsonCheck, StrictModeReportsEachFile) {
  std::string good = file("good.json", R"({"a": [1, 2]})");
  std::string commented = file("commented.json", "{\n  // no comments in strict JSON\n  \"a\": 1\n}");
  std::string out;
  EXPECT_EQ(run(good, out), 0);
  EXPECT_EQ(out, "ok\n");
  // One bad file makes the exit code 1, yet the good file before it still gets its ok line.
  EXPECT_EQ(run(good + " " + commented, out), 1);
  EXPECT_TRUE(out.starts_with("ok\n" + commented + " on line 2: ")) << out;
}

TEST_F(JsonCheck, LenientModeTakesWhatStrictRefuses) {
  std::string relaxed = file("relaxed.json", "{\n  // comment\n  name: 'bf', list: [1, 2,],\n}");
  std::string broken = file("broken.json", "{\n  name: 'bf'\n  age: 3\n}");
  std::string out;
  EXPECT_EQ(run("--lenient " + relaxed, out), 0);
  EXPECT_EQ(out, "ok\n");
  EXPECT_EQ(run("--lenient " + relaxed + " " + broken, out), 1);
  EXPECT_EQ(out, "ok\n" + broken + " on line 3: Expected ',' or '}' but found 'a'\n");
}

TEST_F(JsonCheck, DeepAndMissingFilesFailWithoutCrashing) {
  // 100000 levels is far beyond the limit of 1000, so a reader must refuse it rather than recurse
  // to the bottom.
  std::string deep = file("deep.json", std::string(100000, '[') + std::string(100000, ']'));
  std::string out;
  EXPECT_EQ(run(deep, out), 1);
  EXPECT_EQ(out, deep + " on line 1: Nesting too deep\n");
  EXPECT_EQ(run("--lenient " + deep, out), 1);
  EXPECT_EQ(run((dir_ / "missing.json").string(), out), 1);
  // No file at all gives 2, distinct from the 1 for a file that failed.
  EXPECT_EQ(run("", out), 2);
}

}  // namespace
