// The pixel dialogue box: ":speaker:" lines cut into speaker and text, the bubble's
// opening before the first line, accept completing a line then advancing, and one
// finish after the closing fade.
#include "cutscenes/DialogueBox.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "flixel/animation/FlxAnimationController.h"
#include "runtime/Function.h"
#include "tests/support/PlayFixture.h"

namespace {

using cutscenes::DialogueBox;
using runtime::Dynamic;

class DialogueBoxTest : public states::testing::PlayFixture {
 protected:
  // The list is handed to the box itself, which shortens its first entry to the bare text and
  // drops entries as it advances; the tests watch progress through it.
  static runtime::Ref<runtime::ArrayBase> lines(std::initializer_list<const char*> texts) {
    auto list = runtime::make<runtime::Array>();
    for (const char* t : texts) list->push(Dynamic(t));
    return list;
  }
  void accept() {
    keyDown(SDLK_SPACE);
    frame();
    keyUp(SDLK_SPACE);
    frame();
  }
  // Renames the loaded chart, because the box picks its look by song name. Call it after play()
  // and before building the box; with no chart loaded it changes nothing.
  static void titled(const char* song) {
    if (auto* chart = states::PlayState::SONG.asObject()) chart->setField("song", Dynamic(song));
  }
};

TEST_F(DialogueBoxTest, LinesAreCutIntoSpeakerAndText) {
  play("tiny");
  struct Case {
    const char* line;
    Dynamic speaker;
    const char* text;
  };
  // The cut removes the speaker's length plus two characters, then trims: ":dad:Hello there" loses
  // 3 + 2 = 5. Later colons stay in the text. Without any colon the speaker is null and two
  // characters still go, so "no speaker here" becomes "speaker here".
  const Case cases[] = {
      {":dad:Hello there", Dynamic("dad"), "Hello there"},
      {":bf:Time: now: later", Dynamic("bf"), "Time: now: later"},
      {":bf:   spaced   ", Dynamic("bf"), "spaced"},
      {"no speaker here", Dynamic(), "speaker here"},
      {"::empty speaker", Dynamic(""), "empty speaker"},
  };
  for (const Case& k : cases) {
    auto box = runtime::make<DialogueBox>(false, lines({k.line}));
    box->cleanDialog();
    EXPECT_EQ(box->curCharacter, k.speaker) << k.line;
    EXPECT_EQ(box->dialogueList->items[0], k.text) << k.line;
  }
}

TEST_F(DialogueBoxTest, AcceptCompletesThenAdvancesThenClosesOnce) {
  auto p = play("tiny");
  titled("dovrin");
  auto box = runtime::make<DialogueBox>(false, lines({":dad:Well, well, look who came back.", ":bf:Beep!"}));
  int finished = 0, started = 0, skipped = 0;
  // The function keeps a reference to the local integer, so it may be called only while the test
  // body is running.
  auto counter = [](int& n) {
    return Dynamic(runtime::makeFunction([&n](runtime::Args) {
      ++n;
      return Dynamic();
    }));
  };
  // The call-backs are set before the box is added, in time for the first line, which starts only
  // once the bubble has opened.
  box->finishThing = counter(finished);
  box->nextDialogueThing = counter(started);
  box->skipDialogueThing = counter(skipped);
  p->add(box.get());
  EXPECT_EQ(box->box->animation->getName(), "normalOpen");
  frames(30);
  ASSERT_TRUE(box->dialogueOpened);
  EXPECT_EQ(box->box->animation->getName(), "normal");
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(box->portraitLeft->visible) << "dad speaks first";
  accept();
  EXPECT_EQ(skipped, 1);
  EXPECT_TRUE(box->dialogueEnded);
  // Advancing removes the shown line from the front of the list, so a length of 2 proves the first
  // accept only completed the typing. After the second accept "Beep!" is entry 0.
  EXPECT_EQ(box->dialogueList->length(), 2) << "completed, not advanced";
  accept();
  EXPECT_EQ(box->dialogueList->items[0], "Beep!");
  EXPECT_FALSE(box->portraitLeft->visible);
  EXPECT_TRUE(box->portraitRight->visible);
  frames(30);
  accept();
  EXPECT_TRUE(box->isEnding);
  accept();  // during the closing: nothing more
  // Leaves time for the closing fade. The finish call-back comes at its end, and the extra accept
  // during closing must not make it run twice.
  frames(120);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(box->exists);
}

TEST_F(DialogueBoxTest, TheLeftPortraitStaysHiddenInTheAngryAndEvilSongs) {
  auto p = play("tiny");
  for (const char* song : {"bramble", "nettles"}) {
    titled(song);
    auto box = runtime::make<DialogueBox>(false, lines({":dad:Go away."}));
    p->add(box.get());
    frames(40);
    ASSERT_TRUE(box->dialogueStarted) << song;
    EXPECT_FALSE(box->portraitLeft->visible) << song;
    // The portrait still plays its entrance although it is hidden, so the animation name alone
    // does not tell whether it can be seen.
    EXPECT_EQ(box->portraitLeft->animation->getName(), "enter") << song;
    // Takes the box out so that the next song's box runs without it.
    p->remove(box.get(), true);
  }
}

TEST_F(DialogueBoxTest, AnUnknownSongStillGetsAWorkingBox) {
  auto p = play("tiny");
  titled("some other song");
  // finishThing is left unset here, so closing has to work with no call-back to run.
  auto box = runtime::make<DialogueBox>(false, lines({":bf:hi"}));
  p->add(box.get());
  frames(40);
  EXPECT_TRUE(box->dialogueStarted);
  accept();
  frames(20);
  accept();
  frames(120);
  EXPECT_FALSE(box->exists) << "closed without a finish call-back set";
}

}  // namespace
