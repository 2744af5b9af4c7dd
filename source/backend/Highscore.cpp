/*
 * Keeps three tables of results, keyed by formatted song or week name, and mirrors them into the
 * save. A result comes in through a save call, which compares it with the stored one, then a
 * setter, which changes the table and hands it whole to GameSave to be flushed. `load` goes the
 * other way: it filters the saved entries into fresh tables that replace both the current ones and
 * the save's own, so later changes act on one shared object.
 */
#include "backend/Highscore.h"

#include <cmath>

#include "backend/Difficulty.h"
#include "backend/GameSave.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"

namespace backend {

using runtime::Dynamic;

runtime::Ref<Highscore::Map> Highscore::weekScores = runtime::make<Highscore::Map>();
runtime::Ref<Highscore::Map> Highscore::songScores = runtime::make<Highscore::Map>();
runtime::Ref<Highscore::Map> Highscore::songRating = runtime::make<Highscore::Map>();

// A fresh launch has loaded no scores.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  // New tables rather than emptied ones: the save's data may hold the old tables themselves, and
  // clearing those would wipe its scores too.
  Highscore::weekScores = runtime::make<Highscore::Map>();
  Highscore::songScores = runtime::make<Highscore::Map>();
  Highscore::songRating = runtime::make<Highscore::Map>();
});

namespace {

enum class Kind { Score, Rating };

// A script may have assigned null (or something that is not a map) by name.
Highscore::Map& usable(runtime::Ref<Highscore::Map>& map) {
  if (!map) map = runtime::make<Highscore::Map>();
  return *map;
}

// The whole table is handed over, not the one entry, and each call flushes a bound save; a song
// reset, which puts a score and a rating, therefore flushes twice.
void put(runtime::Ref<Highscore::Map>& map, const char* saveKey, std::string_view key, const Dynamic& value) {
  usable(map).set(Dynamic(std::string(key)), value);
  GameSave::store(saveKey, Dynamic(map));
}

// The stored entry read as the map's kind; null when absent or not a number.
Dynamic entry(runtime::Ref<Highscore::Map>& map, std::string_view key) {
  Dynamic v = usable(map).get(Dynamic(std::string(key)));
  // Infinite and NaN values are turned away along with non-numbers, so the callers' integer
  // conversion never meets them.
  return v.isNumber() && std::isfinite(v.toFloat()) ? v : Dynamic();
}

Dynamic cleanValue(const Dynamic& v, Kind kind) {
  if (!v.isNumber() || !std::isfinite(v.toFloat())) return Dynamic();
  return kind == Kind::Score ? Dynamic(v.toInt()) : Dynamic(v.toFloat());
}

// A fresh map of the saved one's well-typed entries, or null when the value is no map.
// `dropped` is set when an entry was left out.
runtime::Ref<Highscore::Map> readSaved(const Dynamic& saved, Kind kind, const char* saveKey, bool& dropped) {
  auto out = runtime::make<Highscore::Map>();
  auto keep = [&](const Dynamic& key, const Dynamic& value) {
    // With a saved rating record {"a": 0.5, "b": true}, "a" is kept as 0.5 and "b" is dropped, as
    // true is no number.
    Dynamic clean = cleanValue(value, kind);
    if (clean.isNull()) {
      runtime::trace(std::string("Ignored saved ") + saveKey + " entry " + key.toString() + ": not a number");
      dropped = true;
    } else {
      out->set(Dynamic(key.toString()), clean);
    }
  };
  // A map whose entries were all dropped still comes back as an empty table, not null, and so
  // replaces the current one.
  if (!GameSave::forEachEntry(saved, keep)) return nullptr;
  return out;
}

void loadOne(runtime::Ref<Highscore::Map>& map, const char* saveKey, Kind kind, bool& dropped) {
  Dynamic saved = GameSave::get(saveKey);
  // A key the save does not have is no damage: the current table stays and no copy of the file is
  // asked for.
  if (saved.isNull()) return;
  auto read = readSaved(saved, kind, saveKey, dropped);
  if (!read) {
    runtime::trace(std::string("Ignored saved ") + saveKey + ": not a map");
    dropped = true;
    return;
  }
  map = read;
  // The save holds the very table the scores are kept in: what a save merges into it
  // (another copy's scores) is what this copy goes on from.
  if (runtime::Object* data = GameSave::data().asObject()) data->setField(saveKey, Dynamic(map));
}

}  // namespace

std::string Highscore::formatSong(std::string_view name, int difficulty) {
  return Paths::formatToSongPath(name) + Difficulty::getFilePath(difficulty);
}

