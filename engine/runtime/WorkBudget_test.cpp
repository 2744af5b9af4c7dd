#include "runtime/WorkBudget.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Sys.h"
#include "runtime/Trace.h"

namespace runtime {
namespace {

// Names outlive the calls that hold them.
const std::string& name(const char* text) {
  static std::set<std::string> names;
  return *names.insert(text).first;
}

// A clock the test moves by hand.
double simulated = 1000;
double simulatedNow() { return simulated; }

class Budget : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkBudget::setClock(&simulatedNow);
    WorkBudget::bound = 0.05;
  }
  void TearDown() override {
    WorkBudget::setClock(nullptr);
    WorkBudget::bound = 0.05;
    WorkBudget::clearStop();
  }
  // Steps until the budget says stop; the count of steps taken (capped).
  static int stepsUntilEnd(int cap = 100 * WorkBudget::kStepsPerCheck) {
    for (int i = 1; i <= cap; ++i)
      if (WorkBudget::step()) return i;
    return -1;
  }
};

TEST_F(Budget, ACallEndsOnceItsBoundHasPassedAndStaysEndedUntilTheOutermostReturns) {
  {
    WorkBudget::Call call(name("mods/a.lua"), name("onUpdate"));
    EXPECT_TRUE(call.outermost());
    simulated += 0.04;
    EXPECT_EQ(stepsUntilEnd(4 * WorkBudget::kStepsPerCheck), -1);
    simulated += 0.02;
    EXPECT_GT(stepsUntilEnd(), 0);
    EXPECT_EQ(WorkBudget::message(), "mods/a.lua: onUpdate ran past its work budget and was ended");
    // Swallowed once, it comes back at the very next step, in nested calls too.
    EXPECT_TRUE(WorkBudget::step());
    {
      WorkBudget::Call nested(name("mods/b.lua"), name("onBeatHit"));
      EXPECT_FALSE(nested.outermost());
      EXPECT_FALSE(nested.ended());
      EXPECT_TRUE(WorkBudget::step());
    }
    EXPECT_TRUE(call.ended());
  }
  EXPECT_FALSE(WorkBudget::spent());
  EXPECT_FALSE(WorkBudget::running());
  // The next call has a budget of its own.
  WorkBudget::Call next(name("mods/a.lua"), name("onUpdatePost"));
  EXPECT_EQ(stepsUntilEnd(4 * WorkBudget::kStepsPerCheck), -1);
}

TEST_F(Budget, TheGamesOwnWorkIsNotCountedButScriptsItCallsAre) {
  WorkBudget::Call call(name("a.lua"), name("onCreate"));
  {
    WorkBudget::HostWork loading;
    simulated += 0.4;  // a slow image load
  }
  EXPECT_EQ(stepsUntilEnd(4 * WorkBudget::kStepsPerCheck), -1);
  {
    WorkBudget::HostWork host;
    simulated += 0.4;
    WorkBudget::Call callback(name("b.hx"), name("a function"));
    simulated += 0.06;  // the script the game called back burns the budget
  }
  EXPECT_GT(stepsUntilEnd(), 0);
}

TEST_F(Budget, TheHardLimitCountsTheGamesWorkToo) {
  WorkBudget::Call call(name("a.lua"), name("onUpdate"));
  // Each game function is slow, the script's own work between them is not.
  const int calls = static_cast<int>(WorkBudget::hardBound / 0.01) - 1;
  for (int i = 0; i < calls; ++i) {
    WorkBudget::HostWork host;
    simulated += 0.01;
  }
  EXPECT_FALSE(WorkBudget::spent());
  {
    WorkBudget::HostWork host;
    simulated += 0.02;
  }
  // Ended as the game function returns: the very next step stops the script.
  EXPECT_TRUE(WorkBudget::spent());
  EXPECT_EQ(stepsUntilEnd(), 1);
  EXPECT_EQ(WorkBudget::message(), "a.lua: onUpdate ran past its time limit (the game's work included) and was ended");
}

// The game thread's own time, apart from the clock: a busy machine moves the clock on
// while the thread waits to run.
double threadTime = 0;
double threadTimeNow() { return threadTime; }

