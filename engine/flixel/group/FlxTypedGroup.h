#pragma once
// Typed view of a group for C++ code: the same FlxGroup, with members of class T.
#include "flixel/group/FlxGroup.h"
#include "runtime/FastCast.h"

namespace flixel::group {

template <class T>
class FlxTypedGroup : public FlxGroup {
 public:
  using FlxGroup::FlxGroup;

  T* add(T* basic) { return static_cast<T*>(FlxGroup::add(basic)); }
  T* insert(int position, T* basic) { return static_cast<T*>(FlxGroup::insert(position, basic)); }
  T* remove(T* basic, bool splice = false) { return static_cast<T*>(FlxGroup::remove(basic, splice)); }
  // Member i as T (null when empty or, after a script stored something else, not a T).
  T* member(int i) const {
    auto& items = members->items;
    return i >= 0 && i < static_cast<int>(items.size()) ? runtime::fastCast<T>(items[i].get()) : nullptr;
  }
  // Each member once, in order. A member the call takes out of the group leaves the next
  // one at its place: the walk goes on from there rather than past it (a bot hitting a
  // run of notes hits each of them in its frame).
  template <class F>
  void forEachOf(F&& fn) {
    for (size_t i = 0; i < members->items.size();) {
      runtime::Ref<FlxBasic> keep = members->items[i];
      const size_t before = members->items.size();
      if (T* t = runtime::fastCast<T>(keep.get())) fn(t);
      // Read again: the call may have replaced the member list.
      const auto& items = members->items;
      if (items.size() >= before || (i < items.size() && items[i] == keep)) ++i;
    }
  }
  template <class F>
  void forEachAliveOf(F&& fn) {
    forEachOf([&](T* t) {
      if (t->exists && t->alive) fn(t);
    });
  }
  T* recycle(const std::function<runtime::Ref<T>()>& factory, bool force = false, bool revive = true) {
    return static_cast<T*>(FlxGroup::recycle([&] { return runtime::Ref<FlxBasic>(factory()); }, force, revive));
  }

 protected:
  bool accepts(FlxBasic* basic) const override { return dynamic_cast<T*>(basic) != nullptr; }
};

}  // namespace flixel::group
