/*
 * Stores a corner and a size, from which the far edges are computed on each call, so changing a
 * field moves them at once. Instances come from get and return through put.
 */
#pragma once
// An axis-aligned rectangle (pooled like points).
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace flixel::math {

class FlxRect : public runtime::Object {
  VORTA_CLASS(FlxRect)

  FlxRect() = default;
  FlxRect(double x, double y, double w, double h) : x(x), y(y), width(w), height(h) {}
  static runtime::Ref<FlxRect> get(double x = 0, double y = 0, double w = 0, double h = 0);
  void put();

  FlxRect* set(double nx, double ny, double w, double h);
  double left() const { return x; }
  double right() const { return x + width; }
  double top() const { return y; }
  double bottom() const { return y + height; }
  // Only an exact zero counts; a negative size is not reported as empty.
  bool isEmpty() const { return width == 0 || height == 0; }
  bool overlaps(const FlxRect& r) const;
  bool containsPoint(double px, double py) const;
  // The overlapping part of this and r (empty when they do not meet).
  runtime::Ref<FlxRect> intersection(const FlxRect& r) const;
  FlxRect* copyFrom(const FlxRect& r) { return set(r.x, r.y, r.width, r.height); }
  std::string toString() const override;

  double x = 0, y = 0, width = 0, height = 0;

 private:
  // True while the pool holds this rectangle; put sets it and get clears it.
  bool pooled_ = false;
};

}  // namespace flixel::math
