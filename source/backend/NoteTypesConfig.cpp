/*
 * Turns a note type's text file into a list of settings and writes them into a note by member
 * name. Loading splits each line into a dotted path and a typed value, then caches the list under
 * the type's name. Applying reads its way along a path and writes at the last piece. Such a write
 * can run the note's own setters, which may call back into this code, so the types in progress are
 * tracked across nested calls.
 */
#include "backend/NoteTypesConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

using runtime::Dynamic;

// Keyed by the type name alone. A file changed after its first load is not read again until the
// cache is cleared.
std::map<std::string, NoteTypesConfig::Settings> NoteTypesConfig::noteTypesData;

// A fresh launch has read no note types.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { NoteTypesConfig::clearNoteTypesData(); });

namespace {

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
bool isSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The types being applied right now: a file that sets "noteType" to its own type (or
// files naming each other) would otherwise apply themselves without end.
std::vector<std::string>& typesBeingApplied() {
  // One list for all nested calls, so an inner apply sees the types its callers are still working
  // on.
  static std::vector<std::string> types;
  return types;
}

}  // namespace

// Reads up to the first character that does not fit, so "-12px" gives -12. The sum is kept in
// unsigned 32 bits, where too many digits wrap instead of overflowing a signed value: "4294967297"
// gives 1.
Dynamic NoteTypesConfig::parseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  // The prefix alone counts as a number, so "0xZZ" gives 0 where "word" gives null.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    for (i += 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
      value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(text[i]))
                                                     ? text[i] - '0'
                                                     : (std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10));
  } else {
    if (i >= text.size() || !isDigit(text[i])) return Dynamic();
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  // Negating while still unsigned lets "-2147483648" through without signed overflow.
  return Dynamic(static_cast<int32_t>(negative ? 0u - value : value));
}

// Finds the end of the number itself and hands strtod just that piece, because strtod alone would
// also take "inf", "nan" and hexadecimal.
double NoteTypesConfig::parseFloat(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  size_t i = start;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the dot are enough: "5." and ".5" are numbers, "." is not.
  if (digits == 0) return std::nan("");
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
    // The exponent counts only when a digit follows it. " 2.5e1x" gives 25, while "2.5ex" stops
    // before the "e" and gives 2.5.
    if (e < text.size() && isDigit(text[e])) {
      while (e < text.size() && isDigit(text[e])) ++e;
      i = e;
    }
  }
  return std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);
}

Dynamic NoteTypesConfig::_interpretValue(std::string_view text) {
  // The last character is cut whatever it is, so a double quote closed by a single one still
  // works. A lone quote is kept as text, since it has no second character to cut.
  if (!text.empty() && (text[0] == '\'' || text[0] == '"'))
    return Dynamic(text.size() == 1 ? std::string(text) : std::string(text.substr(1, text.size() - 2)));
  if (text == "false") return Dynamic(false);
  if (text == "true") return Dynamic(true);
  if (text == "null") return Dynamic();
  // The dot alone picks the float reading: "3.0" stays a float and "3" is an integer. Unquoted
  // text follows the same rule, so "image.png" gives NaN and "word" gives null.
  if (text.find('.') != std::string_view::npos) return Dynamic(parseFloat(text));
  return parseInt(text);
}

// The returned reference points into the cache. Loading other types leaves it valid, as map
// entries do not move, but clearing the cache ends it.
const NoteTypesConfig::Settings& NoteTypesConfig::loadNoteTypeData(std::string_view name) {
  std::string key(name);
  auto found = noteTypesData.find(key);
  if (found != noteTypesData.end()) return found->second;
  Settings settings;
  std::string path = "custom_notetypes/" + key + ".txt";
  std::optional<std::string> text;
  // The name becomes part of a path, and one like "../../secret" would point out of the folder. A
  // refused name or a failed read leaves no text and ends as an empty list.
  if (SafePath::check(path, "note type")) {
    try {
      text = Paths::getTextFromFile(path);
    } catch (const std::exception& e) {
      runtime::traceDamagedFile(path, e.what());
    }
  }
  for (const std::string& line : CoolUtil::listFromString(text ? *text : std::string())) {
    // A colon is looked for first, so "a=b: 1" sets the path "a=b" and not "a".
    size_t separator = line.find(':');
    if (separator == std::string::npos) separator = line.find('=');
    if (separator == std::string::npos) continue;
    // An index stays inside its piece: "list[0].x" becomes "list[0]" and "x", and _propCheckArray
    // takes the brackets apart.
    std::vector<std::string> property = CoolUtil::split(CoolUtil::trim(line.substr(0, separator)), ".");
    for (auto& piece : property) piece = CoolUtil::trim(piece);
    Dynamic value = _interpretValue(CoolUtil::trim(line.substr(separator + 1)));
    settings.push_back(runtime::make<NoteTypeSetting>(std::move(property), value));
  }
  // Empty lists are stored too, so a type without a file is looked up on disk once.
  return noteTypesData[key] = std::move(settings);
}

