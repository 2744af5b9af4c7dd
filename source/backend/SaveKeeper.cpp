#include "backend/SaveKeeper.h"

#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/GameSave.h"
#include "backend/Records.h"
#include "backend/SaveShape.h"
#include "backend/SaveVariables.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Anon.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/haxe/IMap.h"

namespace backend {

using runtime::Dynamic;

namespace {

// How the entries of a table of results merge when both copies changed one.
enum class Merge { Higher, FollowsScore };

struct Field {
  std::string name;
  SaveShape shape;
};

struct Table {
  std::string name;
  SaveShape entry;
  Merge merge;
};

// The rating table is merged before the scores, while this copy's scores are still its
// own: a rating goes with the score it was set with.
const std::vector<Table>& resultTables() {
  static const auto* tables = new std::vector<Table>{
      {"songRating", SaveShape::of(Dynamic(0.0)), Merge::FollowsScore},
      {"songScores", SaveShape::of(Dynamic(0)), Merge::Higher},
      {"weekScores", SaveShape::of(Dynamic(0)), Merge::Higher},
      {"weekCompleted", SaveShape::of(Dynamic(true)), Merge::Higher},
      {"achievementsMap", SaveShape::of(Dynamic(true)), Merge::Higher},
  };
  return *tables;
}

// Every settings field by its default, and the other plain values the game stores.
const std::vector<Field>& mainFields() {
  static const auto* fields = [] {
    auto* out = new std::vector<Field>();
    auto defaults = runtime::make<SaveVariables>();
    std::vector<std::string> names;
    defaults->fieldNames(names);
    for (const std::string& name : names) out->push_back({name, SaveShape::of(defaults->getField(name))});
    out->push_back({"henchmenDeath", SaveShape::of(Dynamic(0))});
    out->push_back({"fullscreen", SaveShape::of(Dynamic(false))});
    out->push_back({"autosave", SaveShape::of(Dynamic(""))});
    return out;
  }();
  return *fields;
}

const std::vector<Field>& controlsFields() {
  static const auto* fields = new std::vector<Field>{
      {"keyboard", SaveShape::of(Dynamic(ClientPrefs::builtInKeys()))},
      {"gamepad", SaveShape::of(Dynamic(ClientPrefs::builtInButtons()))},
  };
  return *fields;
}

std::string who() {
  const std::string script = runtime::WorkBudget::script();
  return script.empty() ? "a script" : script;
}

void refuse(const char* save, const std::string& what, const Dynamic& value, const std::string& expected) {
  runtime::trace(std::string("Save ") + save + ": refused " + what + " from " + who() + ": " +
                 SaveShape::describeValue(value) + " where the game keeps " + expected + "; the saved value stays");
}

Dynamic entryOf(const Dynamic& table, const Dynamic& key) {
  if (auto* map = table.as<runtime::haxe::IMap>()) return map->get(key);
  runtime::Object* record = SaveShape::isTable(table) ? table.asObject() : nullptr;
  return record && record->hasField(key.toString()) ? record->getField(key.toString()) : Dynamic();
}

void setEntry(const Dynamic& table, const Dynamic& key, const Dynamic& value) {
  if (auto* map = table.as<runtime::haxe::IMap>()) {
    if (value.isNull())
      map->remove(key);
    else
      map->set(key, value);
  } else if (runtime::Object* record = table.asObject()) {
    record->setField(key.toString(), value);
  }
}

void setField(runtime::Object& record, const std::string& name, const Dynamic& value) {
  auto* anon = dynamic_cast<runtime::Anon*>(&record);
  if (value.isNull() && anon)
    anon->deleteField(name);
  else
    record.setField(name, value);
}

bool same(const Dynamic& a, const Dynamic& b) {
  if (a.isNumber() && b.isNumber()) return a.toFloat() == b.toFloat();
  return a == b;
}

// The higher of two results; this copy's on a tie.
Dynamic higher(const Dynamic& mine, const Dynamic& disk) {
  if (mine.isNumber() && disk.isNumber()) return disk.toFloat() > mine.toFloat() ? disk : mine;
  if (mine.isBool() && disk.isBool()) return disk.asBool() ? disk : mine;
  return mine;
}

// The sides' own tables of scores, before the merge.
struct Scores {
  Dynamic mine, disk;
};

void mergeTable(const char* save, const Table& table, runtime::Object& out, const Dynamic& disk, const Dynamic& base,
                const Scores& scores) {
  const Dynamic mine = out.hasField(table.name) ? out.getField(table.name) : Dynamic(),
                onDisk = Records::get(disk, table.name), synced = Records::get(base, table.name);
  if (mine.isNull()) {
    if (SaveShape::isTable(onDisk)) out.setField(table.name, onDisk);
    return;
  }
  std::vector<Dynamic> keys;
  GameSave::forEachEntry(mine, [&](const Dynamic& key, const Dynamic&) { keys.push_back(key); });
  GameSave::forEachEntry(onDisk, [&](const Dynamic& key, const Dynamic&) {
    if (entryOf(mine, key).isNull()) keys.push_back(key);
  });
  for (const Dynamic& key : keys) {
    Dynamic m = entryOf(mine, key);
    const Dynamic d = entryOf(onDisk, key), b = entryOf(synced, key);
    if (!m.isNull() && !table.entry.fits(m)) {
      refuse(save, table.name + " entry " + key.toString(), m, table.entry.describe());
      setEntry(mine, key, table.entry.fits(d) ? d : Dynamic());
      continue;
    }
    if (d.isNull() || !table.entry.fits(d) || same(d, b)) continue;  // the other copy left it alone
    Dynamic kept = d;
    if (!m.isNull() && !same(m, b)) {  // both copies changed it
      if (table.merge == Merge::Higher) {
        kept = higher(m, d);
      } else {
        const Dynamic ms = entryOf(scores.mine, key), ds = entryOf(scores.disk, key);
        const bool scored = ms.isNumber() && ds.isNumber() && !same(ms, ds);
        kept = scored ? (ds.toFloat() > ms.toFloat() ? d : m) : higher(m, d);
      }
    }
    if (!same(kept, m)) setEntry(mine, key, kept);
  }
}

Dynamic keep(const char* save, const std::vector<Field>& fields, const std::vector<Table>& tables,
             const Dynamic& mine, const Dynamic& disk, const Dynamic& base) {
  Dynamic result = mine;
  if (!SaveShape::isTable(mine)) {
    refuse(save, "its data", mine, "a record");
    result = SaveShape::isTable(disk) ? disk : Dynamic(runtime::make<runtime::Anon>());
  }
  runtime::Object& out = *result.asObject();
  auto known = [&](const std::string& name) {
    for (const Field& f : fields)
      if (f.name == name) return true;
    for (const Table& t : tables)
      if (t.name == name) return true;
    return false;
  };
  // A field this copy wrote before and no longer has was taken out: that is refused too.
  auto dropped = [&](const std::string& name) { return !out.hasField(name) && !Records::get(base, name).isNull(); };
  for (const Field& field : fields) {
    const Dynamic saved = Records::get(disk, field.name);
    if (out.hasField(field.name) || dropped(field.name)) {
      const Dynamic value = out.hasField(field.name) ? out.getField(field.name) : Dynamic();
      if (out.hasField(field.name) && field.shape.fits(value)) continue;
      refuse(save, field.name, value, field.shape.describe());
    }
    if (!saved.isNull() && field.shape.fits(saved))
      setField(out, field.name, saved);
    else if (out.hasField(field.name))
      setField(out, field.name, Dynamic());
  }
  const Scores scores{out.getField("songScores"), Records::get(disk, "songScores")};
  for (const Table& table : tables) {
    const bool has = out.hasField(table.name);
    if ((has && !SaveShape::isTable(out.getField(table.name))) || dropped(table.name)) {
      refuse(save, table.name, has ? out.getField(table.name) : Dynamic(), SaveShape::mapOf(table.entry).describe());
      const Dynamic saved = Records::get(disk, table.name);
      if (has) setField(out, table.name, SaveShape::isTable(saved) ? saved : Dynamic());
    }
    mergeTable(save, table, out, disk, base, scores);
  }
  // A field only the file has was added by another copy (or is one this copy dropped
  // since it last wrote: that stays dropped).
  if (runtime::Object* saved = SaveShape::isTable(disk) ? disk.asObject() : nullptr) {
    std::vector<std::string> names;
    saved->fieldNames(names);
    for (const std::string& name : names)
      if (!out.hasField(name) && !known(name) && Records::get(base, name).isNull())
        out.setField(name, saved->getField(name));
  }
  return result;
}

[[maybe_unused]] const bool kRulesSet = [] {
  flixel::util::FlxSave::setRules("bopkin", &SaveKeeper::keepMain);
  flixel::util::FlxSave::setRules("controls_v3", &SaveKeeper::keepControls);
  return true;
}();

}  // namespace

Dynamic SaveKeeper::keepMain(const Dynamic& mine, const Dynamic& onDisk, const Dynamic& lastSynced) {
  return keep("bopkin", mainFields(), resultTables(), mine, onDisk, lastSynced);
}

Dynamic SaveKeeper::keepControls(const Dynamic& mine, const Dynamic& onDisk, const Dynamic& lastSynced) {
  static const std::vector<Table> none;
  return keep("controls_v3", controlsFields(), none, mine, onDisk, lastSynced);
}

}  // namespace backend
