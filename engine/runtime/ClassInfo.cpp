#include "runtime/ClassInfo.h"

#include <unordered_set>

#include "runtime/Registry.h"

namespace runtime {

bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->super_)
    if (c == other) return true;
  return false;
}

Member& ClassInfo::addMember(Member m) {
  members_.push_back(std::move(m));
  Registry::instance().touch();
  return members_.back();
}

Member& ClassInfo::addStatic(Member m) {
  statics_.push_back(std::move(m));
  Member& added = statics_.back();
  staticIndex_[added.name] = &added;
  return added;
}

void ClassInfo::flatten() const {
  flat_.clear();
  // Base classes first, so a subclass's own member overrides an inherited one.
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->super_) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const Member& m : (*it)->members_) flat_[m.name] = &m;
  flatGeneration_ = Registry::instance().generation();
}

const Member* ClassInfo::findMember(std::string_view name) const {
  if (flatGeneration_ != Registry::instance().generation()) flatten();
  auto it = flat_.find(name);
  return it == flat_.end() ? nullptr : it->second;
}

const Member* ClassInfo::findStatic(std::string_view name) const {
  auto it = staticIndex_.find(name);
  return it == staticIndex_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassInfo::instanceFieldNames() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->super_) chain.push_back(c);
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const Member& m : (*it)->members_)
      if (m.kind != Member::Kind::Method && seen.insert(m.name).second) out.push_back(m.name);
  return out;
}

std::vector<std::string> ClassInfo::staticNames() const {
  std::vector<std::string> out;
  for (const Member& m : statics_) out.push_back(m.name);
  return out;
}

std::vector<std::string> ClassInfo::methodNames() const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const ClassInfo* c = this; c; c = c->super_)
    for (const Member& m : c->members_)
      if (m.kind == Member::Kind::Method && seen.insert(m.name).second) out.push_back(m.name);
  return out;
}

Dynamic ClassInfo::create(Args args) const {
  if (!ctor_) return Dynamic();
  return ctor_(args);
}

}  // namespace runtime
