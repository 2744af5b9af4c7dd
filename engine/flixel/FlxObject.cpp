/*
 * Holds a movable box: it steps position and angle from velocities, accelerations, drag and caps,
 * and answers questions about centre, overlap and visibility. An update first saves the position
 * in last, runs updateMotion unless moves is off or atRest finds nothing to do, then shifts the
 * touch flags. The geometry code takes its size from the virtual getWidth and getHeight, so an
 * override changes overlaps, centring and screen tests together. Drag and the speed caps stay
 * unmade until asked for, and the motion step works without making them. The block at the end
 * offers the fields and methods to scripts by name.
 */
#include "flixel/FlxObject.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "flixel/FlxG.h"
#include "flixel/group/FlxGroup.h"
#include "runtime/ClassBuilder.h"

namespace flixel {

using math::FlxPoint;

// last starts at the given position, so a comparison before the first update shows no movement.
FlxObject::FlxObject(double x, double y, double w, double h) : x(x), y(y), width_(w), height_(h) { last->set(x, y); }

namespace {

// Exactly +0: the motion step would leave such a value, and everything it adds to, as it is.
bool plainZero(double v) { return std::bit_cast<uint64_t>(v) == 0; }

}  // namespace

// A wrong false only costs a full step, while a wrong true loses motion, so doubtful input such as
// a NaN drag answers false. The caps need no test, as computeVelocity skips them at zero velocity.
bool FlxObject::atRest(double elapsed) const {
  // Most objects (notes, pictures) never move; their step would change nothing, down to
  // the sign of a zero.
  const FlxPoint* drag = drag_.peek();
  return plainZero(velocity->x) && plainZero(velocity->y) && plainZero(acceleration->x) &&
         plainZero(acceleration->y) && plainZero(angularVelocity) && plainZero(angularAcceleration) &&
         // Drag only ever slows; a negative one (or step) would push from rest.
         angularDrag >= 0 && (!drag || (drag->x >= 0 && drag->y >= 0)) && elapsed >= 0 && std::isfinite(elapsed) &&
         !(x == 0 && std::signbit(x)) && !(y == 0 && std::signbit(y)) && !(angle == 0 && std::signbit(angle));
}

void FlxObject::update(double elapsed) {
  // Must come before the motion, so that last holds where the step began; it is set even when
  // nothing moves.
  last->set(x, y);
  if (moves && !atRest(elapsed)) updateMotion(elapsed);
  wasTouching = touching;
  touching = 0;
}

void FlxObject::renewPoint(runtime::Ref<FlxPoint>& point, double x, double y) {
  // The exact type test means a point of a derived class is replaced by a plain one, not reset.
  // The null test has to come first, since the later ones dereference the point.
  if (point && point->refCount() == 1 && !point->isWeak() && typeid(*point) == typeid(FlxPoint))
    point->set(x, y);
  else
    point = runtime::make<FlxPoint>(x, y);
}

void FlxObject::renew() {
  FlxBasic::renew();
  x = y = angle = 0;
  moves = true;
  immovable = false;
  renewPoint(velocity, 0, 0);
  renewPoint(acceleration, 0, 0);
  renewPoint(scrollFactor, 1, 1);
  renewPoint(last, 0, 0);
  angularVelocity = angularAcceleration = angularDrag = 0;
  maxAngular = 10000;
  elasticity = 0;
  mass = 1;
  touching = wasTouching = 0;
  allowCollisions = 0x1111;
  width_ = height_ = 0;
  // Back to unmade, not to null: updateMotion reads an unmade cap as 10000 but an emptied one as
  // no cap.
  drag_ = {};
  maxVelocity_ = {};
}

// A later update still dereferences velocity and last without a null check, so they must outlive
// this call.
void FlxObject::destroy() {
  FlxBasic::destroy();
  // The points stay (scripts may still read them); nothing else is owned.
}

// Drag counts only when there is no acceleration, and stops at zero instead of reversing: v 10
// with drag 100 over 1 second fails both tests (-90 > 0, 110 < 0) and becomes 0.
double FlxObject::computeVelocity(double v, double a, double drag, double max, double elapsed) {
  if (a != 0) {
    v += a * elapsed;
  } else if (drag != 0) {
    double d = drag * elapsed;
    if (v - d > 0)
      v -= d;
    else if (v + d < 0)
      v += d;
    else
      v = 0;
  }
  // A max of 0 means no cap.
  if (v != 0 && max != 0) {
    if (v > max)
      v = max;
    else if (v < -max)
      v = -max;
  }
  return v;
}

// Half the change goes in before the move and half after, so the move uses the average velocity.
// From rest at x 5 with acceleration 4 over 0.5: delta is 1, x becomes 5.5 and the velocity ends
// at 2. It does not look at moves; update does that.
void FlxObject::updateMotion(double elapsed) {
  double delta =
      0.5 * (computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) - angularVelocity);
  angularVelocity += delta;
  angle += angularVelocity * elapsed;
  angularVelocity += delta;

