#pragma once
// Writes Dynamic values as JSON text: compact, or pretty with an indentation unit (one
// item per line, "key": value, [] and {} when empty). Object keys come out in the
// order the object lists them; numbers in the runtime's number text form, with the
// non-finite ones as null; text always valid UTF-8.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

class JsonWriter {
 public:
  // exactNumbers: every number written with the digits that read back as the same
  // value (else the runtime's 15-digit form, which scripts expect).
  static std::string write(const Dynamic& value, std::string_view indent, bool exactNumbers = false);

 private:
  JsonWriter(std::string_view indent, bool exact) : indent_(indent), exact_(exact) {}
  void value(const Dynamic& v, int depth);
  void object(Object& o, int depth);
  void quoted(std::string_view text);
  // Starts an item of a container at `depth`: the separator, then the line break and
  // indentation when pretty.
  void item(bool first, int depth);
  void close(char bracket, bool empty, int depth);

  std::string_view indent_;
  bool exact_ = false;
  std::string out_;
};

}  // namespace runtime
