#pragma once
// Reading and writing the records an editor opens from files the user picked. Such a
// file may hold anything, so every value is read through a typed getter with a default,
// lists are made when a widget writes into them (and lengthened before a write past
// their end), and nothing is written under a key that no edit touched.
#include <string>
#include <string_view>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace states::editors {

class EditorRecord {
 public:
  // True for a keyed record (a JSON object), the only root an editor takes.
  static bool isRecord(const runtime::Dynamic& value);
  // The value under the key, null when there is none or the value is not a record.
  static runtime::Dynamic get(const runtime::Dynamic& record, std::string_view key);
  // Text as shown in a field: texts as they are, numbers and flags in their text form,
  // `fallback` for null or a list or record.
  static std::string asText(const runtime::Dynamic& value, const std::string& fallback = "");
  static std::string text(const runtime::Dynamic& record, std::string_view key, const std::string& fallback = "");
  // A number, or `fallback` for anything that is not one.
  static double asNumber(const runtime::Dynamic& value, double fallback = 0);
  static double number(const runtime::Dynamic& record, std::string_view key, double fallback = 0);
  // True only for the value true.
  static bool isTrue(const runtime::Dynamic& record, std::string_view key);
  // The list under the key, or null when the key holds none.
  static runtime::ArrayBase* list(const runtime::Dynamic& record, std::string_view key);
  // The same, but a missing list (or a value that is not one) is replaced by a new empty
  // list first, so a widget always has a list to write into.
  static runtime::ArrayBase* ensureList(const runtime::Dynamic& record, std::string_view key);
  // Element i of a list as a number, `fallback` past the end or for a non-number.
  static double numberAt(const runtime::ArrayBase* list, int i, double fallback = 0);
  // Writes element i, lengthening a short list with zeros first.
  static void setAt(runtime::ArrayBase& list, int i, const runtime::Dynamic& value);
  static void set(const runtime::Dynamic& record, std::string_view key, const runtime::Dynamic& value);
  // A list of numbers in its short text form: [0,0], [12,-5].
  static std::string listText(const runtime::ArrayBase* list);
  // The text without white space at either end.
  static std::string trimmed(std::string_view text);
};

}  // namespace states::editors
