#pragma once
// The player's best results: best score and its accuracy per song and difficulty, and
// the best week total per week and difficulty, kept in the main save.
#include <string>
#include <string_view>

#include "runtime/Ref.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

class Highscore {
 public:
  using Map = runtime::haxe::ds::StringMap;

  static runtime::Ref<Map> weekScores;
  static runtime::Ref<Map> songScores;
  static runtime::Ref<Map> songRating;

  // The song-path form of the name followed by the difficulty's chart suffix.
  static std::string formatSong(std::string_view name, int difficulty);

  // Keep-if-higher: an equal or lower score changes nothing; a rating below 0 is not
  // stored.
  static void saveScore(std::string_view song, int score = 0, int difficulty = 0, double rating = -1);
  static void saveWeekScore(std::string_view week, int score = 0, int difficulty = 0);
  static void resetSong(std::string_view song, int difficulty = 0);
  static void resetWeek(std::string_view week, int difficulty = 0);

  // Reading a missing entry stores a 0 for it (and writes the save).
  static int getScore(std::string_view song, int difficulty);
  static double getRating(std::string_view song, int difficulty);
  static int getWeekScore(std::string_view week, int difficulty);
  static int getScoreAlt(std::string_view song);

  static void setScore(std::string_view key, int score);
  static void setRating(std::string_view key, double rating);
  static void setWeekScore(std::string_view key, int score);

  // Takes the maps from the save. A saved value that is not a map leaves its map as it
  // was; entries of the wrong type (an edited save) are dropped, so they read as 0, after
  // a copy of the save file is kept aside as ".bad". The save's data then holds the maps
  // themselves.
  static void load();
};

}  // namespace backend
