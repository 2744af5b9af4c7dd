/*
 * Keeps the achievement table, the unlocked tags and a kill counter in statics that are also
 * registered for access by name. The table is turned into nested runtime arrays once at static
 * initialisation, and lookups walk those arrays. Unlocking writes only to the in-memory map, so
 * the table itself never tells whether an entry is unlocked. Loading goes through GameSave and
 * Records, checks the kind of what it finds, and replaces the map as a whole instead of merging
 * into it.
 */
#include "backend/Achievements.h"

#include <cmath>
#include <string>
#include <vector>

#include "backend/GameSave.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"

namespace backend {

using runtime::Dynamic;

namespace {

struct Entry {
  const char* name;
  const char* description;
  const char* tag;
  bool hidden;
};

// Row order is part of the contract, because getAchievementIndex returns the position: "ur_bad" is
// 8 and "debugger" is 15. A row inserted in the middle shifts the later indexes.
constexpr Entry table[] = {
    {"Freaky on a Quintern Night", "Play on a Quintern... Night.", "quintern_night_play", true},
    {"She Calls Me Daddy Too", "Beat Week 1 on Hard with no Misses.", "week1_nomiss", false},
    {"No More Tricks", "Beat Week 2 on Hard with no Misses.", "week2_nomiss", false},
    {"Call Me The Hitman", "Beat Week 3 on Hard with no Misses.", "week3_nomiss", false},
    {"Lady Killer", "Beat Week 4 on Hard with no Misses.", "week4_nomiss", false},
    {"Missless Christmas", "Beat Week 5 on Hard with no Misses.", "week5_nomiss", false},
    {"Highscore!!", "Beat Week 6 on Hard with no Misses.", "week6_nomiss", false},
    {"Oh Dang It!", "Beat Week 7 on Hard with no Misses.", "week7_nomiss", false},
    {"What a Bopkin' Disaster!", "Complete a Song with a rating lower than 20%.", "ur_bad", false},
    {"Perfectionist", "Complete a Song with a rating of 100%.", "ur_good", false},
    {"Roadkill Enthusiast", "Watch the Henchmen die over 50 times.", "roadkill_enthusiast", false},
    {"Oversinging Much...?", "Hold down a note for 10 seconds.", "oversinging", false},
    {"Hyperactive", "Finish a Song without going Idle.", "hype", false},
    {"Just the Two of Us", "Finish a Song pressing only two keys.", "two_keys", false},
    {"Toaster Gamer", "Have you tried to run the game on a toaster?", "toastie", false},
    {"Debugger", "Beat the \"Test\" Stage from the Chart Editor.", "debugger", true},
};

runtime::Ref<runtime::ArrayBase> makeTable() {
  auto list = runtime::make<runtime::Array>();
  for (const Entry& e : table)
    list->items.emplace_back(runtime::make<runtime::Array>(
        std::vector<Dynamic>{Dynamic(e.name), Dynamic(e.description), Dynamic(e.tag), Dynamic(e.hidden)}));
  return list;
}

// Recreates the map when it is null, since the static is public and registered by name, so other
// code can clear it. Unlocking and querying go through here and need no null check of their own.
runtime::haxe::ds::StringMap& unlocked() {
  if (!Achievements::achievementsMap) Achievements::achievementsMap = runtime::make<runtime::haxe::ds::StringMap>();
  return *Achievements::achievementsMap;
}

// The saved set's boolean entries, or null when the value is not a map.
runtime::Ref<runtime::haxe::ds::StringMap> readSaved(const Dynamic& saved) {
  auto out = runtime::make<runtime::haxe::ds::StringMap>();
  auto keep = [&](const Dynamic& key, const Dynamic& value) {
    if (value.isBool())
      out->set(Dynamic(key.toString()), value);
    else
      runtime::trace("Ignored saved achievement " + key.toString() + ": not a boolean");
  };
  // Null means "not a map", while an empty map is a valid result. The caller relies on that
  // difference: an empty saved set replaces the current one, null leaves it alone.
  if (!GameSave::forEachEntry(saved, keep)) return nullptr;
  return out;
}

}  // namespace

// The source table is constexpr, so it is ready before this dynamic initialiser reads it.
runtime::Ref<runtime::ArrayBase> Achievements::achievementsStuff = makeTable();
runtime::Ref<runtime::haxe::ds::StringMap> Achievements::achievementsMap =
    runtime::make<runtime::haxe::ds::StringMap>();
int Achievements::henchmenDeath = 0;

// A fresh launch has loaded no unlocks.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  Achievements::achievementsMap = runtime::make<runtime::haxe::ds::StringMap>();
  Achievements::henchmenDeath = 0;
});

void Achievements::unlockAchievement(std::string_view tag) {
  // Setting a tag twice leaves one entry, but the sound plays on each call; a caller that wants it
  // once must ask isAchievementUnlocked first.
  unlocked().set(Dynamic(std::string(tag)), Dynamic(true));
  Paths::playSound(Paths::sound("confirmMenu"), 0.7);
}

bool Achievements::isAchievementUnlocked(std::string_view tag) {
  Dynamic v = unlocked().get(Dynamic(std::string(tag)));
  // An absent tag, or a value that is not a boolean, counts as locked.
  return v.isBool() && v.asBool();
}

int Achievements::getAchievementIndex(std::string_view tag) {
  auto* list = achievementsStuff.get();
  // A null list gives n = 0, so the loop is skipped and the result is -1.
  for (int i = 0, n = list ? list->length() : 0; i < n; ++i) {
    auto* entry = list->at(i).as<runtime::ArrayBase>();
    Dynamic entryTag = entry ? entry->at(2) : Dynamic();
    if (entryTag.isString() && entryTag.asString() == tag) return i;
  }
  return -1;
}

void Achievements::loadAchievements() {
  Dynamic data = GameSave::data();
  if (data.isNull()) return;
  Dynamic saved = Records::get(data, "achievementsMap");
  if (!saved.isNull()) {
    if (auto read = readSaved(saved))
      achievementsMap = read;
    else
      runtime::trace("Ignored saved achievementsMap: not a map");
  }
  Dynamic count = Records::get(data, "henchmenDeath");
  // A non-zero counter holds kills from this run and wins over the save: with 3 in memory and 7
  // saved, it stays 3.
  if (henchmenDeath == 0 && !count.isNull()) {
    // NaN and infinity are numbers too, but have no int value, so they are turned away before
    // toInt.
    if (count.isNumber() && std::isfinite(count.toFloat()))
      henchmenDeath = count.toInt();
    else
      runtime::trace("Ignored saved henchmenDeath: not a number");
  }
}

}  // namespace backend

VORTA_REGISTER_STATIC(backend::Achievements, "backend.Achievements") {
  using backend::Achievements;
  b.staticField("achievementsStuff", &Achievements::achievementsStuff)
      .staticField("achievementsMap", &Achievements::achievementsMap)
      .staticField("henchmenDeath", &Achievements::henchmenDeath)
      .staticMethod("unlockAchievement", [](std::string tag) { Achievements::unlockAchievement(tag); })
      .staticMethod("isAchievementUnlocked", [](std::string tag) { return Achievements::isAchievementUnlocked(tag); })
      .staticMethod("getAchievementIndex", [](std::string tag) { return Achievements::getAchievementIndex(tag); })
      .staticMethod("loadAchievements", &Achievements::loadAchievements);
}
