// The play state's names that scripts reach, read, written and called by name the way
// the script bridges do.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/ClassInfo.h"
#include "runtime/ClassValue.h"
#include "runtime/Json.h"
#include "tests/support/PlayFixture.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using runtime::testing::array;
using runtime::testing::callOn;
using runtime::testing::callStatic;
using states::PlayState;

class PlayStateNames : public states::testing::PlayFixture {};

TEST_F(PlayStateNames, TheMembersOfTheScriptInterfaceAnswerByName) {
  Ref<PlayState> p = play("tiny");
  Dynamic self(static_cast<runtime::Object*>(p.get()));
  for (const char* name :
       {"generateSong",        "makeEvent",     "eventPushed",  "eventPushedUnique", "eventEarlyTrigger",
        "callOnLuas",          "callOnHScript", "setOnLuas",    "setOnHScript",      "createCountdownSprite",
        "addBehindGF",         "addBehindBF",   "addBehindDad", "resetRPC",          "openChartEditor",
        "openCharacterEditor", "onKeyPress",    "onKeyRelease", "unspawnNotes",      "eventNotes"})
    EXPECT_FALSE(p->getField(name).isNull()) << name;
  // The two lists of the chart's types and events are made while the chart is read and
  // let go once their scripts are started.
  EXPECT_TRUE(p->getField("noteTypes").isNull());
  EXPECT_TRUE(p->getField("eventsPushed").isNull());
  EXPECT_TRUE(p->getField("vortaDialogue").isNull());

  // A chart event entry made into a queued event by name.
  const int queued = p->eventNotes->length();
  callOn(self, "makeEvent",
         {runtime::Json::parse(R"([100, [["Hey!", "bf", ""], ["Play Sound", "x", ""]]])"), Dynamic(1)});
  ASSERT_EQ(p->eventNotes->length(), queued + 1);
  EXPECT_EQ(p->eventNotes->items.back()->event, "Play Sound");
  EXPECT_DOUBLE_EQ(callOn(self, "eventEarlyTrigger", {Dynamic(p->eventNotes->items.back())}).toFloat(), 0);

  auto sprite = callOn(self, "createCountdownSprite", {Dynamic("ready"), Dynamic(true)});
  EXPECT_NE(sprite.as<flixel::FlxSprite>(), nullptr);
  auto behind = runtime::make<flixel::FlxSprite>();
  callOn(self, "addBehindBF", {Dynamic(behind)});
  EXPECT_EQ(p->indexOf(behind.get()) + 1, p->indexOf(p->boyfriendGroup.get()));
}

TEST_F(PlayStateNames, TheSortingAndKeyStaticsAreCallable) {
  auto entry = [](double t) { return runtime::Json::parse("{\"strumTime\": " + std::to_string(t) + "}"); };
  EXPECT_EQ(callStatic("states.PlayState", "sortByTime", {entry(5), entry(9)}).toInt(), -1);
  EXPECT_EQ(callStatic("states.PlayState", "sortByTime", {entry(9), entry(5)}).toInt(), 1);
  EXPECT_EQ(callStatic("states.PlayState", "sortByTime", {entry(5), entry(5)}).toInt(), 0);
  Ref<PlayState> p = play("tiny");
  auto& queue = p->unspawnNotes->all();
  ASSERT_GE(queue.size(), 2u);
  EXPECT_EQ(callStatic("states.PlayState", "sortHitNotes", {Dynamic(queue[0]), Dynamic(queue[1])}).toInt(), -1);
  auto actions = array({Dynamic("note_left"), Dynamic("note_down"), Dynamic("note_up"), Dynamic("note_right")});
  const Dynamic upKey = backend::ClientPrefs::keyBinds->get(Dynamic("note_up")).as<runtime::ArrayBase>()->at(0);
  EXPECT_EQ(callStatic("states.PlayState", "getKeyFromEvent", {actions, upKey}).toInt(), 2);
  EXPECT_EQ(callStatic("states.PlayState", "getKeyFromEvent", {actions, Dynamic(-1)}).toInt(), -1);
}

TEST_F(PlayStateNames, TheQueuesAndTheInstanceCanBeWritten) {
  Ref<PlayState> p = play("tiny");
  Dynamic self(static_cast<runtime::Object*>(p.get()));
  // A queue of the same kind is taken as it is; a null write leaves an empty queue and
  // the song plays on with no notes.
  auto own = p->unspawnNotes;
  p->setField("unspawnNotes", Dynamic(own));
  EXPECT_EQ(p->unspawnNotes.get(), own.get());
  p->setField("unspawnNotes", Dynamic());
  p->setField("eventNotes", Dynamic());
  ASSERT_TRUE(p->unspawnNotes);
  ASSERT_TRUE(p->eventNotes);
  EXPECT_EQ(p->unspawnNotes->length(), 0);
  // Empty entries a script leaves in the queue are passed over.
  p->unspawnNotes->setAt(2, Dynamic());
  until(1500);
  EXPECT_EQ(p->songHits + p->songMisses, 0);

  auto cls = runtime::ClassValue::find("states.PlayState");
  cls->setField("instance", Dynamic());
  EXPECT_EQ(PlayState::instance, nullptr);
  cls->setField("instance", self);
  EXPECT_EQ(PlayState::instance, p.get());
}

// What a script lists of the play state: its own fields after the inherited ones, in
// the order they are declared, each answering by name; the statics likewise; and the
// calls into the song's scripts declare the same arguments.
TEST_F(PlayStateNames, TheListingsHoldEveryNameInItsOrder) {
  Ref<PlayState> p = play("tiny");
  const runtime::ClassInfo* info = PlayState::staticClass();
  const std::vector<std::string> all = info->instanceFieldNames();
  const std::vector<std::string> inherited = backend::MusicBeatState::staticClass()->instanceFieldNames();
  ASSERT_GT(all.size(), inherited.size());
  EXPECT_TRUE(std::equal(inherited.begin(), inherited.end(), all.begin()));
  const std::vector<std::string> own(all.begin() + inherited.size(), all.end());
  ASSERT_EQ(own.size(), 131u);
  EXPECT_EQ(own.front(), "isCameraOnForcedPos");
  EXPECT_EQ(own.back(), "runtimeShaders");
  for (const std::string& name : own) EXPECT_NO_THROW(p->getField(name)) << name;

  const std::vector<std::string> statics = info->staticNames();
  ASSERT_EQ(statics.size(), 26u);
  EXPECT_EQ(statics.front(), "STRUM_X");
  EXPECT_EQ(statics.back(), "cancelMusicFadeTween");

  const std::vector<std::string> hookArgs = {"hook", "args", "ignoreStops", "exclusions", "excludeValues"};
  const std::vector<std::string> writeArgs = {"name", "value", "exclusions"};
  const struct {
    const char* method;
    const std::vector<std::string>& args;
  } calls[] = {{"callOnScripts", hookArgs}, {"callOnLuas", hookArgs}, {"callOnHScript", hookArgs},
               {"setOnScripts", writeArgs}, {"setOnLuas", writeArgs}, {"setOnHScript", writeArgs}};
  for (const auto& call : calls) {
    const runtime::Member* m = info->findMember(call.method);
    ASSERT_NE(m, nullptr) << call.method;
    std::vector<std::string> names;
    for (const runtime::ArgInfo& a : m->args) names.push_back(a.name);
    EXPECT_EQ(names, call.args) << call.method;
    EXPECT_EQ(m->requiredCount(), call.args == hookArgs ? 1 : 2) << call.method;
  }
}

}  // namespace
