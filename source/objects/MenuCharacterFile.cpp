/*
 * Reads a character file leniently: only the sheet and the idle prefix are required, and both must
 * be strings. Other keys that are missing or of the wrong type keep their defaults, so a slip
 * there does not cost the whole record.
 */
#include "objects/MenuCharacterFile.h"

#include <exception>

#include "runtime/Array.h"
#include "runtime/LenientJsonReader.h"

namespace objects {

using runtime::Dynamic;

namespace {

double numberOr(const Dynamic& value, double fallback) { return value.isNumber() ? value.toFloat() : fallback; }

}  // namespace

std::optional<MenuCharacterFile> MenuCharacterFile::parse(std::string_view text, std::string& error) {
  Dynamic json;
  try {
    json = runtime::LenientJsonReader::read(text, "");
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  runtime::Object* record = json.asObject();
  // An array can pass as an object, so it is turned away by name.
  if (!record || json.as<runtime::ArrayBase>()) {
    error = "not an object";
    return std::nullopt;
  }
  auto textField = [record](const char* key) -> std::optional<std::string> {
    if (!record->hasField(key)) return std::nullopt;
    Dynamic value = record->getField(key);
    // Numbers and other types are not converted to text; they count as absent.
    if (!value.isString()) return std::nullopt;
    return value.toString();
  };
  MenuCharacterFile file;
  auto image = textField("image");
  auto idle = textField("idle_anim");
  if (!image || !idle) {
    error = !image ? "no \"image\"" : "no \"idle_anim\"";
    return std::nullopt;
  }
  file.image = *image;
  file.idle_anim = *idle;
  file.confirm_anim = textField("confirm_anim").value_or("");
  if (record->hasField("scale")) file.scale = numberOr(record->getField("scale"), 1);
  if (record->hasField("position")) {
    if (auto* position = record->getField("position").as<runtime::ArrayBase>()) {
      // A short list is accepted: [100] gives x 100 and y 0.
      file.positionX = numberOr(position->at(0), 0);
      file.positionY = numberOr(position->at(1), 0);
    }
  }
  if (record->hasField("flipX")) {
    Dynamic flip = record->getField("flipX");
    // Only a real boolean mirrors the picture; the string "true" leaves it false.
    file.flipX = flip.isBool() && flip.asBool();
  }
  return file;
}

}  // namespace objects
