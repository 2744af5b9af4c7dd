/*
 * Formats a time in seconds as minutes and seconds text, for C++ and for scripts.
 */
#include "flixel/util/FlxStringUtil.h"

#include <cmath>
#include <cstdio>

#include "runtime/ClassBuilder.h"

namespace flixel::util {

std::string FlxStringUtil::formatTime(double seconds, bool showMS) {
  // Must come before the cast, because converting NaN or infinity to an integer is undefined.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const long long whole = static_cast<long long>(seconds);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
  if (showMS) {
    // Truncates: 61.256 leaves 0.256, which gives 25.
    int hundredths = static_cast<int>((seconds - static_cast<double>(whole)) * 100);
    // Writing at buf + n replaces the terminator of the first part.
    std::snprintf(buf + n, sizeof buf - n, ".%02d", hundredths);
  }
  return buf;
}

}  // namespace flixel::util

VORTA_REGISTER_STATIC(flixel::util::FlxStringUtil, "flixel.util.FlxStringUtil") {
  using flixel::util::FlxStringUtil;
  b.staticMethod("formatTime", [](double seconds, bool showMS) { return FlxStringUtil::formatTime(seconds, showMS); });
}
