#pragma once
// The work budget of one call from the game into a mod's script, shared by both script
// hosts. The outermost call starts it; calls made while it runs (a script asking
// another, a Lua script running interpreted code) share it. Hosts count steps (Lua's
// instruction hook, the interpreter's loop back-edges and calls, the pattern matcher's
// steps) and look at the clock every kStepsPerCheck of them. Once the bound has passed
// the budget stays spent until the outermost call returns, so no protected call,
// coroutine or try/catch in between can swallow the end: every further step ends the
// call again.
//
// The same check ends a running call when the player closes the game (SIGTERM, SIGINT).
// Time the game spends in its own functions that a script called is not the script's
// work (HostWork); time a script sleeps is. A hard limit counts both, so a script that
// keeps calling a slow game function still ends.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace runtime {

class WorkBudget {
 public:
  // Seconds of work one call may take (about 50 ms; tests lower it).
  static double bound;
  // Seconds one call may last in all, the game's work inside it included: far above what
  // a hook loading every picture the game ships takes, so it only ends a script that
  // keeps calling a slow game function. They are seconds of the game thread's own time:
  // on a machine too busy to run the game, a call ends once kBusyClockFactor times as
  // long has passed on the clock.
  static double hardBound;
  static constexpr double kBusyClockFactor = 3;
  // How long a call runs before the thread's own clock is first read.
  static constexpr double kThreadClockAfter = 1.0;
  // Calls from the game into scripts nested deeper than this are refused: a script
  // calling itself through the game would otherwise run the C++ stack out.
  static int maxDepth;
  // Bytes the interpreted code of one call may make its strings, arrays and maps grow by.
  static std::size_t memoryBound;
  static constexpr int kStepsPerCheck = 1024;
  // Calls ended by the budget before a script is switched off.
  static constexpr int kStrikes = 3;

  // Tests give a simulated clock (seconds), and may give the game thread's own time apart
  // (else it moves with the clock); null restores the steady clock and the thread's time.
  using Clock = double (*)();
  static void setClock(Clock clock, Clock threadTime = nullptr);
  static double now();

  // Raised by the interpreter and the memory count when the running call must end.
  class Exceeded : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // One call from the game into a script. The names are held by reference: they must
  // outlive the call (they are read only when the budget ends it).
  class Call {
   public:
    Call(const std::string& script, const std::string& hook);
    Call(std::string&&, const std::string&) = delete;
    Call(const std::string&, std::string&&) = delete;
    Call(std::string&&, std::string&&) = delete;
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    bool outermost() const { return outermost_; }
    // This is the outermost call and the budget ended it (the host reports it then).
    bool ended() const { return outermost_ && spent_; }
    // Nested past maxDepth: the host must not run the script (the line is written).
    bool refused() const { return refused_; }

   private:
    bool outermost_;
    bool resumeHost_ = false;
    bool refused_ = false;
  };

  // While one lives, the running call's clock is stopped: the game's own work. Every
  // binding of a game class or function makes one (a game call made from inside another
  // costs a test), so both hosts leave the game's time out wherever they call it from.
  // `gameWork` false makes it nothing: the script language's own classes are its work.
  class HostWork {
   public:
    explicit HostWork(bool gameWork = true) {
      if (gameWork && depth_ > 0 && hostSince_ < 0) [[unlikely]]
        pause();
    }
    ~HostWork() {
      if (paused_) [[unlikely]]
        resume();
    }
    HostWork(const HostWork&) = delete;
    HostWork& operator=(const HostWork&) = delete;

   private:
    void pause();
    void resume();
    bool paused_ = false;
  };

  // One step of script work; true when the running call must end.
  static bool step() {
    if (--countdown_ > 0) [[likely]]
      return false;
    return check();
  }
  // A call of a game function, which may be slow however cheap the script's side of it
  // is: the clock is read every few of them.
  static constexpr int kGameCallSteps = kStepsPerCheck / 16;
  static bool gameCallStep() {
    if ((countdown_ -= kGameCallSteps) > 0) [[likely]]
      return false;
    return check();
  }
  // Looks at the clock and the stop flag now; true when the running call must end.
  static bool check();
  static bool running() { return depth_ > 0; }
  // The script of the outermost running call ("" outside script work).
  static const std::string& script();
  static bool spent() { return spent_; }
  // "<script>: <hook> ran past its work budget and was ended" (or why else it ended).
  static const std::string& message() { return message_; }
  [[noreturn]] static void raise();

