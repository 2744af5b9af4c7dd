// Option rows made by name, as a mod's options script makes them: the choices come from
// a plain script list, and an argument the row cannot take is named in the error.
#include "options/Option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "runtime/Array.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"

namespace {

using runtime::Dynamic;

class OptionByName : public ::testing::Test {
 protected:
  void SetUp() override {
    savedData_ = backend::ClientPrefs::data;
    savedDefaults_ = backend::ClientPrefs::defaultData;
    backend::ClientPrefs::data = runtime::make<backend::SaveVariables>();
    backend::ClientPrefs::defaultData = runtime::make<backend::SaveVariables>();
  }
  void TearDown() override {
    backend::ClientPrefs::data = savedData_;
    backend::ClientPrefs::defaultData = savedDefaults_;
  }
  static Dynamic make(std::vector<Dynamic> args) {
    const auto* cls = runtime::Registry::instance().findClass("options.Option");
    EXPECT_TRUE(cls);
    return cls->create(runtime::Args(args.data(), args.size()));
  }
  runtime::Ref<backend::SaveVariables> savedData_, savedDefaults_;
};

TEST_F(OptionByName, AScriptListGivesTheChoices) {
  backend::ClientPrefs::data->timeBarType = "Song Name";
  auto choices = runtime::make<runtime::Array>(
      std::vector<Dynamic>{Dynamic("Time Left"), Dynamic("Time Elapsed"), Dynamic("Song Name"), Dynamic("Disabled")});
  Dynamic made = make({Dynamic("Time Bar:"), Dynamic("What the bar shows."), Dynamic("timeBarType"), Dynamic("string"),
                       Dynamic(choices)});
  auto* option = made.as<options::Option>();
  ASSERT_TRUE(option);
  ASSERT_TRUE(option->options);
  EXPECT_EQ(option->options->items, (std::vector<std::string>{"Time Left", "Time Elapsed", "Song Name", "Disabled"}));
  EXPECT_EQ(option->curOption, 2);  // the saved choice is found in the list
  // Left out, the type is a switch and there are no choices.
  auto* plain = make({Dynamic("Flashing Lights"), Dynamic(), Dynamic("flashing")}).as<options::Option>();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->type, "bool");
  EXPECT_FALSE(plain->options);
}

TEST_F(OptionByName, ArgumentsItCannotTakeAreNamed) {
  struct Case {
    std::vector<Dynamic> args;
    const char* message;
  };
  const Case cases[] = {
      {{Dynamic("Name"), Dynamic("About")}, "options.Option.new: missing argument \"variable\""},
      {{Dynamic("Name"), Dynamic(), Dynamic("flashing"), Dynamic(), Dynamic(3)},
       "options.Option.new: argument \"options\" should be Array, not Int"},
  };
  for (const Case& c : cases) {
    try {
      make(c.args);
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const runtime::ScriptError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