// Reads or writes one piece of a path: a member name with any number of indices. With no object to
// work on, a read gives null and a write changes nothing but still returns the value.
Dynamic NoteTypesConfig::_propCheckArray(const Dynamic& object, std::string_view piece, bool set,
                                         const Dynamic& value) {
  std::vector<std::string> parts = CoolUtil::split(piece, "[");
  runtime::Object* target = object.asObject();
  if (parts.size() == 1) {
    if (!target) return set ? value : Dynamic();
    if (!set) return target->getField(piece);
    target->setField(piece, value);
    return value;
  }
  std::vector<int> indices;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    // Splitting at "[" leaves "0]", so the closing bracket is dropped before the number is read.
    if (!part.empty()) part.remove_suffix(1);
    indices.push_back(parseInt(CoolUtil::trim(part)).toInt());
  }
  Dynamic current = target ? target->getField(parts[0]) : Dynamic();
  // A write stops one index early to reach the list that holds the slot. For "list[0][1]" it reads
  // index 0 and stores at 1; a read follows both.
  size_t readCount = set ? indices.size() - 1 : indices.size();
  for (size_t i = 0; i < readCount; ++i) {
    auto* list = current.as<runtime::ArrayBase>();
    // Once a step meets something that is not a list, the rest of the walk stays null.
    current = list ? list->at(indices[i]) : Dynamic();
  }
  if (!set) return current;
  if (auto* list = current.as<runtime::ArrayBase>()) list->setAt(indices.back(), value);
  return value;
}

void NoteTypesConfig::applyNoteTypeData(const Dynamic& note, std::string_view name) {
  const Settings& settings = loadNoteTypeData(name);
  if (settings.empty()) return;
  auto& applying = typesBeingApplied();
  // Returns before adding an entry, so the outer call's mark stays in place and it goes on with
  // its remaining settings.
  if (std::find(applying.begin(), applying.end(), name) != applying.end()) {
    runtime::trace("Note type \"" + std::string(name) + "\" sets itself again; stopped the repeat");
    return;
  }
  applying.emplace_back(name);
  // Hold the settings: a setting may clear the cache while it is being applied.
  Settings held = settings;
  for (const auto& setting : held) {
    // Caught for each setting, so one that fails is traced and the lines after it still apply.
    try {
      const auto& path = setting->property;
      if (path.size() == 1) {
        _propCheckArray(note, path[0], true, setting->value);
      } else if (path[0] == "extraData") {
        // Entries of this map are not members, so they go in through its set method, with the
        // second piece of the path as the key.
        if (runtime::Object* extra = Records::get(note, "extraData").asObject()) {
          Dynamic args[] = {Dynamic(path[1]), setting->value};
          extra->callMethod("set", args);
        }
      } else if (path[0] != "noteType") {
        Dynamic current = note;
        // A missing member on the way makes current null, and the final write then does nothing.
        for (size_t i = 0; i + 1 < path.size(); ++i) current = _propCheckArray(current, path[i]);
        _propCheckArray(current, path.back(), true, setting->value);
      }
    } catch (const std::exception& e) {
      runtime::trace(e.what());
    }
  }
  // Must match the entry added above, or the type would be taken for a repeat the next time it is
  // applied.
  applying.pop_back();
}

}  // namespace backend

VORTA_REGISTER(backend::NoteTypeSetting, "backend.NoteTypeSetting", runtime::Object) {
  using backend::NoteTypeSetting;
  b.prop("property", [](NoteTypeSetting& s) {
     return backend::Records::stringList(s.property);
   }).field("value", &NoteTypeSetting::value);
}

namespace {
runtime::Dynamic settingsList(const backend::NoteTypesConfig::Settings& settings) {
  auto list = runtime::make<runtime::Array>();
  // The list is new, but its entries are the cached setting objects themselves.
  for (const auto& s : settings) list->items.emplace_back(s);
  return list;
}
}  // namespace

VORTA_REGISTER_STATIC(backend::NoteTypesConfig, "backend.NoteTypesConfig") {
  using backend::NoteTypesConfig;
  using runtime::Dynamic;
  b.staticMethod("loadNoteTypeData",
                 [](std::string name) { return settingsList(NoteTypesConfig::loadNoteTypeData(name)); })
      .staticMethod("applyNoteTypeData",
                    [](Dynamic note, std::string name) { NoteTypesConfig::applyNoteTypeData(note, name); })
      // A copy of the cache: note type name to its settings.
      .staticProp(
          "noteTypesData",
          [] {
            auto map = runtime::make<runtime::haxe::ds::StringMap>();
            for (const auto& [name, settings] : NoteTypesConfig::noteTypesData)
              map->set(Dynamic(name), settingsList(settings));
            return Dynamic(map);
          },
          // Replaces the cache with the lists of settings of a map (anything else empties it).
          [](const Dynamic& v) {
            NoteTypesConfig::noteTypesData.clear();
            auto* map = v.as<runtime::haxe::IMap>();
            if (!map) return;
            for (const Dynamic& key : map->keyList()) {
              NoteTypesConfig::Settings settings;
              // Items that are not settings are dropped. A key whose value is no list still gets
              // an empty entry, which counts as loaded and keeps its file from being read.
              if (auto* list = map->get(key).as<runtime::ArrayBase>())
                for (int i = 0; i < list->length(); ++i)
                  if (auto* s = list->at(i).as<backend::NoteTypeSetting>()) settings.emplace_back(s);
              NoteTypesConfig::noteTypesData[key.toString()] = std::move(settings);
            }
          })
      .staticMethod("clearNoteTypesData", &NoteTypesConfig::clearNoteTypesData)
      .staticMethod("_interpretValue", [](std::string text) { return NoteTypesConfig::_interpretValue(text); })
      .staticMethod(
          "_propCheckArray",
          [](const runtime::Dynamic& object, const std::string& piece, bool set, const runtime::Dynamic& value) {
            return NoteTypesConfig::_propCheckArray(object, piece, set, value);
          },
          runtime::arg("obj"), runtime::arg("slice"), runtime::arg("setProp") = false,
          runtime::arg("valueToSet") = nullptr);
}
