// The speech-bubble dialogue: started by a mod's script before the countdown, typed and
// skipped with accept, the bubble following each line's speaker and kind, the line
// defaults written back, and the countdown once the box has closed.
#include "cutscenes/DialogueBoxVorta.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "runtime/LenientJsonReader.h"
#include "backend/Records.h"
#include "cutscenes/DialogueCharacter.h"
#include "flixel/FlxG.h"
#include "tests/support/PlayFixture.h"

namespace {

using cutscenes::DialogueBoxVorta;
using runtime::Dynamic;

// Tests either go through a running song, where the box hangs off PlayState and closes on its own,
// or build a DialogueBoxVorta by hand and step it with startNextDialog. play("tiny") comes first
// in both cases, since the helpers read PlayState::instance.
class DialogueBoxVortaTest : public states::testing::PlayFixture {
 protected:
  // A file the song reads while starting, such as script.lua, has to be written before play().
  // Writing the same name again replaces the old text, which lets a loop reuse one song folder.
  // The stream is a temporary, so the file is closed by the end of its statement.
  void writeSongFile(const std::string& name, const std::string& text) {
    const auto folder = gameFolder() / "mods/playtest/data/tiny";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name) << text;
  }
  // Space: Enter would also pause the song.
  void accept() {
    // The key is held for one frame and released for another, so two accepts in a row count as two
    // separate presses. One accept therefore moves the game on by two frames.
    keyDown(SDLK_SPACE);
    frame();
    keyUp(SDLK_SPACE);
    frame();
  }
  static Dynamic file(const std::string& json) { return runtime::LenientJsonReader::read(json, "test"); }
  // Looked up afresh on each call because PlayState drops its reference when the box has closed; a
  // pointer kept from earlier would not show that. The result is null when no dialogue is open.
  static DialogueBoxVorta* box() { return states::PlayState::instance->vortaDialogue.as<DialogueBoxVorta>(); }
};

// How mods open a song with dialogue: the script holds the countdown back once.
constexpr const char* kHoldCountdown = R"(
local allow = false
function onStartCountdown()
  if not allow then
    allow = true
    startDialogue('dialogue')
    return Function_Stop
  end
  return Function_Continue
end
)";

TEST_F(DialogueBoxVortaTest, AScriptsDialogueRunsBeforeTheCountdownAndHandsBackToIt) {
  writeSongFile("script.lua", kHoldCountdown);
  writeSongFile("dialogue.json", R"({"dialogue": [
    {"portrait": "dad", "expression": "talk", "text": "Who goes there in the swamp tonight?", "speed": 0.05},
    {"portrait": "bf", "expression": "talk", "text": "Beep!", "boxState": "angry"}]})");
  auto p = play("tiny");
  ASSERT_NE(box(), nullptr) << "the script's dialogue is on screen";
  EXPECT_TRUE(p->inCutscene);
  EXPECT_FALSE(p->startedCountdown);
  EXPECT_EQ(box()->getCameras()->at(0).asObject(), p->camHUD.get());
  EXPECT_EQ(box()->box->animation->getName(), "normalOpen");
  EXPECT_TRUE(box()->box->flipX) << "the first speaker sits on the left";

  // Uses up the frame guarded by ignoreThisFrame; without it the accept below would land there and
  // complete nothing.
  frame();   // the box's first frame reacts to nothing
  accept();  // typing: completes the line, stays on it
  ASSERT_NE(box(), nullptr);
  EXPECT_TRUE(box()->daText->finishedText);
  EXPECT_EQ(box()->currentText, 1);
  accept();  // the next line
  EXPECT_EQ(box()->currentText, 2);
  // One less than currentText: the first line, shown while the box is being built, is not counted.
  EXPECT_EQ(p->dialogueCount, 1);
  EXPECT_FALSE(box()->box->flipX);
  EXPECT_EQ(box()->box->animation->getName(), "angryOpen");
  // Long enough for "Beep!" to finish typing. An accept during the typing would only complete the
  // line, and the box would stay open.
  frames(90);  // typed out
  accept();    // closes
  ASSERT_NE(box(), nullptr);
  // Closing takes effect in two stages: the ended flag is set and the text removed at once, while
  // the box stays on PlayState until the fold and fade are over, which the 150 frames below allow
  // for.
  EXPECT_TRUE(box()->dialogueEnded);
  EXPECT_EQ(box()->daText, nullptr);
  frames(150);
  EXPECT_EQ(box(), nullptr) << "the box let go once it closed";
  EXPECT_TRUE(p->startedCountdown);
  EXPECT_FALSE(p->inCutscene);
}

