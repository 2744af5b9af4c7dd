/*
 * Checks the path class through the script runtime, constructing it and calling its static
 * functions by name as a script would, so the registration is covered along with the C++ code.
 * Both tests run over tables of cases and compare results as text.
 */
#include <gtest/gtest.h>

#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::array;
using runtime::testing::callStatic;
using runtime::testing::construct;

// Covers both separators, names with several dots or only a leading one, and dots in folder names.
// Each case is split, then turned back into text.
TEST(Path, PartsOfAPath) {
  struct Case {
    const char* path;
    const char* dir;  // "null" when absent
    const char* file;
    const char* ext;
    bool backslash;
  } cases[] = {
      {"a/b/c.txt", "a/b", "c", "txt", false},   {"c", "null", "c", "null", false},
      {"a\\b.tar.gz", "a", "b.tar", "gz", true}, {"x/y\\z.png", "x/y", "z", "png", true},
      {"..", "..", "", "null", false},           {"dir/.hidden", "dir", "", "hidden", false},
      {"a.b/c", "a.b", "c", "null", false},      {"/", "", "", "null", false},
  };
  for (const auto& c : cases) {
    Dynamic p = construct("haxe.io.Path", {c.path});
    // A null part reads as the text "null", which lets one table column hold both present and
    // absent parts.
    EXPECT_EQ(p.get("dir").toString(), c.dir) << c.path;
    EXPECT_EQ(p.get("file").toString(), c.file) << c.path;
    EXPECT_EQ(p.get("ext").toString(), c.ext) << c.path;
    EXPECT_EQ(p.get("backslash").asBool(), c.backslash) << c.path;
    // ".." is left out of the round trip because it is stored as a folder and comes back as "../".
    if (std::string(c.path) != "..") {
      EXPECT_EQ(p.toString(), c.path);
    }
  }
}

TEST(Path, StaticHelpersTable) {
  struct Case {
    const char* fn;
    std::initializer_list<Dynamic> args;
    const char* expected;
  } cases[] = {
      {"withoutExtension", {"a/b.png"}, "a/b"},
      {"withoutExtension", {"a.b/c"}, "a.b/c"},
      {"withoutDirectory", {"a/b.png"}, "b.png"},
      {"directory", {"file"}, ""},
      {"directory", {"a/b/c"}, "a/b"},
      {"extension", {"a.b/c"}, ""},
      {"extension", {"song.OGG"}, "OGG"},
      {"withExtension", {"a/b.png", "xml"}, "a/b.xml"},
      {"join", {array({"a", "", "b/", "../c"})}, "a/c"},
      {"join", {array({})}, ""},
      {"normalize", {"a//b/./c/"}, "a/b/c"},
      {"normalize", {"../../a"}, "../../a"},
      {"normalize", {"C:\\x\\..\\y"}, "C:/y"},
      {"normalize", {"/"}, "/"},
      {"normalize", {"/a/./b"}, "/a/b"},
      {"addTrailingSlash", {"a"}, "a/"},
      {"addTrailingSlash", {"a\\b"}, "a\\b\\"},
      {"addTrailingSlash", {""}, "/"},
      {"removeTrailingSlashes", {"a//\\"}, "a"},
      {"isAbsolute", {"/x"}, "true"},
      {"isAbsolute", {"C:\\x"}, "true"},
      {"isAbsolute", {"x/y"}, "false"},
  };
  // Boolean results are compared as "true" or "false". The function name is printed on failure,
  // since several rows share one.
  for (const auto& c : cases) EXPECT_EQ(callStatic("haxe.io.Path", c.fn, c.args).toString(), c.expected) << c.fn;
}

}  // namespace
