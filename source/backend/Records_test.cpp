/*
 * Checks that the content classes are registered under their script names, and that Records
 * answers odd or missing input with false or null.
 */
#include "backend/Records.h"

#include <gtest/gtest.h>

#include "runtime/Registry.h"

namespace {

TEST(ContentClasses, ScriptsReachEveryOneByItsDottedName) {
  for (const char* name : {"backend.Paths", "backend.Mods", "backend.WeekData", "backend.Song", "backend.Section",
                           "backend.StageData", "backend.NoteTypesConfig", "backend.Conductor", "backend.Rating",
                           "backend.Difficulty", "backend.CoolUtil", "backend.Highscore", "backend.Achievements"})
    EXPECT_NE(runtime::Registry::instance().findClass(name), nullptr) << name;
}

TEST(ContentRecords, FlagsAndLookupsOfOpenRecords) {
  using backend::Records;
  using runtime::Dynamic;
  struct Case {
    Dynamic value;
    bool flag;
  };
  // The numbers show the cut to an integer: 1.9 becomes 1 and is set, 0.5 becomes 0 and is not.
  // The text "true" is not a boolean.
  for (const Case& c : {Case{Dynamic(true), true}, Case{Dynamic(1.9), true}, Case{Dynamic(0.5), false},
                        Case{Dynamic("true"), false}, Case{Dynamic(), false}, Case{Dynamic(false), false}})
    EXPECT_EQ(Records::flag(c.value), c.flag) << c.value.toString();
  // A number is not an object, so it has no fields to look up.
  EXPECT_TRUE(Records::get(Dynamic(42), "x").isNull());
  EXPECT_TRUE(Records::classStatic("no.Such", "thing").isNull());
  EXPECT_TRUE(Records::callStatic("no.Such", "thing").isNull());
}

}  // namespace
