#include "flixel/group/FlxGroup.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "flixel/FlxG.h"
#include "runtime/Trace.h"
#include "runtime/ClassBuilder.h"

namespace flixel::group {

using runtime::Ref;

namespace {

// Closes the gap at i. The later references slide down as raw bits: a reference is one
// pointer and sliding changes no count, and the play state's list (thousands of pop-ups,
// the oldest going first) would otherwise move each of them one by one on every removal.
void closeGap(std::vector<Ref<FlxBasic>>& items, size_t i) {
  static_assert(sizeof(Ref<FlxBasic>) == sizeof(FlxBasic*));
  Ref<FlxBasic> gone = std::move(items[i]);
  Ref<FlxBasic>* data = items.data();
  const size_t last = items.size() - 1;
  std::memmove(static_cast<void*>(data + i), static_cast<const void*>(data + i + 1),
               (last - i) * sizeof(Ref<FlxBasic>));
  // The last slot's pointer now lives one slot down: the slot itself holds nothing.
  new (static_cast<void*>(data + last)) Ref<FlxBasic>();
  items.pop_back();
}

// Puts `basic` in at i, the later references sliding up as raw bits, as closeGap does: the
// notes come in at the front of a group of thousands, a thousand a second.
void openGap(std::vector<Ref<FlxBasic>>& items, size_t i, FlxBasic* basic) {
  items.emplace_back();
  Ref<FlxBasic>* data = items.data();
  const size_t last = items.size() - 1;
  // The empty last slot is written over; slot i then holds a stale copy of its pointer,
  // which the new reference takes the place of without letting go of it.
  std::memmove(static_cast<void*>(data + i + 1), static_cast<const void*>(data + i), (last - i) * sizeof(Ref<FlxBasic>));
  new (static_cast<void*>(data + i)) Ref<FlxBasic>(basic);
}

// Each existing member that passes `wanted`, kept alive while visited; the list too, should
// a member's call replace it. The memory of the members a few places ahead is asked for
// first: a walk over thousands of sprites waits on memory far more than it works.
template <class Wanted, class Visit>
void walk(const Ref<FlxGroup::Members>& members, Wanted wanted, Visit visit) {
  // kObjectBytes: a member's first lines, which hold a sprite's own fields and the
  // pointers to its parts (read at kNear by its prefetch()).
  constexpr size_t kNear = 4, kFar = 8, kObjectBytes = 384;
  Ref<FlxGroup::Members> list = members;
  auto& items = list->items;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i + kFar < items.size())
      if (const char* far = reinterpret_cast<const char*>(items[i + kFar].get()))
        for (size_t line = 0; line < kObjectBytes; line += 64) __builtin_prefetch(far + line);
    if (i + kNear < items.size())
      if (const FlxBasic* near = items[i + kNear].get()) near->prefetch();
    FlxBasic* raw = items[i].get();
    if (!raw || !raw->exists || !wanted(*raw)) continue;
    Ref<FlxBasic> keep(raw);
    visit(*raw);
  }
}

}  // namespace

FlxGroup::FlxGroup(int maxSize) : maxSize_(maxSize > 0 ? maxSize : 0) {}

void FlxGroup::update(double elapsed) {
  walk(
      members, [](const FlxBasic& b) { return b.active; }, [elapsed](FlxBasic& b) { b.update(elapsed); });
}

void FlxGroup::draw() {
  // Members without cameras of their own draw to this group's cameras.
  Ref<runtime::ArrayBase> saved = defaultCamerasOverride;
  if (cameras_) defaultCamerasOverride = cameras_;
  walk(
      members, [](const FlxBasic& b) { return b.visible; }, [](FlxBasic& b) { b.draw(); });
  defaultCamerasOverride = saved;
}

void FlxGroup::destroy() {
  if (destroyed_) return;
  FlxBasic::destroy();
  // Take the list first, so members destroying themselves (or removing others) see an
  // empty group.
  std::vector<Ref<FlxBasic>> old;
  old.swap(members->items);
  for (auto& m : old)
    if (m) m->destroy();
}

void FlxGroup::kill() {
  forEach([](FlxBasic* b) {
    if (b->exists) b->kill();
  });
  FlxBasic::kill();
}

