/*
 * Makes a set of sprites behave as one sprite by handing changes of the group down to its members.
 * mirror_ holds the position, angle, points and flags as last handed down; sync() compares it with
 * the present values and applies what differs, and update, draw, isOnScreen, add, insert, remove
 * and replace call it before they touch the members. Alpha, colour, blend and cameras are not in
 * that record, so later changes to them go through their setters. adopt() adds the group's
 * position when a sprite joins, and disown() takes it away when it leaves. The registration wraps
 * plain fields so that a script's write syncs at once.
 */
#include "flixel/group/FlxSpriteGroup.h"

#include <algorithm>
#include <limits>

#include "flixel/FlxCamera.h"
#include "runtime/ClassBuilder.h"

namespace flixel::group {

using runtime::Ref;

FlxSpriteGroup::FlxSpriteGroup(double x, double y, int maxSize)
    : FlxSprite(x, y), group(runtime::make<FlxTypedGroup<FlxSprite>>(maxSize)) {
  // The starting values count as already passed on, so a group made at (100, 50) does not report a
  // move of (100, 50) at its first sync().
  mirror_ = current();
}

FlxSpriteGroup::Mirror FlxSpriteGroup::current() const {
  // A null point is recorded as (0, 0), so reading the group's state never follows a null
  // reference.
  auto pair = [](const Ref<math::FlxPoint>& p) { return p ? Pair{p->x, p->y} : Pair{}; };
  // The values must stand in the order of Mirror's fields: they are matched by position, and two
  // swapped points or flags would still compile.
  return Mirror{
      x,       y,      angle, pair(scrollFactor), pair(scale), pair(offset), pair(origin), flipX, flipY, antialiasing,
      visible, exists, active};
}

// Does not sync by itself, so a caller that needs members up to date must call sync() first. The
// walk holds a reference to each member during its call, so fn may take that member out of the
// group.
void FlxSpriteGroup::forEachMember(const std::function<void(FlxSprite&)>& fn) {
  if (!group) return;
  group->forEachOf([&](FlxSprite* s) { fn(*s); });
}

void FlxSpriteGroup::sync() {
  if (!group) return;
  // This has to be a copy: mirror_ is overwritten on the next line, and a reference would then
  // compare equal to the new state every time.
  const Mirror was = mirror_;
  mirror_ = current();
  const Mirror& now = mirror_;
  if (now == was) return;
  // Position and angle travel as differences so that members keep their own placement. A group
  // going from x 100 to 120 gives dx = 20, and a member at 130 lands on 150. Turning the group
  // turns each member by da but does not move it around the group.
  const double dx = now.x - was.x, dy = now.y - was.y, da = now.angle - was.angle;
  // Both coordinates are copied when either one changed. If the group's scale goes from (1, 1) to
  // (2, 1), a member with scale (1, 4) becomes (2, 1).
  auto point = [](const Ref<math::FlxPoint>& p, const Pair& before, const Pair& after) {
    if (p && after != before) p->set(after.x, after.y);
  };
  // A member's own flag survives until the group's flag changes. Hiding the group and showing it
  // again, with a sync after each step, therefore also shows a member that had been hidden on its
  // own.
  auto flag = [](bool& b, bool before, bool after) {
    if (after != before) b = after;
  };
  // Nested groups pass the change on to their own members when they next sync.
  forEachMember([&](FlxSprite& s) {
    s.x += dx;
    s.y += dy;
    s.angle += da;
    point(s.scrollFactor, was.scrollFactor, now.scrollFactor);
    point(s.scale, was.scale, now.scale);
    point(s.offset, was.offset, now.offset);
    point(s.origin, was.origin, now.origin);
    flag(s.flipX, was.flipX, now.flipX);
    flag(s.flipY, was.flipY, now.flipY);
    flag(s.antialiasing, was.antialiasing, now.antialiasing);
    flag(s.visible, was.visible, now.visible);
    flag(s.exists, was.exists, now.exists);
    flag(s.active, was.active, now.active);
  });
}

bool FlxSpriteGroup::isOnScreen(FlxCamera* camera) const {
  // Passing on pending changes first alters nothing the group shows, only brings the
  // members up to date with it.
  const_cast<FlxSpriteGroup*>(this)->sync();
  if (!group) return false;
  // The group's camera is looked up once, for members that have none of their own.
  FlxCamera* own = camera ? camera : dynamic_cast<FlxCamera*>(getCamera());
  for (auto& m : group->members->items)
    if (auto* s = dynamic_cast<FlxSprite*>(m.get()))
      if (s->exists && s->isOnScreen(camera || !s->hasOwnCameras() ? own : nullptr)) return true;
  return false;
}

void FlxSpriteGroup::update(double elapsed) {
  // Members must see the group's latest values while they update. The second sync(), after the
  // motion step, hands on the distance the group itself moved in this update.
  sync();
  if (group) group->update(elapsed);
  if (moves) updateMotion(elapsed);
  sync();
}

void FlxSpriteGroup::draw() {
  sync();
  if (!group) return;
  // Members without cameras of their own draw to the group's.
  Ref<runtime::ArrayBase> saved = defaultCamerasOverride;
  // A group without cameras leaves the current override in place, so when nested it draws to the
  // outer group's cameras. Putting the saved value back afterwards keeps this group's cameras from
  // leaking to whatever is drawn next.
  if (cameras_) defaultCamerasOverride = cameras_;
  group->draw();
  defaultCamerasOverride = saved;
}

void FlxSpriteGroup::destroy() {
  if (destroyed_) return;
  if (group) group->destroy();
  FlxSprite::destroy();
}

void FlxSpriteGroup::kill() {
  // alive is not among the values sync() compares, so killing and reviving are handed to the inner
  // group directly.
  if (group) group->kill();
  FlxSprite::kill();
}

void FlxSpriteGroup::revive() {
  if (group) group->revive();
  FlxSprite::revive();
}

// Expects a synced group, because it adds the whole of x and y. Alpha is multiplied, so 0.8 in a
// group at 0.5 becomes 0.4. Angle, scale, offset, origin, flips, colour and blend are not applied
// to a sprite that joins.
void FlxSpriteGroup::adopt(FlxSprite& s) {
  s.x += x;
  s.y += y;
  s.setAlpha(s.getAlpha() * getAlpha());
  s.scrollFactor->set(scrollFactor->x, scrollFactor->y);
  if (cameras_) s.setCameras(cameras_);
}

// Undoes the placement and the cameras only; alpha, scroll factor and angle stay as the group left
// them.
void FlxSpriteGroup::disown(FlxSprite& s) {
  s.x -= x;
  s.y -= y;
  s.setCameras(nullptr);
}

FlxSprite* FlxSpriteGroup::add(FlxSprite* sprite) {
  if (!sprite || !group || group->contains(sprite)) return sprite;
  // Pending changes must go out before the sprite joins. Had the group been moved directly from 0
  // to 10, adopt() would add 10 and a later sync() would add the same 10 again.
  sync();
  group->add(sprite);
  if (group->contains(sprite)) adopt(*sprite);  // a full group leaves it out
  return sprite;
}

FlxSprite* FlxSpriteGroup::insert(int position, FlxSprite* sprite) {
  if (!sprite || !group || group->contains(sprite)) return sprite;
  sync();
  group->insert(position, sprite);
  if (group->contains(sprite)) adopt(*sprite);
  return sprite;
}

FlxSprite* FlxSpriteGroup::remove(FlxSprite* sprite, bool splice) {
  if (!sprite || !group || !group->contains(sprite)) return sprite;
  // disown() subtracts the full position, so a move not yet passed on has to reach the sprite
  // first.
  sync();
  // Holds the sprite until disown() is done, in case the group's reference was the last one.
  Ref<FlxSprite> keep(sprite);
  group->remove(sprite, splice);
  disown(*sprite);
  return sprite;
}

FlxSprite* FlxSpriteGroup::replace(FlxSprite* oldSprite, FlxSprite* newSprite) {
  // Unlike add() and remove(), which return the sprite even when they do nothing, a refused
  // replacement returns null.
  if (!group || !group->contains(oldSprite) || !newSprite || group->contains(newSprite)) return nullptr;
  sync();
  Ref<FlxSprite> keep(oldSprite);
  group->replace(oldSprite, newSprite);
  disown(*oldSprite);
  adopt(*newSprite);
  return newSprite;
}

void FlxSpriteGroup::clear() {
  if (!group) return;
  std::vector<Ref<FlxSprite>> old;
  // The members are collected first, since after group->clear() there is no list left to disown
  // them from.
  group->forEachOf([&](FlxSprite* s) { old.emplace_back(s); });
  group->clear();
  for (auto& s : old) disown(*s);
}

double FlxSpriteGroup::getWidth() const {
  // The inverted start values make the first member set both edges. With no members hi stays below
  // lo and the result is 0. Members that do not exist are measured too.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  if (group)
    for (auto& m : group->members->items)
      if (auto* s = dynamic_cast<FlxSprite*>(m.get())) {
        lo = std::min(lo, s->x);
        hi = std::max(hi, s->x + s->getWidth());
      }
  return hi > lo ? hi - lo : 0;
}

double FlxSpriteGroup::getHeight() const {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  if (group)
    for (auto& m : group->members->items)
      if (auto* s = dynamic_cast<FlxSprite*>(m.get())) {
        lo = std::min(lo, s->y);
        hi = std::max(hi, s->y + s->getHeight());
      }
  return hi > lo ? hi - lo : 0;
}

void FlxSpriteGroup::setX(double value) {
  x = value;
  sync();
}

void FlxSpriteGroup::setY(double value) {
  y = value;
  sync();
}

void FlxSpriteGroup::setAngle(double value) {
  angle = value;
  sync();
}

void FlxSpriteGroup::setAlpha(double value) {
  value = std::clamp(value, 0.0, 1.0);
  // Members are scaled by the ratio to the old alpha: going from 0.7 to 0.35 gives a factor of
  // 0.5, so a member at 0.35 drops to 0.175. Fading to 0 multiplies every member to 0, which loses
  // their proportions. While the group does not exist, only its own alpha changes.
  const double old = getAlpha();
  if (exists && value != old) {
    if (!directAlpha && old != 0) {
      const double factor = value / old;
      forEachMember([&](FlxSprite& s) { s.setAlpha(s.getAlpha() * factor); });
    } else {
      // From 0 no ratio exists: the members take the value itself.
      forEachMember([&](FlxSprite& s) { s.setAlpha(value); });
    }
  }
  FlxSprite::setAlpha(value);
}

void FlxSpriteGroup::setColor(int rgb) {
  // Bits above the low 24 are left out of the comparison, so 0xFFFF0000 counts as the same colour
  // as 0xFF0000.
  if (exists && (rgb & 0xFFFFFF) != getColor()) forEachMember([&](FlxSprite& s) { s.setColor(rgb); });
  FlxSprite::setColor(rgb);
}

void FlxSpriteGroup::setBlend(openfl::display::BlendMode mode) {
  if (exists && mode != blend)
    forEachMember([&](FlxSprite& s) {
      // A nested group needs its own setBlend() to reach its members, because sync() does not
      // watch blend. It stops there if it already has this mode.
      if (auto* inner = dynamic_cast<FlxSpriteGroup*>(&s))
        inner->setBlend(mode);
      else
        s.blend = mode;
    });
  blend = mode;
}

void FlxSpriteGroup::setCameras(const Ref<runtime::ArrayBase>& cameras) {
  // Runs even when the group does not exist or the list is unchanged, unlike the alpha, colour and
  // blend setters.
  forEachMember([&](FlxSprite& s) {
    if (auto* inner = dynamic_cast<FlxSpriteGroup*>(&s))
      inner->setCameras(cameras);
    else
      s.setCameras(cameras);
  });
  FlxBasic::setCameras(cameras);
}

}  // namespace flixel::group

