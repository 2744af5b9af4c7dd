/*
 * Checks how calls from scripts into a bound C++ class are charged to the script's work budget,
 * and how number members bound as finite refuse NaN and infinity. SlowGame pushes a simulated
 * clock forward when it is constructed or when its load, size, preload or cached members are used,
 * so timing is repeatable and nothing really waits. The Binding fixture installs that clock and
 * collects trace lines. The clock is not reset between tests, so they rely on elapsed time and not
 * on its absolute value.
 */
#include "runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runtime/ClassValue.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace {

using runtime::Dynamic;
using runtime::WorkBudget;

// A clock the game's functions below move on, as a slow picture load would.
double simulated = 1000;
double simulatedNow() { return simulated; }
// Longer than a script's whole work budget, each time.
constexpr double kSlow = 0.2;

// A game class whose every call is slow.
class SlowGame : public runtime::Object {
  VORTA_CLASS(SlowGame)
  SlowGame() { simulated += kSlow; }
  double load() { return simulated += kSlow; }
  double getSize() const { return simulated += kSlow; }
  void setSize(double) { simulated += kSlow; }
  static double preload() { return simulated += kSlow; }
  static double getCached() { return simulated += kSlow; }
  static void setCached(double) { simulated += kSlow; }
  double rate = 1;
  double health = 1;
  double getSpeed() const { return speed; }
  void setSpeed(double s) { speed = s; }
  double speed = 1;
  static double clock;
};
double SlowGame::clock = 0;

}  // namespace

VORTA_REGISTER(SlowGame, "test.SlowGame", runtime::Object) {
  // "rate" is bound as a plain field and "health" as a finite one, so the last test can compare
  // the two bindings on members of the same type.
  b.ctor<>()
      .method("load", &SlowGame::load)
      .method("loadByHand", [](SlowGame& g, runtime::Args) { return Dynamic(g.load()); })
      .prop("size", &SlowGame::getSize, &SlowGame::setSize)
      .staticMethod("preload", &SlowGame::preload)
      .staticProp("cached", &SlowGame::getCached, &SlowGame::setCached)
      .field("rate", &SlowGame::rate)
      .finiteField("health", &SlowGame::health)
      .finiteProp("speed", &SlowGame::getSpeed, &SlowGame::setSpeed)
      .finiteStaticField("clock", &SlowGame::clock);
}

namespace {

// Keeps one lasting copy of each text: set nodes do not move when others are inserted, so a
// returned reference stays valid, and asking for the same text twice gives the same string object.
const std::string& name(const char* text) {
  static std::set<std::string> names;
  return *names.insert(text).first;
}

class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkBudget::setClock(&simulatedNow);
    // A quarter of kSlow, so a single slow call charged to the script would already overrun it.
    WorkBudget::bound = 0.05;
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override {
    WorkBudget::setClock(nullptr);
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    runtime::setTraceSink({});
  }
  static const runtime::ClassInfo& slowGame() { return *SlowGame::staticClass(); }
  std::vector<std::string> traces;
};

// Every way a script reaches a game class by name: none of the game's time is the
// script's, however many budgets it takes.
TEST_F(Binding, EveryCallIntoAGameClassIsTheGamesOwnWork) {
  runtime::Ref<SlowGame> game = runtime::make<SlowGame>();
  const Dynamic held(game.get());
  const Dynamic statics(runtime::ClassValue::of(&slowGame()));
  const struct {
    const char* route;
    std::function<void()> call;
  } routes[] = {
      {"constructor", [] { slowGame().create({}); }},
      {"method", [&] { held.call("load", {}); }},
      {"hand-written method", [&] { held.call("loadByHand", {}); }},
      {"method as a value", [&] { held.get("load")(runtime::Args()); }},
      {"property read", [&] { held.get("size"); }},
      {"property write", [&] { held.set("size", Dynamic(2.0)); }},
      {"static method", [&] { statics.call("preload", {}); }},
      {"static method as a value", [&] { statics.get("preload")(runtime::Args()); }},
      {"static property read", [&] { statics.get("cached"); }},
      {"static property write", [&] { statics.set("cached", Dynamic(2.0)); }},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.route);
    WorkBudget::Call call(name("mods/a.hx"), name("onCreate"));
    // Twenty calls move the clock by about 4, eighty times the bound of 0.05.
    for (int i = 0; i < 20; ++i) route.call();
    EXPECT_FALSE(WorkBudget::check());
    EXPECT_FALSE(WorkBudget::spent());
  }
}

