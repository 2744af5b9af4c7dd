/*
 * Keeps a map's entries in a vector in insertion order and finds them through index_, a hash table
 * of entry numbers. A new key is appended, then placed in the index; a removed one leaves a mark
 * there and a dead entry behind until compact and reindex clear both away. Readers therefore skip
 * entries that are not live.
 */
#include "runtime/haxe/IMap.h"

#include <cmath>
#include <functional>
#include <memory>

#include "runtime/ClassBuilder.h"
#include "runtime/WorkBudget.h"

namespace runtime::haxe {

IMap::IMap() : keys_(Keys::Other) {}
IMap::IMap(Keys keys) : keys_(keys) {}

// Must agree with sameKey: keys that compare equal need equal hashes, or probe passes the entry
// by.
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
      // The range is checked before the cast, which is undefined for a double outside int. NaN
      // fails the trunc test and is hashed as a double.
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

// Compares no keys, so the caller must know the key is absent. A removed mark is reused, and is
// already counted in used_.
void IMap::place(size_t hash, std::uint32_t n) {
  size_t mask = index_.size() - 1;
  size_t at = start(hash);
  while (index_[at] >= kFirst) at = (at + 1) & mask;
  if (index_[at] == kEmpty) ++used_;
  index_[at] = n + kFirst;
}

void IMap::reindex() {
  // At most three quarters full, removed marks dropped.
  size_t size = 8;
  // The log2 of size. With live_ at 4, 24 <= 20 fails and 8 slots do; at 5, 24 <= 24 holds and the
  // table gets 16, with shift_ 60.
  unsigned bits = 3;
  while (size * 3 <= (size_t(live_) + 1) * 4) size *= 2, ++bits;
  index_.assign(size, kEmpty);
  shift_ = 64 - bits;
  used_ = 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].live) place(entries_[i].hash, std::uint32_t(i));
}

namespace {
// An entry, its key's place in the index and the index's own overhead, roughly.
constexpr std::size_t kEntryBytes = 96;
}  // namespace

void IMap::set(const Dynamic& key, const Dynamic& value) {
  Dynamic temp;
  const Dynamic& k = normal(key, temp);
  size_t hash = hashOf(k);
  if (long at = slotOf(k, hash); at >= 0) {
    entries_[index_[at] - kFirst].value = value;
    return;
  }
  entries_.push_back({k, value, hash, true});
  ++live_;
  // Holds for an empty index too (4 > 0), so the first key builds it. reindex places the new entry
  // itself, as it is already in entries_ and live_.
  if ((used_ + 1) * 4 > index_.size() * 3)
    reindex();
  else
    place(hash, std::uint32_t(entries_.size() - 1));
  WorkBudget::charge(kEntryBytes);
}

bool IMap::remove(const Dynamic& key) {
  long at = slotOf(key);
  if (at < 0) return false;
  Entry& e = entries_[index_[at] - kFirst];
  // A mark rather than kEmpty: a probe stops at an empty slot and would miss keys placed beyond
  // this one.
  index_[at] = kRemoved;
  --live_;
  e.live = false;
  e.key = Dynamic();
  e.value = Dynamic();
  // Of 100 entries, the removal that leaves 49 live compacts; e dangles from then on.
  if (entries_.size() > 16 && size_t(live_) < entries_.size() / 2) compact();
  return true;
}

void IMap::compact() {
  std::vector<Entry> kept;
  kept.reserve(live_);
  for (Entry& e : entries_)
    if (e.live) kept.push_back(std::move(e));
  entries_.swap(kept);
  // Entry numbers have shifted, so the old index no longer fits.
  reindex();
}

void IMap::clear() {
  // Lookups on an empty index return at once, and the next set rebuilds it.
  index_.clear();
  entries_.clear();
  live_ = 0;
  used_ = 0;
}

std::vector<Dynamic> IMap::keyList() const {
  std::vector<Dynamic> out;
  out.reserve(live_);
  for (const Entry& e : entries_)
    if (e.live) out.push_back(e.key);
  return out;
}

std::vector<Dynamic> IMap::valueList() const {
  std::vector<Dynamic> out;
  out.reserve(live_);
  for (const Entry& e : entries_)
    if (e.live) out.push_back(e.value);
  return out;
}

namespace {
// Both closures hold the same state, so hasNext sees the position next has reached. Past the end,
// next gives null.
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
