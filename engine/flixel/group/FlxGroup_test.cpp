#include "flixel/group/FlxGroup.h"

#include <gtest/gtest.h>

#include "flixel/FlxObject.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/util/FlxSort.h"
#include "runtime/Function.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxObject;
using flixel::group::FlxGroup;
using runtime::Dynamic;
using runtime::Ref;

// Counts its updates; can run a callback from inside its update.
struct Member : FlxBasic {
  explicit Member(int id) { ID = id; }
  void update(double) override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  int updates = 0;
  std::function<void()> onUpdate;
};

Ref<Member> member(int id) { return runtime::make<Member>(id); }

using FlxTypedGroupOfMembers = flixel::group::FlxTypedGroup<Member>;

std::vector<int> ids(const FlxGroup& g) {
  std::vector<int> out;
  for (auto& m : g.members->items) out.push_back(m ? m->ID : -1);
  return out;
}

TEST(GroupTest, AddInsertAndRemoveWithOrWithoutSplice) {
  auto g = runtime::make<FlxGroup>();
  auto a = member(1), b = member(2), c = member(3);
  g->add(a.get());
  g->add(b.get());
  g->add(a.get());  // already in: unchanged
  g->insert(0, c.get());
  EXPECT_EQ(ids(*g), (std::vector<int>{3, 1, 2}));
  g->remove(a.get());
  EXPECT_EQ(ids(*g), (std::vector<int>{3, -1, 2}));
  EXPECT_EQ(g->length(), 3);
  g->add(a.get());  // fills the empty slot
  EXPECT_EQ(ids(*g), (std::vector<int>{3, 1, 2}));
  g->remove(c.get(), true);
  EXPECT_EQ(ids(*g), (std::vector<int>{1, 2}));
  EXPECT_EQ(g->remove(c.get(), true), c.get());  // not a member: nothing happens
  EXPECT_EQ(g->add(nullptr), nullptr);
  g->add(g.get());  // a group inside itself would recurse without end
  g->insert(0, g.get());
  EXPECT_EQ(ids(*g), (std::vector<int>{1, 2}));
  g->update(0.1);
}

// A new object put in without the duplicate search lands where insert puts it: in an
// empty slot at the place, else shifting the rest; a full group turns it away. Spliced
// removals from the front keep the order, and the shifted references keep their counts.
TEST(GroupTest, UnlistedInsertPlacesAsInsertDoesAndSplicedRemovalsKeepTheOrder) {
  auto g = runtime::make<FlxGroup>();
  std::vector<Ref<Member>> made;
  for (int id = 1; id <= 4; ++id) made.push_back(member(id));
  for (auto& m : made) g->add(m.get());
  auto receptors = member(9);
  g->add(receptors.get());
  // Pop-ups go in just before the last member, one further on each.
  int below = 4;
  for (int id = 10; id < 14; ++id) {
    made.push_back(member(id));
    g->insertUnlisted(below++, made.back().get());
  }
  EXPECT_EQ(ids(*g), (std::vector<int>{1, 2, 3, 4, 10, 11, 12, 13, 9}));
  g->remove(made[1].get());  // leaves an empty slot
  made.push_back(member(20));
  g->insertUnlisted(1, made.back().get());
  EXPECT_EQ(ids(*g), (std::vector<int>{1, 20, 3, 4, 10, 11, 12, 13, 9}));
  for (int i : {4, 5}) g->remove(made[size_t(i)].get(), true);
  // One in at the front shifts every other.
  made.push_back(member(30));
  g->insert(0, made.back().get());
  EXPECT_EQ(ids(*g), (std::vector<int>{30, 1, 20, 3, 4, 12, 13, 9}));
  for (auto& m : g->members->items) EXPECT_EQ(m->refCount(), 2) << m->ID;  // the list's and ours
  EXPECT_EQ(made[4]->refCount(), 1);
  auto full = runtime::make<FlxGroup>(1);
  full->add(made[0].get());
  full->insertUnlisted(0, made[2].get());
  EXPECT_EQ(ids(*full), (std::vector<int>{1}));
  EXPECT_EQ(g->insertUnlisted(0, nullptr), nullptr);
  g->insertUnlisted(0, g.get());
  EXPECT_EQ(g->length(), 8);
}

