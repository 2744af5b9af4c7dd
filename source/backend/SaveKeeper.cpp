#include "backend/SaveKeeper.h"

#include <cmath>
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

// Where a value of another kind came from: the file itself (edited by hand, or by an
// older game) or this copy's data since it read the file (a script put it there).
enum class Came { FromFile, FromData };

// What is kept in its place: what the file holds now when that has the right kind, else
// nothing, so the game's default is used.
void refuse(const char* save, const std::string& what, const Dynamic& value, const std::string& expected, Came came,
            bool savedFits) {
  const std::string kind = SaveShape::describeValue(value) + " where the game keeps " + expected;
  if (came == Came::FromFile)
    runtime::trace(std::string("Save ") + save + ": the file's " + what + " is " + kind + "; " +
                   (savedFits ? "the value saved since is used" : "the default is used"));
  else
    runtime::trace(std::string("Save ") + save + ": refused " + what + " from " + who() + ": " + kind +
                   "; the saved value stays");
}

Dynamic entryOf(const Dynamic& table, const Dynamic& key) {
  if (auto* map = table.as<runtime::haxe::IMap>()) return map->get(key);
  runtime::Object* record = SaveShape::isTable(table) ? table.asObject() : nullptr;
  return record && record->hasField(key.toString()) ? record->getField(key.toString()) : Dynamic();
}

void setField(runtime::Object& record, const std::string& name, const Dynamic& value) {
  auto* anon = dynamic_cast<runtime::Anon*>(&record);
  if (value.isNull() && anon)
    anon->deleteField(name);
  else
    record.setField(name, value);
}

void setEntry(const Dynamic& table, const Dynamic& key, const Dynamic& value) {
  if (auto* map = table.as<runtime::haxe::IMap>()) {
    if (value.isNull())
      map->remove(key);
    else
      map->set(key, value);
  } else if (runtime::Object* record = table.asObject()) {
    setField(*record, key.toString(), value);
  }
}

// Whether two values hold the same: numbers by value, lists element by element, maps and
// records entry by entry (a map this copy holds and the record it reads back as alike).
bool same(const Dynamic& a, const Dynamic& b, int depth = 0) {
  if (a.isNumber() && b.isNumber())
    return a.toFloat() == b.toFloat() || (std::isnan(a.toFloat()) && std::isnan(b.toFloat()));
  if (a.kind() != Dynamic::Kind::Object || b.kind() != Dynamic::Kind::Object || a.asObject() == b.asObject())
    return a == b;
  // Deeper than a save is stored counts as changed: this copy's value is kept.
  if (depth > 64) return false;
  auto* listA = a.as<runtime::ArrayBase>();
  auto* listB = b.as<runtime::ArrayBase>();
  if (listA || listB) {
    if (!listA || !listB || listA->length() != listB->length()) return false;
    for (int i = 0; i < listA->length(); ++i)
      if (!same(listA->at(i), listB->at(i), depth + 1)) return false;
    return true;
  }
  if (!SaveShape::isTable(a) || !SaveShape::isTable(b)) return false;
  size_t countA = 0, countB = 0;
  bool equal = true;
  GameSave::forEachEntry(a, [&](const Dynamic& key, const Dynamic& value) {
    ++countA;
    equal = equal && same(value, entryOf(b, key), depth + 1);
  });
  GameSave::forEachEntry(b, [&](const Dynamic&, const Dynamic&) { ++countB; });
  return equal && countA == countB;
}

// Whether this copy's value of a field is the one it last read or wrote, while another
// copy wrote something else since: then the other copy's value is the newer one.
bool onlyTheFileChanged(const Dynamic& mine, const Dynamic& onDisk, const Dynamic& synced) {
  return same(mine, synced) && !same(onDisk, synced);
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
      const Came came = same(m, b) || same(m, d) ? Came::FromFile : Came::FromData;
      refuse(save, table.name + " entry " + key.toString(), m, table.entry.describe(), came, table.entry.fits(d));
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
    refuse(save, "its data", mine, "a record", Came::FromData, SaveShape::isTable(disk));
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
  // Every field merges three ways: one this copy left as it last synced takes what the
  // file holds now, when another copy changed it; one this copy changed keeps its value.
  for (const Field& field : fields) {
    const Dynamic saved = Records::get(disk, field.name), synced = Records::get(base, field.name);
    const bool savedFits = !saved.isNull() && field.shape.fits(saved);
    if (out.hasField(field.name) || dropped(field.name)) {
      const Dynamic value = out.hasField(field.name) ? out.getField(field.name) : Dynamic();
      if (out.hasField(field.name) && field.shape.fits(value)) {
        if (savedFits && onlyTheFileChanged(value, saved, synced)) setField(out, field.name, saved);
        continue;
      }
      const Came came = !value.isNull() && (same(value, synced) || same(value, saved)) ? Came::FromFile : Came::FromData;
      refuse(save, field.name, value, field.shape.describe(), came, savedFits);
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
      const Dynamic value = has ? out.getField(table.name) : Dynamic(), saved = Records::get(disk, table.name);
      const Came came = !value.isNull() && (same(value, Records::get(base, table.name)) || same(value, saved))
                            ? Came::FromFile
                            : Came::FromData;
      refuse(save, table.name, value, SaveShape::mapOf(table.entry).describe(), came, SaveShape::isTable(saved));
      if (has) setField(out, table.name, SaveShape::isTable(saved) ? saved : Dynamic());
    }
    mergeTable(save, table, out, disk, base, scores);
  }
  // The fields the game does not keep (a mod's own) merge three ways too. A field only the
  // file has was added by another copy (or is one this copy dropped since it last wrote:
  // that stays dropped); one this copy left alone and the file no longer has was dropped
  // by another copy.
  if (runtime::Object* saved = SaveShape::isTable(disk) ? disk.asObject() : nullptr) {
    std::vector<std::string> names;
    saved->fieldNames(names);
    for (const std::string& name : names) {
      if (known(name)) continue;
      const Dynamic theirs = saved->getField(name), synced = Records::get(base, name);
      if (!out.hasField(name)) {
        if (synced.isNull()) out.setField(name, theirs);
      } else if (onlyTheFileChanged(out.getField(name), theirs, synced)) {
        out.setField(name, theirs);
      }
    }
    names.clear();
    out.fieldNames(names);
    for (const std::string& name : names)
      if (!known(name) && !saved->hasField(name) && !Records::get(base, name).isNull() &&
          same(out.getField(name), Records::get(base, name)))
        setField(out, name, Dynamic());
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
