#pragma once
// The global variables of one interpreter: a string-keyed map in insertion order whose
// entries never move, so the interpreter's name nodes can keep a pointer to the entry
// they resolved. Scripts and hosts see it as a map (get, set, exists, remove, keys,
// iterator, keyValueIterator).
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "hscriptBase/Names.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class Variables : public runtime::Object {
  VORTA_CLASS(Variables)
  struct Slot {
    Symbol sym;
    bool present = false;
    runtime::Dynamic value;
  };

  Variables();

  // The entry of a name, present or not (null when the name was never stored).
  Slot* find(Symbol s) {
    auto it = index_.find(s);
    return it == index_.end() ? nullptr : it->second;
  }
  Slot* lookup(Symbol s) {
    Slot* slot = find(s);
    return slot && slot->present ? slot : nullptr;
  }
  Slot& put(Symbol s, const runtime::Dynamic& v);
  bool erase(Symbol s);
  void clearAll();
  bool has(Symbol s) { return lookup(s) != nullptr; }
  int count() const { return size_; }
  // Names of the present entries, in insertion order.
  std::vector<Symbol> names() const;
  // Unique for the life of the process, so caches can tell tables apart.
  std::uint64_t id() const { return id_; }

  // The map interface scripts see; keys are texts.
  runtime::Dynamic get(const runtime::Dynamic& key);
  void set(const runtime::Dynamic& key, const runtime::Dynamic& value);
  bool exists(const runtime::Dynamic& key);
  bool remove(const runtime::Dynamic& key);
  runtime::Dynamic keys() const;
  runtime::Dynamic iterator() const;
  runtime::Dynamic keyValueIterator() const;
  std::string toString() const override;

 private:
  std::deque<Slot> slots_;
  std::unordered_map<Symbol, Slot*> index_;
  int size_ = 0;
  std::uint64_t id_;
};

}  // namespace hscriptBase
