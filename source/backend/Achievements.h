#pragma once
// The game's achievements: the fixed table, the unlocked set and the henchmen kill
// counter. The settings saver writes the set and the counter into the main save.
#include <string_view>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

class Achievements {
 public:
  // [name, description, tag, hidden] per entry.
  static runtime::Ref<runtime::ArrayBase> achievementsStuff;
  static runtime::Ref<runtime::haxe::ds::StringMap> achievementsMap;
  static int henchmenDeath;

  // Marks the tag unlocked (even one the table lacks) and plays the confirm sound.
  static void unlockAchievement(std::string_view tag);
  static bool isAchievementUnlocked(std::string_view tag);
  static int getAchievementIndex(std::string_view tag);
  // Reads the unlocked set and, while the counter is 0, the counter from the save. A
  // saved set that is not a map, and entries that are not booleans (an edited save),
  // are ignored; a counter that is not a number is ignored.
  static void loadAchievements();
};

}  // namespace backend
