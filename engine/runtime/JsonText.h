#pragma once
// Text helpers the JSON readers and writer share: error messages that name the line,
// and copying bytes so that the result is always valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/Json.h"

namespace runtime {

class JsonText {
 public:
  // Lines count from 1 and advance on line feeds only.
  static int lineAt(std::string_view text, size_t offset);
  // "<name> on line <n>: <message>"; an empty name reads "JSON Data".
  static JsonError error(std::string_view text, size_t offset, std::string_view fileName, std::string_view message);
  // Appends `bytes`, replacing every ill-formed UTF-8 sequence by U+FFFD.
  static void appendValidUtf8(std::string& out, std::string_view bytes);
  // The character at `offset` as an error message shows it: 'x' when printable ASCII,
  // U+XXXX otherwise.
  static std::string describeChar(std::string_view text, size_t offset);
};

}  // namespace runtime