// A game function's time still counts in the call's hard limit: a script looping on one
// is ended all the same.
TEST_F(Binding, ALoopOnASlowGameMethodMeetsTheHardLimit) {
  runtime::Ref<SlowGame> game = runtime::make<SlowGame>();
  const Dynamic held(game.get());
  WorkBudget::Call call(name("mods/a.hx"), name("onUpdate"));
  const double began = simulated;
  int calls = 0;
  // The cap of 10000 ends the loop, and lets the test fail, if the limit never trips.
  while (!WorkBudget::spent() && calls < 10000) {
    held.call("load", {});
    ++calls;
  }
  EXPECT_TRUE(WorkBudget::spent());
  EXPECT_GE(simulated - began, WorkBudget::hardBound);
  // The clock moves in steps of 0.2, so the loop can notice the limit only after a whole step; up
  // to two steps of overshoot are allowed.
  EXPECT_LT(simulated - began, WorkBudget::hardBound + 2 * kSlow);
  EXPECT_EQ(WorkBudget::message(),
            "mods/a.hx: onUpdate ran past its time limit (the game's work included) and was ended");
}

// A script function the game calls back from inside its own work is the script's again.
TEST_F(Binding, AScriptCalledBackFromTheGamesWorkIsOnTheScriptsClock) {
  runtime::Ref<SlowGame> game = runtime::make<SlowGame>();
  WorkBudget::Call call(name("mods/a.hx"), name("onUpdate"));
  {
    WorkBudget::HostWork host;
    simulated += kSlow;
    WorkBudget::Call callback(name("mods/a.hx"), name("a function"));
    // 0.06 passes the 0.05 bound on its own, so the expected overrun does not need the 0.2 spent
    // as host work.
    simulated += 0.06;
    EXPECT_TRUE(WorkBudget::check());
  }
  // The message names onUpdate, the outer call, although the time ran out inside the nested "a
  // function" call. It is read while the outer call is still open.
  EXPECT_EQ(WorkBudget::message(), "mods/a.hx: onUpdate ran past its work budget and was ended");
}

TEST_F(Binding, ClockSpeedAndHealthFieldsTakeFiniteNumbersOnly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  runtime::Ref<SlowGame> game = runtime::make<SlowGame>();
  const Dynamic held(game.get());
  const Dynamic statics(runtime::ClassValue::of(&slowGame()));
  const struct {
    const char* field;
    std::function<void(const Dynamic&)> write;
    std::function<double()> read;
  } fields[] = {
      {"test.SlowGame.health", [&](const Dynamic& v) { held.set("health", v); }, [&] { return game->health; }},
      {"test.SlowGame.speed", [&](const Dynamic& v) { held.set("speed", v); }, [&] { return game->speed; }},
      {"test.SlowGame.clock", [&](const Dynamic& v) { statics.set("clock", v); }, [] { return SlowGame::clock; }},
  };
  const struct {
    Dynamic value;
    bool taken;
  } values[] = {
      {Dynamic(nan), false}, {Dynamic(inf), false}, {Dynamic(-inf), false}, {Dynamic(0.0), true},
      {Dynamic(0), true},    {Dynamic(-2.5), true}, {Dynamic(0.75), true},
  };
  for (const auto& field : fields) {
    for (const auto& value : values) {
      SCOPED_TRACE(std::string(field.field) + " = " + value.value.toString());
      // 0.5 is none of the tested values, so a refused write can be told from a taken one.
      field.write(Dynamic(0.5));
      // Drops anything traced by the reset above, so the count covers just the write under test.
      traces.clear();
      field.write(value.value);
      EXPECT_EQ(field.read(), value.taken ? value.value.toFloat() : 0.5);
      if (value.taken) {
        EXPECT_TRUE(traces.empty());
      } else {
        // Ends the test on a mismatch, since traces[0] would be out of range on an empty list.
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_EQ(traces[0], std::string(field.field) + " was left as it was: it takes finite numbers only, not " +
                                 value.value.toString());
      }
    }
  }
  // Other number fields take what they are given, as before.
  held.set("rate", Dynamic(nan));
  // NaN compares unequal to itself, so EXPECT_EQ could not show that it was stored.
  EXPECT_TRUE(std::isnan(game->rate));
}

}  // namespace
