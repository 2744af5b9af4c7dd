/*
 * Points are recycled through one shared pool, and their memory carries a hidden header that tells
 * how to free it. FlxPoint::get takes a point from the pool or makes one, and put hands it back;
 * the pool holds a reference, so a pooled point stays alive. When a point is finally deleted,
 * operator delete reads the header and either frees the allocation or tells the PointBlock it lies
 * in. The script bindings at the end add the return of weak arguments, which the C++ arithmetic
 * methods do not do themselves.
 */
#include "flixel/math/FlxPoint.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

#include "flixel/math/PointBlock.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"

namespace flixel::math {

// Puts a header with a null room in front of the object and returns the address just past it.
// PointBlock::make writes the same layout with its own address as the room, so operator delete can
// treat both kinds alike.
void* FlxBasePoint::operator new(std::size_t size) {
  void* memory = std::malloc(sizeof(PointBlock::Header) + size);
  if (!memory) throw std::bad_alloc();
  ::new (memory) PointBlock::Header{nullptr};
  return static_cast<char*>(memory) + sizeof(PointBlock::Header);
}

void FlxBasePoint::operator delete(void* p) noexcept {
  if (!p) return;
  // Steps back from the object to its header. For a point in a room, release may free the whole
  // block, this header included, so nothing may read it afterwards.
  auto* header = reinterpret_cast<PointBlock::Header*>(static_cast<char*>(p) - sizeof(PointBlock::Header));
  if (header->room)
    header->room->release();
  else
    std::free(header);
}

namespace {
// Bounded, so a loop that gets without putting cannot grow the pool without end.
constexpr size_t kPoolLimit = 4096;
// The vector is allocated once and never deleted, so it is still there for static destructors that
// run at exit.
std::vector<runtime::Ref<FlxPoint>>& pool() {
  static auto* p = new std::vector<runtime::Ref<FlxPoint>>();
  return *p;
}
}  // namespace

void FlxBasePoint::put() {
  auto* self = dynamic_cast<FlxPoint*>(this);
  // Only a FlxPoint is pooled; for another FlxBasePoint this does nothing. The pooled_ check stops
  // a second put from storing the same point twice, which would let get hand it to two owners.
  // With a full pool the point simply lives on through its remaining references.
  if (!self || pooled_ || pool().size() >= kPoolLimit) return;
  pooled_ = true;
  weak_ = false;
  // The caller's own reference still points at this object, and a later get may give it new
  // coordinates, so a point should not be used after it is put.
  pool().emplace_back(self);
}

std::string FlxBasePoint::toString() const {
  return "(x: " + runtime::numberToString(x) + " | y: " + runtime::numberToString(y) + ")";
}

runtime::Ref<FlxPoint> FlxPoint::get(double x, double y) {
  auto& p = pool();
  runtime::Ref<FlxPoint> pt;
  if (p.empty()) {
    pt = runtime::make<FlxPoint>();
  } else {
    // Takes the most recently put point first.
    pt = std::move(p.back());
    p.pop_back();
  }
  // Both flags have to be cleared on the way out: with pooled_ left true, the next put would be
  // ignored.
  pt->pooled_ = false;
  pt->weak_ = false;
  pt->set(x, y);
  return pt;
}

runtime::Ref<FlxPoint> FlxPoint::weak(double x, double y) {
  auto pt = get(x, y);
  // Set after get, which clears the flag.
  pt->weak_ = true;
  return pt;
}

size_t FlxPoint::poolSize() { return pool().size(); }

FlxPoint* FlxPoint::floor() { return set(std::floor(x), std::floor(y)); }
FlxPoint* FlxPoint::ceil() { return set(std::ceil(x), std::ceil(y)); }
// Halves go up, so -2.5 becomes -2, where std::round would give -3.
FlxPoint* FlxPoint::round() { return set(std::floor(x + 0.5), std::floor(y + 0.5)); }

FlxPoint* FlxPoint::rotateByDegrees(double degrees) {
  double r = degrees * std::numbers::pi / 180.0;
  double c = std::cos(r), s = std::sin(r);
  // Turns around the origin. Both arguments are computed from the old x and y before set stores
  // either one; (1, 0) turned by 90 gives about (0, 1).
  return set(x * c - y * s, x * s + y * c);
}

double FlxPoint::length() const { return std::sqrt(x * x + y * y); }

double FlxPoint::distanceTo(const FlxBasePoint& p) const {
  double dx = p.x - x, dy = p.y - y;
  return std::sqrt(dx * dx + dy * dy);
}

double FlxPoint::degreesTo(const FlxBasePoint& p) const {
  // The result lies between -180 and 180: from (0, 0) to (0, 10) it is 90, to (0, -10) it is -90.
  return std::atan2(p.y - y, p.x - x) * 180.0 / std::numbers::pi;
}

}  // namespace flixel::math