TEST_F(DialogueBoxVortaTest, TheBubbleFollowsEachLinesSpeakerAndKind) {
  auto p = play("tiny");
  auto d = runtime::make<DialogueBoxVorta>(file(R"({"dialogue": [
    {"portrait": "dad", "text": "a"}, {"portrait": "dad", "text": "b"}, {"portrait": "dad", "text": "c", "boxState": "angry"},
    {"portrait": "bf", "text": "d", "boxState": "whispering"}, {"portrait": "gf", "text": "e"}, {"text": "f"}]})"));
  struct Step {
    const char* anim;
    bool flipped;
  };
  const Step steps[] = {{"normalOpen", true},  {"normalOpen", true},         {"angry", true},
                        {"normalOpen", false}, {"center-normalOpen", false}, {"normalOpen", true}};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) d->startNextDialog();
    EXPECT_EQ(d->box->animation->getName(), steps[i].anim) << "line " << i;
    EXPECT_EQ(d->box->flipX, steps[i].flipped) << "line " << i;
  }
  // Six lines name only dad, bf and gf; the last line names nobody and adds no portrait.
  EXPECT_EQ(d->arrayCharacters->length(), 3) << "one portrait per name";
  EXPECT_EQ(d->lastCharacter, 0) << "a line naming no portrait speaks as the first";
}

TEST_F(DialogueBoxVortaTest, LineDefaultsAreWrittenBackAndSpeedSetsTheTalkingRate) {
  play("tiny");
  Dynamic f = file(R"({"dialogue": [{"portrait": "dad"}, {"portrait": "dad", "speed": 0},
    {"portrait": "dad", "speed": 0.5, "text": "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty twenty-one"}]})");
  auto d = runtime::make<DialogueBoxVorta>(f);
  // The box fills in the caller's own records rather than a copy, so the defaults can be read back
  // through f. The raw pointer is good only while f keeps the parsed data alive.
  auto* first = backend::Records::get(f, "dialogue").as<runtime::ArrayBase>()->at(0).asObject();
  EXPECT_EQ(first->getField("text").toString(), " ");
  EXPECT_EQ(first->getField("boxState").toString(), "normal");
  EXPECT_DOUBLE_EQ(first->getField("speed").toFloat(), 0.05);
  // Read anew for each line, because starting a line can change the portrait's current animation.
  auto rate = [&] { return d->arrayCharacters->items[0]->animation->curAnim()->frameRate(); };
  EXPECT_DOUBLE_EQ(rate(), 24);
  EXPECT_EQ(d->daText->y, DialogueBoxVorta::DEFAULT_TEXT_Y);
  d->startNextDialog();
  // Less delay per letter means a faster mouth: going from 0.05 to 0 adds 4.8 to the rate of 24.
  // On that slope a delay of 0.5 would give 24 - 0.45 * 96 = -19.2, so the 12 expected below is
  // the lower limit.
  EXPECT_DOUBLE_EQ(rate(), 28.8);
  d->startNextDialog();
  EXPECT_DOUBLE_EQ(rate(), 12);
  // Checks that the sample text really wraps past two rows, the condition for the raised position
  // tested next. If the font or wrap width changes, this fails first and points at the sample.
  ASSERT_GT(d->daText->rows, 2);
  EXPECT_EQ(d->daText->y, DialogueBoxVorta::DEFAULT_TEXT_Y - DialogueBoxVorta::LONG_TEXT_ADD);
}

