/*
 * Runs characters built from the test content folder through loading, dancing, singing, missing
 * and the speaker's shots. Time is driven by hand: the tests set the conductor's tempo or song
 * position and call update() with chosen steps, so each pose change can be worked out beforehand.
 */
#include "objects/Character.h"

#include <gtest/gtest.h>

#include "backend/Conductor.h"
#include "tests/support/GameplayFixture.h"

namespace {

using objects::Character;
using runtime::Dynamic;
using runtime::Ref;

// Supplies characters at 0, 0 and turns their offsets and runtime lists into plain vectors that
// can be compared in one check. A null list becomes an empty vector.
class Characters : public objects::testing::GameplayFolder {
 protected:
  Ref<Character> make(const std::string& name, bool player = false) {
    return runtime::make<Character>(0, 0, name, player);
  }
  static std::vector<double> offsetOf(Character& c) { return {c.offset->x, c.offset->y}; }
  static std::vector<int> ints(const runtime::ArrayBase* list) {
    std::vector<int> out;
    for (int i = 0; list && i < list->length(); ++i) out.push_back(list->at(i).toInt());
    return out;
  }
};

TEST_F(Characters, FileFieldsOffsetsAndMirroring) {
  auto bf = make("bf");
  EXPECT_EQ(bf->imageFile, "characters/DUO");
  EXPECT_EQ(bf->jsonScale, 1);
  EXPECT_EQ(bf->getWidth(), 20);
  EXPECT_EQ(bf->healthIcon.toString(), "bf");
  EXPECT_EQ(ints(bf->healthColorArray.get()), (std::vector<int>{49, 176, 209}));
  EXPECT_TRUE(bf->flipX);
  EXPECT_TRUE(bf->originalFlipX);
  EXPECT_TRUE(bf->hasMissAnimations);
  EXPECT_EQ(bf->danceEveryNumBeats, 2);
  EXPECT_EQ(bf->animation->getName(), "idle");
  EXPECT_EQ(offsetOf(*bf), (std::vector<double>{-5, 0}));
  EXPECT_EQ(bf->animation->getByName("idle")->frameRate(), 24);  // 24.9 is cut
  EXPECT_FALSE(bf->animation->getByName("singLEFT")->looped);    // a loop of 0 does not loop
  bf->playAnim("singLEFT");
  EXPECT_EQ(offsetOf(*bf), (std::vector<double>{12, -6}));
  bf->playAnim("hey");  // an offsets list of one entry stores none
  EXPECT_EQ(offsetOf(*bf), (std::vector<double>{0, 0}));

  // The same file loaded for a player is mirrored once more, while the remembered direction stays
  // as the file gave it.
  auto player = make("bf", true);
  EXPECT_FALSE(player->flipX);
  EXPECT_TRUE(player->originalFlipX);
}

TEST_F(Characters, DancePairAlternatesAndFollowsTheSungSide) {
  auto gf = make("gf");
  EXPECT_TRUE(gf->danceIdle);
  EXPECT_EQ(gf->danceEveryNumBeats, 1);
  EXPECT_EQ(gf->animation->getName(), "danceRight");  // the constructor's first step
  gf->dance();
  EXPECT_EQ(gf->animation->getName(), "danceLeft");
  // danced was false after danceLeft; singLEFT makes it true and the next dance flips it back.
  // That gives danceLeft twice, where plain alternation would have given danceRight.
  gf->playAnim("singLEFT");
  gf->dance();
  EXPECT_EQ(gf->animation->getName(), "danceLeft");
  EXPECT_EQ(ints(gf->healthColorArray.get()), (std::vector<int>{255, 0, 0}));  // two colours are not enough
  EXPECT_EQ(gf->jsonScale, 2);
  EXPECT_EQ(gf->getWidth(), 40);

  // No "-alt" pair exists, so the pattern is lost and the interval doubles from 1 to 2. Clearing
  // the suffix brings the pair back and halves it again.
  gf->idleSuffix = "-alt";
  gf->recalculateDanceIdle();
  EXPECT_FALSE(gf->danceIdle);
  EXPECT_EQ(gf->danceEveryNumBeats, 2);
  gf->idleSuffix.clear();
  gf->recalculateDanceIdle();
  EXPECT_EQ(gf->danceEveryNumBeats, 1);
}

TEST_F(Characters, MissingOrBrokenFilesLoadTheDefaultButKeepTheName) {
  struct Case {
    const char* name;
    bool traced;
  };
  // A file that is simply missing falls back silently; one that cannot be parsed, or a name that
  // leaves the folder, must also leave a trace.
  for (const Case& c : {Case{"nobody", false}, Case{"broken", true}, Case{"../../escape", true}}) {
    traces.clear();
    auto ch = make(c.name);
    EXPECT_EQ(ch->curCharacter, c.name);
    EXPECT_EQ(ch->imageFile, "characters/DUO") << c.name;
    EXPECT_TRUE(ch->hasMissAnimations) << c.name;  // bf's file
    EXPECT_EQ(!traces.empty(), c.traced) << c.name;
    if (std::string(c.name) == "broken") {
      EXPECT_TRUE(traced({"broken.json", "JSON Data"}));
    }
  }
}

TEST_F(Characters, ModCopyWinsAndAFileWithoutAnimationsGetsIdle) {
  // The mod file replaces the game's file as a whole. Fields it leaves out are not filled in from
  // there, which is why the position ends up null.
  write("mods/characters/bf.json", R"({"image": "characters/DUO", "healthicon": "mod-bf"})");
  auto modded = make("bf");
  EXPECT_EQ(modded->healthIcon.toString(), "mod-bf");
  EXPECT_EQ(modded->animation->getNameList(), std::vector<std::string>{"idle"});
  EXPECT_EQ(modded->animation->getByName("idle")->frameRate(), 24);
  EXPECT_FALSE(modded->animation->getByName("idle")->looped);
  EXPECT_EQ(modded->jsonScale, 0);  // no "scale": recorded as 0, size untouched
  EXPECT_EQ(modded->getWidth(), 20);
  EXPECT_TRUE(modded->positionArray.isNull());
}

TEST_F(Characters, SingingPoseReturnsToDanceAfterItsSteps) {
  backend::Conductor::set_bpm(100);  // 150 ms steps: 4 x 1.1 steps is 0.66 s
  auto dad = make("bf");
  dad->playAnim("singLEFT", true);
  for (int i = 0; i < 6; ++i) dad->update(0.1);
  EXPECT_NEAR(dad->holdTimer, 0.6, 1e-9);
  EXPECT_EQ(dad->animation->getName(), "singLEFT");
  // The seventh step brings the timer to 0.7 s, past the limit of 0.66 s, so the character dances
  // and the timer restarts.
  dad->update(0.1);
  EXPECT_EQ(dad->holdTimer, 0);
  EXPECT_EQ(dad->animation->getName(), "idle");

  // Ten steps make a full second, well past the same limit, yet the player keeps singing. Its
  // timer returns to 0 in the first update that finds another pose.
  auto player = make("bf", true);
  player->playAnim("singLEFT", true);
  for (int i = 0; i < 10; ++i) player->update(0.1);
  EXPECT_EQ(player->animation->getName(), "singLEFT");  // the play state ends the player's pose
  player->playAnim("idle");
  player->update(0.01);
  EXPECT_EQ(player->holdTimer, 0);
}

TEST_F(Characters, FinishedMissDancesAndIdleHandsOverToItsLoop) {
  auto bf = make("bf");
  bf->playAnim("singLEFTmiss", true);
  // The miss runs to its end inside this update, after the pose checks were made, so the return to
  // the dance shows only in the next one.
  bf->update(0.2);
  EXPECT_EQ(bf->animation->getName(), "singLEFTmiss");
  bf->update(0.01);
  // The dance is put at its end at once, so its follow-up starts in the same frame.
  EXPECT_EQ(bf->animation->getName(), "idle-loop");
}

TEST_F(Characters, TheSpeakerFiresFromItsOwnChartInTimeOrder) {
  // The song name has to be set before the speaker is made, because its constructor already loads
  // the chart for that song.
  play.set("SONG", chart({{"song", Dynamic("Duel")}}));
  auto speaker = make("tazzo-speaker");
  EXPECT_TRUE(speaker->skipDance);
  ASSERT_EQ(speaker->animationNotes->length(), 3);
  std::vector<int> times;
  for (int i = 0; i < 3; ++i) times.push_back(speaker->animationNotes->at(i).as<runtime::ArrayBase>()->at(0).toInt());
  EXPECT_EQ(times, (std::vector<int>{300, 600, 900}));
  // A note fires once the position is greater than its time, so 301 releases the note at 300 and
  // leaves those at 600 and 900.
  backend::Conductor::songPosition = 301;  // lane 1: shoot 1 or 2
  speaker->update(0.01);
  EXPECT_TRUE(speaker->animation->getName() == "shoot1" || speaker->animation->getName() == "shoot2");
  backend::Conductor::songPosition = 1000;  // lane 3, then lane 5: shoot 3 or 4
  // Both remaining notes are overdue, but one update fires one note, so two calls are needed to
  // empty the list.
  speaker->update(0.01);
  speaker->update(0.01);
  EXPECT_TRUE(speaker->animation->getName() == "shoot3" || speaker->animation->getName() == "shoot4");
  EXPECT_EQ(speaker->animationNotes->length(), 0);
  speaker->animationNotes->push(Dynamic("not a note"));
  speaker->update(0.01);  // skipped, no crash
  EXPECT_EQ(speaker->animationNotes->length(), 0);
}

TEST_F(Characters, ScriptsCreateAndReachByName) {
  // Goes through the registry as a script would: arguments by position, fields by name, and an
  // exception for a name that is not registered.
  Dynamic args[] = {Dynamic(10.0), Dynamic(20.0), Dynamic("gf"), Dynamic(false)};
  Dynamic made = runtime::Registry::instance().findClass("objects.Character")->create(args);
  auto* gf = made.as<Character>();
  ASSERT_TRUE(gf);
  EXPECT_EQ(gf->x, 10);
  EXPECT_EQ(gf->getField("danceEveryNumBeats").toInt(), 1);
  gf->setField("idleSuffix", Dynamic("-alt"));
  EXPECT_EQ(gf->idleSuffix, "-alt");
  EXPECT_THROW(gf->setField("noSuchField", Dynamic(1)), std::exception);
}

}  // namespace
