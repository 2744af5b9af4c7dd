#include "states/MurkleCreditsState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "states/MenuGame.h"

namespace {

using states::MurkleCreditsState;

class Credits : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    saved_ = backend::CoolUtil::openLink;
    backend::CoolUtil::openLink = [this](const std::string& link) { opened.push_back(link); };
  }
  void TearDown() override {
    backend::CoolUtil::openLink = saved_;
    MenuGame::TearDown();
  }
  MurkleCreditsState* credits() { return screen<MurkleCreditsState>(); }
  const std::function<void(const std::string&)>& saved() const { return saved_; }
  std::vector<std::string> opened;

 private:
  std::function<void(const std::string&)> saved_;
};

TEST_F(Credits, CardsSlideInOrderAndStopAtBothEnds) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);  // the screen stands still under the incoming wipe
  auto* s = credits();
  EXPECT_EQ(s->listLength, 14);
  EXPECT_EQ(s->downArrow->getAlpha(), 0);
  tap(SDLK_DOWN);  // first card: nothing
  EXPECT_EQ(s->selectInt, 0);
  tap(SDLK_UP);
  EXPECT_EQ(s->selectInt, 1);
  EXPECT_EQ(s->tops->length() + s->bottoms->length() + 1, 14);
  for (int i = 0; i < 20; ++i) tap(SDLK_UP);
  EXPECT_EQ(s->selectInt, 13);
  EXPECT_TRUE(s->bottoms->items.empty());
  seconds(1.2);
  EXPECT_EQ(s->selected->y, 0);
  EXPECT_EQ(s->upArrow->getAlpha(), 0);
  for (auto& card : s->tops->items) EXPECT_EQ(card->y, -720);  // none left half-way
}

TEST_F(Credits, AcceptOpensTheLinkAfterTheFlash) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);  // the screen stands still under the incoming wipe
  tap(SDLK_UP);
  tap(SDLK_RETURN);
  EXPECT_FALSE(credits()->controlsEnabled);
  tap(SDLK_ESCAPE);  // not read during the wait
  seconds(1.2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], MurkleCreditsState::creditsPoop->items[1]->items[4]);
  EXPECT_TRUE(credits()->controlsEnabled);
  EXPECT_EQ(screenName(), "states.MurkleCreditsState");
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(Credits, TheBarFlashesOnlyWhenFlashingLightsAreAllowed) {
  for (bool flashing : {true, false}) {
    backend::ClientPrefs::data->flashing = flashing;
    opened.clear();
    start(runtime::make<MurkleCreditsState>());
    seconds(1);
    auto* bar = credits()->selected->member(1);
    tap(SDLK_RETURN);
    bool shown = false;
    for (int frame = 0; frame < 60; ++frame) {
      step();
      shown = shown || bar->visible;
    }
    EXPECT_EQ(shown, flashing) << flashing;
    seconds(0.2);
    EXPECT_FALSE(bar->visible) << flashing;
    EXPECT_EQ(opened.size(), 1u) << flashing;
    game->destroy();
    game.reset();
  }
}

TEST_F(Credits, UpAndDownInOneFrameGoThereAndBack) {
  start(runtime::make<MurkleCreditsState>());
  seconds(1);
  auto* s = credits();
  auto bothKeys = [this] {
    keyDown(SDLK_UP);
    keyDown(SDLK_DOWN);
    step();
    keyUp(SDLK_UP);
    keyUp(SDLK_DOWN);
  };
  runtime::Ref<flixel::group::FlxSpriteGroup> first = s->selected;
  bothKeys();
  EXPECT_EQ(s->selectInt, 0);
  EXPECT_EQ(s->selected, first);
  EXPECT_TRUE(s->tops->items.empty());
  EXPECT_EQ(s->bottoms->length(), 13);
  // Both arrows were bumped and are on their way back.
  EXPECT_LT(s->upArrow->y, 0);
  EXPECT_GT(s->downArrow->y, 0);
  seconds(1);
  for (int i = 0; i < 13; ++i) tap(SDLK_UP);
  seconds(1);
  ASSERT_EQ(s->selectInt, 13);
  bothKeys();
  // On the last card only the move back happens.
  EXPECT_EQ(s->selectInt, 12);
  EXPECT_EQ(s->upArrow->y, 0);
  EXPECT_GT(s->downArrow->y, 0);
}

TEST_F(Credits, TheBrowserGetsTheAddressAsOneArgumentNeverAShell) {
  // A stand-in browser opener that writes down each argument it was given.
  const auto bin = folder_ / "bin";
  std::filesystem::create_directories(bin);
  const auto record = folder_ / "args.txt";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
                                  << "'; done\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  backend::CoolUtil::openLink = saved();
  backend::CoolUtil::browserLoad("murklefest.example.org/a b;touch pwned");
  setenv("PATH", path.c_str(), 1);
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  EXPECT_EQ(args, (std::vector<std::string>{"http://murklefest.example.org/a b;touch pwned"}));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
}

}  // namespace
