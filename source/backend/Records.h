#pragma once
// Reading the open records that JSON files give (mod packs, weeks, charts, stages) and
// the script-visible lists of names the content layer keeps.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace backend {

class Records {
 public:
  // A file's boolean: true, or a number whose integer part is not 0. false, 0, the
  // text "true" and no value all count as not set.
  static bool flag(const runtime::Dynamic& value);
  // The value under a key, or null when the record is not an object or lacks the key.
  static runtime::Dynamic get(const runtime::Dynamic& record, std::string_view key);
  // The text under a key, or "" when it holds no text.
  static std::string text(const runtime::Dynamic& record, std::string_view key);
  // The elements of a list in their text form (a null list gives none).
  static std::vector<std::string> strings(const runtime::ArrayBase* list);
  static std::vector<std::string> strings(const runtime::Dynamic& list);
  static bool contains(const runtime::ArrayBase* list, std::string_view name);
  // Null for none, else the text.
  static runtime::Dynamic optionalText(const std::optional<std::string>& text);
  static std::optional<std::string> optionalText(const runtime::Dynamic& value);
  // A static of another class read by name through the registry (null when that class
  // or static is not there), so this layer needs no compile-time link to it.
  static runtime::Dynamic classStatic(std::string_view className, std::string_view name);
  static bool hasStatic(std::string_view className, std::string_view name);
  // A static function of another class called by name; null when that class or
  // function is not there.
  static runtime::Dynamic callStatic(std::string_view className, std::string_view name, runtime::Args args = {});
  // A method of an object called by name; null when the object is null or has no
  // member of that name.
  static runtime::Dynamic callOn(const runtime::Dynamic& object, std::string_view name, runtime::Args args = {});
  // A new script list of texts.
  static runtime::Ref<runtime::ArrayBase> stringList(const std::vector<std::string>& names);
};

}  // namespace backend