TEST_F(Budget, OnABusyMachineTheHardLimitCountsTheThreadsOwnTime) {
  WorkBudget::setClock(&simulatedNow, &threadTimeNow);
  const double limit = WorkBudget::hardBound;
  // A hook loading many pictures, each 10 ms of work that the busy machine stretches to
  // 50 ms on the clock: well past the limit on the clock, well under it in work.
  {
    WorkBudget::Call call(name("a.lua"), name("onCreate"));
    for (int i = 0; i < static_cast<int>(limit / 0.05) * 2; ++i) {
      WorkBudget::HostWork host;
      simulated += 0.05;
      threadTime += 0.01;
    }
    EXPECT_FALSE(WorkBudget::spent());
    EXPECT_FALSE(WorkBudget::check());
  }
  // A loop on a game function that works most of the time ends once the thread has worked
  // the limit (the call's first second, before the thread's clock is read, counted as
  // worked).
  {
    WorkBudget::Call call(name("a.lua"), name("onUpdate"));
    const double began = threadTime;
    while (!WorkBudget::spent() && threadTime - began < 2 * limit) {
      WorkBudget::HostWork host;
      simulated += 0.05;
      threadTime += 0.05 / (WorkBudget::kBusyClockFactor - 0.5);
    }
    EXPECT_TRUE(WorkBudget::spent());
    EXPECT_NEAR(threadTime - began, limit, WorkBudget::kThreadClockAfter);
  }
  // One that waits without working ends on the clock at the busy machine's allowance.
  {
    WorkBudget::Call call(name("a.lua"), name("onUpdate"));
    const double began = simulated;
    while (!WorkBudget::spent() && simulated - began < 2 * WorkBudget::kBusyClockFactor * limit) {
      WorkBudget::HostWork host;
      simulated += 0.05;
    }
    EXPECT_TRUE(WorkBudget::spent());
    EXPECT_NEAR(simulated - began, WorkBudget::kBusyClockFactor * limit, 0.1);
    EXPECT_EQ(WorkBudget::message(),
              "a.lua: onUpdate ran past its time limit (the game's work included) and was ended");
  }
}

TEST_F(Budget, ASleepTakesOnlyWhatIsLeftOfTheBudget) {
  EXPECT_EQ(WorkBudget::sleepAllowance(3.0), 3.0);  // the game's own sleeps
  WorkBudget::Call call(name("a.hx"), name("onUpdate"));
  simulated += 0.03;
  EXPECT_EQ(WorkBudget::sleepAllowance(0.01), 0.01);
  EXPECT_FALSE(WorkBudget::spent());
  // Sleeping past the bound ends the call once the sleep is over.
  EXPECT_NEAR(WorkBudget::sleepAllowance(100000), 0.02, 1e-9);
  EXPECT_TRUE(WorkBudget::spent());
  EXPECT_TRUE(call.ended());
  simulated += 0.05;
  EXPECT_EQ(WorkBudget::sleepAllowance(1), 0);
  Sys::sleep(100000);  // returns at once
}

TEST_F(Budget, AStopEndsTheRunningCallAndEveryCallAfterIt) {
  {
    WorkBudget::Call call(name("a.lua"), name("onUpdate"));
    EXPECT_EQ(stepsUntilEnd(4 * WorkBudget::kStepsPerCheck), -1);
    WorkBudget::requestStop();
    EXPECT_EQ(stepsUntilEnd(), 1);
    EXPECT_EQ(WorkBudget::message(), "a.lua: onUpdate was ended: the game is closing");
  }
  WorkBudget::Call later(name("a.lua"), name("onDestroy"));
  EXPECT_EQ(stepsUntilEnd(), 1);
}

// A game stuck where no frame runs (nothing ever looks at the stop flag) still ends on
// a stop signal: at once on a second one, else when the grace time after the first is up
// (under a second as the game has it). A game that saw the stop and is closing gets the
// longer closing grace for its saves, and no more.
TEST(StopSignals, EndAStuckGame) {
  struct Case {
    const char* name;
    int signals;
    double grace;    // the stop grace (0: the game's own)
    bool closes;     // the frame loop sees the stop and starts closing
    int endedBy;     // the signal that ended the process
    double atLeast;  // seconds after the first signal
    double within;
  };
  const Case cases[] = {
      {"secondSignal", 2, 1, false, SIGTERM, 0, 2.0},
      {"grace", 1, 1, false, SIGALRM, 0.5, 4.0},
      {"theGamesGrace", 1, 0, false, SIGALRM, 0.3, 1.0},
      {"closing", 1, 0.2, true, SIGALRM, 1.2, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (c.grace > 0) WorkBudget::stopGraceSeconds = c.grace;
      WorkBudget::closingGraceSeconds = 1.5;
      WorkBudget::catchStopSignals();
      // The stop is looked at with the signal held back and waited for atomically, so a
      // signal that comes before the wait still wakes it.
      sigset_t term, open;
      sigemptyset(&term);
      sigaddset(&term, SIGTERM);
      ::sigprocmask(SIG_BLOCK, &term, &open);
      (void)!::write(ready[1], "x", 1);
      bool closing = false;
      for (;;) {
        if (c.closes && !closing && WorkBudget::stopRequested()) {
          closing = true;
          WorkBudget::closing();
        }
        ::sigsuspend(&open);  // stuck, or closing slowly once it has seen the stop
      }
    }
    char x;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < c.signals; ++i) {
      if (i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::kill(pid, SIGTERM);
    }
    int status = 0;
    double seconds = 0;
    for (; seconds < c.within; seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) {
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (seconds >= c.within) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "still running " << c.within << " s after the first signal";
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.endedBy);
    EXPECT_GE(seconds, c.atLeast);
  }
}

