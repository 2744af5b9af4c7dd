#include "backend/GameSave.h"

#include <string>

#include "backend/Records.h"
#include "runtime/Trace.h"

namespace backend {

using runtime::Dynamic;

std::function<Dynamic()> GameSave::find = [] { return Records::classStatic("flixel.FlxG", "save"); };

Dynamic GameSave::data() { return Records::get(find(), "data"); }

Dynamic GameSave::get(std::string_view key) { return Records::get(data(), key); }

void GameSave::store(std::string_view key, const Dynamic& value) {
  Dynamic save = find();
  runtime::Object* record = Records::get(save, "data").asObject();
  if (!record) {
    runtime::trace("No save is bound; \"" + std::string(key) + "\" is kept in memory only");
    return;
  }
  record->setField(key, value);
  save.asObject()->callMethod("flush", {});
}

}  // namespace backend
