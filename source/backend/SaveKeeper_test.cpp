/*
 * Exercises the save rules by handing SaveKeeper its three records directly, with no save file
 * involved. The fixture collects trace lines, so a case can check both the record that comes back
 * and what was reported about it. Three tests run tables of JSON cases: merges that must stay
 * quiet, values of a wrong kind put in since the last sync, and wrong values the file already
 * held. The last test checks object identity, which comparing JSON would miss.
 */
#include "backend/SaveKeeper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "backend/Highscore.h"
#include "runtime/Anon.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

namespace {

using backend::SaveKeeper;
using runtime::Dynamic;

class SaveKeeperTest : public ::testing::Test {
 protected:
  // The sink receives a view, so each line is copied into a string that outlives the call.
  void SetUp() override {
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  // The sink holds a pointer to this fixture, which is destroyed after the test; left in place, it
  // would write through a dead object. gtest runs TearDown after a failed ASSERT too.
  void TearDown() override { runtime::setTraceSink({}); }

  // An empty text gives null, meaning no record at all, which is not the same as "{}", an empty
  // record. Each call parses anew, so the three records are separate objects: the merge changes
  // this copy's record in place, and a shared one would move the base along with it.
  static Dynamic json(const char* text) { return *text ? runtime::Json::parse(text) : Dynamic(); }
  // Both as JSON with sorted keys, whole and fractional numbers alike.
  static nlohmann::json canonical(const Dynamic& v) { return nlohmann::json::parse(runtime::Json::stringify(v)); }

  // gtest builds a new fixture for each test, but the cases of one table share this vector, hence
  // the clear at the head of each loop.
  std::vector<std::string> traces;
};

// Two copies of the game on one save: `mine` is this copy's data, `disk` what the file
// holds when this copy writes, `base` what this copy last read or wrote.
TEST_F(SaveKeeperTest, WhatEitherCopyChangedIsKept) {
  // The kept text is the whole record expected back, so a field that must vanish is checked by its
  // absence.
  struct Case {
    const char* what;
    const char* mine;
    const char* disk;
    const char* base;
    const char* kept;
  };
  // In the case where both beat song a, the scores are 300 here, 500 in the file and 100 at the
  // last sync. Ratings merge first, while 300 is still readable: 500 beats 300, so the file's 0.6
  // replaces 0.9, and then the score becomes 500. With equal scores the higher rating, 0.9, stays.
  // In the reset case the file's 900 equals the base, so only this copy changed it and 0 stands.
  const Case cases[] = {
      {"each copy played another song",
       R"({"songScores": {"a": 100}, "songRating": {"a": 0.5}})",
       R"({"songScores": {"b": 200}, "songRating": {"b": 0.7}})", "{}",
       R"({"songScores": {"a": 100, "b": 200}, "songRating": {"a": 0.5, "b": 0.7}})"},
      {"both beat the same song: the higher score, with its own rating",
       R"({"songScores": {"a": 300}, "songRating": {"a": 0.9}})",
       R"({"songScores": {"a": 500}, "songRating": {"a": 0.6}})",
       R"({"songScores": {"a": 100}, "songRating": {"a": 0.2}})",
       R"({"songScores": {"a": 500}, "songRating": {"a": 0.6}})"},
      {"an equal score keeps the better rating",
       R"({"songScores": {"a": 500}, "songRating": {"a": 0.9}})",
       R"({"songScores": {"a": 500}, "songRating": {"a": 0.6}})",
       R"({"songScores": {"a": 100}, "songRating": {"a": 0.2}})",
       R"({"songScores": {"a": 500}, "songRating": {"a": 0.9}})"},
      {"a score this copy reset stays reset",
       R"({"songScores": {"a": 0}, "songRating": {"a": 0}})",
       R"({"songScores": {"a": 900}, "songRating": {"a": 1}})",
       R"({"songScores": {"a": 900}, "songRating": {"a": 1}})",
       R"({"songScores": {"a": 0}, "songRating": {"a": 0}})"},
      {"a score only the other copy improved",
       R"({"songScores": {"a": 100}})", R"({"songScores": {"a": 400}})", R"({"songScores": {"a": 100}})",
       R"({"songScores": {"a": 400}})"},
      {"weeks, completions and achievements merge the same way",
       R"({"weekScores": {"w1": 10}, "weekCompleted": {"w1": true}, "achievementsMap": {"x": true}})",
       R"({"weekScores": {"w1": 5, "w2": 8}, "weekCompleted": {"w1": false, "w2": true}, "achievementsMap": {"y": true}})",
       R"({"weekScores": {"w1": 1}, "weekCompleted": {"w1": false}})",
       R"({"weekScores": {"w1": 10, "w2": 8}, "weekCompleted": {"w1": true, "w2": true},
           "achievementsMap": {"x": true, "y": true}})"},
      {"a setting both copies changed is this copy's; a field only the file has stays",
       R"({"downScroll": true, "framerate": 60})", R"({"downScroll": false, "framerate": 144, "modFlag": 3})",
       R"({"downScroll": false, "framerate": 120})", R"({"downScroll": true, "framerate": 60, "modFlag": 3})"},
      {"a setting changed only in the file takes the file's value, beside one this copy changed",
       R"({"downScroll": false, "middleScroll": true})", R"({"downScroll": true, "middleScroll": false})",
       R"({"downScroll": false, "middleScroll": false})", R"({"downScroll": true, "middleScroll": true})"},
      {"a setting neither copy changed", R"({"framerate": 90})", R"({"framerate": 90})", R"({"framerate": 90})",
       R"({"framerate": 90})"},
      {"lists and modifiers this copy left alone take the file's, compared by what they hold",
       R"({"arrowRGB": [[1, 2, 3]], "gameplaySettings": {"songspeed": 1, "botplay": false}})",
       R"({"arrowRGB": [[4, 5, 6]], "gameplaySettings": {"songspeed": 2.5, "botplay": false}})",
       R"({"arrowRGB": [[1, 2, 3]], "gameplaySettings": {"botplay": false, "songspeed": 1.0}})",
       R"({"arrowRGB": [[4, 5, 6]], "gameplaySettings": {"songspeed": 2.5, "botplay": false}})"},
      {"a list this copy changed is this copy's", R"({"arrowRGB": [[9, 9, 9]]})", R"({"arrowRGB": [[4, 5, 6]]})",
       R"({"arrowRGB": [[1, 2, 3]]})", R"({"arrowRGB": [[9, 9, 9]]})"},
      {"a mod's own field: changed only in the file, changed by both, dropped in the file",
       R"({"modA": 1, "modB": 5, "modC": "x"})", R"({"modA": 2, "modB": 7})", R"({"modA": 1, "modB": 3, "modC": "x"})",
       R"({"modA": 2, "modB": 5})"},
      {"a mod's field this copy changed while the other copy dropped it stays", R"({"modC": "y"})", R"({})",
       R"({"modC": "x"})", R"({"modC": "y"})"},
      {"a field this copy dropped since it wrote stays dropped",
       R"({"framerate": 60})", R"({"framerate": 60, "modFlag": 3})", R"({"framerate": 60, "modFlag": 3})",
       R"({"framerate": 60})"},
      {"a table only the file has, and a first save", R"({})", R"({"songScores": {"a": 1}})", "",
       R"({"songScores": {"a": 1}})"},
      {"nothing on disk yet", R"({"songScores": {"a": 1}})", "", "", R"({"songScores": {"a": 1}})"},
  };
  for (const Case& c : cases) {
    traces.clear();
    const Dynamic kept = SaveKeeper::keepMain(json(c.mine), json(c.disk), json(c.base));
    // Comparing parsed JSON ignores key order and treats 1 and 1.0 as equal.
    EXPECT_EQ(canonical(kept), canonical(json(c.kept))) << c.what;
    // An ordinary merge must report nothing. The message is evaluated only when the check fails,
    // so front() is not called on an empty vector.
    EXPECT_TRUE(traces.empty()) << c.what << ": " << traces.front();
  }
}

// Whatever puts another kind of value in a field the game keeps, the saved value stays
// and the line names the field; the rest of the data is written as it is.
TEST_F(SaveKeeperTest, AValueOfAnotherKindIsRefusedAndTheSavedOneStays) {
  // This is the file's content for the whole table; each case states only its difference from it.
  const char* disk = R"({"songScores": {"a": 700, "b": 50}, "downScroll": false, "arrowRGB": [[1, 2, 3]],
                         "gameplaySettings": {"songspeed": 1.5}, "henchmenDeath": 3})";
  struct Case {
    const char* what;
    const char* mine;
    const char* base;
    const char* changes;  // what the written save holds beyond the file, as a JSON merge patch
    const char* line;
  };
  // None of these wrong values equals what the base or the file holds, which is why they are
  // reported as refused and not as the file's. Settings are judged whole: one bad songspeed brings
  // back the file's entire gameplaySettings. Score tables are judged by entry: "lots" for a gives
  // way to 700, while 60 for b beats the file's 50 and stays. The file has no noteSkin to fall
  // back on, so the 5 is removed.
  const Case cases[] = {
      {"scores wiped as text", R"({"songScores": "wiped", "noteSkin": "Mine"})", "{}", R"({"noteSkin": "Mine"})",
       "songScores"},
      {"scores as a list", R"({"songScores": [1, 2]})", "{}", "{}", "songScores"},
      {"scores taken out", R"({"downScroll": false})", R"({"songScores": {"a": 700}})", "{}", "songScores"},
      {"one score as text", R"({"songScores": {"a": "lots", "b": 60}})", "{}", R"({"songScores": {"b": 60}})",
       "songScores entry a"},
      {"a flag as text", R"({"downScroll": "yes", "songScores": {}})", "{}", "{}", "downScroll"},
      {"a flag taken out", R"({"songScores": {}})", R"({"downScroll": true})", "{}", "downScroll"},
      {"a number as a flag", R"({"henchmenDeath": true})", "{}", "{}", "henchmenDeath"},
      {"colours that are not numbers", R"({"arrowRGB": [["red"]]})", "{}", "{}", "arrowRGB"},
      {"a modifier of another kind", R"({"gameplaySettings": {"songspeed": "fast"}})", "{}", "{}",
       "gameplaySettings"},
      {"a setting the file lacks", R"({"noteSkin": 5})", "{}", "{}", "noteSkin"},
  };
  for (const Case& c : cases) {
    traces.clear();
    const Dynamic kept = SaveKeeper::keepMain(json(c.mine), json(disk), json(c.base));
    nlohmann::json expected = canonical(json(disk));
    // A merge patch works key by key at each depth, so {"songScores": {"b": 60}} leaves a at 700,
    // and {} changes nothing.
    expected.merge_patch(nlohmann::json::parse(c.changes));
    EXPECT_EQ(canonical(kept), expected) << c.what;
    // One wrong value must give one line, not one per merge step. ASSERT leaves the test here,
    // which keeps traces[0] below within bounds.
    ASSERT_EQ(traces.size(), 1u) << c.what;
    // The words on both sides pin the full name: a line about "songScores entry a" would not match
    // a case that expects "songScores".
    EXPECT_NE(traces[0].find("refused " + std::string(c.line) + " from "), std::string::npos)
        << c.what << ": " << traces[0];
  }
  // The data itself replaced by something that is no record: the file's data stays.
  traces.clear();
  // With no record to merge into, the disk record itself becomes the result and is then merged
  // against itself, which changes nothing and adds no further line.
  EXPECT_EQ(canonical(SaveKeeper::keepMain(Dynamic("wiped"), json(disk), json(disk))), canonical(json(disk)));
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("refused its data"), std::string::npos) << traces[0];
  // Bindings stay lists of key codes.
  traces.clear();
  const char* binds = R"({"keyboard": {"note_left": [65, 37]}, "gamepad": {"note_left": [1]}})";
  // Both fields are wrong in different ways: keyboard is a map whose binding is text, gamepad is
  // no map at all. Each falls back to the file's value separately, so two lines are expected.
  const Dynamic controls = SaveKeeper::keepControls(json(R"({"keyboard": {"note_left": "A"}, "gamepad": 7})"),
                                                    json(binds), json(binds));
  EXPECT_EQ(canonical(controls), canonical(json(binds)));
  EXPECT_EQ(traces.size(), 2u);
}