void Highscore::saveScore(std::string_view song, int score, int difficulty, double rating) {
  // The existence test below lets a first result through whatever it is; without it a first score
  // of 0 would lose against the 0 an absent entry reads as.
  std::string key = formatSong(song, difficulty);
  // An entry that is not a number (an edited save, a script's assignment) counts as 0.
  if (usable(songScores).exists(Dynamic(key)) && score <= entry(songScores, key).toInt()) return;
  setScore(key, score);
  // Over a stored 5000 at 0.8, a score of 5001 at 0.5 replaces both numbers, while 6000 with -1
  // leaves the old rating beside the new score.
  if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(std::string_view week, int score, int difficulty) {
  std::string key = formatSong(week, difficulty);
  if (usable(weekScores).exists(Dynamic(key)) && score <= entry(weekScores, key).toInt()) return;
  setWeekScore(key, score);
}

void Highscore::resetSong(std::string_view song, int difficulty) {
  std::string key = formatSong(song, difficulty);
  // Zeros are stored and the entries stay, so afterwards a score must be above 0 to be kept.
  setScore(key, 0);
  setRating(key, 0);
}

void Highscore::resetWeek(std::string_view week, int difficulty) { setWeekScore(formatSong(week, difficulty), 0); }

int Highscore::getScore(std::string_view song, int difficulty) {
  std::string key = formatSong(song, difficulty);
  // Only absence stores a 0: an entry of the wrong type reads as 0 but stays in the table until a
  // setter replaces it.
  if (!usable(songScores).exists(Dynamic(key))) setScore(key, 0);
  return entry(songScores, key).toInt();
}

double Highscore::getRating(std::string_view song, int difficulty) {
  std::string key = formatSong(song, difficulty);
  if (!usable(songRating).exists(Dynamic(key))) setRating(key, 0);
  Dynamic v = entry(songRating, key);
  return v.isNull() ? 0 : v.toFloat();
}

int Highscore::getWeekScore(std::string_view week, int difficulty) {
  std::string key = formatSong(week, difficulty);
  if (!usable(weekScores).exists(Dynamic(key))) setWeekScore(key, 0);
  return entry(weekScores, key).toInt();
}

int Highscore::getScoreAlt(std::string_view song) {
  // No suffix is added, so this finds the entry of a difficulty whose suffix is empty: "Night
  // Walk" gives "night-walk".
  std::string key = Paths::formatToSongPath(song);
  if (!usable(songScores).exists(Dynamic(key))) setScore(key, 0);
  return entry(songScores, key).toInt();
}

// The setters overwrite without comparing and use the key as given, so it must already be in the
// form formatSong makes.
void Highscore::setScore(std::string_view key, int score) { put(songScores, "songScores", key, Dynamic(score)); }

void Highscore::setRating(std::string_view key, double rating) { put(songRating, "songRating", key, Dynamic(rating)); }

void Highscore::setWeekScore(std::string_view key, int score) { put(weekScores, "weekScores", key, Dynamic(score)); }

void Highscore::load() {
  bool dropped = false;
  loadOne(weekScores, "weekScores", Kind::Score, dropped);
  loadOne(songScores, "songScores", Kind::Score, dropped);
  loadOne(songRating, "songRating", Kind::Rating, dropped);
  // Asked for once, after all three tables: loading changes only memory, so the file still holds
  // the dropped entries until the next flush.
  if (dropped) GameSave::keepCopyAside("saved scores that are not numbers were left out");
}

}  // namespace backend

VORTA_REGISTER_STATIC(backend::Highscore, "backend.Highscore") {
  using backend::Highscore;
  using runtime::arg;
  using runtime::Dynamic;
  // Scripts get the tables themselves and can assign null to them, which is why the code above
  // goes through `usable`.
  b.staticField("weekScores", &Highscore::weekScores)
      .staticField("songScores", &Highscore::songScores)
      .staticField("songRating", &Highscore::songRating)
      .staticMethod(
          "resetSong", [](const std::string& song, int diff) { Highscore::resetSong(song, diff); }, arg("song"),
          arg("diff") = 0)
      .staticMethod(
          "resetWeek", [](const std::string& week, int diff) { Highscore::resetWeek(week, diff); }, arg("week"),
          arg("diff") = 0)
      .staticMethod("formatSong", [](std::string name, int diff) { return Highscore::formatSong(name, diff); })
      .staticMethod(
          "saveScore",
          [](const std::string& song, int score, int diff, double rating) {
            // The defaults below let a script stop after the score: "Tune" with 42 arrives as
            // difficulty 0 and rating -1, so no rating is stored.
            Highscore::saveScore(song, score, diff, rating);
          },
          arg("song"), arg("score") = 0, arg("diff") = 0, arg("rating") = -1)
      .staticMethod(
          "saveWeekScore",
          [](const std::string& week, int score, int diff) { Highscore::saveWeekScore(week, score, diff); },
          arg("week"), arg("score") = 0, arg("diff") = 0)
      .staticMethod("setScore", [](std::string key, int score) { Highscore::setScore(key, score); })
      .staticMethod("setWeekScore", [](std::string key, int score) { Highscore::setWeekScore(key, score); })
      .staticMethod("setRating", [](std::string key, double rating) { Highscore::setRating(key, rating); })
      .staticMethod("getScore", [](std::string song, int diff) { return Highscore::getScore(song, diff); })
      .staticMethod("getScoreAlt", [](std::string song) { return Highscore::getScoreAlt(song); })
      .staticMethod("getRating", [](std::string song, int diff) { return Highscore::getRating(song, diff); })
      .staticMethod("getWeekScore", [](std::string week, int diff) { return Highscore::getWeekScore(week, diff); })
      .staticMethod("load", &Highscore::load);
}
