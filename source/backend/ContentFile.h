#pragma once
// The game's data files as their readers want them: the text of a list, the record of a
// JSON file. A damaged file (unreadable, empty, binary junk, not JSON, not the record
// expected) gets one line naming it and what is wrong, and reads as nothing, so each
// reader goes on with its default.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace backend {

class ContentFile {
 public:
  // The file's text. Nothing, silently, when there is no such file; nothing after the
  // line when it cannot be read, holds bytes that are no text or (unless the file may
  // be empty) holds only blanks.
  static std::optional<std::string> text(std::string_view path, bool emptyIsDamage = true);
  // The trimmed lines of a list file; none when text() gives nothing.
  static std::vector<std::string> lines(std::string_view path, bool emptyIsDamage = true);
  // How a problem of text that is no JSON starts.
  static constexpr std::string_view kNotJson = "not JSON: ";
  // What is wrong with `text` as the JSON record of a file ("" when nothing), the
  // record going to `out`: empty, not JSON, no object, or (with `key`) no object under
  // `key`.
  static std::string parseRecord(std::string_view text, std::string_view key, runtime::Dynamic& out);
  // The record of a JSON file read leniently, with no line: what is wrong with the file
  // ("" when nothing or there is no such file), the record going to `out`. For a reader
  // that tells the problem itself.
  static std::string readRecord(std::string_view path, std::string_view key, runtime::Dynamic& out);
  // The record of a JSON file read leniently; null when there is none or after the line.
  static runtime::Dynamic record(std::string_view path, std::string_view key = {});
  // How a value reads in those lines: "a number", "a list", "an object"...
  static std::string kindOf(const runtime::Dynamic& value);
  // Whether a file's text holds bytes no text has (a picture or other binary saved under
  // a text file's name): a zero byte, or bytes that are not UTF-8.
  static bool notText(std::string_view text);
  // The damaged-file line for a file read again and again (a screen reading it on every
  // visit): said once for each file, and again only once its fault changed. An empty
  // problem says the file is sound now.
  static void tellOnce(std::string_view path, std::string_view problem);
};

}  // namespace backend
