/*
 * Gives editors typed access to loosely typed JSON values. Lookups by key go through get(), which
 * answers null for a missing key or a value that is no record, and the typed readers turn that
 * null into their fallback, so callers need no checks of their own. The writers change the record
 * or list they are handed in place, and no state is kept between calls.
 */
#include "states/editors/EditorRecord.h"

#include "runtime/Anon.h"
#include "runtime/StringTools.h"

namespace states::editors {

using runtime::Dynamic;

bool EditorRecord::isRecord(const Dynamic& value) { return value.as<runtime::Anon>() != nullptr; }

Dynamic EditorRecord::get(const Dynamic& record, std::string_view key) {
  auto* object = record.as<runtime::Anon>();
  if (!object) return Dynamic();
  const Dynamic* found = object->find(key);
  return found ? *found : Dynamic();
}

std::string EditorRecord::asText(const Dynamic& value, const std::string& fallback) {
  if (value.isString()) return std::string(value.asString().view());
  if (value.isNumber() || value.isBool()) return value.toString();
  return fallback;
}

std::string EditorRecord::text(const Dynamic& record, std::string_view key, const std::string& fallback) {
  return asText(get(record, key), fallback);
}

double EditorRecord::asNumber(const Dynamic& value, double fallback) {
  return value.isNumber() ? value.toFloat() : fallback;
}

double EditorRecord::number(const Dynamic& record, std::string_view key, double fallback) {
  return asNumber(get(record, key), fallback);
}

bool EditorRecord::isTrue(const Dynamic& record, std::string_view key) {
  Dynamic v = get(record, key);
  // The type is asked first, so a number 1 or the text "true" counts as false.
  return v.isBool() && v.asBool();
}

runtime::ArrayBase* EditorRecord::list(const Dynamic& record, std::string_view key) {
  return get(record, key).as<runtime::ArrayBase>();
}

// Returns null only when the value is not a record. A value of another type under the key is
// overwritten. The raw pointer of a new list stays valid because the record now holds it.
runtime::ArrayBase* EditorRecord::ensureList(const Dynamic& record, std::string_view key) {
  if (auto* found = list(record, key)) return found;
  auto* object = record.as<runtime::Anon>();
  if (!object) return nullptr;
  auto made = runtime::make<runtime::Array>();
  object->setField(key, Dynamic(made));
  return made.get();
}

double EditorRecord::numberAt(const runtime::ArrayBase* list, int i, double fallback) {
  if (!list || i < 0 || i >= list->length()) return fallback;
  return asNumber(list->at(i), fallback);
}

// Padding stops at length i, so the write lands right at the end: index 3 in [5] pads to [5,0,0]
// and then writes the fourth element. A negative index is ignored.
void EditorRecord::setAt(runtime::ArrayBase& list, int i, const Dynamic& value) {
  if (i < 0) return;
  // Holes would print as null; a short offsets list reads 0 where it ends.
  while (list.length() < i) list.push(Dynamic(0));
  list.setAt(i, value);
}

void EditorRecord::set(const Dynamic& record, std::string_view key, const Dynamic& value) {
  if (auto* object = record.as<runtime::Anon>()) object->setField(key, value);
}

std::string EditorRecord::listText(const runtime::ArrayBase* list) {
  std::string out = "[";
  // The null test sits in the loop condition, so a null list gives "[]" like an empty one.
  for (int i = 0; list && i < list->length(); ++i) {
    if (i > 0) out += ",";
    out += list->at(i).toString();
  }
  return out + "]";
}

std::string EditorRecord::trimmed(std::string_view text) {
  return std::string(runtime::StringTools::trim(runtime::String(text)).view());
}

}  // namespace states::editors
