/*
 * Records a target sprite's state at intervals into a queue, newest first, and lays queue entry i
 * onto group member i. Members are created hidden with falling alpha and become visible once an
 * entry exists for them. Copies use either a fixed graphic or the target's own frames, and only in
 * the second case do they follow its frame and flips. Queue index and member index must stay in
 * step, so faded out copies are killed but kept in the group.
 */
#include "flixel/addons/effects/FlxTrail.h"

#include "runtime/ClassBuilder.h"

namespace flixel::addons::effects {

FlxTrail::FlxTrail(FlxSprite* target, const runtime::Dynamic& graphic, int length, int delay, double alpha, double diff)
    : target(target), delay(delay), graphic_(graphic), transparency_(alpha), difference_(diff) {
  increaseLength(length);
}

// Letting go of the target means the trail no longer keeps it alive, and it also turns recording
// off in update().
void FlxTrail::destroy() {
  records_.clear();
  target.reset();
  graphic_ = runtime::Dynamic();
  group::FlxSpriteGroup::destroy();
}

// Can be called again later: transparency_ carries on from the last copy, so added ones keep
// fading. Starting at 0.2 with a step of 0.1, the copies get 0.2, 0.1 and 0, and the third is
// killed. Without a target nothing is added.
void FlxTrail::increaseLength(int amount) {
  if (amount <= 0 || !target) return;
  trailLength_ += amount;
  for (int i = 0; i < amount; ++i) {
    auto copy = runtime::make<FlxSprite>();
    if (graphic_.isNull())
      copy->loadGraphicFromSprite(target.get());
    else
      copy->loadGraphic(graphic_);
    copy->exists = false;
    copy->active = false;
    add(copy.get());
    copy->setAlpha(transparency_);
    transparency_ -= difference_;
    if (copy->getAlpha() <= 0) copy->kill();
  }
}

// Only the visibility is cleared. Copies come back one by one, as each new record gives the next
// member an entry.
void FlxTrail::resetTrail() {
  records_.clear();
  forEachMember([](FlxSprite& s) { s.exists = false; });
}

void FlxTrail::changeGraphic(const runtime::Dynamic& graphic) {
  graphic_ = graphic;
  forEachMember([&](FlxSprite& s) {
    if (graphic_.isNull())
      s.loadGraphicFromSprite(target.get());
    else
      s.loadGraphic(graphic_);
  });
}

void FlxTrail::changeValuesEnabled(bool angle, bool x, bool y, bool scale) {
  rotationsEnabled = angle;
  xEnabled = x;
  yEnabled = y;
  scalesEnabled = scale;
}

void FlxTrail::update(double elapsed) {
  // Updates are counted, not seconds, so the trail's spacing depends on the update rate. A delay
  // of 1 or less records on every update.
  ++counter_;
  if (target && counter_ >= delay && trailLength_ >= 1) {
    counter_ = 0;
    // Position minus offset is where the target's picture appears, as opposed to its hitbox.
    records_.push_front(Record{target->x - target->offset->x, target->y - target->offset->y, target->angle,
                               target->scale->x, target->scale->y, target->frameIndex(), target->checkFlipX(),
                               target->checkFlipY()});
    // One record goes in per pass and the trail never gets shorter, so removing one is enough.
    if (int(records_.size()) > trailLength_) records_.pop_back();
    const bool ownFrames = framesEnabled && graphic_.isNull();
    // A target that changed sheets (a new character picture) is followed by the copies.
    if (ownFrames && target->getFrames())
      forEachMember([&](FlxSprite& s) {
        // Comparing the frames first limits the reload to copies whose sheet really differs.
        if (s.getFrames() != target->getFrames()) s.loadGraphicFromSprite(target.get());
      });
    for (size_t i = 0; i < records_.size(); ++i) {
      FlxSprite* copy = member(int(i));
      // A killed copy is skipped before exists is set below, which is what keeps it hidden for
      // good.
      if (!copy || !copy->alive) continue;
      const Record& r = records_[i];
      if (xEnabled) copy->x = r.x;
      if (yEnabled) copy->y = r.y;
      if (rotationsEnabled) {
        // The pivot comes from the target as it is now, not from the record, and so does the
        // scroll factor below.
        copy->angle = r.angle;
        copy->origin->set(target->origin->x, target->origin->y);
      }
      if (scalesEnabled) copy->scale->set(r.scaleX, r.scaleY);
      copy->scrollFactor->set(target->scrollFactor->x, target->scrollFactor->y);
      if (ownFrames) {
        copy->showFrameIndex(r.frame);
        copy->flipX = r.flipX;
        copy->flipY = r.flipY;
      }
      copy->exists = true;
    }
  }
  group::FlxSpriteGroup::update(elapsed);
}

}  // namespace flixel::addons::effects

VORTA_REGISTER(flixel::addons::effects::FlxTrail, "flixel.addons.effects.FlxTrail", flixel::group::FlxSpriteGroup) {
  using flixel::addons::effects::FlxTrail;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<flixel::FlxSprite*, const Dynamic&, int, int, double, double>(arg("target"), arg("graphic") = nullptr,
                                                                       arg("length") = 10, arg("delay") = 3,
                                                                       arg("alpha") = 0.4, arg("diff") = 0.05)
      .field("target", &FlxTrail::target)
      .field("delay", &FlxTrail::delay)
      .field("xEnabled", &FlxTrail::xEnabled)
      .field("yEnabled", &FlxTrail::yEnabled)
      .field("rotationsEnabled", &FlxTrail::rotationsEnabled)
      .field("scalesEnabled", &FlxTrail::scalesEnabled)
      .field("framesEnabled", &FlxTrail::framesEnabled)
      .method("increaseLength", &FlxTrail::increaseLength)
      .method("resetTrail", &FlxTrail::resetTrail)
      .method("changeGraphic", &FlxTrail::changeGraphic)
      .method("changeValuesEnabled", [](FlxTrail& t, bool angle, Dynamic x, Dynamic y, Dynamic scale) {
        // A script may leave out x, y or scale, and a null then counts as true.
        t.changeValuesEnabled(angle, x.isNull() || x.truthy(), y.isNull() || y.truthy(),
                              scale.isNull() || scale.truthy());
      });
}
