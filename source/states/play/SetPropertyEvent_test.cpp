// The "Set Property" chart event on a running song: its value is always text, read by
// the kind of the member it names; what can't be read is shown on the debug list and
// leaves the member as it was, so the song plays on.
#include <gtest/gtest.h>

#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class SetPropertyEvent : public states::testing::PlayFixture {
 protected:
  // The newest line of the on-screen debug list ("" when it is empty).
  static std::string newestDebugLine(PlayState& p, int* color = nullptr) {
    vortalua::DebugLuaText* top = nullptr;
    p.luaDebugGroup->forEachAliveOf([&](vortalua::DebugLuaText* line) {
      if (!top || line->y < top->y) top = line;
    });
    if (top && color) *color = top->getColor();
    return top ? top->getText() : std::string();
  }
};

TEST_F(SetPropertyEvent, TextIsReadByTheMembersKind) {
  Ref<PlayState> p = play("tiny");
  until(100);
  struct Case {
    const char* member;
    const char* text;
    const char* expected;
  } cases[] = {{"health", "2", "2"},
               {"health", "0.5", "0.5"},
               {"cpuControlled", "true", "true"},
               {"cpuControlled", "false", "false"},
               {"playbackRate", "2", "2"},
               {"camZoomingMult", "1.5", "1.5"},
               {"songMisses", "3", "3"},
               {"curSong", "Renamed", "Renamed"}};
  for (const Case& c : cases) {
    p->triggerEvent("Set Property", c.member, c.text, position());
    EXPECT_EQ(Dynamic(p).get(c.member).toString(), c.expected) << c.member << " = " << c.text;
    EXPECT_EQ(newestDebugLine(*p), "") << c.member << " = " << c.text;
  }
  EXPECT_FALSE(p->isDead);
}

TEST_F(SetPropertyEvent, TextThatDoesNotFitIsRefusedOnTheDebugListAndTheSongPlaysOn) {
  Ref<PlayState> p = play("tiny");
  until(100);
  struct Case {
    const char* member;
    const char* text;
  } cases[] = {{"keysArray", "oops"},    {"notes", "oops"},         {"playerStrums", "oops"}, {"health", "lots"},
               {"cpuControlled", "yes"}, {"camZoomingMult", "abc"}, {"playbackRate", "fast"}, {"boyfriend", "oops"}};
  for (const Case& c : cases) {
    const std::string before = Dynamic(p).get(c.member).toString();
    p->triggerEvent("Set Property", c.member, c.text, position());
    EXPECT_EQ(Dynamic(p).get(c.member).toString(), before) << c.member << " = " << c.text;
    int color = 0;
    const std::string line = newestDebugLine(*p, &color);
    EXPECT_EQ(line.rfind("ERROR (\"Set Property\" Event) - ", 0), 0u) << c.member << ": " << line;
    EXPECT_NE(line.find(c.member), std::string::npos) << line;
    EXPECT_EQ(color & 0xFFFFFF, 0xFF0000);
  }
  // The key check still finds its keys and lanes: the first note is hit.
  tapAt(500, 0);
  EXPECT_EQ(p->songHits, 1);
  EXPECT_EQ(p->songMisses, 0);
  EXPECT_DOUBLE_EQ(p->playbackRate, 1);
}

}  // namespace
