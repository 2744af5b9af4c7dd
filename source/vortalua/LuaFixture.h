#pragma once
// Lua host tests: a headless play state of the fixture chart "tiny" and small script
// files written next to it, started as the play state starts its own. Trace lines are
// captured, so the tests read what scripts report and what luaTrace shows.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "tests/support/PlayFixture.h"
#include "vortalua/BopkinLua.h"

namespace vortalua::testing {

class LuaFixture : public states::testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    if (IsSkipped()) return;
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    std::filesystem::create_directories(gameFolder() / "lua");
    // Scripts' file access is checked against the game folder the test plays in.
    previousRoot_ = runtime::sys::Sandbox::root();
    runtime::sys::Sandbox::setRoot(gameFolder());
  }
  void TearDown() override {
    if (previousRoot_) runtime::sys::Sandbox::setRoot(*previousRoot_);
    PlayFixture::TearDown();
    runtime::setTraceSink({});
  }

  // Writes lua/<name>.lua and returns its path.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = "lua/" + name + ".lua";
    std::ofstream(gameFolder() / path) << text;
    return path;
  }
  // Writes and starts a script in the running play state.
  runtime::Ref<BopkinLua> run(const std::string& name, const std::string& text) {
    return runtime::make<BopkinLua>(runtime::Dynamic(write(name, text)));
  }
  static runtime::Dynamic call(BopkinLua& script, const std::string& fn, std::vector<runtime::Dynamic> args = {}) {
    return script.call(fn, runtime::make<runtime::Array>(std::move(args)));
  }
  // A script result of class T, kept alive by the caller.
  template <class T>
  static runtime::Ref<T> held(const runtime::Dynamic& value) {
    return runtime::Ref<T>(value.as<T>());
  }
  static states::PlayState* playState() { return states::PlayState::instance; }
  bool traced(const std::string& text) const {
    for (const auto& t : traces)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> traces;

 private:
  std::optional<std::filesystem::path> previousRoot_;
};

}  // namespace vortalua::testing