// A save edited by hand: the value of another kind was in the file itself, not put there
// by a script. The line says so, the game's default takes its place (or a value of the
// right kind another copy wrote since), and the rest of the file stays.
TEST_F(SaveKeeperTest, AValueOfAnotherKindInTheFileIsToldAsTheFilesAndTheDefaultIsUsed) {
  // The file text also serves as this copy's data and as the base, as if the save had been read
  // and left untouched.
  struct Case {
    const char* what;
    const char* file;
    const char* disk;  // what the file holds at the write, when another copy wrote since
    const char* kept;
    const char* line;
  };
  // A wrong value equal to the base is blamed on the file. With nothing better on disk the field
  // is deleted, so the kept record lacks it and the game's default applies. A bad score entry goes
  // alone: a is removed and b keeps its 5. In the last case the disk now holds true, which fits,
  // so that value is used and the line ends differently.
  const Case cases[] = {
      {"a flag as text", R"({"downScroll": "yes", "framerate": 90})", "", R"({"framerate": 90})",
       "the file's downScroll is text where the game keeps a flag; the default is used"},
      {"full screen as text", R"({"fullscreen": "no", "framerate": 90})", "", R"({"framerate": 90})",
       "the file's fullscreen is text where the game keeps a flag; the default is used"},
      {"a number as a list", R"({"framerate": [1], "downScroll": true})", "", R"({"downScroll": true})",
       "the file's framerate is a list where the game keeps a number; the default is used"},
      {"one score as text", R"({"songScores": {"a": "lots", "b": 5}})", "", R"({"songScores": {"b": 5}})",
       "the file's songScores entry a is text where the game keeps a number; the default is used"},
      {"the scores as text", R"({"songScores": "wiped", "framerate": 90})", "", R"({"framerate": 90})",
       "the file's songScores is text where the game keeps a map of numbers; the default is used"},
      {"another copy wrote a right one since", R"({"downScroll": "yes"})", R"({"downScroll": true})",
       R"({"downScroll": true})", "the file's downScroll is text where the game keeps a flag; the value saved since"},
  };
  for (const Case& c : cases) {
    traces.clear();
    // An empty disk text means no other copy wrote since, so the file text is used again.
    const Dynamic kept = SaveKeeper::keepMain(json(c.file), json(*c.disk ? c.disk : c.file), json(c.file));
    EXPECT_EQ(canonical(kept), canonical(json(c.kept))) << c.what;
    ASSERT_EQ(traces.size(), 1u) << c.what;
    EXPECT_NE(traces[0].find(c.line), std::string::npos) << c.what << ": " << traces[0];
    // "a script" is the name a refusal gives when no script is known to be running, so finding it
    // would mean the blame went the wrong way.
    EXPECT_EQ(traces[0].find("from a script"), std::string::npos) << c.what << ": " << traces[0];
  }
}

