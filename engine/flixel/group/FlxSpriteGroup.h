#pragma once
// A group of sprites that moves, turns, scales, tints and fades as one sprite. Adding a
// member shifts it by the group's position, multiplies its alpha by the group's and gives
// it the group's scroll factor and cameras; removing it shifts it back. Later changes of
// the group's position, angle, alpha, colour, blend, flips, smoothing, visibility, scale
// and scroll factor are passed on to the members it holds at that moment.
//
// Position, angle, scale and the other plain fields may be written directly (tweens and
// scripts do); the group notices the change before its next update or draw and passes on
// the difference. The setters below pass it on at once.
//
// Scripts know this class as flixel.group.FlxTypedSpriteGroup.
#include <functional>

#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"

namespace flixel::group {

class FlxSpriteGroup : public FlxSprite {
  VORTA_CLASS(FlxSpriteGroup)

  explicit FlxSpriteGroup(double x = 0, double y = 0, int maxSize = 0);

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;
  void kill() override;
  void revive() override;

  FlxSprite* add(FlxSprite* sprite);
  FlxSprite* insert(int position, FlxSprite* sprite);
  FlxSprite* remove(FlxSprite* sprite, bool splice = false);
  FlxSprite* replace(FlxSprite* oldSprite, FlxSprite* newSprite);
  void clear();
  FlxSprite* member(int i) const { return group->member(i); }
  int length() const { return group->length(); }
  void forEachMember(const std::function<void(FlxSprite&)>& fn);

  // The box around the members.
  double getWidth() const override;
  double getHeight() const override;
  void setWidth(double w) override {}
  void setHeight(double h) override {}

  void setX(double value);
  void setY(double value);
  void setAngle(double value);
  void setAlpha(double value) override;
  void setColor(int rgb) override;
  void setBlend(openfl::display::BlendMode mode);
  void setCameras(const runtime::Ref<runtime::ArrayBase>& cameras);
  // Passes on what changed since the last time (done before every update and draw).
  void sync();

  // Alpha set to a member directly when the group's alpha comes back from 0 (else the
  // members' own alphas are kept, scaled by the change).
  bool directAlpha = false;
  runtime::Ref<FlxTypedGroup<FlxSprite>> group;

 private:
  // A member joins: placed relative to the group.
  void adopt(FlxSprite& sprite);
  void disown(FlxSprite& sprite);
  // The group's values as last passed on.
  struct Mirror {
    double x = 0, y = 0, angle = 0, scrollX = 1, scrollY = 1, scaleX = 1, scaleY = 1;
    bool flipX = false, flipY = false, antialiasing = false, visible = true;
  } mirror_;
  void remember();
};

}  // namespace flixel::group
