#pragma once
// Text helpers of the engine that the game's screens use.
#include <string>

namespace flixel::util {

class FlxStringUtil {
 public:
  // "m:ss" of a time in seconds (minutes are not capped at 59), with ".hh" hundredths
  // when showMS is set. Negative and non-finite times read as 0.
  static std::string formatTime(double seconds, bool showMS = false);
};

}  // namespace flixel::util
