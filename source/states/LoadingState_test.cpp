#include "states/LoadingState.h"

#include <gtest/gtest.h>

#include "backend/Paths.h"
#include "backend/StageData.h"
#include "states/MenuGame.h"

namespace {

using states::LoadingState;

class LoadingStep : public states::testing::MenuGame {};

TEST_F(LoadingStep, ThePendingFolderIsUsedOnceAndTheScreenPassesThrough) {
  struct Case {
    std::optional<std::string> pending;
    const char* folder;
  };
  for (const Case& c : {Case{"Week2", "week2"}, Case{std::nullopt, "shared"}, Case{"", "shared"}, Case{"shared", "shared"}}) {
    backend::StageData::forceNextDirectory = c.pending;
    auto target = runtime::make<flixel::FlxState>();
    traces.clear();
    EXPECT_EQ(LoadingState::getNextState(target).get(), target.get());
    EXPECT_EQ(backend::Paths::currentLevel.value_or(""), c.folder);
    EXPECT_FALSE(backend::StageData::forceNextDirectory);
    EXPECT_TRUE(traced(std::string("Setting asset folder to ") + (c.pending && !c.pending->empty() ? *c.pending : "shared")));
  }
}

}  // namespace