namespace {

// A weak point handed to a method goes back to the pool once the method has used it.
struct WeakArgument {
  flixel::math::FlxBasePoint* point;
  // Runs after the return value has been computed, so the method reads the point's coordinates
  // before the pool can reuse it.
  ~WeakArgument() {
    if (point) point->putWeak();
  }
};

}  // namespace

VORTA_REGISTER(flixel::math::FlxBasePoint, "flixel.math.FlxBasePoint", runtime::Object) {
  using flixel::math::FlxBasePoint;
  b.ctor<double, double>()
      .field("x", &FlxBasePoint::x)
      .field("y", &FlxBasePoint::y)
      .method("set", [](FlxBasePoint& p, double x, double y) { return p.set(x, y); })
      .method("put", &FlxBasePoint::put)
      .method("putWeak", &FlxBasePoint::putWeak)
      .method("toString", [](FlxBasePoint& p) { return p.toString(); });
}

// Bindings that take another point accept null: the arithmetic ones then return the point
// unchanged, equals gives false, and the two measuring ones give 0. When scale gets no y it uses x
// for both axes, so scale(2) turns (3, 4) into (6, 8).
VORTA_REGISTER(flixel::math::FlxPoint, "flixel.math.FlxPoint", flixel::math::FlxBasePoint) {
  using flixel::math::FlxBasePoint;
  using flixel::math::FlxPoint;
  b.ctor<double, double>()
      .staticMethod("get", [](double x, double y) { return FlxPoint::get(x, y); })
      .staticMethod("weak", [](double x, double y) { return FlxPoint::weak(x, y); })
      .method("set", [](FlxPoint& p, double x, double y) { return p.set(x, y); })
      .method("add", [](FlxPoint& p, double x, double y) { return p.add(x, y); })
      .method("addPoint",
              [](FlxPoint& p, FlxBasePoint* o) {
                WeakArgument used{o};
                return o ? p.addPoint(*o) : &p;
              })
      .method("subtract", [](FlxPoint& p, double x, double y) { return p.subtract(x, y); })
      .method("subtractPoint",
              [](FlxPoint& p, FlxBasePoint* o) {
                WeakArgument used{o};
                return o ? p.subtractPoint(*o) : &p;
              })
      .method(
          "scale", [](FlxPoint& p, double x, std::optional<double> y) { return p.scale(x, y.value_or(x)); },
          runtime::arg("x"), runtime::arg("y") = nullptr)
      .method("copyFrom",
              [](FlxPoint& p, FlxBasePoint* o) {
                WeakArgument used{o};
                return o ? p.copyFrom(*o) : &p;
              })
      .method("negate", &FlxPoint::negate)
      .method("floor", &FlxPoint::floor)
      .method("ceil", &FlxPoint::ceil)
      .method("round", &FlxPoint::round)
      .method("rotateByDegrees", &FlxPoint::rotateByDegrees)
      .method("equals",
              [](FlxPoint& p, FlxBasePoint* o) {
                WeakArgument used{o};
                return o && p.equals(*o);
              })
      .method("distanceTo",
              [](FlxPoint& p, FlxBasePoint* o) {
                WeakArgument used{o};
                return o ? p.distanceTo(*o) : 0.0;
              })
      .method("degreesTo",
              [](FlxPoint& p, FlxBasePoint* o) {
                WeakArgument used{o};
                return o ? p.degreesTo(*o) : 0.0;
              })
      .method("isZero", &FlxPoint::isZero)
      .method("clone", &FlxPoint::clone)
      .prop("length", &FlxPoint::length);
}
