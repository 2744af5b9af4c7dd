#pragma once
// A cast that tries the exact class first, by the identity of its type: the members of a
// typed group, or a sprite's cameras, are nearly always exactly of the class asked for,
// and the full search of the class tree is a large part of a walk over a thousand notes.
#include <typeinfo>

namespace runtime {

template <class T, class U>
T* fastCast(U* p) {
  if (!p) return nullptr;
  if (&typeid(*p) == &typeid(T)) return static_cast<T*>(p);
  return dynamic_cast<T*>(p);
}

}  // namespace runtime
