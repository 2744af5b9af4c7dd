#include "flixel/group/FlxSpriteGroup.h"

#include <algorithm>
#include <limits>

#include "runtime/ClassBuilder.h"

namespace flixel::group {

using runtime::Ref;

FlxSpriteGroup::FlxSpriteGroup(double x, double y, int maxSize)
    : FlxSprite(x, y), group(runtime::make<FlxTypedGroup<FlxSprite>>(maxSize)) {
  remember();
}

void FlxSpriteGroup::remember() {
  mirror_ = Mirror{x, y, angle, scrollFactor->x, scrollFactor->y, scale->x, scale->y, flipX, flipY, antialiasing,
                   visible};
}

void FlxSpriteGroup::forEachMember(const std::function<void(FlxSprite&)>& fn) {
  if (!group) return;
  group->forEachOf([&](FlxSprite* s) { fn(*s); });
}

void FlxSpriteGroup::sync() {
  if (!group) return;
  const Mirror m = mirror_;
  remember();
  const double dx = x - m.x, dy = y - m.y, da = angle - m.angle;
  const bool scroll = scrollFactor->x != m.scrollX || scrollFactor->y != m.scrollY;
  const bool scaled = scale->x != m.scaleX || scale->y != m.scaleY;
  if (dx == 0 && dy == 0 && da == 0 && !scroll && !scaled && flipX == m.flipX && flipY == m.flipY &&
      antialiasing == m.antialiasing && visible == m.visible)
    return;
  // Nested groups pass the change on to their own members when they next sync.
  forEachMember([&](FlxSprite& s) {
    s.x += dx;
    s.y += dy;
    s.angle += da;
    if (scroll) s.scrollFactor->set(scrollFactor->x, scrollFactor->y);
    if (scaled) s.scale->set(scale->x, scale->y);
    if (flipX != m.flipX) s.flipX = flipX;
    if (flipY != m.flipY) s.flipY = flipY;
    if (antialiasing != m.antialiasing) s.antialiasing = antialiasing;
    if (visible != m.visible) s.visible = visible;
  });
}

void FlxSpriteGroup::update(double elapsed) {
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
  if (group) group->kill();
  FlxSprite::kill();
}

void FlxSpriteGroup::revive() {
  if (group) group->revive();
  FlxSprite::revive();
}

void FlxSpriteGroup::adopt(FlxSprite& s) {
  s.x += x;
  s.y += y;
  s.setAlpha(s.getAlpha() * getAlpha());
  s.scrollFactor->set(scrollFactor->x, scrollFactor->y);
  if (cameras_) s.setCameras(cameras_);
}

void FlxSpriteGroup::disown(FlxSprite& s) {
  s.x -= x;
  s.y -= y;
  s.setCameras(nullptr);
}

FlxSprite* FlxSpriteGroup::add(FlxSprite* sprite) {
  if (!sprite || !group || group->contains(sprite)) return sprite;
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
  sync();
  Ref<FlxSprite> keep(sprite);
  group->remove(sprite, splice);
  disown(*sprite);
  return sprite;
}

FlxSprite* FlxSpriteGroup::replace(FlxSprite* oldSprite, FlxSprite* newSprite) {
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
  group->forEachOf([&](FlxSprite* s) { old.emplace_back(s); });
  group->clear();
  for (auto& s : old) disown(*s);
}

double FlxSpriteGroup::getWidth() const {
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
  sync();
  x = value;
  sync();
}

void FlxSpriteGroup::setY(double value) {
  sync();
  y = value;
  sync();
}

void FlxSpriteGroup::setAngle(double value) {
  sync();
  angle = value;
  sync();
}

void FlxSpriteGroup::setAlpha(double value) {
  value = std::clamp(value, 0.0, 1.0);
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
  if (exists && (rgb & 0xFFFFFF) != getColor()) forEachMember([&](FlxSprite& s) { s.setColor(rgb); });
  FlxSprite::setColor(rgb);
}

void FlxSpriteGroup::setBlend(openfl::display::BlendMode mode) {
  if (exists && mode != blend) forEachMember([&](FlxSprite& s) {
      if (auto* inner = dynamic_cast<FlxSpriteGroup*>(&s))
        inner->setBlend(mode);
      else
        s.blend = mode;
    });
  blend = mode;
}

void FlxSpriteGroup::setCameras(const Ref<runtime::ArrayBase>& cameras) {
  forEachMember([&](FlxSprite& s) {
    if (auto* inner = dynamic_cast<FlxSpriteGroup*>(&s))
      inner->setCameras(cameras);
    else
      s.setCameras(cameras);
  });
  FlxBasic::setCameras(cameras);
}

}  // namespace flixel::group