void FlxGroup::revive() {
  forEach([](FlxBasic* b) {
    if (!b->exists) b->revive();
  });
  FlxBasic::revive();
}

int FlxGroup::indexOf(const FlxBasic* basic) const {
  if (!basic) return -1;
  auto& items = members->items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == basic) return static_cast<int>(i);
  return -1;
}

int FlxGroup::getFirstNull() const {
  auto& items = members->items;
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i]) return static_cast<int>(i);
  return -1;
}

FlxBasic* FlxGroup::add(FlxBasic* basic) {
  if (!basic) {
    runtime::trace("cannot add a null object to a group");
    return nullptr;
  }
  if (!accepts(basic)) {
    runtime::trace("cannot add " + basic->toString() + " to a group of another class");
    return basic;
  }
  if (basic == this) {
    // It would update and draw itself for ever.
    runtime::trace("cannot add a group to itself");
    return basic;
  }
  if (indexOf(basic) >= 0) return basic;
  auto& items = members->items;
  int slot = getFirstNull();
  if (slot >= 0) {
    items[slot] = Ref<FlxBasic>(basic);
  } else {
    if (maxSize_ > 0 && static_cast<int>(items.size()) >= maxSize_) return basic;
    items.emplace_back(basic);
  }
  onMemberAdded(basic);
  return basic;
}

FlxBasic* FlxGroup::insert(int position, FlxBasic* basic) {
  if (!basic || !accepts(basic) || basic == this) return basic;
  if (indexOf(basic) >= 0) return basic;
  return place(position, basic);
}

FlxBasic* FlxGroup::insertUnlisted(int position, FlxBasic* basic) {
  if (!basic || !accepts(basic) || basic == this) return basic;
  return place(position, basic);
}

FlxBasic* FlxGroup::place(int position, FlxBasic* basic) {
  auto& items = members->items;
  position = std::clamp(position, 0, static_cast<int>(items.size()));
  if (position < static_cast<int>(items.size()) && !items[position]) {
    items[position] = Ref<FlxBasic>(basic);
  } else {
    if (maxSize_ > 0 && static_cast<int>(items.size()) >= maxSize_) return basic;
    openGap(items, size_t(position), basic);
  }
  onMemberAdded(basic);
  return basic;
}

FlxBasic* FlxGroup::remove(FlxBasic* basic, bool splice) {
  // Looked for from both ends: lists like the notes drop their oldest member from the
  // back, pop-ups from the front. add and insert keep members unique, so either end finds
  // the same one; should a script have listed it twice, the front one still wins when
  // both ends meet it at once.
  int i = -1;
  if (basic) {
    auto& items = members->items;
    for (size_t lo = 0, hi = items.size(); lo < hi; ++lo) {
      if (items[lo].get() == basic) {
        i = static_cast<int>(lo);
        break;
      }
      if (items[--hi].get() == basic) {
        i = static_cast<int>(hi);
        break;
      }
    }
  }
  if (i < 0) return basic;
  Ref<FlxBasic> keep(basic);  // the caller gets it back alive
  auto& items = members->items;
  if (splice)
    closeGap(items, size_t(i));
  else
    items[i].reset();
  onMemberRemoved(basic);
  return basic;
}

FlxBasic* FlxGroup::replace(FlxBasic* oldObject, FlxBasic* newObject) {
  int i = indexOf(oldObject);
  if (i < 0 || !newObject || !accepts(newObject)) return nullptr;
  Ref<FlxBasic> keep(oldObject);
  members->items[i] = Ref<FlxBasic>(newObject);
  onMemberRemoved(oldObject);
  onMemberAdded(newObject);
  return newObject;
}

FlxBasic* FlxGroup::recycle(const std::function<Ref<FlxBasic>()>& factory, bool force, bool revive) {
  auto& items = members->items;
  FlxBasic* basic = nullptr;
  if (maxSize_ > 0 && static_cast<int>(items.size()) >= maxSize_) {
    // Full: reuse members in rotation.
    if (marker_ >= static_cast<int>(items.size())) marker_ = 0;
    basic = items[marker_++].get();
    if (!basic && factory) {
      Ref<FlxBasic> made = factory();
      items[marker_ - 1] = made;
      basic = made.get();
    }
  } else {
    if (!force) basic = getFirstAvailable([this](FlxBasic* b) { return accepts(b); });
    if (!basic) {
      if (!factory) return nullptr;
      Ref<FlxBasic> made = factory();
      if (!made) return nullptr;
      add(made.get());
      return made.get();
    }
  }
  if (basic && revive) basic->revive();
  return basic;
}

