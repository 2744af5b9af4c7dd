/*
 * Checks accepted and refused spellings from tables, printing the failing one.
 */
#include "backend/SafePath.h"

#include <gtest/gtest.h>

namespace {

using backend::SafePath;

TEST(SafePath, KeepsSubFoldersAndRefusesEscapes) {
  // The NUL case gives its length of 3, since a plain literal would stop at "a" and count as safe.
  struct Case {
    std::string_view path;
    bool safe;
  } cases[] = {
      {"week1/bf", true},
      {"images/a.png", true},
      {"data/..hidden/x", true},
      {"a..b.json", true},
      {"", true},
      {"../secret", false},
      {"data/../../x", false},
      {"data\\..\\x", false},
      {"..", false},
      {"/etc/passwd", false},
      {"\\\\server\\share", false},
      {"C:/Windows/x", false},
      {"c:relative", false},
      {std::string_view("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(SafePath::isSafe(c.path), c.safe) << c.path;
}

TEST(SafePath, ModFolderNamesMustFitOneListLine) {
  EXPECT_TRUE(SafePath::isModFolderName("My Mod"));
  // "a|1", "sub/folder" and "." are safe paths, so the extra name rules must refuse them.
  for (std::string_view bad : {"a|1", "line\nbreak", "cr\r", "sub/folder", "..", ".", "back\\slash"})
    EXPECT_FALSE(SafePath::isModFolderName(bad)) << bad;
}

}  // namespace
