// The score pop-ups on the play state over a song of many hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "flixel/tweens/FlxTweenManager.h"
#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

class ScorePopUpTest : public states::testing::PlayFixture {
 protected:
  // Three hits, then every frame to past the last fade: the size of the display list
  // and the alpha of the last pop-up's judgement and digits. A late fourth note keeps
  // the song going meanwhile.
  std::vector<std::vector<double>> fadesOfThreeHits(bool withScript) {
    writeChart("three", "[500, 0, 0], [750, 1, 0], [1000, 2, 0], [9000, 3, 0]");
    const auto script = gameFolder() / "mods/playtest/data/three/script.lua";
    std::filesystem::remove(script);
    if (withScript) std::ofstream(script) << "function onCreate() end\n";
    setting("comboStacking", Dynamic(false));  // the last pop-up stays named
    modifier("botplay", Dynamic(true));
    Ref<PlayState> p = play("three");
    EXPECT_EQ(p->luaArray->length(), withScript ? 1 : 0);
    std::vector<std::vector<double>> seen;
    for (int i = 0; i < 60 * 7; ++i) {
      frame();
      std::vector<double> now{double(p->length()), p->lastRating ? p->lastRating->getAlpha() : -1};
      for (auto& digit : p->lastScore->items) now.push_back(digit->getAlpha());
      seen.push_back(now);
    }
    EXPECT_EQ(p->combo, 3);
    return seen;
  }
};

// With no script running the pop-ups fade in the song's own list, not as tweens: they
// must fade and leave the display list on the very frames the tweens would have.
TEST_F(ScorePopUpTest, PopUpsFadeAndLeaveAlikeWithOrWithoutAScript) {
  const auto tweened = fadesOfThreeHits(true);
  const auto listed = fadesOfThreeHits(false);
  ASSERT_EQ(tweened.size(), listed.size());
  for (size_t i = 0; i < tweened.size(); ++i) ASSERT_EQ(tweened[i], listed[i]) << "frame " << i;
  // The fades ran: the judgement went from shown through between to gone, and every
  // piece left the display list again.
  bool between = false;
  for (const auto& f : listed) between = between || (f[1] > 0 && f[1] < 1);
  EXPECT_TRUE(between);
  EXPECT_EQ(listed.back()[1], 0);
  auto first = std::find_if(listed.begin(), listed.end(), [](const auto& f) { return f[1] >= 0; });
  ASSERT_NE(first, listed.begin());
  EXPECT_EQ(listed.back()[0], (first - 1)->at(0));
}

// A script can reach a pop-up's fade as a tween of the manager, and stop it.
TEST_F(ScorePopUpTest, WithAScriptRunningAPopUpsFadeIsATweenOfItsOwn) {
  writeChart("one", "[500, 0, 0]");
  std::ofstream(gameFolder() / "mods/playtest/data/one/script.lua") << "function onCreate() end\n";
  setting("comboStacking", Dynamic(false));
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("one");
  until(520);
  ASSERT_TRUE(p->lastRating);
  flixel::tweens::FlxTween::cancelTweensOf(p->lastRating.get());
  frames(120);
  EXPECT_EQ(p->lastRating->getAlpha(), 1);
  EXPECT_LT(p->lastScore->items.front()->getAlpha(), 1) << "the digits' own fades went on";
}

TEST_F(ScorePopUpTest, FinishedPopUpTweensAreLetGoWhileTheSongPlays) {
  // Forty player notes, one every quarter of a second, hit by the bot.
  std::string notes;
  for (int i = 0; i < 40; ++i)
    notes += (i ? ", [" : "[") + std::to_string(500 + 250 * i) + ", " + std::to_string(i % 4) + ", 0]";
  writeChart("many", notes);
  modifier("botplay", Dynamic(true));
  Ref<PlayState> p = play("many");
  until(500 + 250 * 39 + 100);
  EXPECT_EQ(p->combo, 40);
  // Each hit starts five fades; only the last few hits' fades can still be running.
  EXPECT_LT(p->trackedTimed(), 5u * 8);
}

}  // namespace
