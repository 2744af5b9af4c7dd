/*
 * Locates offsets in a text and builds error messages and output that stay valid UTF-8 even when
 * the input is not.
 */
#include "runtime/JsonText.h"

#include <algorithm>
#include <cstdio>

#include "runtime/String.h"

namespace runtime {

int JsonText::lineAt(std::string_view text, size_t offset) {
  // An error at or past the end counts all line feeds: offset 2 in "a\nb" gives 1 + 1 = 2.
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

JsonError JsonText::error(std::string_view text, size_t offset, std::string_view fileName, std::string_view message) {
  int line = lineAt(text, offset);
  std::string out(fileName.empty() ? std::string_view("JSON Data") : fileName);
  out += " on line ";
  out += std::to_string(line);
  out += ": ";
  // The message may quote raw input, so it is mended on the way in.
  appendValidUtf8(out, message);
  return JsonError(out, line);
}

void JsonText::appendValidUtf8(std::string& out, std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t ascii = i;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    out.append(bytes.data() + i, ascii - i);
    i = ascii;
    // decode must advance i past what it consumed, or this loop would not end.
    if (i < bytes.size()) utf8::append(out, utf8::decode(bytes, i));
  }
}

std::string JsonText::describeChar(std::string_view text, size_t offset) {
  auto c = static_cast<unsigned char>(text[offset]);
  if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  uint32_t cp = utf8::decode(text, offset);
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace runtime
