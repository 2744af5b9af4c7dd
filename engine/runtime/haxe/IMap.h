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

  Dynamic get(const Dynamic& key) const;  // null when absent
  // The value of a present key in its place (null when absent): valid until the map
  // next changes its keys.
  Dynamic* find(const Dynamic& key);
  void set(const Dynamic& key, const Dynamic& value);
  bool exists(const Dynamic& key) const;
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
      temp = Dynamic(key.toInt());
      return temp;
    }
    if (keys_ == Keys::Text && key.isString()) return key;
    temp = normalizeKey(key);
    return temp;
  }
  size_t hashOf(const Dynamic& k) const;
  bool same(const Dynamic& a, const Dynamic& b) const;
  // The index slot holding a normalised key, or -1.
  long slotOf(const Dynamic& k, size_t hash) const;
  long slotOf(const Dynamic& key) const {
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
  int live_ = 0;
  std::size_t used_ = 0;  // index slots not empty (entries and removed marks)
  Keys keys_;
};

}  // namespace runtime::haxe
