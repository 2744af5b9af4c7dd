/*
 * Drives ScriptOutput::allow on a simulated clock, so allowances run out and refill without real
 * waiting. The fixture routes WorkBudget's clock to a variable the tests advance and collects the
 * trace lines, while a WorkBudget::Call in scope decides which script the prints count against.
 */
#include "runtime/ScriptOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace runtime {
namespace {

double simulated = 0;
double simulatedNow() { return simulated; }

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkBudget::setClock(&simulatedNow);
    ScriptOutput::reset();
    setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    setTraceSink({});
    ScriptOutput::reset();
    WorkBudget::setClock(nullptr);
  }
  // How many of count prints of bytes each are let through.
  static int printed(int count, std::size_t bytes) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += ScriptOutput::allow(bytes);
    return n;
  }
  std::vector<std::string> lines;
};

const std::string kMod = "mods/a.lua", kOther = "mods/b.lua", kHook = "onUpdate";

TEST_F(Output, AScriptPastItsBurstIsSuppressedOnceAndResumesWhenItsAllowanceIsFull) {
  {
    WorkBudget::Call call(kMod, kHook);
    // The clock stands still during the loop, so nothing refills and exactly the whole prints that
    // fit in one burst pass.
    EXPECT_EQ(printed(1000, 1024), int(ScriptOutput::burst / 1024));
    EXPECT_EQ(lines, std::vector<std::string>{"mods/a.lua: output suppressed"});
  }
  // Another script has an allowance of its own; the game's own output is not counted.
  EXPECT_EQ(printed(1000, 1024), 1000);
  {
    WorkBudget::Call call(kOther, kHook);
    EXPECT_EQ(printed(10, 1024), 10);
  }
  WorkBudget::Call call(kMod, kHook);
  // Half filled again: still quiet.
  simulated += ScriptOutput::burst / ScriptOutput::bytesPerSecond / 2;
  EXPECT_EQ(printed(10, 1), 0);
  simulated += ScriptOutput::burst / ScriptOutput::bytesPerSecond;
  EXPECT_EQ(printed(10, 1), 10);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Output, OnePrintLargerThanTheBurstIsDroppedWithOneLine) {
  WorkBudget::Call call(kMod, kHook);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(ScriptOutput::allow(std::size_t(ScriptOutput::burst) + 1));
  EXPECT_EQ(lines.size(), 1u);
  // A refused oversize print does not silence the script: 100 bytes still pass straight after.
  EXPECT_TRUE(ScriptOutput::allow(100));
}

}  // namespace
}  // namespace runtime
