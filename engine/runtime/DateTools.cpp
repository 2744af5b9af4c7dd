/*
 * Formats a Date by a pattern and finds the length of its month, both in local time. format()
 * copies plain text and expands one directive at a time, mostly through strftime. The registration
 * wraps the functions that take a Date so that a wrong argument raises a ScriptError before they
 * run.
 */
#include "runtime/DateTools.h"

#include <cmath>
#include <ctime>

#include "runtime/ClassBuilder.h"

namespace runtime {

std::string DateTools::format(const Date& d, std::string_view pattern) {
  static constexpr std::string_view kAllowed = "aAbBCdDeFhHIjklmMnprRsStTuwyY%";
  auto seconds = static_cast<std::time_t>(std::floor(d.getTime() / 1000.0));
  std::tm t{};
  localtime_r(&seconds, &t);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    // A lone % at the end fails here too; substr() at the very end of the pattern yields an empty
    // string, so building the message stays in range.
    if (i + 1 >= pattern.size() || kAllowed.find(pattern[i + 1]) == std::string_view::npos)
      throw ScriptError("DateTools.format: %" + std::string(pattern.substr(i + 1, 1)) + " is not supported");
    char conversion[] = {'%', pattern[++i], 0};
    if (conversion[1] == 'k' || conversion[1] == 'l') {  // hour padded with a space
      // Maps 0-23 to a 12-hour clock: 0 gives 11 % 12 + 1 = 12, and 13 gives 24 % 12 + 1 = 1.
      int h = conversion[1] == 'k' ? t.tm_hour : (t.tm_hour + 11) % 12 + 1;
      out += (h < 10 ? " " : "") + std::to_string(h);
      continue;
    }
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, conversion, &t);
    out.append(buf, n);
  }
  return out;
}

int DateTools::getMonthDays(const Date& d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = d.getMonth(), year = d.getFullYear();
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 1 && leap ? 29 : kDays[month];
}

}  // namespace runtime

VORTA_REGISTER_STATIC(runtime::DateTools, "DateTools") {
  using runtime::Date;
  using runtime::DateTools;
  // The bindings take a Dynamic, not a Ref<Date>, because argument conversion lets null through;
  // here as<Date>() fails for null and for other classes alike.
  auto date = [](const runtime::Dynamic& v) -> const Date& {
    if (auto* d = v.as<Date>()) return *d;
    throw runtime::ScriptError("DateTools: " + v.toString() + " is not a Date");
  };
  b.staticMethod("format",
                 [date](const runtime::Dynamic& d, const std::string& f) { return DateTools::format(date(d), f); })
      .staticMethod("delta", [date](const runtime::Dynamic& d, double ms) { return DateTools::delta(date(d), ms); })
      .staticMethod("getMonthDays", [date](const runtime::Dynamic& d) { return DateTools::getMonthDays(date(d)); })
      .staticMethod("seconds", &DateTools::seconds)
      .staticMethod("minutes", &DateTools::minutes)
      .staticMethod("hours", &DateTools::hours)
      .staticMethod("days", &DateTools::days);
}
