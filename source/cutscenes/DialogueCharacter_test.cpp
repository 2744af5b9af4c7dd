// Dialogue portraits read from their files: the idle form forced for expressions without
// a talk loop, the offsets of each form (0, 0 when the file has none), the default
// portrait for a name without a file, and the current mod's file first.
#include "cutscenes/DialogueCharacter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "backend/Records.h"
#include "tests/support/PlayFixture.h"

namespace {

using cutscenes::DialogueCharacter;
using runtime::Dynamic;

// Fixture that puts a "chatty" portrait into the test mod before each test. Its three expressions
// cover a separate talk loop, a loop equal to the idle form, and no loop at all.
class DialogueCharacterTest : public states::testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // A skip raised in the base SetUp only ends that function, so this one has to ask for itself
    // before it writes files.
    if (IsSkipped()) return;
    // The game's own player portrait sheet, with three expressions of our own.
    writePortrait("mods/playtest", "chatty", R"({"image": "bf_portrait", "dialogue_pos": "right", "animations": [
      {"anim": "talk", "loop_name": "bf talking", "loop_offsets": [5, 6], "idle_name": "bf listening", "idle_offsets": [7, 8]},
      {"anim": "still", "loop_name": "bf listening", "loop_offsets": [1, 1], "idle_name": "bf listening", "idle_offsets": [2, 3]},
      {"anim": "mute", "loop_name": "", "idle_name": "bf listening"}]})");
  }
  // The temporary stream closes at the end of its statement, so the JSON is fully written when
  // this returns. An earlier file of the same name is replaced.
  void writePortrait(const std::string& root, const std::string& name, const std::string& json) {
    const auto folder = gameFolder() / root / "images/dialogue";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".json")) << json;
  }
  static std::pair<double, double> offsetOf(const DialogueCharacter& c) { return {c.offset->x, c.offset->y}; }
};

TEST_F(DialogueCharacterTest, EachExpressionShowsItsFormWithItsOffsets) {
  play("tiny");
  auto c = runtime::make<DialogueCharacter>(0, 0, Dynamic("chatty"));
  EXPECT_FALSE(c->animationIsLoop()) << "nothing played yet";
  struct Case {
    const char* anim;
    bool idle;
    const char* playing;
    std::pair<double, double> offsets;
  };
  const Case cases[] = {
      {"talk", false, "talk", {5, 6}},
      {"talk", true, "talk-IDLE", {7, 8}},
      {"still", false, "still-IDLE", {2, 3}},  // its loop is its idle: always the idle form
      {"mute", false, "mute-IDLE", {0, 0}},    // no loop, and no offsets in the file
  };
  // One sprite runs through the rows in order, so offsets left over from the row before would
  // show: "mute" has to return to 0, 0 after the 2, 3 of "still".
  for (const Case& k : cases) {
    c->playAnim(Dynamic(k.anim), k.idle);
    EXPECT_EQ(c->animation->getName(), k.playing) << k.anim;
    EXPECT_EQ(offsetOf(*c), k.offsets) << k.anim;
  }
  c->playAnim(Dynamic("talk"));
  EXPECT_TRUE(c->animationIsLoop());
  c->playAnim(Dynamic("talk"), true);
  EXPECT_FALSE(c->animationIsLoop());
}

TEST_F(DialogueCharacterTest, AnUnknownExpressionPlaysOneOfTheFilesExpressions) {
  play("tiny");
  auto c = runtime::make<DialogueCharacter>(0, 0, Dynamic("chatty"));
  // Even turns ask for "shouting", which the file lacks, and odd turns pass no name. The choice is
  // random, so the check accepts any of the three names, and by prefix only, because "still" and
  // "mute" play under their "-IDLE" names.
  for (int i = 0; i < 10; ++i) {
    c->playAnim(i % 2 ? Dynamic() : Dynamic("shouting"));
    const std::string name = c->animation->getName();
    EXPECT_TRUE(name.rfind("talk", 0) == 0 || name.rfind("still", 0) == 0 || name.rfind("mute", 0) == 0) << name;
  }
}

TEST_F(DialogueCharacterTest, ANameWithoutAFileShowsTheDefaultPortraitUnderItsOwnName) {
  play("tiny");
  auto c = runtime::make<DialogueCharacter>(0, 0, Dynamic("nobody-at-all"));
  // The requested name is kept even though the data comes from the default portrait, so
  // curCharacter does not tell which file was read.
  EXPECT_EQ(c->curCharacter, "nobody-at-all");
  EXPECT_EQ(backend::Records::text(c->jsonFile, "image"), "bf_portrait");
  EXPECT_GT(c->dialogueAnimations->size(), 0);
  auto unnamed = runtime::make<DialogueCharacter>();
  EXPECT_EQ(unnamed->curCharacter, "bf");
}

TEST_F(DialogueCharacterTest, TheCurrentModsFileComesBeforeTheGamesOwn) {
  // The empty animation list leaves the random choice of playAnim nothing to pick from, which the
  // last lines of the test rely on.
  writePortrait("mods/playtest", "bf", R"({"image": "bf_portrait", "dialogue_pos": "left", "animations": []})");
  play("tiny");
  auto c = runtime::make<DialogueCharacter>(0, 0, Dynamic("bf"));
  EXPECT_EQ(backend::Records::text(c->jsonFile, "dialogue_pos"), "left");
  c->playAnim(Dynamic("anything"));  // no expressions at all: nothing plays, no crash
  EXPECT_EQ(offsetOf(*c), (std::pair<double, double>{0, 0}));
}

TEST_F(DialogueCharacterTest, AMissingDefaultPortraitLeavesAnEmptySpriteAndARedLine) {
  auto p = play("tiny");
  // The default name is a static shared with the other tests, so it is put back as soon as the
  // constructor has used it.
  const std::string saved = DialogueCharacter::DEFAULT_CHARACTER;
  DialogueCharacter::DEFAULT_CHARACTER = "no-such-default";
  auto c = runtime::make<DialogueCharacter>(0, 0, Dynamic("nobody"));
  DialogueCharacter::DEFAULT_CHARACTER = saved;
  EXPECT_TRUE(c->jsonFile.isObject());
  EXPECT_EQ(c->dialogueAnimations->size(), 0);
  c->playAnim();
  EXPECT_EQ(offsetOf(*c), (std::pair<double, double>{0, 0}));
  EXPECT_GT(p->luaDebugGroup->length(), 0) << "the fault is shown";
}

TEST_F(DialogueCharacterTest, AGhostLoopsItsTalkAnimation) {
  play("tiny");
  auto c = runtime::make<DialogueCharacter>(0, 0, Dynamic("chatty"));
  EXPECT_FALSE(c->animation->getByName("talk")->looped);
  c->isGhost = true;
  // The animations made in the constructor were built while isGhost was false, so they are rebuilt
  // after the flag changes.
  c->reloadAnimations();
  EXPECT_TRUE(c->animation->getByName("talk")->looped);
}

}  // namespace
