/*
 * Keeps one record per dotted name: declaring creates it or returns the one already there, and
 * finding only looks it up. Each record sits behind a unique_ptr, so pointers handed out stay
 * valid while the maps grow. Declaring a class or adding an alias also bumps the generation, which
 * makes cached lookups rebuild.
 */
#include "runtime/Registry.h"

#include <algorithm>

namespace runtime {

Registry& Registry::instance() {
  // Made on the first call, so static initialisers can register in whatever order they run.
  static Registry* registry = new Registry();  // lives for the whole process
  return *registry;
}

const ClassInfo* Registry::findClass(std::string_view dotted) const {
  const std::string key(dotted);
  auto it = classes_.find(key);
  // A class declared under the name wins over an alias spelled the same.
  if (it != classes_.end()) return it->second.get();
  auto alias = aliases_.find(key);
  return alias == aliases_.end() ? nullptr : alias->second;
}

void Registry::alias(std::string_view dotted, const ClassInfo* cls) {
  aliases_[std::string(dotted)] = cls;
  ++generation_;
}

const EnumInfo* Registry::findEnum(std::string_view dotted) const {
  auto it = enums_.find(std::string(dotted));
  return it == enums_.end() ? nullptr : it->second.get();
}

ClassInfo* Registry::declareClass(std::string_view dotted, const ClassInfo* super) {
  auto& slot = classes_[std::string(dotted)];
  // The base given by the first declaration stays; a later call's super is ignored.
  if (!slot) slot = std::make_unique<ClassInfo>(std::string(dotted), super);
  ++generation_;
  return slot.get();
}

EnumInfo* Registry::declareEnum(std::string_view dotted) {
  auto& slot = enums_[std::string(dotted)];
  if (!slot) {
    slot = std::make_unique<EnumInfo>();
    slot->name = std::string(dotted);
  }
  return slot.get();
}

EnumInfo* Registry::declareEnum(std::string_view dotted, std::vector<EnumInfo::Constructor> constructors) {
  EnumInfo* e = declareEnum(dotted);
  if (e->constructors.empty()) e->constructors = std::move(constructors);
  return e;
}

std::vector<std::string> Registry::classNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : classes_) out.push_back(k);
  // The hash map has no useful order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace runtime