// The score holder's own map stays the one the save holds: a merge lands in it.
TEST_F(SaveKeeperTest, AMergeLandsInTheMapTheScoresAreKeptIn) {
  // The scores sit in a real map object here, not in the record that parsed JSON gives, so the
  // merge takes its map branch when it sets entries.
  auto scores = runtime::make<backend::Highscore::Map>();
  scores->set(Dynamic("a"), Dynamic(100));
  auto mine = runtime::make<runtime::Anon>();
  mine->setField("songScores", Dynamic(scores));
  const Dynamic kept = SaveKeeper::keepMain(Dynamic(mine), json(R"({"songScores": {"b": 200}})"), json("{}"));
  // Pointers are compared because a merged copy would hold equal values and still leave the holder
  // of the original map without song b.
  EXPECT_EQ(kept.asObject(), mine.get());
  EXPECT_EQ(mine->getField("songScores").asObject(), scores.get());
  // Song b is absent from both this copy and the base, so it counts as the other copy's addition
  // and its 200 is set into this map.
  EXPECT_EQ(scores->get(Dynamic("b")).toInt(), 200);
  // The file has no entry for a, which leaves this copy's 100 alone.
  EXPECT_EQ(scores->get(Dynamic("a")).toInt(), 100);
}

}  // namespace
