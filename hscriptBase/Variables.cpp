/*
 * Stores variables in a deque of slots, with an index from symbol to slot pointer. Removing a name
 * only marks its slot absent, so slot pointers stay valid as long as the table lives. size_ counts
 * the present slots, and put, erase and clearAll keep it in step with the flags. The script-facing
 * calls turn their keys into symbols and then use the same slots.
 */
#include "hscriptBase/Variables.h"

#include <atomic>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Iterator.h"

namespace hscriptBase {

using runtime::Dynamic;

namespace {
// The atomic increment gives tables made on different threads different numbers; counting starts
// at 1.
std::atomic<std::uint64_t> nextId{1};
// A key that is not a string is interned by its text, so 1 and "1" name the same variable.
Symbol keySymbol(const Dynamic& key) { return Names::intern(key.isString() ? key.asString().view() : key.toString()); }
}  // namespace

Variables::Variables() : id_(nextId++) {}

// Uses find(), not lookup(), so a removed name gets its old slot back and pointers to it see the
// new value. It also keeps its old place: after setting a and b, then removing and setting a, the
// order is still a, b.
Variables::Slot& Variables::put(Symbol s, const Dynamic& v) {
  Slot* slot = find(s);
  if (!slot) {
    // Appending to a deque leaves the existing elements where they are; a vector could move them
    // and break the pointers in index_.
    slots_.push_back(Slot{s, false, Dynamic()});
    slot = &slots_.back();
    index_.emplace(s, slot);
  }
  if (!slot->present) ++size_;
  slot->present = true;
  slot->value = v;
  return *slot;
}

bool Variables::erase(Symbol s) {
  Slot* slot = lookup(s);
  if (!slot) return false;
  slot->present = false;
  // The slot itself stays in the table, so the value has to be dropped here or it would live on
  // with it.
  slot->value = Dynamic();
  --size_;
  return true;
}

void Variables::clearAll() {
  // Values are released one by one: a value's destructor may reach this table again.
  for (Slot& s : slots_) {
    if (!s.present) continue;
    s.present = false;
    // old dies at the end of this pass, when the slot is already absent and empty, so a destructor
    // that looks up the name finds it gone.
    Dynamic old = std::move(s.value);
    s.value = Dynamic();
  }
  size_ = 0;
}

std::vector<Symbol> Variables::names() const {
  std::vector<Symbol> out;
  out.reserve(std::size_t(size_));
  for (const Slot& s : slots_)
    if (s.present) out.push_back(s.sym);
  return out;
}

Dynamic Variables::get(const Dynamic& key) {
  Slot* s = lookup(keySymbol(key));
  // A missing name and a name set to null both give null; exists() tells them apart.
  return s ? s->value : Dynamic();
}
void Variables::set(const Dynamic& key, const Dynamic& value) { put(keySymbol(key), value); }
bool Variables::exists(const Dynamic& key) { return has(keySymbol(key)); }
bool Variables::remove(const Dynamic& key) { return erase(keySymbol(key)); }

Dynamic Variables::keys() const {
  // The list is filled now, so setting or removing variables during the walk doesn't disturb it.
  auto list = runtime::make<runtime::Array>();
  for (Symbol s : names()) list->items.push_back(Dynamic(Names::string(s)));
  return Dynamic(runtime::Iterator::over(list));
}

Dynamic Variables::iterator() const {
  auto list = runtime::make<runtime::Array>();
  for (const Slot& s : slots_)
    if (s.present) list->items.push_back(s.value);
  return Dynamic(runtime::Iterator::over(list));
}

Dynamic Variables::keyValueIterator() const {
  auto list = runtime::make<runtime::Array>();
  for (const Slot& s : slots_)
    if (s.present) list->items.push_back(runtime::Iterator::pair(Dynamic(Names::string(s.sym)), s.value));
  return Dynamic(runtime::Iterator::over(list));
}

std::string Variables::toString() const {
  std::string out = "{";
  // The first slot may be absent, so the separator depends on what has been written, not on the
  // position. An empty table gives "{}".
  bool first = true;
  for (const Slot& s : slots_) {
    if (!s.present) continue;
    if (!first) out += ", ";
    first = false;
    out += Names::text(s.sym) + " => " + s.value.toString();
  }
  return out + "}";
}

}  // namespace hscriptBase

VORTA_REGISTER(hscriptBase::Variables, "hscriptBase.Variables", runtime::Object) {
  using V = hscriptBase::Variables;
  b.ctor<>()
      .method("get", &V::get)
      .method("set", &V::set)
      .method("exists", &V::exists)
      .method("remove", &V::remove)
      .method("keys", &V::keys)
      .method("iterator", &V::iterator)
      .method("keyValueIterator", &V::keyValueIterator)
      .method("clear", &V::clearAll)
      .method("toString", &V::toString);
}
