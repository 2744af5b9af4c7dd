// Element places are found only where the general rules would read the same item, and
// maps only of the two kinds keyed by text and integers.
#include "hscriptBase/Containers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Anon.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/ObjectMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {
namespace {

using runtime::Dynamic;

TEST(Containers, AnItemIsFoundInsideTheArrayOnly) {
  // Three items, so an Int index must be 0 to 2 and a Float must lie in [0, 3).
  Dynamic a(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(10), Dynamic(20), Dynamic(30)}));
  // A Float is tested before it is truncated: 1.9 reads item 1 and 2.99 item 2, while -0.5 is
  // refused although it would truncate to 0. The Int -1 becomes a huge unsigned number and fails
  // the same bound as 3.
  struct Case {
    Dynamic index;
    int expected;  // the item's value, or -1 for none
  } cases[] = {
      {Dynamic(0), 10},     {Dynamic(2), 30},     {Dynamic(3), -1},        {Dynamic(-1), -1},
      {Dynamic(1.9), 20},   {Dynamic(2.99), 30},  {Dynamic(3.0), -1},      {Dynamic(-0.5), -1},
      {Dynamic(NAN), -1},   {Dynamic(INFINITY), -1}, {Dynamic("1"), -1},   {Dynamic(), -1},
      {Dynamic(true), -1},  {Dynamic(1e300), -1},
  };
  for (const Case& c : cases) {
    Dynamic* place = Containers::item(a, c.index);
    // -1 can mark a miss because no item here is negative.
    if (c.expected < 0)
      EXPECT_EQ(place, nullptr) << c.index.toString();
    else
      EXPECT_TRUE(place && place->equals(Dynamic(c.expected))) << c.index.toString();
  }
  // Null, a text and an anonymous object are not untyped arrays, so even index 0 finds no place in
  // them.
  EXPECT_EQ(Containers::item(Dynamic(), Dynamic(0)), nullptr);
  EXPECT_EQ(Containers::item(Dynamic("abc"), Dynamic(0)), nullptr);
  EXPECT_EQ(Containers::item(Dynamic(runtime::make<runtime::Anon>()), Dynamic(0)), nullptr);
}

TEST(Containers, MapsOfTextAndIntegerKeysOnly) {
  // The exact type decides, so ObjectMap is refused just like objects that are no map.
  EXPECT_NE(Containers::map(Dynamic(runtime::make<runtime::haxe::ds::StringMap>())), nullptr);
  EXPECT_NE(Containers::map(Dynamic(runtime::make<runtime::haxe::ds::IntMap>())), nullptr);
  EXPECT_EQ(Containers::map(Dynamic(runtime::make<runtime::haxe::ds::ObjectMap>())), nullptr);
  EXPECT_EQ(Containers::map(Dynamic(runtime::make<runtime::Array>())), nullptr);
  EXPECT_EQ(Containers::map(Dynamic(runtime::make<runtime::Anon>())), nullptr);
  EXPECT_EQ(Containers::map(Dynamic(3)), nullptr);
}

}  // namespace
}  // namespace hscriptBase