  // Drag and caps not made yet are at their defaults; ones a script emptied do nothing.
  auto& v = *velocity;
  const FlxPoint* drag = drag_.peek();
  const FlxPoint* cap = maxVelocity_.peek();
  const double dragX = drag ? drag->x : 0, dragY = drag ? drag->y : 0;
  // The 10000 must match what getMaxVelocity makes, or merely reading the cap would change the
  // motion.
  const double capX = cap ? cap->x : maxVelocity_.made() ? 0 : 10000;
  const double capY = cap ? cap->y : maxVelocity_.made() ? 0 : 10000;
  delta = 0.5 * (computeVelocity(v.x, acceleration->x, dragX, capX, elapsed) - v.x);
  v.x += delta;
  x += v.x * elapsed;
  v.x += delta;

  delta = 0.5 * (computeVelocity(v.y, acceleration->y, dragY, capY, elapsed) - v.y);
  v.y += delta;
  y += v.y * elapsed;
  v.y += delta;
}

runtime::Ref<FlxPoint> FlxObject::getMidpoint(FlxPoint* point) const {
  runtime::Ref<FlxPoint> p = point ? runtime::Ref<FlxPoint>(point) : FlxPoint::get();
  p->set(x + getWidth() * 0.5, y + getHeight() * 0.5);
  return p;
}

runtime::Ref<FlxPoint> FlxObject::getScreenPosition(FlxPoint* point, runtime::Object* camera) const {
  runtime::Ref<FlxPoint> p = point ? runtime::Ref<FlxPoint>(point) : FlxPoint::get();
  if (!camera) camera = getCamera();
  double sx = 0, sy = 0;
  if (camera) {
    // With no camera at all the scroll stays 0. Otherwise an x of 100, scroll 40 and factor 0.5
    // give 80; a factor of 0 pins the object to the screen.
    runtime::Dynamic scroll = runtime::Dynamic(camera).get("scroll");
    if (scroll.isObject()) {
      if (auto* sp = scroll.as<math::FlxBasePoint>()) {
        sx = sp->x;
        sy = sp->y;
      } else {
        sx = scroll.get("x").toFloat();
        sy = scroll.get("y").toFloat();
      }
    }
  }
  p->set(x - sx * scrollFactor->x, y - sy * scrollFactor->y);
  return p;
}

FlxObject* FlxObject::screenCenter(int axes) {
  // The axes are separate hex digits, so 0x11 sets both and an axis not named keeps its position.
  if (axes & 0x01) x = (FlxG::width - getWidth()) / 2;
  if (axes & 0x10) y = (FlxG::height - getHeight()) / 2;
  return this;
}

bool FlxObject::overlapsPoint(double px, double py) const {
  // The left and top edges count, the right and bottom do not: x 10 with width 100 covers 10 up to
  // but not including 110. An object of no size contains no point.
  return px >= x && px < x + getWidth() && py >= y && py < y + getHeight();
}

bool FlxObject::overlaps(FlxBasic* other) const {
  if (!other) return false;
  if (auto* group = dynamic_cast<group::FlxGroup*>(other)) {
    // Nested groups recurse through the same call. The size is read anew each round and the Ref
    // keeps the member alive during the virtual call.
    for (size_t i = 0; i < group->members->items.size(); ++i) {
      runtime::Ref<FlxBasic> m = group->members->items[i];
      if (m && m->exists && overlaps(m.get())) return true;
    }
    return false;
  }
  auto* o = dynamic_cast<FlxObject*>(other);
  if (!o || !o->exists) return false;
  return o->x + o->getWidth() > x && o->x < x + getWidth() && o->y + o->getHeight() > y && o->y < y + getHeight();
}