void FlxGroup::clear() {
  std::vector<Ref<FlxBasic>> old;
  old.swap(members->items);
  for (auto& m : old)
    if (m) onMemberRemoved(m.get());
}

void FlxGroup::sort(const Comparator& compare, int order) {
  if (!compare) return;
  auto before = [&](const Ref<FlxBasic>& a, const Ref<FlxBasic>& b) { return compare(order, a.get(), b.get()) < 0; };
  // A list already in order (a song's notes, sorted on every beat, nearly always are) is
  // left as it is, without the copies a sort makes.
  bool ordered = true;
  for (size_t i = 1; ordered && i < members->items.size(); ++i) {
    Ref<FlxBasic> a = members->items[i - 1], b = members->items[i];
    ordered = !before(b, a);
  }
  if (ordered) return;
  // Work on a copy: a comparator that touches the group must not see it half sorted.
  std::vector<Ref<FlxBasic>> items = members->items;
  std::stable_sort(items.begin(), items.end(), before);
  members->items = std::move(items);
}

FlxBasic* FlxGroup::getFirstAvailable(const std::function<bool(FlxBasic*)>& ofClass) const {
  for (auto& m : members->items)
    if (m && !m->exists && (!ofClass || ofClass(m.get()))) return m.get();
  return nullptr;
}

FlxBasic* FlxGroup::getFirstExisting() const {
  for (auto& m : members->items)
    if (m && m->exists) return m.get();
  return nullptr;
}

FlxBasic* FlxGroup::getFirstAlive() const {
  for (auto& m : members->items)
    if (m && m->exists && m->alive) return m.get();
  return nullptr;
}

FlxBasic* FlxGroup::getFirstDead() const {
  for (auto& m : members->items)
    if (m && !m->alive) return m.get();
  return nullptr;
}

int FlxGroup::countLiving() const {
  int n = -1;
  for (auto& m : members->items)
    if (m) {
      if (n < 0) n = 0;
      if (m->exists && m->alive) ++n;
    }
  return n;
}

int FlxGroup::countDead() const {
  int n = -1;
  for (auto& m : members->items)
    if (m) {
      if (n < 0) n = 0;
      if (!m->alive) ++n;
    }
  return n;
}

FlxBasic* FlxGroup::getRandom(int startIndex, int len) const {
  auto& items = members->items;
  int size = static_cast<int>(items.size());
  if (startIndex < 0) startIndex = 0;
  if (len <= 0) len = size;
  int end = std::min(size, startIndex + len);
  if (startIndex >= end) return nullptr;
  return items[FlxG::random->intRange(startIndex, end - 1)].get();
}

template <class Pred>
void FlxGroup::visit(const std::function<void(FlxBasic*)>& fn, bool recurse, Pred pred) {
  if (!fn) return;
  for (size_t i = 0; i < members->items.size(); ++i) {
    Ref<FlxBasic> keep = members->items[i];
    if (!keep || !pred(keep.get())) continue;
    if (recurse)
      if (auto* g = dynamic_cast<FlxGroup*>(keep.get())) g->visit(fn, true, pred);
    fn(keep.get());
  }
}

void FlxGroup::forEach(const std::function<void(FlxBasic*)>& fn, bool recurse) {
  visit(fn, recurse, [](FlxBasic*) { return true; });
}
void FlxGroup::forEachAlive(const std::function<void(FlxBasic*)>& fn, bool recurse) {
  visit(fn, recurse, [](FlxBasic* b) { return b->exists && b->alive; });
}
void FlxGroup::forEachDead(const std::function<void(FlxBasic*)>& fn, bool recurse) {
  visit(fn, recurse, [](FlxBasic* b) { return !b->alive; });
}
void FlxGroup::forEachExists(const std::function<void(FlxBasic*)>& fn, bool recurse) {
  visit(fn, recurse, [](FlxBasic* b) { return b->exists; });
}

