/*
 * Reaches the game's save through the replaceable `find` function, and reads, stores and walks
 * what its data object holds. The calls that need the save ask `find` anew, so a save put in its
 * place counts from the next call on. A store changes the data in memory first, then flushes the
 * very save that data came from.
 */
#include "backend/GameSave.h"

#include <string>
#include <vector>

#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Array.h"
#include "runtime/haxe/IMap.h"
#include "runtime/Trace.h"

namespace backend {

using runtime::Dynamic;

std::function<Dynamic()> GameSave::find = [] { return Dynamic(flixel::FlxG::save); };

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
  flush(save);
}

void GameSave::flush(const Dynamic& save) {
  if (auto* engineSave = save.as<flixel::util::FlxSave>())
    engineSave->flush();
  else if (runtime::Object* other = save.asObject())
    other->callMethod("flush", {});  // a stand-in save a test or a script set
}

void GameSave::keepCopyAside(const std::string& reason) {
  if (auto* engineSave = find().as<flixel::util::FlxSave>()) engineSave->keepCopyAside(reason);
}

bool GameSave::forEachEntry(const Dynamic& saved, const std::function<void(const Dynamic&, const Dynamic&)>& entry) {
  if (auto* map = saved.as<runtime::haxe::IMap>()) {
    for (const Dynamic& key : map->keyList()) entry(key, map->get(key));
    return true;
  }
  runtime::Object* record = saved.asObject();
  if (!record || saved.as<runtime::ArrayBase>()) return false;
  // The names are gathered before the first call, so the callback never runs while the field names
  // are being listed.
  std::vector<std::string> names;
  record->fieldNames(names);
  for (const std::string& name : names) entry(Dynamic(name), record->getField(name));
  return true;
}

}  // namespace backend
