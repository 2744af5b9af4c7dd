#pragma once
// The engine's point: a pooled FlxBasePoint with the arithmetic the game uses.
#include "flixel/math/FlxBasePoint.h"

namespace flixel::math {

class FlxPoint : public FlxBasePoint {
  VORTA_CLASS(FlxPoint)

  FlxPoint() = default;
  FlxPoint(double x, double y) : FlxBasePoint(x, y) {}

  // A recycled (or new) point set to x, y.
  static runtime::Ref<FlxPoint> get(double x = 0, double y = 0);
  // A pooled point that goes back to the pool after the next engine call that uses it.
  static runtime::Ref<FlxPoint> weak(double x = 0, double y = 0);
  static size_t poolSize();

  FlxPoint* set(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
    return this;
  }
  FlxPoint* add(double dx, double dy) { return set(x + dx, y + dy); }
  FlxPoint* addPoint(const FlxBasePoint& p) { return add(p.x, p.y); }
  FlxPoint* subtract(double dx, double dy) { return set(x - dx, y - dy); }
  FlxPoint* subtractPoint(const FlxBasePoint& p) { return subtract(p.x, p.y); }
  FlxPoint* scale(double sx, double sy) { return set(x * sx, y * sy); }
  FlxPoint* copyFrom(const FlxBasePoint& p) { return set(p.x, p.y); }
  FlxPoint* negate() { return set(-x, -y); }
  FlxPoint* floor();
  FlxPoint* ceil();
  FlxPoint* round();
  FlxPoint* rotateByDegrees(double degrees);
  bool equals(const FlxBasePoint& p) const { return x == p.x && y == p.y; }
  double length() const;
  double distanceTo(const FlxBasePoint& p) const;
  // Angle from this point to p in degrees (0 is to the right, positive clockwise).
  double degreesTo(const FlxBasePoint& p) const;
  bool isZero() const { return x == 0 && y == 0; }
  runtime::Ref<FlxPoint> clone() const { return get(x, y); }
};

}  // namespace flixel::math