VORTA_REGISTER(flixel::group::FlxSpriteGroup, "flixel.group.FlxTypedSpriteGroup", flixel::FlxSprite) {
  using flixel::FlxSprite;
  using flixel::group::FlxSpriteGroup;
  using runtime::Dynamic;
  b.ctor([](runtime::Args a) {
     auto at = [&](size_t i) { return runtime::detail::argAt(a, i); };
     return Dynamic(new FlxSpriteGroup(at(0).toFloat(), at(1).toFloat(), at(2).toInt()));
   })
      .readonly("group", &FlxSpriteGroup::group)
      .prop("members", [](FlxSpriteGroup& g) { return g.group ? Dynamic(g.group->members) : Dynamic(); })
      .prop("length", &FlxSpriteGroup::length)
      .field("directAlpha", &FlxSpriteGroup::directAlpha)
      .prop("x", [](FlxSpriteGroup& g) { return g.x; }, &FlxSpriteGroup::setX)
      .prop("y", [](FlxSpriteGroup& g) { return g.y; }, &FlxSpriteGroup::setY)
      .prop("angle", [](FlxSpriteGroup& g) { return g.angle; }, &FlxSpriteGroup::setAngle)
      .prop("width", &FlxSpriteGroup::getWidth, [](FlxSpriteGroup&, double) {})
      .prop("height", &FlxSpriteGroup::getHeight, [](FlxSpriteGroup&, double) {})
      .prop("blend", [](FlxSpriteGroup& g) { return openfl::display::BlendModes::toString(g.blend); },
            [](FlxSpriteGroup& g, const Dynamic& v) { g.setBlend(openfl::display::BlendModes::fromDynamic(v)); })
      .prop("cameras", &FlxSpriteGroup::getCameras, &FlxSpriteGroup::setCameras)
      .method("add", [](FlxSpriteGroup& g, FlxSprite* s) { return g.add(s); })
      .method("insert", [](FlxSpriteGroup& g, int at, FlxSprite* s) { return g.insert(at, s); })
      .method("remove", [](FlxSpriteGroup& g, FlxSprite* s, bool splice) { return g.remove(s, splice); })
      .method("replace", [](FlxSpriteGroup& g, FlxSprite* a, FlxSprite* s) { return g.replace(a, s); })
      .method("clear", &FlxSpriteGroup::clear)
      .method("forEach", [](FlxSpriteGroup& g, Dynamic fn) {
        g.forEachMember([&](FlxSprite& s) { runtime::invoke(fn, Dynamic(&s)); });
      })
      .method("forEachAlive", [](FlxSpriteGroup& g, Dynamic fn) {
        g.forEachMember([&](FlxSprite& s) {
          if (s.exists && s.alive) runtime::invoke(fn, Dynamic(&s));
        });
      })
      .method("countLiving", [](FlxSpriteGroup& g) { return g.group ? g.group->countLiving() : -1; })
      .method("countDead", [](FlxSpriteGroup& g) { return g.group ? g.group->countDead() : -1; })
      .method("getFirstAlive", [](FlxSpriteGroup& g) { return g.group ? Dynamic(g.group->getFirstAlive()) : Dynamic(); })
      .method("getFirstDead", [](FlxSpriteGroup& g) { return g.group ? Dynamic(g.group->getFirstDead()) : Dynamic(); });
}