bool FlxObject::isOnScreen(runtime::Object* camera) const {
  if (!camera) camera = getCamera();
  auto pos = getScreenPosition(nullptr, camera);
  double cw = FlxG::width, ch = FlxG::height;
  if (camera) {
    runtime::Dynamic c(camera);
    cw = c.get("width").toFloat();
    ch = c.get("height").toFloat();
  }
  bool on = pos->x + getWidth() > 0 && pos->x < cw && pos->y + getHeight() > 0 && pos->y < ch;
  // The point goes back to the pool, so the result has to be worked out before this.
  pos->put();
  return on;
}

runtime::Ref<math::FlxRect> FlxObject::getHitbox() const { return math::FlxRect::get(x, y, getWidth(), getHeight()); }

}  // namespace flixel

VORTA_REGISTER(flixel::FlxObject, "flixel.FlxObject", flixel::FlxBasic) {
  using flixel::FlxObject;
  using flixel::math::FlxPoint;
  // The neededField points are the ones the code above dereferences without a null check. drag and
  // maxVelocity go through accessors, so a read makes them and a script may empty them.
  b.ctor<double, double, double, double>()
      .field("x", &FlxObject::x)
      .field("y", &FlxObject::y)
      .prop("width", &FlxObject::getWidth, &FlxObject::setWidth)
      .prop("height", &FlxObject::getHeight, &FlxObject::setHeight)
      .field("angle", &FlxObject::angle)
      .field("moves", &FlxObject::moves)
      .field("immovable", &FlxObject::immovable)
      .neededField("velocity", &FlxObject::velocity)
      .neededField("acceleration", &FlxObject::acceleration)
      .prop("drag", &FlxObject::getDrag, [](FlxObject& o, runtime::Ref<FlxPoint> p) { o.setDrag(std::move(p)); })
      .prop("maxVelocity", &FlxObject::getMaxVelocity,
            [](FlxObject& o, runtime::Ref<FlxPoint> p) { o.setMaxVelocity(std::move(p)); })
      .neededField("scrollFactor", &FlxObject::scrollFactor)
      .neededField("last", &FlxObject::last)
      .field("angularVelocity", &FlxObject::angularVelocity)
      .field("angularAcceleration", &FlxObject::angularAcceleration)
      .field("angularDrag", &FlxObject::angularDrag)
      .field("maxAngular", &FlxObject::maxAngular)
      .field("elasticity", &FlxObject::elasticity)
      .field("mass", &FlxObject::mass)
      .field("touching", &FlxObject::touching)
      .field("wasTouching", &FlxObject::wasTouching)
      .field("allowCollisions", &FlxObject::allowCollisions)
      .method("setPosition", &FlxObject::setPosition)
      .method("setSize", &FlxObject::setSize)
      .method("updateMotion", &FlxObject::updateMotion)
      .method("getMidpoint", [](FlxObject& o, FlxPoint* p) { return o.getMidpoint(p); })
      .method("getScreenPosition",
              [](FlxObject& o, FlxPoint* p, runtime::Object* cam) { return o.getScreenPosition(p, cam); })
      .method("screenCenter", &FlxObject::screenCenter, runtime::arg("axes") = 0x11)
      .method("overlaps", [](FlxObject& o, flixel::FlxBasic* other) { return o.overlaps(other); })
      .method("overlapsPoint",
              [](FlxObject& o, runtime::Object* p) {
                // A null p gives false before either field is read. The fields are read by name,
                // so p need not be a FlxPoint.
                runtime::Dynamic d(p);
                return p && o.overlapsPoint(d.get("x").toFloat(), d.get("y").toFloat());
              })
      .method("isOnScreen", [](FlxObject& o, runtime::Object* cam) { return o.isOnScreen(cam); })
      .method("getHitbox", &FlxObject::getHitbox);
}
