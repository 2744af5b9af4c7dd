#pragma once
// Comparators for sorting groups: FlxGroup::sort(FlxSort::byY, FlxSort::ASCENDING).
// A comparator answers `order` when a goes first, -order when b does, 0 for a tie.
namespace flixel {
class FlxBasic;
}

namespace flixel::util {

class FlxSort {
 public:
  static constexpr int ASCENDING = -1;
  static constexpr int DESCENDING = 1;

  static int byValues(int order, double a, double b) { return a < b ? order : a > b ? -order : 0; }
  // By the objects' y; members that are no FlxObject compare as equal.
  static int byY(int order, FlxBasic* a, FlxBasic* b);
};

}  // namespace flixel::util
