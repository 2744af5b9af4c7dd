#include "runtime/ScriptMemory.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/RowList.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/haxe/IMap.h"

namespace runtime {

std::size_t ScriptMemory::perScript = std::size_t(512) << 20;
std::size_t ScriptMemory::total = std::size_t(1) << 30;
std::unordered_map<std::string, ScriptMemory::Account> ScriptMemory::accounts_;
std::size_t ScriptMemory::all_ = 0;
std::size_t ScriptMemory::refusals_ = 0;

namespace {
// What a string, a slot, a map entry or an object costs beyond its contents.
constexpr std::size_t kStringBytes = 48;
constexpr std::size_t kEntryBytes = 48;
constexpr std::size_t kObjectBytes = 64;
// Texts at least this long are counted once however many values hold them.
constexpr std::size_t kSharedTextBytes = 256;
}  // namespace

std::size_t ScriptMemory::sizeOf(const Dynamic& value, std::size_t stopAt) {
  return sizeOf(std::vector<Dynamic>{value}, stopAt);
}

std::size_t ScriptMemory::sizeOf(std::vector<Dynamic> pending, std::size_t stopAt) {
  std::size_t bytes = 0;
  std::unordered_set<const void*> seen;
  while (!pending.empty() && bytes <= stopAt) {
    const Dynamic v = std::move(pending.back());
    pending.pop_back();
    bytes += sizeof(Dynamic);
    if (v.isString()) {
      // A text held in many places is held once (a long one is looked up; a short one
      // costs less than the look-up).
      const std::string_view text = v.asString().view();
      if (text.size() < kSharedTextBytes || seen.insert(text.data()).second) bytes += kStringBytes + text.size();
      continue;
    }
    Object* o = v.asObject();
    if (!o || !seen.insert(o).second) continue;
    bytes += kObjectBytes;
    if (auto* fn = dynamic_cast<Function*>(o)) {
      bytes += fn->keeps(pending, seen);
      continue;
    }
    if (auto* rows = dynamic_cast<RowList*>(o); rows && rows->packed()) {
      // Counted as the lists of the rows would be, without making them: each row a slot
      // of the list and an object, each value a slot of its row.
      for (int r = 0, n = rows->length(); r < n && bytes <= stopAt; ++r) {
        bytes += 2 * sizeof(Dynamic) + kObjectBytes;
        for (int c = 0, m = RowList::rowLength(*rows, r); c < m; ++c, bytes += sizeof(Dynamic))
          pending.push_back(RowList::cell(*rows, r, c));
      }
    } else if (auto* list = dynamic_cast<ArrayBase*>(o)) {
      for (int i = 0, n = list->length(); i < n && bytes <= stopAt; ++i, bytes += sizeof(Dynamic))
        pending.push_back(list->at(i));
    } else if (auto* map = dynamic_cast<haxe::IMap*>(o)) {
      for (const Dynamic& key : map->keyList()) {
        bytes += kEntryBytes;
        pending.push_back(key);
        pending.push_back(map->get(key));
        if (bytes > stopAt) break;
      }
    } else if (auto* anon = dynamic_cast<Anon*>(o)) {
      // The object as it is, then each field: its place in the list (which grows by
      // doubling), its name, and its entry in the index a structure of a dozen fields or
      // more keeps.
      bytes += sizeof(Anon) - std::min(sizeof(Anon), kObjectBytes);
      const std::size_t indexed = anon->size() >= 12 ? kEntryBytes + 2 * sizeof(void*) : 0;
      for (const auto& [name, field] : anon->entries()) {
        bytes += 2 * sizeof(std::pair<String, Dynamic>) + indexed;
        if (seen.insert(name.view().data()).second) bytes += kStringBytes + name.view().size();
        pending.push_back(field);
      }
    }
  }
  return bytes;
}

ScriptMemory::Account& ScriptMemory::account(const std::string& script) { return accounts_[script]; }

void ScriptMemory::adjust(std::size_t& field, std::size_t bytes) {
  all_ = all_ - std::min(all_, field) + bytes;
  field = bytes;
}

void ScriptMemory::store(const std::string& slot, const Dynamic& value) {
  if (const std::string& script = WorkBudget::script(); !script.empty()) store(script, slot, value);
}

void ScriptMemory::store(const std::string& script, const std::string& slot, const Dynamic& value) {
  storeSized(script, slot, value.isNull() ? 0 : kEntryBytes + slot.size() + sizeOf(value, perScript));
}

void ScriptMemory::storeObject(const std::string& slot) {
  if (const std::string& script = WorkBudget::script(); !script.empty())
    storeSized(script, slot, kGameObjectBytes + slot.size());
}

void ScriptMemory::storeSized(const std::string& script, const std::string& slot, std::size_t bytes) {
  Account& a = account(script);
  std::size_t& was = a.slots[slot];
  const std::size_t stored = a.stored - std::min(a.stored, was) + bytes;
  was = bytes;
  if (!bytes) a.slots.erase(slot);
  adjust(a.stored, stored);
}

void ScriptMemory::setHeap(const std::string& script, std::size_t bytes) {
  if (script.empty()) return;
  Account& a = account(script);
  adjust(a.heap, bytes);
}

std::size_t ScriptMemory::heap(const std::string& script) {
  auto it = accounts_.find(script);
  return it == accounts_.end() ? 0 : it->second.heap;
}

std::size_t ScriptMemory::held(const std::string& script) {
  auto it = accounts_.find(script);
  if (it == accounts_.end()) return 0;
  const Account& a = it->second;
  return a.heap + a.stored + (a.native ? a.native->bytes : 0);
}

std::shared_ptr<NativeCharge::Holding> ScriptMemory::holding(const std::string& script) {
  Account& a = account(script);
  if (!a.native) {
    a.native = std::make_shared<NativeCharge::Holding>();
    a.native->script = script;
  }
  return a.native;
}

std::size_t ScriptMemory::native(const std::string& script) {
  auto it = accounts_.find(script);
  return it == accounts_.end() || !it->second.native ? 0 : it->second.native->bytes;
}

bool ScriptMemory::claimNative(NativeCharge::Holding& holding, std::size_t bytes, const char* what) {
  if (bytes == 0) return true;
  auto it = holding.forgotten ? accounts_.end() : accounts_.find(holding.script);
  // The objects of a script that has ended count for all scripts together only.
  const bool pastOwn = it != accounts_.end() && bytes > perScript - std::min(perScript, held(holding.script));
  const bool pastAll = bytes > total - std::min(total, all_);
  if (pastOwn || pastAll) {
    if (it != accounts_.end() && !it->second.refused) {
      it->second.refused = true;
      ++refusals_;
      trace(holding.script + ": a " + std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB " + what +
            " was refused: " +
            (pastOwn ? "the script would hold more than " + std::to_string(perScript >> 20) + " MB"
                     : "all scripts would hold more than " + std::to_string(total >> 20) + " MB"));
    }
    return false;
  }
  holding.bytes += bytes;
  all_ += bytes;
  return true;
}

void ScriptMemory::releaseNative(NativeCharge::Holding& holding, std::size_t bytes) {
  bytes = std::min(bytes, holding.bytes);
  holding.bytes -= bytes;
  all_ -= std::min(all_, bytes);
}

bool ScriptMemory::over(const std::string& script) {
  // The usual case: all scripts together hold less than one may.
  if (all_ <= perScript && all_ <= total) {
    if (refusals_ == 0) return false;
    auto it = accounts_.find(script);
    return it != accounts_.end() && it->second.refused;
  }
  const std::size_t mine = held(script);
  if (auto it = accounts_.find(script); it != accounts_.end() && it->second.refused) return true;
  // Past the total, those holding at least their share go first.
  return mine > perScript || (all_ > total && mine > 0 && mine >= all_ / accounts_.size());
}

void ScriptMemory::forget(const std::string& script) {
  auto it = accounts_.find(script);
  if (it == accounts_.end()) return;
  // What its objects hold natively stays counted in all_ until they are freed.
  all_ -= std::min(all_, it->second.heap + it->second.stored);
  if (it->second.native) it->second.native->forgotten = true;
  if (it->second.refused) --refusals_;
  accounts_.erase(it);
}

std::string ScriptMemory::switchedOffLine(const std::string& script) {
  return script + " was switched off: it holds more than " + std::to_string(perScript >> 20) + " MB";
}

}  // namespace runtime
