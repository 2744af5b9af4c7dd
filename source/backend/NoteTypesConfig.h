#pragma once
// Note types that mods define with "custom_notetypes/<type>.txt": lines of "path: value"
// (or "path = value") stored into the note's members when a note takes the type.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace backend {

class NoteTypeSetting : public runtime::Object {
  VORTA_CLASS(NoteTypeSetting)
  NoteTypeSetting() = default;
  NoteTypeSetting(std::vector<std::string> property, runtime::Dynamic value)
      : property(std::move(property)), value(std::move(value)) {}

  std::vector<std::string> property;
  runtime::Dynamic value;
};

class NoteTypesConfig {
 public:
  using Settings = std::vector<runtime::Ref<NoteTypeSetting>>;

  static std::map<std::string, Settings> noteTypesData;

  static const Settings& loadNoteTypeData(std::string_view name);
  static void applyNoteTypeData(const runtime::Dynamic& note, std::string_view name);
  static void clearNoteTypesData() { noteTypesData.clear(); }
  static runtime::Dynamic _interpretValue(std::string_view text);
  static runtime::Dynamic _propCheckArray(const runtime::Dynamic& object, std::string_view piece, bool set = false,
                                          const runtime::Dynamic& value = {});

  // The language's integer reading of a text (decimal or "0x" hexadecimal, from the
  // start), null when it does not begin with a number.
  static runtime::Dynamic parseInt(std::string_view text);
  // The language's float reading: the longest leading decimal number, NaN when none.
  static double parseFloat(std::string_view text);
};

}  // namespace backend
