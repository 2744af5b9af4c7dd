#pragma once
// The base of the language's maps (haxe.ds.StringMap, IntMap, ObjectMap, EnumValueMap):
// keys kept in insertion order, looked up through a hash index. Kinds differ only in
// how they normalise, hash and compare keys. keys(), iterator() and keyValueIterator()
// walk a snapshot, so a script may remove entries while it walks them.
#include <string>
#include <unordered_map>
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
  int size() const { return static_cast<int>(index_.size()); }
  std::vector<Dynamic> keyList() const;
  std::vector<Dynamic> valueList() const;
  Ref<Iterator> keys() const;
  Ref<Iterator> iterator() const;
  Ref<Iterator> keyValueIterator() const;
  Ref<IMap> copy() const;
  // "{a => 1, b => 2}"
  std::string toString() const override;

 protected:
  virtual Ref<IMap> makeEmpty() const = 0;
  virtual Dynamic normalizeKey(const Dynamic& key) const { return key; }
  virtual size_t hashKey(const Dynamic& key) const;
  virtual bool sameKey(const Dynamic& a, const Dynamic& b) const { return a.equals(b); }

 private:
  struct Hash {
    const IMap* map;
    size_t operator()(const Dynamic& k) const { return map->hashKey(k); }
  };
  struct Equal {
    const IMap* map;
    bool operator()(const Dynamic& a, const Dynamic& b) const { return map->sameKey(a, b); }
  };
  struct Entry {
    Dynamic key;
    Dynamic value;
    bool live;
  };
  void compact();
  std::vector<Entry> entries_;
  std::unordered_map<Dynamic, size_t, Hash, Equal> index_;
};

}  // namespace runtime::haxe