namespace {

using flixel::group::FlxSpriteGroup;

// A field of the group as scripts write it: the write reaches the members at once.
template <class C, class M>
auto readField(M C::*field) {
  return [field](FlxSpriteGroup& g) { return g.*field; };
}
// C is deduced separately because a pointer to an inherited field has the type of the base class
// that declares it, even when written as &FlxSpriteGroup::x.
template <class C, class M>
auto passedOn(M C::*field) {
  return [field](FlxSpriteGroup& g, M value) {
    g.*field = value;
    g.sync();
  };
}

// The members as scripts reach them: brought up to date with the group first.
flixel::group::FlxTypedGroup<flixel::FlxSprite>* reached(FlxSpriteGroup& g) {
  // Needed because points can be changed through their own fields, which the group notices only
  // when it compares. The result is null when there is no inner group, and callers test for that.
  g.sync();
  return g.group.get();
}

}  // namespace

VORTA_REGISTER(flixel::group::FlxSpriteGroup, "flixel.group.FlxTypedSpriteGroup", flixel::FlxSprite) {
  using flixel::FlxSprite;
  using flixel::group::FlxSpriteGroup;
  using runtime::Dynamic;
  b.ctor<double, double, int>(runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("maxSize") = 0)
      .prop("group", [](FlxSpriteGroup& g) { return Dynamic(reached(g)); })
      .prop("members", [](FlxSpriteGroup& g) { return reached(g) ? Dynamic(g.group->members) : Dynamic(); })
      .prop("length", &FlxSpriteGroup::length)
      .field("directAlpha", &FlxSpriteGroup::directAlpha)
      .prop("x", readField(&FlxSpriteGroup::x), passedOn(&FlxSpriteGroup::x))
      .prop("y", readField(&FlxSpriteGroup::y), passedOn(&FlxSpriteGroup::y))
      .prop("angle", readField(&FlxSpriteGroup::angle), passedOn(&FlxSpriteGroup::angle))
      .prop("flipX", readField(&FlxSpriteGroup::flipX), passedOn(&FlxSpriteGroup::flipX))
      .prop("flipY", readField(&FlxSpriteGroup::flipY), passedOn(&FlxSpriteGroup::flipY))
      .prop("antialiasing", readField(&FlxSpriteGroup::antialiasing), passedOn(&FlxSpriteGroup::antialiasing))
      .prop("visible", readField(&FlxSpriteGroup::visible), passedOn(&FlxSpriteGroup::visible))
      .prop("exists", readField(&FlxSpriteGroup::exists), passedOn(&FlxSpriteGroup::exists))
      .prop("active", readField(&FlxSpriteGroup::active), passedOn(&FlxSpriteGroup::active))
      .prop("width", &FlxSpriteGroup::getWidth, [](FlxSpriteGroup&, double) {})
      .prop("height", &FlxSpriteGroup::getHeight, [](FlxSpriteGroup&, double) {})
      .prop(
          "blend", [](FlxSpriteGroup& g) { return openfl::display::BlendModes::toString(g.blend); },
          [](FlxSpriteGroup& g, const Dynamic& v) { g.setBlend(openfl::display::BlendModes::fromDynamic(v)); })
      .prop("cameras", &FlxSpriteGroup::getCameras, &FlxSpriteGroup::setCameras)
      .prop("camera", &FlxSpriteGroup::getCamera,
            [](FlxSpriteGroup& g, runtime::Object* camera) {
              // A null camera hands on an empty list, not a null reference.
              auto list = runtime::make<runtime::Array>();
              if (camera) list->push(Dynamic(camera));
              g.setCameras(list);
            })
      .method("add", [](FlxSpriteGroup& g, FlxSprite* s) { return g.add(s); })
      .method("insert", [](FlxSpriteGroup& g, int at, FlxSprite* s) { return g.insert(at, s); })
      .method("remove", [](FlxSpriteGroup& g, FlxSprite* s, bool splice) { return g.remove(s, splice); })
      .method("replace", [](FlxSpriteGroup& g, FlxSprite* a, FlxSprite* s) { return g.replace(a, s); })
      .method("clear", &FlxSpriteGroup::clear)
      .method("forEach",
              [](FlxSpriteGroup& g, Dynamic fn) {
                reached(g);
                g.forEachMember([&](FlxSprite& s) { runtime::invoke(fn, Dynamic(&s)); });
              })
      .method("forEachAlive",
              [](FlxSpriteGroup& g, Dynamic fn) {
                reached(g);
                g.forEachMember([&](FlxSprite& s) {
                  if (s.exists && s.alive) runtime::invoke(fn, Dynamic(&s));
                });
              })
      .method("countLiving", [](FlxSpriteGroup& g) { return g.group ? g.group->countLiving() : -1; })
      .method("countDead", [](FlxSpriteGroup& g) { return g.group ? g.group->countDead() : -1; })
      .method("getFirstAlive",
              [](FlxSpriteGroup& g) { return reached(g) ? Dynamic(g.group->getFirstAlive()) : Dynamic(); })
      .method("getFirstDead",
              [](FlxSpriteGroup& g) { return reached(g) ? Dynamic(g.group->getFirstDead()) : Dynamic(); });
}

// The language's shorthand for a group of plain sprites names this same class.
static const bool vortaSpriteGroupAlias = [] {
  // Runs during static initialisation; the bool exists only to give this call an initialiser to
  // run in.
  runtime::Registry::instance().alias("flixel.group.FlxSpriteGroup", flixel::group::FlxSpriteGroup::staticClass());
  return true;
}();