TEST_F(Budget, GrowthPastTheMemoryBoundEndsTheCallAtItsNextStep) {
  const std::size_t saved = WorkBudget::memoryBound;
  WorkBudget::memoryBound = 1000;
  WorkBudget::charge(5000);  // no call running: the game's own
  {
    WorkBudget::Call call(name("a.hx"), name("onUpdate"));
    WorkBudget::charge(600);
    {
      WorkBudget::HostWork host;
      WorkBudget::charge(5000);
    }
    EXPECT_FALSE(WorkBudget::spent());
    WorkBudget::charge(600);
    EXPECT_TRUE(WorkBudget::spent());
    EXPECT_TRUE(WorkBudget::step());
    EXPECT_EQ(WorkBudget::message(), "a.hx: onUpdate ran out of memory and was ended");
  }
  WorkBudget::Call next(name("a.hx"), name("onUpdate"));
  WorkBudget::charge(600);
  EXPECT_FALSE(WorkBudget::spent());
  WorkBudget::memoryBound = saved;
}

TEST_F(Budget, AClaimPastTheBoundRaisesBeforeTheBytesAreTaken) {
  const std::size_t saved = WorkBudget::memoryBound;
  WorkBudget::memoryBound = 1000;
  WorkBudget::claim(5000);  // no call running: the game's own
  {
    WorkBudget::Call call(name("a.hx"), name("onUpdate"));
    WorkBudget::claim(600);
    EXPECT_EQ(WorkBudget::charged(), 600u);
    {
      // The game's own work is not counted, unless it builds what the script is given.
      WorkBudget::HostWork host;
      WorkBudget::claim(5000);
      EXPECT_FALSE(WorkBudget::spent());
      WorkBudget::ForScript forScript;
      WorkBudget::claim(300);
      EXPECT_EQ(WorkBudget::charged(), 900u);
      EXPECT_THROW(WorkBudget::claim(300), WorkBudget::Exceeded);
    }
    EXPECT_TRUE(WorkBudget::spent());
    EXPECT_EQ(WorkBudget::message(), "a.hx: onUpdate ran out of memory and was ended");
    // Ended for its memory, the call took its whole allowance.
    EXPECT_EQ(WorkBudget::charged(), 1000u);
  }
  {
    WorkBudget::Call next(name("a.hx"), name("onUpdate"));
    EXPECT_EQ(WorkBudget::charged(), 0u);
    EXPECT_THROW(WorkBudget::claim(1500), WorkBudget::Exceeded);
  }
  WorkBudget::memoryBound = saved;
}

TEST_F(Budget, TheThirdEndedCallSwitchesAScriptOff) {
  WorkBudget::Strikes strikes;
  EXPECT_FALSE(strikes.add());
  EXPECT_FALSE(strikes.add());
  EXPECT_TRUE(strikes.add());
  EXPECT_EQ(WorkBudget::switchedOffLine("mods/x.lua"),
            "mods/x.lua was switched off: its hooks ran past their work budget 3 times");
}

TEST_F(Budget, CallsNestedPastTheDepthLimitAreRefusedWithOneLine) {
  std::vector<std::string> lines;
  setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  const int saved = WorkBudget::maxDepth;
  WorkBudget::maxDepth = 3;
  {
    WorkBudget::Call outer(name("a.lua"), name("onUpdate"));
    WorkBudget::Call second(name("b.lua"), name("f"));
    WorkBudget::Call third(name("a.lua"), name("g"));
    EXPECT_FALSE(third.refused());
    for (int i = 0; i < 2; ++i) {
      WorkBudget::Call deep(name("b.lua"), name("f"));
      EXPECT_TRUE(deep.refused());
      EXPECT_FALSE(deep.outermost());
    }
    // A refused call leaves the depth as it was: the way back down is open again.
    EXPECT_TRUE(WorkBudget::running());
  }
  EXPECT_FALSE(WorkBudget::running());
  EXPECT_EQ(lines, std::vector<std::string>{
                       "a.lua: onUpdate called into scripts more than 3 deep; the deeper calls were refused"});
  // The next outermost call may say it again.
  {
    WorkBudget::Call outer(name("a.lua"), name("onUpdate"));
    WorkBudget::Call second(name("b.lua"), name("f"));
    WorkBudget::Call third(name("a.lua"), name("g"));
    WorkBudget::Call deep(name("b.lua"), name("f"));
    EXPECT_TRUE(deep.refused());
  }
  EXPECT_EQ(lines.size(), 2u);
  WorkBudget::maxDepth = saved;
  setTraceSink({});
}

}  // namespace
}  // namespace runtime
