/*
 * Orders two group members by y and registers the comparators and order constants for scripts.
 */
#include "flixel/util/FlxSort.h"

#include "flixel/FlxObject.h"
#include "runtime/ClassBuilder.h"

namespace flixel::util {

int FlxSort::byY(int order, FlxBasic* a, FlxBasic* b) {
  auto* oa = dynamic_cast<FlxObject*>(a);
  auto* ob = dynamic_cast<FlxObject*>(b);
  if (!oa || !ob) return 0;
  // With ASCENDING (-1), y 10 against 20 gives -1 and a goes first; DESCENDING gives 1, so b does.
  return byValues(order, oa->y, ob->y);
}

}  // namespace flixel::util

VORTA_REGISTER_STATIC(flixel::util::FlxSort, "flixel.util.FlxSort") {
  using flixel::util::FlxSort;
  b.constant("ASCENDING", runtime::Dynamic(FlxSort::ASCENDING))
      .constant("DESCENDING", runtime::Dynamic(FlxSort::DESCENDING))
      .staticMethod("byValues", &FlxSort::byValues)
      .staticMethod("byY",
                    [](int order, flixel::FlxBasic* a, flixel::FlxBasic* b) { return FlxSort::byY(order, a, b); });
}
