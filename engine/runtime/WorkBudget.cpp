#include "runtime/WorkBudget.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "runtime/Trace.h"

namespace runtime {

namespace {

// The signal that asked the game to stop, 0 while none has.
std::atomic<int> stopFlag{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler only sets a lock-free flag");

// The coarse clock: a few milliseconds of resolution are plenty for a 50 ms bound, and it
// costs a fraction of the precise one (every call and every game function a script calls
// reads it).
double steadySeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

WorkBudget::Clock clockNow = &steadySeconds;

// The game thread's own time: what it worked, not what a busy machine kept it waiting.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

WorkBudget::Clock threadNow = &threadSeconds;

// Stop signals received (a stop asked for in code is not one).
std::atomic<int> stopSignals{0};

// Ends the process by SIGALRM (its default action) once the seconds are up; safe in a
// signal handler.
void endAfter(double seconds) {
  ::signal(SIGALRM, SIG_DFL);
  const long micros = std::max(1000L, static_cast<long>(seconds * 1e6));
  itimerval timer{};
  timer.it_value.tv_sec = micros / 1000000;
  timer.it_value.tv_usec = micros % 1000000;
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

extern "C" void onStopSignal(int number) {
  stopFlag.store(number, std::memory_order_relaxed);
  if (stopSignals.fetch_add(1, std::memory_order_relaxed) > 0) {
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  endAfter(WorkBudget::stopGraceSeconds);
}

}  // namespace

double WorkBudget::bound = 0.05;
double WorkBudget::hardBound = 20.0;
int WorkBudget::maxDepth = 200;
double WorkBudget::hardDeadline_ = 0;
double WorkBudget::began_ = 0;
double WorkBudget::threadBegan_ = 0;
bool WorkBudget::depthSaid_ = false;
int WorkBudget::gameCalls_ = 0;
namespace {
constexpr int kGameCallsBeforeTheLimit = 16;
}
// Under a second: the loop looks at the flag every frame, so only a stuck game meets it.
double WorkBudget::stopGraceSeconds = 0.75;
double WorkBudget::closingGraceSeconds = 30;
int WorkBudget::countdown_ = kStepsPerCheck;
int WorkBudget::depth_ = 0;
bool WorkBudget::spent_ = false;
double WorkBudget::deadline_ = 0;
double WorkBudget::hostSince_ = -1;
namespace {
constexpr std::ptrdiff_t kNotCounting = PTRDIFF_MAX / 2;
constexpr const char* kPastBudget = " ran past its work budget and was ended";
constexpr const char* kPastLimit = " ran past its time limit (the game's work included) and was ended";
}  // namespace
std::ptrdiff_t WorkBudget::chargeLeft_ = kNotCounting;
std::ptrdiff_t WorkBudget::pausedCharge_ = kNotCounting;
bool WorkBudget::forScript_ = false;
const std::string* WorkBudget::script_ = nullptr;
const std::string* WorkBudget::hook_ = nullptr;
std::string WorkBudget::message_;
std::size_t WorkBudget::memoryBound = std::size_t(256) << 20;

void WorkBudget::setClock(Clock clock, Clock threadTime) {
  clockNow = clock ? clock : &steadySeconds;
  threadNow = threadTime ? threadTime : clock ? clock : &threadSeconds;
}

double WorkBudget::now() { return clockNow(); }

const std::string& WorkBudget::script() {
  static const std::string none;
  return depth_ > 0 && script_ ? *script_ : none;
}

WorkBudget::Call::Call(const std::string& script, const std::string& hook) : outermost_(depth_ == 0) {
  if (depth_ >= maxDepth) {
    refused_ = true;
    outermost_ = false;
    // One line for the whole outermost call: a script recursing through the game meets
    // the refusal again on every way back up.
    if (!depthSaid_ && script_)
      trace(*script_ + ": " + *hook_ + " called into scripts more than " + std::to_string(maxDepth) +
            " deep; the deeper calls were refused");
    depthSaid_ = true;
    return;
  }
  ++depth_;
  if (outermost_) {
    spent_ = false;
    depthSaid_ = false;
    gameCalls_ = 0;
    chargeLeft_ = static_cast<std::ptrdiff_t>(std::min<std::size_t>(memoryBound, kNotCounting));
    countdown_ = kStepsPerCheck;
    hostSince_ = -1;
    script_ = &script;
    hook_ = &hook;
    const double start = now();
    deadline_ = start + bound;
    // The thread's own clock is a system call, too dear for every hook: it is first read
    // once a call has lasted a second (kThreadClockAfter), the time until then counted as
    // worked.
    hardDeadline_ = start + std::min(hardBound, kThreadClockAfter);
    began_ = start;
    threadBegan_ = std::nan("");
    // A stop already asked for ends the call at its first step.
    if (stopRequested()) countdown_ = 1;
    return;
  }
  if (hostSince_ >= 0) {
    // The game called back into a script: that is script work again.
    deadline_ += now() - hostSince_;
    hostSince_ = -1;
    chargeLeft_ = pausedCharge_;
    resumeHost_ = true;
  }
}

WorkBudget::Call::~Call() {
  if (refused_) return;
  --depth_;
  if (resumeHost_) {
    hostSince_ = now();
    pausedCharge_ = chargeLeft_;
    chargeLeft_ = kNotCounting;
  }
  if (!outermost_) return;
  spent_ = false;
  chargeLeft_ = kNotCounting;
  hostSince_ = -1;
  countdown_ = kStepsPerCheck;
}

void WorkBudget::HostWork::pause() {
  hostSince_ = now();
  pausedCharge_ = chargeLeft_;
  chargeLeft_ = kNotCounting;
  paused_ = true;
  ++gameCalls_;
}

void WorkBudget::HostWork::resume() {
  if (hostSince_ < 0) return;
  const double at = now();
  deadline_ += at - hostSince_;
  hostSince_ = -1;
  chargeLeft_ = pausedCharge_;
  // A game function that is slow every time must not keep a script going for ever.
  if (at > hardDeadline_ && gameCalls_ > kGameCallsBeforeTheLimit && !spent_ && pastHardLimit(at))
    end(kPastLimit);
}

bool WorkBudget::check() {
  if (depth_ == 0) {
    countdown_ = kStepsPerCheck;
    return false;
  }
  if (spent_) {
    countdown_ = 1;
    return true;
  }
  countdown_ = kStepsPerCheck;
  if (stopRequested()) {
    end(" was ended: the game is closing");
    return true;
  }
  const double at = now();
  if (at <= deadline_ && at <= hardDeadline_) return false;
  if (at > hardDeadline_ && pastHardLimit(at)) {
    end(kPastLimit);
    return true;
  }
  if (at <= deadline_) return false;
  end(kPastBudget);
  return true;
}

bool WorkBudget::pastHardLimit(double at) {
  const double busyEnd = began_ + kBusyClockFactor * hardBound;
  if (at >= busyEnd) return true;
  if (std::isnan(threadBegan_)) threadBegan_ = threadNow() - (at - began_);
  const double worked = threadNow() - threadBegan_;
  if (worked >= hardBound) return true;
  // The machine kept the game waiting: look again once the thread could have worked the
  // rest of the limit.
  hardDeadline_ = std::min(at + (hardBound - worked), busyEnd);
  return false;
}

void WorkBudget::end(const char* why) {
  spent_ = true;
  countdown_ = 1;
  message_ = *script_ + ": " + *hook_ + why;
}

void WorkBudget::raise() { throw Exceeded(message_); }

void WorkBudget::overCharged() {
  // The game's own growth never gets here.
  if (depth_ == 0 || (hostSince_ >= 0 && !forScript_)) {
    chargeLeft_ = kNotCounting;
    return;
  }
  // Nothing is left: every further claim of the call ends it again. A call already ended
  // keeps its reason.
  chargeLeft_ = 0;
  if (!spent_) end(" ran out of memory and was ended");
}

void WorkBudget::claimPast() {
  overCharged();
  if (spent_) raise();
}

WorkBudget::ForScript::ForScript() {
  if (depth_ == 0 || hostSince_ < 0 || forScript_) return;
  chargeLeft_ = pausedCharge_;
  forScript_ = resumed_ = true;
}

WorkBudget::ForScript::~ForScript() {
  if (!resumed_) return;
  forScript_ = false;
  pausedCharge_ = chargeLeft_;
  chargeLeft_ = kNotCounting;
}

std::size_t WorkBudget::charged() {
  if (depth_ == 0) return 0;
  const std::ptrdiff_t left = hostSince_ >= 0 && !forScript_ ? pausedCharge_ : chargeLeft_;
  const auto bound = static_cast<std::ptrdiff_t>(std::min<std::size_t>(memoryBound, kNotCounting));
  if (left >= bound) return 0;
  // Ended for its memory, the call took its whole allowance.
  return left <= 0 ? static_cast<std::size_t>(bound) : static_cast<std::size_t>(bound - left);
}

double WorkBudget::sleepAllowance(double seconds) {
  if (depth_ == 0 || !(seconds > 0)) return seconds;
  const double hardEnd = std::max(hardDeadline_, began_ + hardBound);
  const double left = std::max(0.0, std::min(deadline_, hardEnd) - now());
  if (seconds <= left) return seconds;
  // Sleeping past the bound is running past it: the call ends once the sleep is over.
  if (!spent_) end(kPastBudget);
  return left;
}

std::string WorkBudget::switchedOffLine(const std::string& script) {
  return script + " was switched off: its hooks ran past their work budget " + std::to_string(kStrikes) + " times";
}

void WorkBudget::catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = &onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void WorkBudget::closing() {
  if (stopSignals.load(std::memory_order_relaxed) > 0) endAfter(closingGraceSeconds);
}

bool WorkBudget::stopRequested() { return stopFlag.load(std::memory_order_relaxed) != 0; }

int WorkBudget::stopSignal() { return stopFlag.load(std::memory_order_relaxed); }

void WorkBudget::requestStop() {
  stopFlag.store(SIGTERM, std::memory_order_relaxed);
  if (depth_ > 0) countdown_ = 1;
}

void WorkBudget::clearStop() { stopFlag.store(0, std::memory_order_relaxed); }

}  // namespace runtime