void FlxGroup::setMaxSize(int size) {
  maxSize_ = size > 0 ? size : 0;
  if (marker_ >= maxSize_) marker_ = 0;
  auto& items = members->items;
  if (maxSize_ == 0 || static_cast<int>(items.size()) <= maxSize_) return;
  // Shrinking destroys the members past the new size.
  std::vector<Ref<FlxBasic>> cut(items.begin() + maxSize_, items.end());
  items.resize(maxSize_);
  for (auto& m : cut)
    if (m) m->destroy();
}

}  // namespace flixel::group

namespace {

using flixel::FlxBasic;
using flixel::group::FlxGroup;

// Wraps a script function taking one member.
std::function<void(FlxBasic*)> memberCallback(const runtime::Dynamic& fn) {
  return [fn](FlxBasic* b) { runtime::invoke(fn, runtime::Dynamic(b)); };
}

}  // namespace

VORTA_REGISTER(flixel::group::FlxGroup, "flixel.group.FlxTypedGroup", flixel::FlxBasic) {
  b.ctor<int>()
      .neededField("members", &FlxGroup::members)
      .prop("length", &FlxGroup::length)
      .prop("maxSize", &FlxGroup::getMaxSize, &FlxGroup::setMaxSize)
      .method("add", [](FlxGroup& g, FlxBasic* o) { return g.add(o); })
      .method("insert", [](FlxGroup& g, int pos, FlxBasic* o) { return g.insert(pos, o); })
      .method("remove", [](FlxGroup& g, FlxBasic* o, bool splice) { return g.remove(o, splice); })
      .method("replace", [](FlxGroup& g, FlxBasic* a, FlxBasic* b) { return g.replace(a, b); })
      .method(
          "recycle",
          [](FlxGroup& g, const runtime::Dynamic& factory, bool force, bool revive) {
            std::function<runtime::Ref<FlxBasic>()> make;
            if (factory.as<runtime::Function>())
              make = [factory] { return runtime::Ref<FlxBasic>(runtime::invoke(factory).as<FlxBasic>()); };
            return g.recycle(make, force, revive);
          },
          runtime::arg("objectFactory") = nullptr, runtime::arg("force") = false, runtime::arg("revive") = true)
      .method("clear", &FlxGroup::clear)
      .method(
          "sort",
          [](FlxGroup& g, const runtime::Dynamic& fn, int order) {
            g.sort(
                [fn](int o, FlxBasic* x, FlxBasic* y) {
                  return runtime::invoke(fn, o, runtime::Dynamic(x), runtime::Dynamic(y)).toInt();
                },
                order);
          },
          runtime::arg("function"), runtime::arg("order") = -1)
      .method("getFirstAvailable", [](FlxGroup& g) { return g.getFirstAvailable(); })
      .method("getFirstExisting", &FlxGroup::getFirstExisting)
      .method("getFirstAlive", &FlxGroup::getFirstAlive)
      .method("getFirstDead", &FlxGroup::getFirstDead)
      .method("getFirstNull", &FlxGroup::getFirstNull)
      .method("countLiving", &FlxGroup::countLiving)
      .method("countDead", &FlxGroup::countDead)
      .method("getRandom", &FlxGroup::getRandom)
      .method("contains", [](FlxGroup& g, FlxBasic* o) { return g.contains(o); })
      .method("forEach", [](FlxGroup& g, runtime::Dynamic fn, bool r) { g.forEach(memberCallback(fn), r); })
      .method("forEachAlive", [](FlxGroup& g, runtime::Dynamic fn, bool r) { g.forEachAlive(memberCallback(fn), r); })
      .method("forEachDead", [](FlxGroup& g, runtime::Dynamic fn, bool r) { g.forEachDead(memberCallback(fn), r); })
      .method("forEachExists",
              [](FlxGroup& g, runtime::Dynamic fn, bool r) { g.forEachExists(memberCallback(fn), r); });
}

// Scripts also name the group of plain members "flixel.group.FlxGroup" (in the
// language, a shorthand for FlxTypedGroup): the same class under a second name.
static const bool vortaGroupAlias = [] {
  runtime::Registry::instance().alias("flixel.group.FlxGroup", flixel::group::FlxGroup::staticClass());
  return true;
}();
