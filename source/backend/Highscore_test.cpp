#include "backend/Highscore.h"

#include <cstdlib>

#include "backend/Difficulty.h"
#include "backend/GameSave.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Json.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::Highscore;
using runtime::Dynamic;

class HighScores : public EmptyFolder {
 protected:
  void SetUp() override {
    EmptyFolder::SetUp();
    backend::Difficulty::copyFrom({"Easy", "Normal", "Hard"});
  }
  FakeSave save;
};

TEST_F(HighScores, KeysAreTheSongPathFormWithTheDifficultySuffix) {
  EXPECT_EQ(Highscore::formatSong("Night Walk", 0), "night-walk-easy");
  EXPECT_EQ(Highscore::formatSong("night-walk", 1), "night-walk");
  EXPECT_EQ(Highscore::formatSong("NIGHT WALK", 2), "night-walk-hard");
  Highscore::saveScore("Night Walk", 900, 1, 0.9);
  EXPECT_EQ(Highscore::getScore("night-walk", 1), 900);
  EXPECT_EQ(Highscore::getScoreAlt("Night Walk"), 900);  // the default difficulty has no suffix
}

TEST_F(HighScores, KeepIfHigherAndTheRatingFollowsTheScore) {
  struct Step {
    int score;
    double rating;
    int keptScore;
    double keptRating;
  } steps[] = {
      {5000, 0.8, 5000, 0.8}, {5000, 0.95, 5000, 0.8},  // equal score: nothing changes
      {4000, 1.0, 5000, 0.8}, {5001, 0.5, 5001, 0.5},   // a higher score brings its own accuracy
      {6000, -1, 6000, 0.5},                            // no rating given: the stored one stays
  };
  for (const auto& s : steps) {
    Highscore::saveScore("Song", s.score, 2, s.rating);
    EXPECT_EQ(Highscore::getScore("Song", 2), s.keptScore) << s.score;
    EXPECT_DOUBLE_EQ(Highscore::getRating("Song", 2), s.keptRating) << s.score;
  }
  Highscore::saveWeekScore("week1", 300, 0);
  Highscore::saveWeekScore("week1", 200, 0);
  EXPECT_EQ(Highscore::getWeekScore("week1", 0), 300);
  Highscore::resetSong("Song", 2);
  Highscore::resetWeek("week1", 0);
  EXPECT_EQ(save.data->getField("songScores").as<Highscore::Map>()->get(Dynamic("song-hard")).toInt(), 0);
  EXPECT_TRUE(Highscore::songRating->exists(Dynamic("song-hard")));
  EXPECT_EQ(Highscore::getWeekScore("week1", 0), 0);
}

TEST_F(HighScores, ReadingAMissingScoreStoresAZero) {
  int before = save.flushes;
  EXPECT_EQ(Highscore::getScore("never played", 1), 0);
  EXPECT_GT(save.flushes, before);
  EXPECT_TRUE(Highscore::songScores->exists(Dynamic("never-played")));
  // The save holds the very map the holder keeps.
  EXPECT_EQ(save.data->getField("songScores").asObject(), Highscore::songScores.get());
}

TEST_F(HighScores, LoadTakesTheSavedMapsAndIgnoresWrongTypes) {
  auto scores = runtime::make<Highscore::Map>();
  scores->set(Dynamic("a"), Dynamic(100));
  scores->set(Dynamic("edited"), Dynamic("lots"));
  save.data->setField("songScores", Dynamic(scores));
  // A save written as JSON reads its maps back as plain objects.
  save.data->setField("songRating", runtime::Json::parse(R"({"a": 0.5, "b": true})"));
  save.data->setField("weekScores", Dynamic("not a map"));
  Highscore::weekScores->set(Dynamic("kept"), Dynamic(7));
  Highscore::load();
  EXPECT_EQ(Highscore::getScore("a", 1), 100);
  EXPECT_FALSE(Highscore::songScores->exists(Dynamic("edited")));
  EXPECT_EQ(Highscore::getScoreAlt("edited"), 0);
  EXPECT_DOUBLE_EQ(Highscore::getRating("a", 1), 0.5);
  EXPECT_DOUBLE_EQ(Highscore::getRating("b", 1), 0);
  EXPECT_EQ(Highscore::weekScores->get(Dynamic("kept")).toInt(), 7);  // not a map: left as it was
  EXPECT_TRUE(traced({"weekScores", "not a map"}));
  // A higher score replaces an entry a script left with the wrong type.
  Highscore::songScores->set(Dynamic("odd"), Dynamic("x"));
  Highscore::saveScore("odd", 10, 1);
  EXPECT_EQ(Highscore::getScoreAlt("odd"), 10);
}

// A score kept as text (an edited or older save) reads as no score, and the file as it
// was is kept aside first: nothing the player had is lost.
TEST_F(HighScores, AScoreSavedAsTextIsLeftOutAfterTheFileIsKeptAside) {
  const std::string folder = std::filesystem::current_path().string();
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  flixel::util::FlxSave::readUserDataFolder();
  const std::string text = R"({"songScores":{"$map":"string","items":{"oldsong":"12000","kept":500}}})";
  write("game/bopkin.json", text);
  auto real = runtime::make<flixel::util::FlxSave>();
  ASSERT_TRUE(real->bind("bopkin", "game"));
  backend::GameSave::find = [real] { return Dynamic(real); };
  Highscore::load();
  EXPECT_EQ(Highscore::getScoreAlt("kept"), 500);
  EXPECT_FALSE(Highscore::songScores->exists(Dynamic("oldsong")));
  EXPECT_TRUE(traced({"oldsong", "not a number"}));
  EXPECT_EQ(read("game/bopkin.json.bad"), text);
  EXPECT_TRUE(traced({"kept as", "bopkin.json.bad"}));
  // The next save no longer holds the entry; the copy does.
  Highscore::saveScore("kept", 600, 1);
  EXPECT_EQ(read("game/bopkin.json").find("oldsong"), std::string::npos);
  real->destroy();
  unsetenv("XDG_DATA_HOME");
  flixel::util::FlxSave::readUserDataFolder();
}

TEST_F(HighScores, ScriptCallsLeaveOutTrailingArguments) {
  const auto* cls = runtime::Registry::instance().findClass("backend.Highscore");
  ASSERT_NE(cls, nullptr);
  Dynamic args[] = {Dynamic("Tune"), Dynamic(42)};
  cls->findStatic("saveScore")->call(nullptr, args);  // difficulty 0, no rating
  EXPECT_EQ(Highscore::getScore("Tune", 0), 42);
  EXPECT_FALSE(Highscore::songRating->exists(Dynamic("tune-easy")));
}

}  // namespace
