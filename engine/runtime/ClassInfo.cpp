/*
 * Holds a class's members and answers lookups by name, running the registered binding bodies only
 * when something first asks for them. Adding a binder or an instance member moves the registry's
 * generation on, so the next findMember rebuilds its flat table from the bound class chain.
 * Statics skip that table and go through their own index. Members sit in deques, so adding more
 * does not move them and the pointers kept by both lookups stay valid.
 */
#include "runtime/ClassInfo.h"

#include <cstdint>
#include <unordered_set>

#include "runtime/Registry.h"

namespace runtime {

// A class counts as a subclass of itself; a null other gives false.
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

void ClassInfo::addBinder(Binder binder, void (*body)()) {
  binders_.emplace_back(binder, body);
  Registry::instance().touch();  // cached lookups must bind it before they answer again
}

void ClassInfo::runBinders() const {
  // Taken out first, so a body that asks its own class for something does not run again.
  auto pending = std::move(binders_);
  binders_.clear();
  auto* self = const_cast<ClassInfo*>(this);
  for (auto [binder, body] : pending) binder(*self, body);
}

Member& ClassInfo::addStatic(Member m) {
  statics_.push_back(std::move(m));
  Member& added = statics_.back();
  // The key is a view of the stored name, so it must come from added and not from the moved-out m.
  // A repeated name points the index at the newer member, while statics_ keeps both.
  staticIndex_[added.name] = &added;
  return added;
}

namespace {
// FNV-1a: member names are short, so a byte loop beats a general-purpose string hash.
inline size_t hashName(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 32));
}
}  // namespace

std::vector<const ClassInfo*> ClassInfo::boundChain() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->super_) {
    c->bind();
    chain.push_back(c);
  }
  return chain;
}

void ClassInfo::flatten() const {
  // Base classes first, so a subclass's own member overrides an inherited one.
  const std::vector<const ClassInfo*> chain = boundChain();
  size_t count = 0;
  for (const ClassInfo* c : chain) count += c->members_.size();
  // Five members give 16 slots and none give 8; the spare empty slots are what ends findMember's
  // probe for an unknown name.
  size_t size = 8;
  while (size < count * 2) size *= 2;
  flat_.assign(size, Slot{});
  flatMask_ = size - 1;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const Member& m : (*it)->members_) {
      size_t i = hashName(m.name) & flatMask_;
      while (flat_[i].member && flat_[i].name != m.name) i = (i + 1) & flatMask_;
      flat_[i] = Slot{m.name, &m};
    }
  }
  // Read last, because binding the chain can itself move the generation on; an earlier reading
  // would leave the new table stale at once.
  flatGeneration_ = Registry::instance().generation();
}

const Member* ClassInfo::findMember(std::string_view name) const {
  if (flatGeneration_ != Registry::instance().generation()) flatten();
  for (size_t i = hashName(name) & flatMask_;; i = (i + 1) & flatMask_) {
    const Slot& s = flat_[i];
    if (!s.member) return nullptr;
    if (s.name == name) return s.member;
  }
}

const Member* ClassInfo::findStatic(std::string_view name) const {
  bind();
  auto it = staticIndex_.find(name);
  return it == staticIndex_.end() ? nullptr : it->second;
}

// With base fields x, y and subclass fields y, z the result is x, y, z: an overridden name keeps
// the base's place.
std::vector<std::string> ClassInfo::instanceFieldNames() const {
  const std::vector<const ClassInfo*> chain = boundChain();
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const Member& m : (*it)->members_)
      if (m.kind != Member::Kind::Method && m.listed && seen.insert(m.name).second) out.push_back(m.name);
  return out;
}

std::vector<std::string> ClassInfo::staticNames() const {
  bind();
  std::vector<std::string> out;
  for (const Member& m : statics_) out.push_back(m.name);
  return out;
}

// Walks from this class towards its bases, the opposite order to instanceFieldNames.
std::vector<std::string> ClassInfo::methodNames() const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const ClassInfo* c : boundChain())
    for (const Member& m : c->members_)
      if (m.kind == Member::Kind::Method && seen.insert(m.name).second) out.push_back(m.name);
  return out;
}

Dynamic ClassInfo::create(Args args) const {
  bind();
  if (!ctor_.call) return Dynamic();
  return ctor_.call(nullptr, args);
}

// Parameters (a, b = 1, c) give 3, since c has no default; (a, b = 1) gives 1.
int Member::requiredCount() const {
  int n = 0;
  for (size_t i = 0; i < args.size(); ++i)
    if (!args[i].optional) n = static_cast<int>(i) + 1;
  return n;
}

}  // namespace runtime

namespace runtime {
const std::string& className(const ClassInfo* cls) { return cls->name(); }
}  // namespace runtime
