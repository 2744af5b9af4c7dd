#pragma once
// A site's field of a structure: the structures one place of a script meets are mostly
// made alike, and a structure's fields keep their places, so the site looks first where
// it found its field last and knows the key there by its shared text.
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "hscriptBase/Names.h"
#include "runtime/Anon.h"

namespace hscriptBase {

class FieldCache {
 public:
  explicit FieldCache(Symbol field) : field_(field), key_(&Names::string(field)) {}
  // The place of the field in o when o is a structure that has it; null for anything
  // else (other objects, null, a structure without it), which the general rules read.
  runtime::Dynamic* find(const runtime::Dynamic& o) {
    if (!structure(o)) return nullptr;
    const auto& entries = static_cast<runtime::Anon*>(o.asObject())->entries();
    if (at_ < entries.size() && entries[at_].first.sameText(*key_)) [[likely]]
      return const_cast<runtime::Dynamic*>(&entries[at_].second);
    return search(entries);
  }
  // Whether o is a structure (the type records are compared by address only: a subclass
  // takes the general rules).
  static bool structure(const runtime::Dynamic& o) {
    runtime::Object* obj = o.asObject();
    return obj && &typeid(*obj) == &typeid(runtime::Anon);
  }

 private:
  runtime::Dynamic* search(const std::vector<std::pair<runtime::String, runtime::Dynamic>>& entries);
  Symbol field_;
  const runtime::String* key_;
  std::size_t at_ = std::size_t(-1);
};

}  // namespace hscriptBase
