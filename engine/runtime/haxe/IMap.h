#pragma once
// The base of the language's maps (haxe.ds.StringMap, IntMap, ObjectMap, EnumValueMap):
// keys kept in insertion order, looked up through a hash index. Kinds differ only in
// how they normalise, hash and compare keys. keys(), iterator() and keyValueIterator()
// walk a snapshot, so a script may remove entries while it walks them.
//
// The index is an open-addressed table of entry numbers. Text and integer maps (the
// usual counters and lookups) hash and compare their normalised keys directly; the
// other kinds ask their overrides.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/Iterator.h"

namespace runtime::haxe {

class IMap : public Object {
  VORTA_CLASS(IMap)
  IMap();
  IMap(const IMap&) = delete;
  IMap& operator=(const IMap&) = delete;

  // (The lookups are inline: scripts' counters and tables call them in their hot loops.)
  Dynamic get(const Dynamic& key) const {  // null when absent
    long at = slotOf(key);
    return at < 0 ? Dynamic() : entries_[index_[at] - kFirst].value;
  }
  // The value of a present key in its place (null when absent): valid until the map
  // next changes its keys.
  Dynamic* find(const Dynamic& key) {
    long at = slotOf(key);
    return at < 0 ? nullptr : &entries_[index_[at] - kFirst].value;
  }
  void set(const Dynamic& key, const Dynamic& value);
  bool exists(const Dynamic& key) const { return slotOf(key) >= 0; }
  bool remove(const Dynamic& key);
  void clear();
  int size() const { return live_; }
  std::vector<Dynamic> keyList() const;
  std::vector<Dynamic> valueList() const;
  Ref<Iterator> keys() const;
  Ref<Iterator> iterator() const;
  Ref<Iterator> keyValueIterator() const;
  Ref<IMap> copy() const;
  // "{a => 1, b => 2}"
  std::string toString() const override;

 protected:
  // How the keys of a kind, once normalised, are hashed and compared: Text keys are
  // strings (or null), Int keys integers; Other asks hashKey and sameKey.
  enum class Keys : std::uint8_t { Other, Text, Int };
  explicit IMap(Keys keys);
  virtual Ref<IMap> makeEmpty() const = 0;
  virtual Dynamic normalizeKey(const Dynamic& key) const { return key; }
  virtual size_t hashKey(const Dynamic& key) const;
  virtual bool sameKey(const Dynamic& a, const Dynamic& b) const { return a.equals(b); }

 private:
  struct Entry {
    Dynamic key;
    Dynamic value;
    size_t hash;
    bool live;
  };
  // Index slots: kEmpty, kRemoved, or an entry's number plus kFirst.
  static constexpr std::uint32_t kEmpty = 0, kRemoved = 1, kFirst = 2;
  // The key as this kind keeps it: key itself when already so, else held in temp.
  const Dynamic& normal(const Dynamic& key, Dynamic& temp) const {
    if (keys_ == Keys::Int) {
      // Other keys of an integer map are truncated to integers.
      if (key.isInt()) return key;
      temp = Dynamic(intKey(key));
      return temp;
    }
    if (keys_ == Keys::Text && key.isString()) return key;
    temp = normalizeKey(key);
    return temp;
  }
  // Multiplicative hashing: the index takes the top bits of the product (see start), which
  // spreads runs of integer keys evenly over the slots.
  static size_t mix(std::uint64_t h) { return size_t(h * 0x9E3779B97F4A7C15ull); }
  size_t start(size_t hash) const { return hash >> shift_; }
  size_t hashOf(const Dynamic& k) const {
    switch (keys_) {
      case Keys::Text:
        return k.isString() ? k.asString().hash() : 0;
      case Keys::Int:
        return mix(std::uint32_t(k.asInt()));
      default:
        return mix(hashKey(k));
    }
  }
  bool same(const Dynamic& a, const Dynamic& b) const {
    switch (keys_) {
      case Keys::Text:
        if (a.isString() && b.isString()) return a.asString() == b.asString();
        return a.kind() == b.kind();
      case Keys::Int:
        return a.asInt() == b.asInt();
      default:
        return sameKey(a, b);
    }
  }
  // The index slot holding a normalised key, or -1.
  long slotOf(const Dynamic& k, size_t hash) const {
    return probe(hash, [&](const Dynamic& key) { return same(key, k); });
  }
  // The index slot of the entry of this hash whose key `matches`, or -1.
  template <class Matches>
  long probe(size_t hash, Matches matches) const {
    if (index_.empty()) return -1;
    size_t mask = index_.size() - 1;
    for (size_t at = start(hash);; at = (at + 1) & mask) {
      std::uint32_t s = index_[at];
      if (s == kEmpty) return -1;
      if (s >= kFirst) {
        const Entry& e = entries_[s - kFirst];
        if (e.hash == hash && matches(e.key)) return long(at);
      }
    }
  }
  static int intKey(const Dynamic& key) {
    if (key.isInt()) return key.asInt();
    // (Whole numbers past a byte are mostly Floats: truncated here without a call.)
    if (key.isFloat() && key.asFloat() > -2147483649.0 && key.asFloat() < 2147483648.0) return int(key.asFloat());
    return key.toInt();
  }
  // The slot of an integer map's key i, or -1.
  long slotOfInt(int i) const {
    return probe(mix(std::uint32_t(i)), [i](const Dynamic& key) { return key.asInt() == i; });
  }
  long slotOf(const Dynamic& key) const {
    // The usual keys go without a normalised copy.
    if (keys_ == Keys::Int) return slotOfInt(intKey(key));
    if (keys_ == Keys::Text && key.isString()) return slotOf(key, key.asString().hash());
    Dynamic temp;
    const Dynamic& k = normal(key, temp);
    return slotOf(k, hashOf(k));
  }
  // Puts entry number n (of the given hash) into the index, which has room.
  void place(size_t hash, std::uint32_t n);
  // Rebuilds the index for the live entries and one more.
  void reindex();
  void compact();
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> index_;  // a power of two long, or empty
  unsigned shift_ = 63;               // 64 less the index's size in bits
  int live_ = 0;
  std::size_t used_ = 0;  // index slots not empty (entries and removed marks)
  Keys keys_;
};

}  // namespace runtime::haxe
