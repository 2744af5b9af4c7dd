// The rich presence the play state records for the chat client, on the headless backend
// with no client running (the record is kept all the same).
#include "states/play/PlayPresence.h"

#include <gtest/gtest.h>

#include "backend/DiscordClient.h"
#include "objects/HealthIcon.h"
#include "tests/support/PlayFixture.h"

namespace {

using backend::DiscordClient;
using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class PlayPresenceTest : public states::testing::PlayFixture {
 protected:
  // Overwrites the recorded presence, so finding "marker" afterwards shows that the tested call
  // sent nothing.
  static void mark() { DiscordClient::changePresence("marker", Dynamic()); }
};

TEST_F(PlayPresenceTest, FocusChangesSendTheSongsStatusUnlessPausedOrDead) {
  Ref<PlayState> p = play("tiny");
  // onFocus() shows the time only at a position above 0, which the last check of this test relies
  // on.
  until(100);
  struct Case {
    bool paused;
    double health;
    bool sends;
  } cases[] = {{false, 1, true}, {true, 1, false}, {false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "paused " << c.paused << ", health " << c.health);
    // The fields are set directly, so the focus handlers are tested without opening a pause menu
    // or dying.
    p->paused = c.paused;
    p->health = c.health;
    mark();
    p->onFocusLost();
    DiscordClient::Options o = DiscordClient::options();
    EXPECT_EQ(o.details, c.sends ? p->detailsPausedText : "marker");
    if (c.sends) {
      EXPECT_EQ(o.state.toString(), "Tiny (Normal)");
      EXPECT_EQ(o.smallImageKey.toString(), p->iconP2->getCharacter());
      // Losing focus sends the status without the time, so no start is recorded.
      EXPECT_EQ(o.startTimestamp, 0);
    }
    mark();
    p->onFocus();
    EXPECT_EQ(DiscordClient::options().details, c.sends ? p->detailsText : "marker");
  }
  // Back in the song the time left is counted down.
  p->paused = false;
  // The last case left the health at 0, which would keep onFocus() from sending.
  p->health = 1;
  p->onFocus();
  EXPECT_GT(DiscordClient::options().endTimestamp, DiscordClient::options().startTimestamp);
}

TEST_F(PlayPresenceTest, TheEditorsTakeThePresenceBackToTheDefaultApplication) {
  for (bool chartEditor : {true, false}) {
    SCOPED_TRACE(chartEditor ? "chart editor" : "character editor");
    Ref<PlayState> p = play("tiny");
    // An id set beforehand makes the return to the default one visible.
    DiscordClient::set_clientID("1234");
    mark();
    if (chartEditor)
      p->openChartEditor();
    else
      p->openCharacterEditor();
    EXPECT_EQ(DiscordClient::clientID(), DiscordClient::_defaultID);
    DiscordClient::Options o = DiscordClient::options();
    // The character editor resets the id but sends no status, so the marker stays.
    EXPECT_EQ(o.details, chartEditor ? "Chart Editor" : "marker");
    if (chartEditor) {
      EXPECT_TRUE(o.state.isNull());
      EXPECT_TRUE(o.smallImageKey.isNull());
      EXPECT_GT(o.startTimestamp, 0);
    }
    EXPECT_EQ(PlayState::chartingMode, chartEditor);
    game->destroy();
    game.reset();
    // A static outlives the game object, so it is cleared for the next round and for later tests.
    PlayState::chartingMode = false;
  }
}

}  // namespace
