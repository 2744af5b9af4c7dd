#pragma once
// A two-component point with a recycling pool. get() hands out a pooled point, put()
// gives it back; weak points (from weak()) go back by themselves after one use by an
// engine call that takes them (putWeak()).
#include <cstddef>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace flixel::math {

class FlxPoint;

class FlxBasePoint : public runtime::Object {
  VORTA_CLASS(FlxBasePoint)

  FlxBasePoint() = default;
  FlxBasePoint(double x, double y) : x(x), y(y) {}

  // Points are allocated with the header of PointBlock: a point made in an object's
  // room gives its slot back to the room, one made alone frees its own memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;

  FlxBasePoint* set(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
    return this;
  }
  // Returns this point to the pool; using it afterwards is the caller's mistake, as
  // with any pooled object, but never unsafe: the pool holds a reference.
  void put();
  void putWeak() {
    if (weak_) put();
  }
  bool isWeak() const { return weak_; }
  std::string toString() const override;

  double x = 0;
  double y = 0;

 protected:
  friend class FlxPoint;
  bool weak_ = false;
  bool pooled_ = false;
};

}  // namespace flixel::math
