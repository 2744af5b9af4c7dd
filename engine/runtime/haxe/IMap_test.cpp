/*
 * Exercises the map kinds mostly by constructing them by class name and calling their methods by
 * name, through construct and callOn. Where a test needs size or find, which are not bound by
 * name, it takes the IMap out of the Dynamic with as. The cases cover insertion order, key
 * normalising, snapshots, index upkeep under heavy removal, and NaN and null keys.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Anon.h"
#include "runtime/EnumType.h"
#include "runtime/haxe/IMap.h"
#include "runtime/Registry.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callOn;
using runtime::testing::construct;

// Ends each key with ";" so that one string comparison checks both the order and the number of
// keys; an empty map gives "".
std::string keysOf(const Dynamic& map) {
  Dynamic it = callOn(map, "keys");
  std::string out;
  while (callOn(it, "hasNext").asBool()) out += callOn(it, "next").toString() + ";";
  return out;
}

TEST(MapKinds, KeysKeepInsertionOrderThroughRemoves) {
  Dynamic m = construct("haxe.ds.StringMap");
  for (const char* k : {"zeta", "alpha", "mid", "beta"}) callOn(m, "set", {k, k});
  callOn(m, "set", {"alpha", 2});  // replacing keeps the place
  EXPECT_TRUE(callOn(m, "remove", {"mid"}).asBool());
  EXPECT_FALSE(callOn(m, "remove", {"mid"}).asBool());
  // The old entry for "mid" is dead and its slot a mark, so this set finds nothing and appends.
  callOn(m, "set", {"mid", 3});  // re-added goes last
  EXPECT_EQ(keysOf(m), "zeta;alpha;beta;mid;");
  EXPECT_EQ(m.toString(), "{zeta => zeta, alpha => 2, beta => beta, mid => 3}");

  // Many removals compact the storage; order and lookups stay right.
  Dynamic big = construct("haxe.ds.IntMap");
  for (int i = 0; i < 100; ++i) callOn(big, "set", {i, i * i});
  // Leaves the 34 multiples of 3. The storage compacts once, when 49 of the 100 entries are live;
  // after that 34 is not below half of 49.
  for (int i = 0; i < 100; ++i)
    if (i % 3) callOn(big, "remove", {i});
  EXPECT_EQ(callOn(big, "get", {99}).asInt(), 9801);
  EXPECT_TRUE(callOn(big, "get", {98}).isNull());
  // Twelve characters end inside the sixth key: the last 1 begins 15.
  EXPECT_EQ(keysOf(big).substr(0, 12), "0;3;6;9;12;1");
}

TEST(MapKinds, KeyKindsNormaliseAndCompare) {
  Dynamic ints = construct("haxe.ds.IntMap");
  callOn(ints, "set", {2.7, "two"});  // truncated to 2
  EXPECT_EQ(callOn(ints, "get", {2}).toString(), "two");
  EXPECT_TRUE(callOn(ints, "exists", {2.0}).asBool());

  Dynamic strings = construct("haxe.ds.StringMap");
  callOn(strings, "set", {1, "one"});  // the key's text form
  EXPECT_EQ(callOn(strings, "get", {"1"}).toString(), "one");
  EXPECT_TRUE(callOn(strings, "get", {"missing"}).isNull());

  // Objects are keys by identity.
  Dynamic objects = construct("haxe.ds.ObjectMap");
  Dynamic a(runtime::make<runtime::Anon>()), b(runtime::make<runtime::Anon>());
  callOn(objects, "set", {a, 1});
  EXPECT_TRUE(callOn(objects, "exists", {a}).asBool());
  // Both objects are empty, so identity alone tells b from a.
  EXPECT_FALSE(callOn(objects, "exists", {b}).asBool());

  // Enum values are keys by constructor and parameters.
  runtime::EnumInfo* info = runtime::Registry::instance().declareEnum("test.MapKey");
  // Filled only when empty, so an enum already set up under this name keeps its constructors.
  if (info->constructors.empty()) info->constructors = {{"Plain"}, {"Rgb", 3}};
  auto type = runtime::EnumType::of(info);
  Dynamic enums = construct("haxe.ds.EnumValueMap");
  callOn(enums, "set", {Dynamic(type->make("Rgb", {1, 2, 3})), "first"});
  // This value is made separately from the one stored, so a hit shows that the parameters are
  // compared, not the object's address.
  EXPECT_EQ(callOn(enums, "get", {Dynamic(type->make("Rgb", {1, 2, 3}))}).toString(), "first");
  EXPECT_TRUE(callOn(enums, "get", {Dynamic(type->make("Rgb", {1, 2, 4}))}).isNull());
  EXPECT_TRUE(callOn(enums, "get", {Dynamic(type->make("Plain"))}).isNull());
}

TEST(MapKinds, WalkingASnapshotWhileRemoving) {
  Dynamic m = construct("haxe.ds.StringMap");
  for (const char* k : {"a", "b", "c"}) callOn(m, "set", {k, k});
  Dynamic it = callOn(m, "keyValueIterator");
  std::string seen;
  while (callOn(it, "hasNext").asBool()) {
    Dynamic kv = callOn(it, "next");
    // Removes from m itself while it walks the list of pairs built before the loop; the values in
    // seen show that the pairs outlive their entries.
    callOn(m, "remove", {kv.get("key")});
    seen += kv.get("key").toString() + "=" + kv.get("value").toString() + ";";
  }
  EXPECT_EQ(seen, "a=a;b=b;c=c;");
  EXPECT_EQ(keysOf(m), "");

  // Taken while m is empty, so the "x" set next must not show up in it.
  Dynamic copy = callOn(m, "copy");
  callOn(m, "set", {"x", 1});
  EXPECT_EQ(keysOf(copy), "");  // a copy is separate
  callOn(m, "clear");
  EXPECT_FALSE(callOn(m, "exists", {"x"}).asBool());
}

TEST(MapKinds, AValueFoundInPlaceUnderTheKeyAsTheMapReadsIt) {
  Dynamic m = construct("haxe.ds.IntMap");
  callOn(m, "set", {1, 5});
  auto* map = m.as<runtime::haxe::IMap>();
  ASSERT_NE(map, nullptr);
  // 1.7 becomes 1 before the lookup. The pointer leads into the map's own storage, so the write
  // below changes the entry without a set.
  Dynamic* place = map->find(Dynamic(1.7));  // integer keys truncate
  ASSERT_NE(place, nullptr);
  *place = Dynamic(6);
  EXPECT_EQ(callOn(m, "get", {1}).toString(), "6");
  EXPECT_EQ(map->find(Dynamic(2)), nullptr);
  EXPECT_FALSE(callOn(m, "exists", {2}).asBool());  // a miss adds nothing
}

TEST(MapKinds, KeysChurnedInAndOutStayFoundAndCounted) {
  // Removed keys leave marks in the index and dead entries behind; neither may hide a
  // key, count as one, or let the index fill up.
  for (const char* kind : {"haxe.ds.IntMap", "haxe.ds.StringMap", "haxe.ds.ObjectMap"}) {
    SCOPED_TRACE(kind);
    Dynamic m = construct(kind);
    bool text = std::string(kind) == "haxe.ds.StringMap";
    // The ObjectMap gets integers here as well, which sends them through hashKey and sameKey
    // instead of the direct integer path.
    auto k = [&](int i) { return text ? Dynamic(std::to_string(i)) : Dynamic(i); };
    for (int i = 0; i < 10; ++i) callOn(m, "set", {k(i), i});
    // Each round adds a new key, and four rounds in five remove it again. Rounds 0, 5, up to 1995
    // keep theirs, which makes the 400 counted below.
    for (int round = 0; round < 2000; ++round) {
      callOn(m, "set", {k(100 + round), round});
      if (round % 5) {
        EXPECT_TRUE(callOn(m, "remove", {k(100 + round)}).asBool());
      }
    }
    auto* map = m.as<runtime::haxe::IMap>();
    EXPECT_EQ(map->size(), 10 + 400);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(callOn(m, "get", {k(i)}).asInt(), i);
    EXPECT_TRUE(callOn(m, "exists", {k(100 + 1995)}).asBool());
    EXPECT_FALSE(callOn(m, "exists", {k(100 + 1996)}).asBool());
    // The first ten keys take 20 characters and "100;" four more; the last "10" begins 105, the
    // next key kept.
    EXPECT_EQ(keysOf(m).substr(0, 26), "0;1;2;3;4;5;6;7;8;9;100;10");
  }
}

TEST(MapKinds, NaNAndMixedKeys) {
  // NaN is no key of itself in a map of any keys; integer maps truncate it to 0 and
  // text maps keep its text.
  double nan = std::nan("");
  Dynamic any = construct("haxe.ds.ObjectMap");
  callOn(any, "set", {nan, 1});
  // Both NaNs hash alike but do not compare equal, so the second set appends another entry instead
  // of replacing the first.
  callOn(any, "set", {nan, 2});
  EXPECT_EQ(any.as<runtime::haxe::IMap>()->size(), 2);
  EXPECT_TRUE(callOn(any, "get", {nan}).isNull());
  callOn(any, "set", {1, "int"});
  // hashKey casts the whole number 1.0 to int, so it gets the hash of the integer 1 and the probe
  // can reach that entry.
  EXPECT_EQ(callOn(any, "get", {1.0}).toString(), "int");  // 1 and 1.0 are one key

  Dynamic ints = construct("haxe.ds.IntMap");
  callOn(ints, "set", {nan, "n"});
  // NaN fails both range comparisons in intKey, so its key comes from toInt.
  EXPECT_EQ(callOn(ints, "get", {0}).toString(), "n");
  callOn(ints, "set", {-2.9, "minus"});
  // Truncation goes towards zero: -2.9 is kept as -2, not -3.
  EXPECT_EQ(callOn(ints, "get", {-2}).toString(), "minus");

  Dynamic strings = construct("haxe.ds.StringMap");
  callOn(strings, "set", {nan, "n"});
  callOn(strings, "set", {Dynamic(), "null"});
  EXPECT_EQ(callOn(strings, "get", {"NaN"}).toString(), "n");
  EXPECT_EQ(callOn(strings, "get", {Dynamic()}).toString(), "null");
  // When the two keys are not both strings, a text map compares their kinds, so null matches null
  // but not the text "null".
  EXPECT_TRUE(callOn(strings, "get", {"null"}).isNull());  // the null key is no text
}

}  // namespace