// Removal finds its member wherever it sits, in lists of odd and even length, and of a
// member a script listed twice takes the front entry when both ends reach it together.
TEST(GroupTest, RemoveFindsEachPositionAndTheFrontOfATwiceListedMember) {
  for (int size : {1, 2, 5, 6}) {
    for (int at = 0; at < size; ++at) {
      SCOPED_TRACE("size " + std::to_string(size) + ", at " + std::to_string(at));
      auto g = runtime::make<FlxGroup>();
      std::vector<Ref<Member>> kept;
      std::vector<int> expected;
      for (int i = 0; i < size; ++i) {
        kept.push_back(member(i));
        g->add(kept.back().get());
        if (i != at) expected.push_back(i);
      }
      g->remove(kept[size_t(at)].get(), true);
      EXPECT_EQ(ids(*g), expected);
    }
  }
  auto g = runtime::make<FlxGroup>();
  auto a = member(1), b = member(2), c = member(3);
  g->members->items = {a, b, c, a};
  g->remove(a.get(), true);
  EXPECT_EQ(ids(*g), (std::vector<int>{2, 3, 1}));
}

TEST(GroupTest, MaxSizeCapsAddsAndShrinkingDestroysTheRest) {
  auto g = runtime::make<FlxGroup>(2);
  auto a = member(1), b = member(2), c = member(3);
  g->add(a.get());
  g->add(b.get());
  g->add(c.get());
  EXPECT_EQ(ids(*g), (std::vector<int>{1, 2}));
  g->setMaxSize(1);
  EXPECT_EQ(ids(*g), (std::vector<int>{1}));
  EXPECT_TRUE(b->isDestroyed());
}

TEST(GroupTest, MembersRemovedOrAddedWhileTheGroupUpdatesAreSafe) {
  auto g = runtime::make<FlxGroup>();
  auto a = member(1), b = member(2), c = member(3), late = member(4);
  for (auto* m : {a.get(), b.get(), c.get()}) g->add(m);
  // a removes itself and b (spliced: the list shifts under the loop), then adds a new one.
  Member* self = a.get();
  a->onUpdate = [&, self] {
    g->remove(self, true);
    g->remove(b.get(), true);
    g->add(late.get());
  };
  a.reset();  // the group holds the only reference to a while it updates
  g->update(0.1);
  EXPECT_EQ(b->updates, 0);
  EXPECT_EQ(ids(*g), (std::vector<int>{3, 4}));
  // Clearing the group from inside an update ends the pass.
  c->onUpdate = [&] { g->clear(); };
  const int lateUpdates = late->updates;
  g->update(0.1);
  EXPECT_EQ(g->length(), 0);
  EXPECT_EQ(late->updates, lateUpdates);
  // A script's member gives the group a new list while it updates or draws: the pass
  // ends on the list it began with, which stays alive for it.
  for (auto* m : {b.get(), c.get()}) g->add(m);
  b->onUpdate = [&] { g->members = runtime::make<FlxGroup::Members>(); };
  c->onUpdate = nullptr;
  const int cUpdates = c->updates;
  g->update(0.1);
  EXPECT_EQ(c->updates, cUpdates + 1);
  EXPECT_EQ(g->length(), 0);
}

TEST(GroupTest, ForEachVisitsLiveMembersSafelyAndRecursesIntoSubGroups) {
  auto g = runtime::make<FlxGroup>();
  auto inner = runtime::make<FlxGroup>();
  auto a = member(1), b = member(2), c = member(3);
  g->add(a.get());
  g->add(inner.get());
  inner->add(b.get());
  g->add(c.get());
  c->kill();
  std::vector<int> seen;
  g->forEachAlive(
      [&](FlxBasic* m) {
        seen.push_back(m->ID);
        g->remove(m);  // removing while visiting leaves a free slot behind
      },
      true);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, -1}));
}

