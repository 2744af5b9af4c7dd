#pragma once
// JSON for the game: the strict reader/writer scripts know as haxe.Json, the lenient
// reader data files go through, and the ordered writer the editors save with.
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

// Raised by the readers; what() is the full message. For the lenient reader it is the
// file name (or "JSON Data"), " on line ", the line number, ": ", then the message.
class JsonError : public std::runtime_error {
 public:
  JsonError(const std::string& message, int line = 0) : std::runtime_error(message), line_(line) {}
  int line() const noexcept { return line_; }

 private:
  int line_;
};

class Json {
 public:
  // Deepest nesting of arrays and objects the readers and writers accept. Deeper data
  // is refused with an error rather than risking the stack.
  static constexpr int maxDepth = 1000;

  // Strict RFC 8259 reading (haxe.Json.parse): objects become Anon (key order kept, the
  // last of duplicate keys wins), arrays Array, whole numbers that fit 32 bits Int,
  // other numbers Float. Errors name the text like the lenient reader's do.
  static Dynamic parse(std::string_view text, std::string_view fileName = {});
  // Lenient reading: comments, single-quoted strings, bare keys and values, extra commas.
  static Dynamic parseLenient(std::string_view text, std::string_view fileName = {});
  // haxe.Json.stringify: compact, or indented with `space` when it is not empty.
  static std::string stringify(const Dynamic& value, std::string_view space = {});
  // The editors' writer: tab indentation, "key": value, one item per line, [] and {}
  // when empty, whole numbers without a fraction, key order as read, no final newline.
  // Numbers always read back exactly.
  static std::string writeOrdered(const Dynamic& value);
  // The same on one line with no white space, numbers exact.
  static std::string writeCompact(const Dynamic& value);
};

}  // namespace runtime