TEST_F(DialogueBoxVortaTest, BubbleOffsetsFollowTheAnimationAndTheMirror) {
  play("tiny");
  auto d = runtime::make<DialogueBoxVorta>(file(R"({"dialogue": [{"portrait": "dad", "text": "x"}]})"));
  flixel::FlxSprite* b = d->box.get();
  struct Case {
    const char* anim;
    bool flip;
    double x, y;
  };
  // The kind sets x, 50 for angry and 10 for normal, centred or not. The mirror changes y: the two
  // angry rows differ only in flip, and the unflipped one has 10 more, 75 against 65.
  const Case cases[] = {{"angry", true, 50, 65},
                        {"angry", false, 50, 75},
                        {"center-angry", false, 50, 40},
                        {"normal", true, 10, 0},
                        {"center-normal", false, 10, 10}};
  for (const Case& k : cases) {
    b->animation->play(k.anim, true);
    // The mirror has to be set before updateBoxOffsets, which reads it together with the current
    // animation to choose the offset.
    b->flipX = k.flip;
    DialogueBoxVorta::updateBoxOffsets(b);
    EXPECT_EQ(b->offset->x, k.x) << k.anim;
    EXPECT_EQ(b->offset->y, k.y) << k.anim << (k.flip ? " flipped" : "");
  }
}

TEST_F(DialogueBoxVortaTest, FilesWithoutLinesOrWithStrayEntriesDoNotHangTheSong) {
  writeSongFile("empty.json", R"({"speech": []})");
  writeSongFile("stray.json", R"({"dialogue": [null, 7, {"portrait": "bf", "text": "only me"}, null]})");
  auto p = play("tiny");
  // The file has a "speech" list but no "dialogue", so parsing supplies an empty "dialogue" list,
  // and startDialogue further down opens no box for it.
  Dynamic empty = DialogueBoxVorta::parseDialogue("mods/playtest/data/tiny/empty.json");
  EXPECT_EQ(backend::Records::get(empty, "dialogue").as<runtime::ArrayBase>()->length(), 0);
  Dynamic stray = DialogueBoxVorta::parseDialogue("mods/playtest/data/tiny/stray.json");
  p->startDialogue(stray);
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->arrayCharacters->length(), 1);
  // Entries 0 and 1 are passed over, entry 2 is shown, and the index then points at 3, the
  // trailing null.
  EXPECT_EQ(box()->currentText, 3) << "the stray entries before the line were passed over";
  frames(60);
  accept();
  frames(150);
  EXPECT_EQ(box(), nullptr) << "the trailing stray entry ends the dialogue instead of waiting on it";
  p->startDialogue(empty);
  EXPECT_EQ(box(), nullptr);
}

