/*
 * Converts between calendar parts or text and one count of milliseconds since 1970 UTC, the
 * object's only state. Building from parts goes through mktime in local time. Reading splits the
 * count afresh on each call in parts(), which the getters and toString() share. The registration
 * at the end exposes all this to scripts.
 */
#include "runtime/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "runtime/ClassBuilder.h"

namespace runtime {

Date::Date(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 but months from 0, so only the year is shifted: 2024 becomes
  // 124.
  t.tm_year = year - 1900;
  t.tm_mon = month;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value makes mktime work out whether daylight saving applies on that date; 0 would
  // read summer times as standard time.
  t.tm_isdst = -1;
  time_ = static_cast<double>(std::mktime(&t)) * 1000.0;
}

Ref<Date> Date::now() {
  using namespace std::chrono;
  return make<Date>(static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()));
}

Ref<Date> Date::fromString(std::string_view s) {
  auto fail = [&]() -> Ref<Date> { throw ScriptError("Invalid date format : " + std::string(s)); };
  // Reads len digits as a decimal number and throws on any other character, signs and spaces
  // included. The index isn't checked here, so callers test the length of s first.
  auto number = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (s[i] < '0' || s[i] > '9') fail();
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  auto expect = [&](size_t at, char c) {
    if (s[at] != c) fail();
  };
  // The length alone picks the form and makes the fixed positions valid. Values aren't
  // range-checked: month 13 is passed on as 12 and rolls over to January.
  if (s.size() == 19) {
    expect(4, '-'), expect(7, '-'), expect(10, ' '), expect(13, ':'), expect(16, ':');
    return make<Date>(number(0, 4), number(5, 2) - 1, number(8, 2), number(11, 2), number(14, 2), number(17, 2));
  }
  if (s.size() == 10) {
    expect(4, '-'), expect(7, '-');
    return make<Date>(number(0, 4), number(5, 2) - 1, number(8, 2), 0, 0, 0);
  }
  if (s.size() == 8) {
    expect(2, ':'), expect(5, ':');
    // The double argument selects the milliseconds constructor, so no time zone applies:
    // "01:02:03" is 3723 seconds and gives 3723000.
    return make<Date>(((number(0, 2) * 60.0 + number(3, 2)) * 60.0 + number(6, 2)) * 1000.0);
  }
  return fail();
}

Date::Parts Date::parts(bool utc) const {
  // floor keeps moments before 1970 in the right second: -1 ms falls in second -1 (23:59:59 UTC),
  // where truncation would give second 0.
  auto seconds = static_cast<std::time_t>(std::floor(time_ / 1000.0));
  std::tm t{};
  if (utc)
    gmtime_r(&seconds, &t);
  else
    localtime_r(&seconds, &t);
  return {t.tm_year + 1900, t.tm_mon, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_yday};
}

int Date::getFullYear() const { return parts().year; }
int Date::getMonth() const { return parts().month; }
int Date::getDate() const { return parts().day; }
int Date::getDay() const { return parts().weekDay; }
int Date::getHours() const { return parts().hour; }
int Date::getMinutes() const { return parts().minute; }
int Date::getSeconds() const { return parts().second; }
int Date::getUTCFullYear() const { return parts(true).year; }
int Date::getUTCMonth() const { return parts(true).month; }
int Date::getUTCDate() const { return parts(true).day; }
int Date::getUTCDay() const { return parts(true).weekDay; }
int Date::getUTCHours() const { return parts(true).hour; }
int Date::getUTCMinutes() const { return parts(true).minute; }
int Date::getUTCSeconds() const { return parts(true).second; }

int Date::getTimezoneOffset() const {
  auto seconds = static_cast<std::time_t>(std::floor(time_ / 1000.0));
  std::tm t{};
  localtime_r(&seconds, &t);
  // tm_gmtoff holds seconds east of UTC, hence the sign change: 7200 gives -120. It is the offset
  // in force at this moment, so it can differ between summer and winter.
  return static_cast<int>(-t.tm_gmtoff / 60);
}

std::string Date::toString() const {
  Parts p = parts();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month + 1, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

}  // namespace runtime

VORTA_REGISTER(runtime::Date, "Date", runtime::Object) {
  using runtime::Date;
  b.ctor<int, int, int, int, int, int>()
      .method("getTime", &Date::getTime)
      .method("getFullYear", &Date::getFullYear)
      .method("getMonth", &Date::getMonth)
      .method("getDate", &Date::getDate)
      .method("getDay", &Date::getDay)
      .method("getHours", &Date::getHours)
      .method("getMinutes", &Date::getMinutes)
      .method("getSeconds", &Date::getSeconds)
      .method("getUTCFullYear", &Date::getUTCFullYear)
      .method("getUTCMonth", &Date::getUTCMonth)
      .method("getUTCDate", &Date::getUTCDate)
      .method("getUTCDay", &Date::getUTCDay)
      .method("getUTCHours", &Date::getUTCHours)
      .method("getUTCMinutes", &Date::getUTCMinutes)
      .method("getUTCSeconds", &Date::getUTCSeconds)
      .method("getTimezoneOffset", &Date::getTimezoneOffset)
      .method("toString", [](Date& d) { return d.toString(); })
      .staticMethod("now", &Date::now)
      .staticMethod("fromTime", &Date::fromTime)
      .staticMethod("fromString", [](const runtime::String& s) { return Date::fromString(s.view()); });
}
