/*
 * Rectangles are recycled through a shared pool: get takes one out and overwrites all four values,
 * and put gives it back. intersection draws its result from the same pool, so its caller owns a
 * pooled rectangle and may put it when done. The geometry tests work on edges computed from
 * position and size, and the bindings at the end add null handling for scripts.
 */
#include "flixel/math/FlxRect.h"

#include <algorithm>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace flixel::math {

namespace {
constexpr size_t kPoolLimit = 1024;
std::vector<runtime::Ref<FlxRect>>& pool() {
  static auto* p = new std::vector<runtime::Ref<FlxRect>>();
  return *p;
}
}  // namespace

runtime::Ref<FlxRect> FlxRect::get(double x, double y, double w, double h) {
  runtime::Ref<FlxRect> r;
  if (pool().empty()) {
    r = runtime::make<FlxRect>();
  } else {
    r = std::move(pool().back());
    pool().pop_back();
  }
  // Must be cleared, or a later put of this rectangle would be ignored.
  r->pooled_ = false;
  r->set(x, y, w, h);
  return r;
}

void FlxRect::put() {
  // A rectangle already in the pool is not added again, as get could then hand it to two owners.
  // When the pool is full, it is left to its remaining references.
  if (pooled_ || pool().size() >= kPoolLimit) return;
  pooled_ = true;
  pool().emplace_back(this);
}

FlxRect* FlxRect::set(double nx, double ny, double w, double h) {
  x = nx;
  y = ny;
  width = w;
  height = h;
  return this;
}

bool FlxRect::overlaps(const FlxRect& r) const {
  // Strict comparisons, so rectangles that only share an edge do not overlap: one spanning x 0 to
  // 10 misses one that starts at 10.
  return r.right() > x && r.x < right() && r.bottom() > y && r.y < bottom();
}

bool FlxRect::containsPoint(double px, double py) const {
  // Here the edges count as inside, unlike in overlaps.
  return px >= x && px <= right() && py >= y && py <= bottom();
}

runtime::Ref<FlxRect> FlxRect::intersection(const FlxRect& r) const {
  double l = std::max(x, r.x), t = std::max(y, r.y);
  double rt = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
  // Without shared area the result is all zeros, so a negative size is never returned. For (0, 0,
  // 10, 10) and (5, 5, 10, 10) the edges are 5, 5, 10 and 10, giving (5, 5, 5, 5).
  if (rt <= l || b <= t) return get();
  return get(l, t, rt - l, b - t);
}

std::string FlxRect::toString() const {
  return "(x: " + runtime::numberToString(x) + " | y: " + runtime::numberToString(y) +
         " | w: " + runtime::numberToString(width) + " | h: " + runtime::numberToString(height) + ")";
}

}  // namespace flixel::math

VORTA_REGISTER(flixel::math::FlxRect, "flixel.math.FlxRect", runtime::Object) {
  using flixel::math::FlxRect;
  b.ctor<double, double, double, double>()
      .staticMethod("get", [](double x, double y, double w, double h) { return FlxRect::get(x, y, w, h); })
      .field("x", &FlxRect::x)
      .field("y", &FlxRect::y)
      .field("width", &FlxRect::width)
      .field("height", &FlxRect::height)
      .prop("left", &FlxRect::left)
      .prop("right", &FlxRect::right)
      .prop("top", &FlxRect::top)
      .prop("bottom", &FlxRect::bottom)
      .prop("isEmpty", &FlxRect::isEmpty)
      .method("set", &FlxRect::set)
      .method("put", &FlxRect::put)
      .method("overlaps", [](FlxRect& r, FlxRect* o) { return o && r.overlaps(*o); })
      .method("containsPoint",
              [](FlxRect& r, runtime::Object* p) {
                // The coordinates are read by field name, so the argument need not be of a
                // particular point class.
                runtime::Dynamic d(p);
                return p && r.containsPoint(d.get("x").toFloat(), d.get("y").toFloat());
              })
      .method("intersection", [](FlxRect& r, FlxRect* o) { return o ? r.intersection(*o) : FlxRect::get(); })
      .method("copyFrom", [](FlxRect& r, FlxRect* o) { return o ? r.copyFrom(*o) : &r; })
      .method("toString", [](FlxRect& r) { return r.toString(); });
}
