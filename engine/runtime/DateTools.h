#pragma once
// The language's DateTools: formatting and arithmetic on Date.
#include <string>
#include <string_view>

#include "runtime/Date.h"

namespace runtime {

class DateTools {
 public:
  // strftime-style: %a %A %b %B %C %d %D %e %F %h %H %I %j %k %l %m %M %n %p %r %R %s %S
  // %t %T %u %w %y %Y %%; any other directive raises a ScriptError.
  static std::string format(const Date& d, std::string_view pattern);
  static Ref<Date> delta(const Date& d, double millis) { return Date::fromTime(d.getTime() + millis); }
  static int getMonthDays(const Date& d);
  static double seconds(double n) { return n * 1000.0; }
  static double minutes(double n) { return n * 60000.0; }
  static double hours(double n) { return n * 3600000.0; }
  static double days(double n) { return n * 86400000.0; }
};

}  // namespace runtime
