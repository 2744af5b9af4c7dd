/*
 * Drives FlxTypeText by hand-fed update calls, without a running game loop, and checks the text it
 * shows, its callbacks and its sound. Most tests build a text, call start and then pass time
 * through run, so a result depends only on how much elapsed time was handed in. The sound test
 * also works on the shared FlxG::sound, which it empties before and after itself. The last test
 * goes through the script bindings instead of the C++ methods.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "lime/text/TextLayout.h"
#include "runtime/Function.h"
#include "tests/fixtures/textsound/ToneFile.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxG;
using flixel::addons::text::FlxTypeText;
using runtime::Dynamic;

// The function holds n by reference, so the counted int must outlive every call the text can still
// make.
Dynamic counter(int& n) {
  return Dynamic(runtime::makeFunction([&n](runtime::Args) {
    ++n;
    return Dynamic();
  }));
}

// Feeds whole steps only, so the time is rounded up: 0.045 becomes five updates of 0.01, that is
// 0.05 seconds. The 1e-9 keeps rounding error in the summed s from adding one more step.
void run(FlxTypeText& t, double seconds, double step = 0.01) {
  for (double s = 0; s < seconds - 1e-9; s += step) t.update(step);
}

TEST(FlxTypeText, TypesOneCharacterPerDelayAndCallsBackOnceWhenDone) {
  auto t = runtime::make<FlxTypeText>(240, 500, 0, "Hello", 32);
  EXPECT_EQ(t->getText(), "");
  int done = 0;
  t->start(0.04, false, false, nullptr, counter(done));
  // At 0.04 per character, 0.05 seconds give one character, 0.13 in total give three, and 0.23
  // cover all five.
  run(*t, 0.045);
  EXPECT_EQ(t->getText(), "H");
  run(*t, 0.08);
  EXPECT_EQ(t->getText(), "Hel");
  EXPECT_EQ(done, 0);
  run(*t, 0.1);
  EXPECT_EQ(t->getText(), "Hello");
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->typing());
  // Another second of updates after the end shows that completion is not reported again.
  run(*t, 1);
  EXPECT_EQ(done, 1);
  // A long frame types as many characters as it covers.
  t->resetText("abcdefgh");
  t->start(0.04);
  // 0.13 / 0.04 is 3.25, so three characters appear in this single update.
  t->update(0.13);
  EXPECT_EQ(t->getText(), "abc");
}

TEST(FlxTypeText, SkipFinishesTheLineAtTheNextUpdateAndCompletes) {
  auto t = runtime::make<FlxTypeText>(0, 0, 0, "a longer line of dialogue", 16);
  int done = 0;
  t->start(0.04, false, false, nullptr, counter(done));
  run(*t, 0.1);
  t->skip();
  // The step is far shorter than the delay, so only the skip can account for the full line.
  t->update(0.001);
  EXPECT_EQ(t->getText(), "a longer line of dialogue");
  EXPECT_EQ(done, 1);
}

TEST(FlxTypeText, AutoEraseWaitsThenErasesAndCallsBack) {
  auto t = runtime::make<FlxTypeText>(0, 0, 0, "bye", 16);
  int erased = 0;
  t->eraseCallback = counter(erased);
  t->waitTime = 0.5;
  t->eraseDelay = 0.02;
  t->start(0.01, false, true);
  run(*t, 0.05);
  EXPECT_EQ(t->getText(), "bye");
  run(*t, 0.45);
  EXPECT_EQ(t->getText(), "bye");  // still waiting
  run(*t, 0.2);
  EXPECT_EQ(t->getText(), "");
  EXPECT_EQ(erased, 1);
}

TEST(FlxTypeText, WrapPointsBecomeLineBreaksSoWordsDoNotJumpLines) {
  auto t = runtime::make<FlxTypeText>(0, 0, 150, "the quick brown fox jumps over the lazy dog", 16);
  t->start(0.01);
  // Read before any update: the breaks must already be in place when start returns.
  const std::string& final = t->finalText();
  EXPECT_NE(final.find('\n'), std::string::npos);
  // The same words in the same order, only spaces turned into breaks.
  std::string flat = final;
  for (char& c : flat)
    if (c == '\n') c = ' ';
  EXPECT_EQ(flat, "the quick brown fox jumps over the lazy dog");
  // Every partly typed text keeps its finished lines where the whole text has them.
  const size_t firstBreak = final.find('\n');
  // Sixty updates at one character per 0.01 seconds are enough for all 43 characters.
  for (int i = 0; i < 60; ++i) {
    t->update(0.01);
    const std::string& shown = t->getText();
    // Compares only once the first line and its break are both on show; shorter texts have no
    // finished line yet.
    if (shown.size() > firstBreak + 1) {
      EXPECT_EQ(shown.substr(0, firstBreak + 1), final.substr(0, firstBreak + 1));
    }
  }
}

TEST(FlxTypeText, CursorBlinksAfterTheTypedText) {
  auto t = runtime::make<FlxTypeText>(0, 0, 0, "ab", 16);
  t->showCursor = true;
  t->cursorBlinkSpeed = 0.2;
  t->start(0.01);
  run(*t, 0.05);  // typed; the cursor shows in the second half of each blink
  bool sawCursor = false, sawPlain = false;
  // 0.3 seconds is longer than the 0.2 set as blink speed, so both looks turn up wherever in the
  // blink the loop begins.
  for (int i = 0; i < 30; ++i) {
    t->update(0.01);
    sawCursor |= t->getText() == "ab|";
    sawPlain |= t->getText() == "ab";
  }
  EXPECT_TRUE(sawCursor);
  EXPECT_TRUE(sawPlain);
}

TEST(FlxTypeText, TypingPlaysItsSoundAndStopsItAtTheEnd) {
  FlxG::sound->destroy(true);
  auto* click = FlxG::sound->load(Dynamic(textsound::toneFile(2)), 0.6);
  ASSERT_TRUE(click);
  auto t = runtime::make<FlxTypeText>(0, 0, 0, "abc", 16);
  t->sounds->items.emplace_back(click);
  t->start(0.04);
  // The first character comes at 0.04, which starts the sound. The third comes at 0.12, inside the
  // next run, and finishSounds is left false, so the end of typing cuts the sound off.
  run(*t, 0.05);
  EXPECT_TRUE(click->getPlaying());
  run(*t, 0.1);
  EXPECT_EQ(t->getText(), "abc");
  EXPECT_FALSE(click->getPlaying());
  FlxG::sound->destroy(true);
}

TEST(FlxTypeText, ScriptsStartTypingWithSoundsAndACallback) {
  using namespace runtime::testing;
  Dynamic t = construct("flixel.addons.text.FlxTypeText",
                        {Dynamic(240), Dynamic(500), Dynamic(768), Dynamic("Hi there"), Dynamic(32)});
  ASSERT_TRUE(t.as<FlxTypeText>());
  Dynamic sound = construct("flixel.sound.FlxSound");
  t.set("sounds", array({sound}));
  EXPECT_EQ(t.get("sounds").get("length").toInt(), 1);
  int done = 0;
  callOn(t, "start", {Dynamic(0.04), Dynamic(true), Dynamic(false), Dynamic(), counter(done)});
  // Thirty frames make 0.5 seconds, more than the 0.32 that eight characters need at 0.04.
  for (int i = 0; i < 30; ++i) callOn(t, "update", {Dynamic(1.0 / 60)});
  EXPECT_EQ(t.get("text").toString(), "Hi there");
  EXPECT_EQ(done, 1);
  callOn(t, "resetText", {Dynamic("next")});
  EXPECT_EQ(t.get("text").toString(), "");
}

}  // namespace