  // Script-made growth of a string, array or map. Past memoryBound the budget is spent:
  // the next step ends the call (growth happens in places that must not throw).
  static void charge(std::size_t bytes) {
    // Outside script work the allowance is out of reach, so the usual case costs one
    // subtraction.
    if ((chargeLeft_ -= static_cast<std::ptrdiff_t>(bytes)) < 0) [[unlikely]]
      overCharged();
  }
  // Growth about to be made for the script, charged before the bytes are taken: past the
  // allowance the running call ends here (Exceeded), so the allocation never happens.
  // Like charge, nothing is counted while the game does its own work (but see ForScript).
  static void claim(std::size_t bytes) {
    if ((chargeLeft_ -= static_cast<std::ptrdiff_t>(bytes)) < 0) [[unlikely]]
      claimPast();
  }
  // While one lives inside the game's own work, what is built is built for the script
  // (a game function's result, the pieces of a split): its memory is counted again, the
  // clock stays stopped.
  class ForScript {
   public:
    ForScript();
    ~ForScript();
    ForScript(const ForScript&) = delete;
    ForScript& operator=(const ForScript&) = delete;

   private:
    bool resumed_ = false;
  };
  // Bytes the running call has charged so far (0 outside script work).
  static std::size_t charged();
  // The part of a sleep a running call may take: what is left of its budget.
  static double sleepAllowance(double seconds);

  // A script's count of calls the budget ended.
  struct Strikes {
    int count = 0;
    // Counts one; true once the script should be switched off.
    bool add() { return ++count >= kStrikes; }
  };
  // "<script> was switched off: its hooks ran past their work budget 3 times"
  static std::string switchedOffLine(const std::string& script);

  // SIGTERM and SIGINT set the stop flag: the frame loop ends and a running call ends at
  // its next check. A game stuck where no frame runs (a frame held by work no budget
  // counts) still ends: a second signal, or stopGraceSeconds after the first, ends the
  // process at once. Once the game has seen the stop and is closing on its own
  // (closing()), it gets closingGraceSeconds instead, so a game merely slow to end, on a
  // loaded machine, still writes its saves; no script runs any more by then.
  static double stopGraceSeconds;
  static double closingGraceSeconds;
  static void catchStopSignals();
  // The frame loop saw the stop and the game now closes: the grace becomes
  // closingGraceSeconds from now (nothing happens when no signal asked to stop).
  static void closing();
  static bool stopRequested();
  // The signal that asked to stop (SIGTERM for a stop requested in code), 0 if none.
  static int stopSignal();
  static void requestStop();
  static void clearStop();

 private:
  static void overCharged();
  static void claimPast();
  static void end(const char* why);
  // The hard limit has passed at `at`: on the thread's own time, or on the clock past the
  // busy machine's allowance.
  static bool pastHardLimit(double at);

  // Defined once in the runtime library (not inline): every library of the game must
  // see the same budget.
  static int countdown_;
  static int depth_;
  static bool spent_;
  static double deadline_;
  // When the outermost call must end whatever the game did inside it, if the thread
  // has had the time to work till then.
  static double hardDeadline_;
  // When the outermost call began, on the clock and on the thread's own time.
  static double began_;
  static double threadBegan_;
  // The refusal of a call too deep was written for the running outermost call.
  static bool depthSaid_;
  // Game functions the running call has called: a hook making one slow call (a dialogue
  // loading its pictures on a slow machine) is not ended as it returns, a loop is.
  static int gameCalls_;
  // When the game's own work began, or negative while the script runs.
  static double hostSince_;
  // Bytes the running call may still grow things by; kNotCounting outside script work.
  static std::ptrdiff_t chargeLeft_;
  // The allowance put aside while the game does its own work.
  static std::ptrdiff_t pausedCharge_;
  // A ForScript counts memory inside the game's own work.
  static bool forScript_;
  static const std::string* script_;
  static const std::string* hook_;
  static std::string message_;
};

}  // namespace runtime
