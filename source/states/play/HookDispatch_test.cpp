// The hook dispatch with script stand-ins that answer by name as the script hosts do.
#include "states/play/HookDispatch.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "vortalua/BopkinLua.h"

namespace {

using runtime::Dynamic;
using states::HookDispatch;

// A Lua script stand-in: scriptName, closed, call(name, args) -> its answer.
runtime::Ref<runtime::Anon> lua(const std::string& name, Dynamic answer, std::vector<std::string>* calls,
                                runtime::ArrayBase* closeFrom = nullptr) {
  auto s = runtime::make<runtime::Anon>();
  s->setField("scriptName", Dynamic(name));
  s->setField("closed", Dynamic(false));
  // Captured as a plain pointer, so the function stored in the object does not hold a reference to
  // that same object.
  runtime::Anon* self = s.get();
  s->setField("call", Dynamic(runtime::makeFunction([=](runtime::Args) {
                calls->push_back(name);
                // Imitates a script closing itself in the middle of a call: the flag is raised and
                // the entry leaves the live list before the answer is returned.
                if (closeFrom) {
                  self->setField("closed", Dynamic(true));
                  closeFrom->remove(Dynamic(self));
                }
                return answer;
              })));
  return s;
}

// An interpreted script stand-in: origin, exists, call -> a call record.
runtime::Ref<runtime::Anon> hscript(const std::string& origin, Dynamic answer, std::vector<std::string>* calls,
                                    bool defines = true, std::string error = "") {
  auto s = runtime::make<runtime::Anon>();
  s->setField("origin", Dynamic(origin));
  // The answer to "exists" is fixed by defines; with false, the dispatch must never reach "call".
  s->setField("exists", Dynamic(runtime::makeFunction([=](runtime::Args) { return Dynamic(defines); })));
  s->setField("call", Dynamic(runtime::makeFunction([=](runtime::Args) {
                calls->push_back(origin);
                auto record = runtime::make<runtime::Anon>();
                record->setField("succeeded", Dynamic(error.empty()));
                record->setField("returnValue", answer);
                record->setField("calledFunction", Dynamic("onHook"));
                auto exceptions = runtime::make<runtime::Array>();
                // The exception is plain text rather than an object with a message field, so the
                // dispatch reports it through toString.
                if (!error.empty()) exceptions->items.emplace_back(error);
                record->setField("exceptions", Dynamic(exceptions));
                return Dynamic(record);
              })));
  return s;
}

class Dispatch : public ::testing::Test {
 protected:
  runtime::Ref<runtime::Array> luas = runtime::make<runtime::Array>();
  runtime::Ref<runtime::Array> hs = runtime::make<runtime::Array>();
  std::vector<std::string> calls, errors;
  Dynamic all(HookDispatch::Options o = {}) {
    return HookDispatch::callOnScripts(luas.get(), hs.get(), "onHook", o,
                                       [this](const std::string& e) { errors.push_back(e); });
  }
};

// With both lists empty each pass hands back its starting value.
TEST_F(Dispatch, NoScriptsGiveTheContinueMarker) { EXPECT_EQ(all(), vortalua::BopkinLua::Function_Continue); }

// Function_Stop does not end the Lua pass, so b.lua is still called, and its null leaves the stop
// in place. Not being excluded, the stop is final and c.hx is not asked.
TEST_F(Dispatch, ALuaStopIsTheAnswerAndKeepsInterpretedScriptsOut) {
  luas->push(Dynamic(lua("a.lua", vortalua::BopkinLua::Function_Stop, &calls)));
  luas->push(Dynamic(lua("b.lua", Dynamic(), &calls)));
  hs->push(Dynamic(hscript("c.hx", Dynamic(1), &calls)));
  EXPECT_EQ(all(), vortalua::BopkinLua::Function_Stop);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.lua", "b.lua"}));
}

TEST_F(Dispatch, StopLuaEndsTheLuaPassUnlessStopsAreIgnored) {
  luas->push(Dynamic(lua("a.lua", vortalua::BopkinLua::Function_StopLua, &calls)));
  luas->push(Dynamic(lua("b.lua", Dynamic(), &calls)));
  EXPECT_EQ(all(), vortalua::BopkinLua::Function_StopLua);
  EXPECT_EQ(calls.size(), 1u);
  // The log is emptied so that the second run is counted alone.
  calls.clear();
  HookDispatch::Options o;
  o.ignoreStops = true;
  // The marker is still the result, since b.lua answers null and replaces nothing; only the early
  // end of the pass is gone.
  EXPECT_EQ(all(o), vortalua::BopkinLua::Function_StopLua);
  EXPECT_EQ(calls.size(), 2u);
}

// Once a.lua removes itself, b.lua moves from index 1 to 0 and must still be called exactly once.
TEST_F(Dispatch, AScriptClosingItselfDoesNotSkipTheNext) {
  luas->push(Dynamic(lua("a.lua", Dynamic(), &calls, luas.get())));
  luas->push(Dynamic(lua("b.lua", Dynamic(), &calls)));
  all();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.lua", "b.lua"}));
}

TEST_F(Dispatch, InterpretedScriptsWithoutTheHookAreSkippedAndErrorsShowTheirFirstLine) {
  hs->push(Dynamic(hscript("none.hx", Dynamic(5), &calls, false)));
  hs->push(Dynamic(hscript("bad.hx", Dynamic(), &calls, true, "boom\nsecond line")));
  hs->push(Dynamic(hscript("good.hx", Dynamic(7), &calls)));
  EXPECT_EQ(all(), Dynamic(7));
  EXPECT_EQ(calls, (std::vector<std::string>{"bad.hx", "good.hx"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "ERROR (bad.hx: onHook) - boom");
}

TEST_F(Dispatch, ExcludedValuesNeverBecomeTheAnswer) {
  luas->push(Dynamic(lua("a.lua", vortalua::BopkinLua::Function_Stop, &calls)));
  auto ex = runtime::make<runtime::Array>();
  // This list replaces the default exclusion in the Lua pass instead of adding to it, so the
  // continue marker is no longer excluded there.
  ex->items = {vortalua::BopkinLua::Function_Stop};
  HookDispatch::Options o;
  o.excludeValues = ex;
  hs->push(Dynamic(hscript("c.hx", Dynamic(), &calls)));
  EXPECT_EQ(all(o), vortalua::BopkinLua::Function_Continue);
  // The pass's own continue answer is not among the given exclusions, so it is final and
  // no interpreted script is asked (as the early-trigger hook relies on).
  EXPECT_EQ(calls, (std::vector<std::string>{"a.lua"}));
}

}  // namespace
