#include "runtime/haxe/IMap.h"

#include <cmath>
#include <functional>
#include <memory>

#include "runtime/ClassBuilder.h"
#include "runtime/WorkBudget.h"

namespace runtime::haxe {

IMap::IMap() : index_(0, Hash{this}, Equal{this}) {}

size_t IMap::hashKey(const Dynamic& k) const {
  switch (k.kind()) {
    case Dynamic::Kind::Null:
      return 0;
    case Dynamic::Kind::Bool:
      return k.asBool() ? 1 : 2;
    case Dynamic::Kind::Int:
      return std::hash<int>()(k.asInt());
    case Dynamic::Kind::Float: {
      // Equal numbers hash alike whatever their kind (1 and 1.0 are the same key).
      double f = k.asFloat();
      if (f == std::trunc(f) && f >= -2147483648.0 && f <= 2147483647.0) return std::hash<int>()(static_cast<int>(f));
      return std::hash<double>()(f);
    }
    case Dynamic::Kind::String:
      return std::hash<std::string_view>()(k.asString().view());
    case Dynamic::Kind::Object:
      return std::hash<const void*>()(k.asObject());
  }
  return 0;
}

Dynamic IMap::get(const Dynamic& key) const {
  auto it = index_.find(normalizeKey(key));
  return it == index_.end() ? Dynamic() : entries_[it->second].value;
}

Dynamic* IMap::find(const Dynamic& key) {
  auto it = index_.find(normalizeKey(key));
  return it == index_.end() ? nullptr : &entries_[it->second].value;
}

namespace {
// An entry, its key's place in the index and the index's own overhead, roughly.
constexpr std::size_t kEntryBytes = 96;
}  // namespace

void IMap::set(const Dynamic& key, const Dynamic& value) {
  Dynamic k = normalizeKey(key);
  auto it = index_.find(k);
  if (it != index_.end()) {
    entries_[it->second].value = value;
    return;
  }
  entries_.push_back({k, value, true});
  index_.emplace(std::move(k), entries_.size() - 1);
  WorkBudget::charge(kEntryBytes);
}

bool IMap::exists(const Dynamic& key) const { return index_.count(normalizeKey(key)) != 0; }

bool IMap::remove(const Dynamic& key) {
  auto it = index_.find(normalizeKey(key));
  if (it == index_.end()) return false;
  Entry& e = entries_[it->second];
  index_.erase(it);
  e.live = false;
  e.key = Dynamic();
  e.value = Dynamic();
  if (entries_.size() > 16 && index_.size() < entries_.size() / 2) compact();
  return true;
}

void IMap::compact() {
  std::vector<Entry> kept;
  kept.reserve(index_.size());
  for (Entry& e : entries_)
    if (e.live) kept.push_back(std::move(e));
  entries_.swap(kept);
  for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].key] = i;
}

void IMap::clear() {
  index_.clear();
  entries_.clear();
}

std::vector<Dynamic> IMap::keyList() const {
  std::vector<Dynamic> out;
  out.reserve(index_.size());
  for (const Entry& e : entries_)
    if (e.live) out.push_back(e.key);
  return out;
}

std::vector<Dynamic> IMap::valueList() const {
  std::vector<Dynamic> out;
  out.reserve(index_.size());
  for (const Entry& e : entries_)
    if (e.live) out.push_back(e.value);
  return out;
}

namespace {
Ref<Iterator> walk(std::vector<Dynamic> items) {
  auto state = std::make_shared<std::pair<std::vector<Dynamic>, size_t>>(std::move(items), 0);
  return make<Iterator>(
      [state] { return state->second < state->first.size(); },
      [state] { return state->second < state->first.size() ? state->first[state->second++] : Dynamic(); });
}
}  // namespace

Ref<Iterator> IMap::keys() const { return walk(keyList()); }
Ref<Iterator> IMap::iterator() const { return walk(valueList()); }

Ref<Iterator> IMap::keyValueIterator() const {
  std::vector<Dynamic> pairs;
  for (const Entry& e : entries_)
    if (e.live) pairs.push_back(Iterator::pair(e.key, e.value));
  return walk(std::move(pairs));
}

Ref<IMap> IMap::copy() const {
  Ref<IMap> out = makeEmpty();
  for (const Entry& e : entries_)
    if (e.live) out->set(e.key, e.value);
  return out;
}

std::string IMap::toString() const {
  std::string out = "{";
  bool first = true;
  for (const Entry& e : entries_) {
    if (!e.live) continue;
    if (!first) out += ", ";
    first = false;
    out += e.key.toString() + " => " + e.value.toString();
  }
  return out + "}";
}

}  // namespace runtime::haxe

VORTA_REGISTER(runtime::haxe::IMap, "haxe.IMap", runtime::Object) {
  using runtime::haxe::IMap;
  b.method("get", &IMap::get)
      .method("set", &IMap::set)
      .method("exists", &IMap::exists)
      .method("remove", &IMap::remove)
      .method("clear", &IMap::clear)
      .method("keys", &IMap::keys)
      .method("iterator", &IMap::iterator)
      .method("keyValueIterator", &IMap::keyValueIterator)
      .method("copy", &IMap::copy)
      .method("toString", [](IMap& m) { return m.toString(); });
}
