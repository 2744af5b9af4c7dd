#pragma once
// The kind of value a field of the game's own saves holds, so that nothing can put
// another kind there: a flag stays a flag, a number a number, text text, a list of
// colours a list of colours, a score table a map of numbers. Whole and fractional
// numbers are both numbers; a map read back from a file as a record is still a map.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace backend {

class SaveShape {
 public:
  // Any value at all.
  SaveShape() = default;
  // The shape of a default value: its kind, a list by its first element, a map by the
  // entries it has (other keys may hold anything).
  static SaveShape of(const runtime::Dynamic& example);
  // A map whose every entry has the given shape.
  static SaveShape mapOf(const SaveShape& entry);

  bool fits(const runtime::Dynamic& value) const;
  // "a map of numbers", "a flag"...
  std::string describe() const;
  // What a value is, in the same words ("text", "null"...).
  static std::string describeValue(const runtime::Dynamic& value);
  // Whether the value is a map, or the record a map reads back from a file as.
  static bool isTable(const runtime::Dynamic& value);

 private:
  enum class Kind { Any, Bool, Number, Text, List, Map };
  explicit SaveShape(Kind kind) : kind_(kind) {}
  std::string plural() const;

  Kind kind_ = Kind::Any;
  // The shape of every element of a list or map; null for any.
  std::shared_ptr<const SaveShape> each_;
  // Entries of a map that must have a shape of their own.
  std::vector<std::pair<std::string, SaveShape>> entries_;
};

}  // namespace backend
