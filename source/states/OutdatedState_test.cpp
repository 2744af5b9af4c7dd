/*
 * Drives the notice through simulated keys and time in a menu game, checking its text, the
 * one-time opening of the page, the fade and the switch to the main menu. Tests that watch the
 * browser swap the static link opener for a recorder and put it back at the end.
 */
#include "states/OutdatedState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/CoolUtil.h"
#include "tests/support/MenuGame.h"

namespace {

using states::OutdatedState;

class OutdatedNotice : public states::testing::MenuGame {};

TEST_F(OutdatedNotice, NamesBothVersionsAndOpensThePageOnceOnAccept) {
  std::vector<std::string> opened;
  auto saved = backend::CoolUtil::openLink;
  // The recorder holds a reference to the local list, so it must not outlive this test. EXPECT
  // checks do not stop a test, so a failed one still reaches the restore below.
  backend::CoolUtil::openLink = [&](const std::string& link) { opened.push_back(link); };
  states::TitleState::updateVersion = "";
  EXPECT_NE(OutdatedState::noticeText().find("(0.7.1h),"), std::string::npos);
  EXPECT_NE(OutdatedState::noticeText().find("please update to !"), std::string::npos);
  start(runtime::make<OutdatedState>());
  seconds(1);  // the screen stands still under the incoming wipe
  keyDown(SDLK_RETURN);
  keyDown(SDLK_ESCAPE);
  step();
  keyUp(SDLK_RETURN);
  keyUp(SDLK_ESCAPE);
  step();
  tap(SDLK_RETURN);  // during the fade: nothing
  EXPECT_EQ(opened, (std::vector<std::string>{OutdatedState::releasePage}));
  seconds(2);
  EXPECT_EQ(screenName(), "states.MainMenuState");
  backend::CoolUtil::openLink = saved;
}

TEST_F(OutdatedNotice, ShownAgainInTheSameRunItCanStillBeLeft) {
  OutdatedState::leftState = true;  // left once already this run
  start(runtime::make<OutdatedState>());
  seconds(1);
  tap(SDLK_ESCAPE);
  seconds(2);
  EXPECT_EQ(screenName(), "states.MainMenuState");
}

TEST_F(OutdatedNotice, BackLeavesWithoutOpeningThePage) {
  std::vector<std::string> opened;
  auto saved = backend::CoolUtil::openLink;
  backend::CoolUtil::openLink = [&](const std::string& link) { opened.push_back(link); };
  start(runtime::make<OutdatedState>());
  auto* notice = screen<OutdatedState>();
  EXPECT_EQ(notice->warnText->getText(), OutdatedState::noticeText());
  // Centred on a 720 high screen: a text 200 high would sit at y = 260.
  EXPECT_DOUBLE_EQ(notice->warnText->y, (720 - notice->warnText->getHeight()) * 0.5);
  seconds(1);
  tap(SDLK_ESCAPE);
  EXPECT_TRUE(OutdatedState::leftState);
  EXPECT_EQ(playing("cancelMenu", 1), 1);
  // Half of the one-second fade, so the alpha lies strictly between its two ends.
  seconds(0.5);
  EXPECT_GT(notice->warnText->getAlpha(), 0);
  EXPECT_LT(notice->warnText->getAlpha(), 1);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.MainMenuState");
  EXPECT_TRUE(opened.empty());
  backend::CoolUtil::openLink = saved;
}

}  // namespace
