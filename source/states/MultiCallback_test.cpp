/*
 * Checks the trigger collector both through its script-facing registration and directly from C++:
 * the count, the key format, the log lines and the lifetime of triggers. The fixture supplies a
 * final call that only counts itself and a trace sink that collects lines, so a test fires
 * triggers and compares these two records with the collector's own state.
 */
#include "states/MultiCallback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using states::MultiCallback;

class Collector : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures the fixture, so TearDown must remove it before the fixture is destroyed.
    runtime::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { runtime::setTraceSink(nullptr); }
  // A collector made by name, as scripts make one, counting its final calls.
  runtime::Ref<MultiCallback> make(Dynamic logId = {}) {
    Dynamic done(runtime::makeFunction([this](runtime::Args) {
      ++finals;
      return Dynamic();
    }));
    // Going through the registered name also tests the constructor's registration, not just the
    // C++ class.
    Dynamic made = runtime::testing::construct("states.MultiCallback", {done, logId});
    return runtime::Ref<MultiCallback>(made.as<MultiCallback>());
  }
  static std::vector<std::string> texts(const runtime::Ref<runtime::Array>& list) {
    std::vector<std::string> out;
    for (const Dynamic& v : list->toVector()) out.push_back(v.toString());
    return out;
  }
  int finals = 0;
  std::vector<std::string> lines;
};

TEST_F(Collector, TheFinalCallRunsOnceAfterTheLastTriggerInAnyOrder) {
  auto c = make();
  Dynamic intro = runtime::testing::callOn(Dynamic(c), "add", {Dynamic("introComplete")});
  Dynamic second = runtime::testing::callOn(Dynamic(c), "add");
  // A colon inside the id is harmless, since the key is never split: it becomes "2:song:x".
  Dynamic third = c->add("song:x");
  EXPECT_EQ(c->length, 3);
  EXPECT_EQ(c->numRemaining, 3);
  auto unfired = texts(c->getUnfired());
  // Sorted because the keys come from a map, whose order the test does not rely on.
  std::sort(unfired.begin(), unfired.end());
  EXPECT_EQ(unfired, (std::vector<std::string>{"0:introComplete", "1:untitled", "2:song:x"}));

  runtime::invoke(third);
  runtime::invoke(intro);
  runtime::invoke(intro);  // fired before: counts once
  EXPECT_EQ(c->numRemaining, 1);
  EXPECT_EQ(finals, 0);
  runtime::invoke(second);
  runtime::invoke(second);
  EXPECT_EQ(finals, 1);
  EXPECT_EQ(c->numRemaining, 0);
  // Fired keys are listed in the order of firing, not of adding.
  EXPECT_EQ(texts(c->getFired()), (std::vector<std::string>{"2:song:x", "0:introComplete", "1:untitled"}));
  EXPECT_TRUE(c->getUnfired()->toVector().empty());
  // The list handed out is a copy.
  c->getFired()->push(Dynamic("extra"));
  EXPECT_EQ(c->fired->length(), 3);
  EXPECT_TRUE(lines.empty());  // no log name, no lines

  // A trigger added afterwards starts a new wait.
  Dynamic late = c->add("late");
  EXPECT_EQ(c->numRemaining, 1);
  runtime::invoke(late);
  EXPECT_EQ(finals, 2);
}

TEST_F(Collector, WithALogNameEachFireWritesALineAndTheLastTwo) {
  auto c = make(Dynamic("Loader"));
  Dynamic a = c->add("a");
  Dynamic b = c->add("b");
  runtime::invoke(a);
  runtime::invoke(b);
  runtime::invoke(a);
  // The count is logged before the closing line, and a repeated trigger logs its key without
  // changing the count.
  EXPECT_EQ(lines, (std::vector<std::string>{"Loader: fired 0:a, 1 remaining", "Loader: fired 1:b, 0 remaining",
                                             "Loader: all callbacks fired", "Loader: already fired 0:a"}));
}

TEST_F(Collector, ATriggerOutlivingItsCollectorDoesNothing) {
  Dynamic trigger;
  {
    // The inner scope drops the only collector reference the test holds, while the trigger lives
    // on outside it.
    auto c = make();
    trigger = c->add();
  }
  runtime::invoke(trigger);
  EXPECT_EQ(finals, 0);
  // And one without a final call-back just counts.
  auto bare = runtime::make<MultiCallback>();
  Dynamic only = bare->add();
  runtime::invoke(only);
  EXPECT_EQ(bare->numRemaining, 0);
}

}  // namespace
