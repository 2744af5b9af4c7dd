#pragma once
// What a content file's record should hold, field by field, so a mod's file with a
// wrong-typed field is told (file and field) instead of leaving the screen black with
// no word. Absent fields are fine: the readers give them their defaults.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/Dynamic.h"

namespace backend {

class FieldKinds {
 public:
  // Flag: true or false, or a number (whose integer part says whether it is set).
  enum class Kind { Text, Number, Bool, Flag, List, NumberList, NumberPair };
  using Field = std::pair<std::string_view, Kind>;
  // The fields holding something else, as "scale (a number), position (two numbers)";
  // "" when all are right; "the whole file (a record)" when it is no record at all.
  static std::string mismatches(const runtime::Dynamic& record, std::initializer_list<Field> fields);
  // Traces "<what> <file> has wrong fields: ..." when there are any.
  static void check(const runtime::Dynamic& record, std::string_view what, std::string_view file,
                    std::initializer_list<Field> fields);
};

}  // namespace backend
