#pragma once
// The language's Date: a moment in milliseconds since 1970 UTC, read in local time
// (the getUTC... members in UTC). Months count from 0, days of the week from Sunday.
#include <string>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace runtime {

class Date : public Object {
  VORTA_CLASS(Date)
  // Local time; out-of-range parts roll over (month 12 is January of the next year).
  Date(int year, int month, int day, int hour, int minute, int second);
  explicit Date(double millis) : time_(millis) {}

  static Ref<Date> now();
  static Ref<Date> fromTime(double millis) { return make<Date>(millis); }
  // "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DD" (local time) or "hh:mm:ss" (a time of day since
  // 1970 UTC); anything else raises a ScriptError.
  static Ref<Date> fromString(std::string_view text);

  double getTime() const { return time_; }
  int getFullYear() const;
  int getMonth() const;
  int getDate() const;
  int getDay() const;
  int getHours() const;
  int getMinutes() const;
  int getSeconds() const;
  int getUTCFullYear() const;
  int getUTCMonth() const;
  int getUTCDate() const;
  int getUTCDay() const;
  int getUTCHours() const;
  int getUTCMinutes() const;
  int getUTCSeconds() const;
  // Minutes to add to local time to get UTC (negative east of Greenwich).
  int getTimezoneOffset() const;
  // "YYYY-MM-DD hh:mm:ss" in local time.
  std::string toString() const override;
  // The broken-down time, local or UTC.
  struct Parts {
    int year, month, day, weekDay, hour, minute, second, yearDay;
  };
  Parts parts(bool utc = false) const;

 private:
  double time_;
};

}  // namespace runtime
