/*
 * Tests the display list on the real stage: joining and leaving, event phases, listener order, the
 * frame walk, key input and access from scripts. The stage and its root come from openfl::Lib and
 * are shared by the tests, so each must undo what it adds: TearDown empties the root, and
 * listeners put on the stage are removed by the test itself. Tests of event order compare the
 * fixture's log, which the functions made by logger fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lime/app/InputEvent.h"
#include "openfl/Lib.h"
#include "openfl/display/Sprite.h"
#include "openfl/display/Stage.h"
#include "openfl/events/Event.h"
#include "openfl/events/KeyboardEvent.h"
#include "runtime/Function.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using openfl::display::DisplayObject;
using openfl::display::Sprite;
using openfl::events::Event;
using openfl::events::KeyboardEvent;
using runtime::Dynamic;
using runtime::Ref;

// A display object that counts its per-frame hook, as the frame-rate counter uses it.
class Ticker : public Sprite {
 public:
  void __enterFrame(int deltaTime) override {
    ++ticks;
    lastDelta = deltaTime;
  }
  int ticks = 0;
  int lastDelta = 0;
};

class DisplayListTest : public ::testing::Test {
 protected:
  void TearDown() override { openfl::Lib::current()->removeChildren(); }
  std::vector<std::string> log;
  // Each call adds the name, event type and phase, as in "leaf:ping:2". Phase 1 is capture, 2 the
  // target and 3 bubbling. The function keeps a pointer to the fixture, so it must not be called
  // once the test is over.
  Dynamic logger(const std::string& name) {
    return Dynamic(runtime::makeFunction([this, name](runtime::Args a) {
      auto* e = a[0].as<Event>();
      log.push_back(name + ":" + e->type + ":" + std::to_string(e->eventPhase));
      return Dynamic();
    }));
  }
};

TEST_F(DisplayListTest, TheRootIsOnTheStageAndChildrenJoinAndLeaveIt) {
  Sprite* root = openfl::Lib::current();
  EXPECT_EQ(root->stage(), openfl::Lib::stage());
  auto group = runtime::make<Sprite>();
  auto leaf = runtime::make<Sprite>();
  // Joined before either sprite is on the stage, so the stage events must reach the leaf through
  // its parent.
  group->addChild(leaf.get());
  leaf->addEventListener(Event::ADDED_TO_STAGE, logger("leaf"));
  leaf->addEventListener(Event::REMOVED_FROM_STAGE, logger("leaf"));
  root->addChild(group.get());  // the whole subtree reaches the stage
  EXPECT_EQ(leaf->stage(), openfl::Lib::stage());
  root->removeChild(group.get());
  EXPECT_EQ(leaf->stage(), nullptr);
  // Phase 2 appears because stage events go straight to the object, with no capture or bubbling.
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:addedToStage:2", "leaf:removedFromStage:2"}));

  // Adding moves a child between parents; a loop is refused.
  auto other = runtime::make<Sprite>();
  // The leaf still belongs to the group here, so this call has to take it out of there first.
  other->addChild(leaf.get());
  EXPECT_EQ(group->numChildren(), 0);
  EXPECT_EQ(leaf->parent(), other.get());
  // The other sprite is the leaf's parent, so accepting it would close a loop.
  EXPECT_EQ(leaf->addChild(other.get()), nullptr);
  EXPECT_EQ(other->addChild(other.get()), nullptr);
}

TEST_F(DisplayListTest, EventsCaptureDownReachTheTargetAndBubbleUp) {
  auto outer = runtime::make<Sprite>(), inner = runtime::make<Sprite>(), leaf = runtime::make<Sprite>();
  outer->addChild(inner.get());
  inner->addChild(leaf.get());
  // The true makes this a capture listener, heard only on the way down; the plain one on the same
  // sprite is heard only on the way up.
  outer->addEventListener("ping", logger("outer-capture"), true);
  outer->addEventListener("ping", logger("outer"));
  inner->addEventListener("ping", logger("inner"));
  leaf->addEventListener("ping", logger("leaf"));
  // None of these sprites is on the stage, because dispatch follows parents alone.
  leaf->dispatchEvent(runtime::make<Event>("ping", true).get());
  EXPECT_EQ(log, (std::vector<std::string>{"outer-capture:ping:1", "leaf:ping:2", "inner:ping:3", "outer:ping:3"}));

  log.clear();
  leaf->dispatchEvent(runtime::make<Event>("ping", false).get());  // no bubbling
  // Without bubbling the capture walk still takes place; only the way back up is left out.
  EXPECT_EQ(log, (std::vector<std::string>{"outer-capture:ping:1", "leaf:ping:2"}));

  log.clear();
  // Added after the inner logger, so that one has already run when propagation stops. Stopping
  // holds the event back from the outer sprite, which is why "outer" is missing below.
  inner->addEventListener("ping", Dynamic(runtime::makeFunction([](runtime::Args a) {
                            a[0].as<Event>()->stopPropagation();
                            return Dynamic();
                          })));
  leaf->dispatchEvent(runtime::make<Event>("ping", true).get());
  EXPECT_EQ(log, (std::vector<std::string>{"outer-capture:ping:1", "leaf:ping:2", "inner:ping:3"}));
}

TEST_F(DisplayListTest, PriorityOrderAndListenersChangedDuringDispatch) {
  auto s = runtime::make<Sprite>();
  Dynamic late = logger("late");
  // Added first but with the lowest priority, to show that priority counts before the order of
  // adding.
  s->addEventListener("go", logger("low"), false, -1);
  s->addEventListener("go", logger("high"), false, 5);
  s->addEventListener("go", logger("first-of-zero"));
  Dynamic second = logger("second-of-zero");
  s->addEventListener("go", Dynamic(runtime::makeFunction([&](runtime::Args) {
                        s->addEventListener("go", late);       // waits for the next event
                        s->removeEventListener("go", second);  // not called any more
                        return Dynamic();
                      })));
  s->addEventListener("go", second);
  s->addEventListener("go", second);  // the same listener twice stays one
  s->dispatchEvent(runtime::make<Event>("go").get());
  // Neither "late" nor "second-of-zero" is here: the first joined after the dispatch had begun,
  // the second was removed before its turn.
  EXPECT_EQ(log, (std::vector<std::string>{"high:go:2", "first-of-zero:go:2", "low:go:2"}));
  log.clear();
  // The changing listener runs again and adds the late one once more, which must not make it sound
  // twice.
  s->dispatchEvent(runtime::make<Event>("go").get());
  // The late one joins the others of its priority, before the lower one.
  EXPECT_EQ(log, (std::vector<std::string>{"high:go:2", "first-of-zero:go:2", "late:go:2", "low:go:2"}));
  EXPECT_TRUE(s->hasEventListener("go"));
  EXPECT_FALSE(s->hasEventListener("stop"));
}

TEST_F(DisplayListTest, EnterFrameReachesTheWholeTreeAndObjectsMayLeaveDuringIt) {
  auto ticker = runtime::make<Ticker>();
  auto quitter = runtime::make<Sprite>();
  int quitterFrames = 0, stageFrames = 0;
  openfl::Lib::current()->addChild(ticker.get());
  // The quitter sits under the ticker, so it leaves while the ticker's own list of children is
  // being walked.
  ticker->addChild(quitter.get());
  quitter->listen(Event::ENTER_FRAME, [&](Event&) {
    ++quitterFrames;
    ticker->removeChild(quitter.get());  // leaves in the middle of the frame
  });
  // The returned value is kept because removal needs it. The lambda refers to a local counter and
  // the stage outlives the test, so it cannot stay registered.
  Dynamic onStage = openfl::Lib::stage()->listen(Event::ENTER_FRAME, [&](Event&) { ++stageFrames; });
  openfl::Lib::stage()->enterFrame(16);
  openfl::Lib::stage()->enterFrame(17);
  openfl::Lib::stage()->removeEventListener(Event::ENTER_FRAME, onStage);
  EXPECT_EQ(ticker->ticks, 2);
  EXPECT_EQ(ticker->lastDelta, 17);
  // One frame only: it heard the first, left during it, and was no longer in the tree for the
  // second.
  EXPECT_EQ(quitterFrames, 1);
  EXPECT_EQ(stageFrames, 2);
}

TEST_F(DisplayListTest, PlatformKeysBecomeKeyboardEventsOnTheFocusOrTheStage) {
  auto* stage = openfl::Lib::stage();
  std::vector<int> codes;
  Dynamic onKey = stage->listen(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    auto& k = static_cast<KeyboardEvent&>(e);
    codes.push_back(k.keyCode);
    if (k.shiftKey) codes.push_back(-1);
  });
  lime::app::InputEvent e;
  // The stage keeps which modifiers are held: none, whatever ran before.
  e.type = lime::app::InputEvent::Type::KeyUp;
  // Letters arrive as their lower-case character, while keys without a character carry bit 30 plus
  // a scancode.
  e.code = (1 << 30) | 225;  // left shift
  stage->handleInput(e);
  e.type = lime::app::InputEvent::Type::KeyDown;
  e.code = 'a';
  stage->handleInput(e);
  e.code = (1 << 30) | 80;  // left arrow
  stage->handleInput(e);
  e.code = (1 << 30) | 225;  // left shift
  stage->handleInput(e);
  // A focused object takes keys; the event still bubbles to the stage.
  auto field = runtime::make<Sprite>();
  // Under the root, so that the field has the stage as an ancestor for the event to bubble to.
  openfl::Lib::current()->addChild(field.get());
  int focused = 0;
  field->listen(KeyboardEvent::KEY_DOWN, [&](Event&) { ++focused; });
  stage->setFocus(field.get());
  e.code = 'z';
  stage->handleInput(e);
  // The stage outlives this test, so the focus is handed back before the field goes away.
  stage->setFocus(nullptr);
  stage->removeEventListener(KeyboardEvent::KEY_DOWN, onKey);
  // The letter a gives 65 and the arrow 37, both without shift. Shift gives 16 and already counts
  // as held in its own event, hence -1. The z gives 90, again with -1 because shift was not
  // released.
  EXPECT_EQ(codes, (std::vector<int>{65, 37, 16, -1, 90, -1}));
  EXPECT_EQ(focused, 1);
}

TEST_F(DisplayListTest, ScriptsListenOnTheStage) {
  using namespace runtime::testing;
  // Goes by class and field names, as a script would, so this also checks that they are
  // registered.
  Dynamic stage = runtime::ClassValue::find("openfl.Lib")->getField("current").get("stage");
  ASSERT_FALSE(stage.isNull());
  int heard = 0;
  Dynamic fn(runtime::makeFunction([&](runtime::Args a) {
    heard += a[0].get("type").toString() == "enterFrame";
    return Dynamic();
  }));
  Dynamic type = runtime::ClassValue::find("openfl.events.Event")->getField("ENTER_FRAME");
  callOn(stage, "addEventListener", {type, fn});
  openfl::Lib::stage()->enterFrame(16);
  callOn(stage, "removeEventListener", {type, fn});
  openfl::Lib::stage()->enterFrame(16);
  // The second frame comes after the removal, so the count stays at one. Removal works because the
  // same function value is passed both times.
  EXPECT_EQ(heard, 1);
}

}  // namespace