// The game's own walks (notes, receptors) visit each member once: a member that leaves
// the group, or is taken out, does not hide the one after it.
TEST(GroupTest, TypedWalksVisitEachMemberOnceWhenMembersLeave) {
  auto extra = member(5);
  using Walk = std::function<void(FlxTypedGroupOfMembers&, Member*)>;
  const std::vector<std::tuple<const char*, Walk, std::vector<int>, std::vector<int>>> cases = {
      {"nothing", [](auto&, Member*) {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"each takes itself out", [](auto& g, Member* m) { g.remove(m, true); }, {1, 2, 3, 4}, {}},
      {"the second takes itself out",
       [](auto& g, Member* m) {
         if (m->ID == 2) g.remove(m, true);
       },
       {1, 2, 3, 4},
       {1, 3, 4}},
      {"the first takes out the next",
       [](auto& g, Member* m) {
         if (m->ID == 1) g.remove(g.member(1), true);
       },
       {1, 3, 4},
       {1, 3, 4}},
      {"the first adds one at the end",
       [&extra](auto& g, Member* m) {
         if (m->ID == 1) g.add(extra.get());
       },
       {1, 2, 3, 4, 5},
       {1, 2, 3, 4, 5}},
      {"each leaves a free slot", [](auto& g, Member* m) { g.remove(m); }, {1, 2, 3, 4}, {-1, -1, -1, -1}},
  };
  for (const auto& [what, walk, seenWanted, leftWanted] : cases) {
    auto g = runtime::make<FlxTypedGroupOfMembers>();
    std::vector<Ref<Member>> made;
    for (int id = 1; id <= 4; ++id) g->add(made.emplace_back(member(id)).get());
    std::vector<int> seen;
    g->forEachAliveOf([&](Member* m) {
      seen.push_back(m->ID);
      walk(*g, m);
    });
    EXPECT_EQ(seen, seenWanted) << what;
    EXPECT_EQ(ids(*g), leftWanted) << what;
  }
}

TEST(GroupTest, RecycleRevivesTheDeadAndRotatesWhenFull) {
  auto g = runtime::make<FlxGroup>();
  int made = 0;
  auto factory = [&] {
    ++made;
    return Ref<FlxBasic>(member(100 + made).get());
  };
  FlxBasic* first = g->recycle(factory);
  EXPECT_EQ(made, 1);
  first->kill();
  EXPECT_EQ(g->getFirstDead(), first);
  EXPECT_EQ(g->recycle(factory), first);
  EXPECT_TRUE(first->alive && first->exists);
  EXPECT_EQ(made, 1);
  EXPECT_NE(g->recycle(factory, true), first);  // forced: a new one
  EXPECT_EQ(made, 2);
  EXPECT_EQ(g->countLiving(), 2);
  EXPECT_EQ(g->countDead(), 0);

  auto full = runtime::make<FlxGroup>(2);
  auto x = member(1), y = member(2);
  full->add(x.get());
  full->add(y.get());
  EXPECT_EQ(full->recycle(factory), x.get());
  EXPECT_EQ(full->recycle(factory), y.get());
  EXPECT_EQ(full->recycle(factory), x.get());
  EXPECT_EQ(made, 2);
  EXPECT_EQ(runtime::make<FlxGroup>()->countLiving(), -1);  // no members at all
}

TEST(GroupTest, SortIsStableAndAComparatorThatEditsTheGroupSeesItWhole) {
  auto g = runtime::make<FlxGroup>();
  std::vector<Ref<FlxObject>> objects;
  for (double y : {30.0, 10.0, 20.0, 10.0}) {
    objects.push_back(runtime::make<FlxObject>(0, y));
    objects.back()->ID = static_cast<int>(objects.size());
    g->add(objects.back().get());
  }
  g->sort(
      [&](int order, FlxBasic* a, FlxBasic* b) {
        EXPECT_EQ(g->length(), 4);
        double ya = static_cast<FlxObject*>(a)->y, yb = static_cast<FlxObject*>(b)->y;
        return ya < yb ? order : ya > yb ? -order : 0;
      },
      -1);
  EXPECT_EQ(ids(*g), (std::vector<int>{2, 4, 3, 1}));
}

// Lists in order, or nearly (only the last out of place), as a song's notes are on
// each beat's sort.
TEST(GroupTest, SortOfAListInOrderOrNearlyLeavesOrMovesWhatItShould) {
  const std::vector<std::pair<std::vector<double>, std::vector<int>>> cases = {
      {{10, 20, 30}, {1, 2, 3}},
      {{10, 20, 30, 5}, {4, 1, 2, 3}},
      {{5, 10, 30, 20}, {1, 2, 4, 3}},
      {{10, 10, 10}, {1, 2, 3}},
      {{}, {}},
  };
  for (const auto& [ys, wanted] : cases) {
    auto g = runtime::make<FlxGroup>();
    std::vector<Ref<FlxObject>> objects;
    for (double y : ys) {
      objects.push_back(runtime::make<FlxObject>(0, y));
      objects.back()->ID = static_cast<int>(objects.size());
      g->add(objects.back().get());
    }
    g->sort(flixel::util::FlxSort::byY, flixel::util::FlxSort::ASCENDING);
    EXPECT_EQ(ids(*g), wanted);
  }
}

TEST(GroupTest, ADestroyedGroupAndItsMembersStaySafeToTouch) {
  auto g = runtime::make<FlxGroup>();
  auto a = member(1);
  g->add(a.get());
  g->destroy();
  g->destroy();
  EXPECT_TRUE(a->isDestroyed());
  EXPECT_FALSE(a->exists);
  EXPECT_EQ(g->length(), 0);
  g->update(0.1);
  g->draw();
  g->forEach([](FlxBasic*) { FAIL(); });
  EXPECT_EQ(Dynamic(a).get("exists"), Dynamic(false));
}

TEST(GroupTest, TypedGroupsTakeOnlyTheirClass) {
  auto g = runtime::make<flixel::group::FlxTypedGroup<FlxObject>>();
  auto o = runtime::make<FlxObject>();
  auto plain = member(1);
  g->add(o.get());
  g->FlxGroup::add(plain.get());
  EXPECT_EQ(g->length(), 1);
  EXPECT_EQ(g->member(0), o.get());
  EXPECT_EQ(g->member(5), nullptr);
}

TEST(GroupTest, ScriptsSeeTheLiveMemberList) {
  using runtime::testing::callOn;
  Dynamic g = runtime::testing::construct("flixel.group.FlxTypedGroup");
  Dynamic a = runtime::testing::construct("flixel.FlxObject", {Dynamic(1.0), Dynamic(2.0)});
  Dynamic b = runtime::testing::construct("flixel.FlxObject");
  callOn(g, "add", {a});
  callOn(g, "add", {b});
  Dynamic members = g.get("members");
  EXPECT_EQ(g.get("length"), Dynamic(2));
  EXPECT_EQ(members.as<runtime::ArrayBase>()->at(0).asObject(), a.asObject());
  callOn(g, "remove", {a, Dynamic(true)});
  // The same list object, changed in place.
  EXPECT_EQ(members.as<runtime::ArrayBase>()->length(), 1);
  int visits = 0;
  callOn(g, "forEach", {Dynamic(runtime::makeFunction([&](runtime::Args args) {
           EXPECT_EQ(args[0].asObject(), b.asObject());
           ++visits;
           return Dynamic();
         }))});
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(callOn(g, "getFirstAlive").asObject(), b.asObject());
}

}  // namespace