// A Lua script's dialogue whose lines are not records, or that has none at all: the
// entries are passed over with a trace, and the song goes on to its countdown.
TEST_F(DialogueBoxVortaTest, AScriptsDialogueWithoutUsableLinesGoesOnToTheCountdown) {
  struct Case {
    const char* json;
    int skipped;
  };
  // The count covers entries of a wrong type anywhere in the list. In the second case the empty
  // list, the string, the number, the null and the nested list make 5, and only the bf line is
  // shown.
  const Case cases[] = {
      {R"({"dialogue": [{"portrait": "dad", "text": "ok"}, []]})", 1},
      {R"({"dialogue": [[], "words", 3.5, null, {"portrait": "bf", "text": "ok"}, [{"text": "x"}]]})", 5},
      {R"({"dialogue": [[1, 2]]})", 1},
      {R"({"dialogue": []})", 0},
      {R"({"lines": []})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    writeSongFile("script.lua", kHoldCountdown);
    writeSongFile("dialogue.json", c.json);
    traces.clear();
    auto p = play("tiny");
    // The 60 frames let a line type out, so one accept per round is enough to leave it. The limit
    // of 8 rounds makes a dialogue that never closes fail the checks below instead of looping for
    // good.
    for (int i = 0; i < 8 && box(); ++i) {
      frames(60);
      accept();
    }
    frames(150);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(p->startedCountdown) << "the song waits for nothing";
    EXPECT_FALSE(p->inCutscene);
    int skips = 0;
    for (const std::string& line : traces) skips += line.find("is not a record, skipped") != std::string::npos;
    EXPECT_EQ(skips, c.skipped);
    // A list that is empty or absent has nothing to skip, so it is recognised by a different
    // trace.
    if (c.skipped == 0) {
      EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                              [](const std::string& l) { return l.find("has no dialogue lines") != std::string::npos; }));
    }
    // The test's own reference goes first, then the game is torn down, so the next case starts a
    // new song that reads the files just rewritten.
    p.reset();
    game->destroy();
    game.reset();
  }
}

TEST_F(DialogueBoxVortaTest, TheFirstFrameIgnoresAcceptAndASecondDialogueWaits) {
  auto p = play("tiny");
  Dynamic f = file(R"({"dialogue": [{"portrait": "bf", "text": "hello there friend"}]})");
  p->startDialogue(f);
  DialogueBoxVorta* first = box();
  ASSERT_NE(first, nullptr);
  p->startDialogue(f);
  // Starting a dialogue while one is open leaves the open box in place.
  EXPECT_EQ(box(), first);
  // No frame has run since the box was made, so this key press falls into its first update.
  accept();
  EXPECT_FALSE(first->dialogueEnded);
}

TEST_F(DialogueBoxVortaTest, ACentrePortraitRisesIntoTheMiddleOfTheScreen) {
  auto p = play("tiny");
  auto d = runtime::make<DialogueBoxVorta>(file(R"({"dialogue": [{"portrait": "gf", "text": "hello"}]})"));
  // Adding the box to the state is what makes frames() update it; until then the portrait stays at
  // its starting place.
  p->add(d.get());
  cutscenes::DialogueCharacter* gf = d->arrayCharacters->items.at(0).get();
  // The expected positions hold only for a centred portrait, so the portrait file is checked
  // first.
  ASSERT_EQ(backend::Records::text(gf->jsonFile, "dialogue_pos"), "center");
  const double w = flixel::FlxG::width, h = flixel::FlxG::height;
  EXPECT_NEAR(gf->x, w / 2 - gf->getWidth() / 2, 1e-6);
  EXPECT_GT(gf->y, h);  // below the screen until it speaks
  frames(120);
  EXPECT_NEAR(gf->x, w / 2 - gf->getWidth() / 2, 1e-6);
  // Exact equality is intended: the slide has to stop on startingPos itself, neither short of it
  // nor past it.
  EXPECT_DOUBLE_EQ(gf->y, gf->startingPos);
  EXPECT_GT(gf->getAlpha(), 0.99);
}

// A song ended while its dialogue is open ends when the box closes, instead of
// starting a countdown for a song that is over.
TEST_F(DialogueBoxVortaTest, WhatFollowsTheBoxIsChosenWhenItCloses) {
  writeSongFile("script.lua", kHoldCountdown);
  writeSongFile("dialogue.json", R"({"dialogue": [{"portrait": "bf", "text": "Beep!"}]})");
  auto p = play("tiny");
  ASSERT_NE(box(), nullptr);
  // Set while the box is already open, so the expected ending can come about only if the choice
  // between countdown and song end is made at closing time.
  p->endingSong = true;
  frames(60);
  accept();
  frames(150);
  EXPECT_TRUE(p->vortaDialogue.isNull());
  EXPECT_FALSE(p->startedCountdown);
  EXPECT_TRUE(p->transitioning);
}

}  // namespace
