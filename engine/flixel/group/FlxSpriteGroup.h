#pragma once
// A group of sprites that moves, turns, scales, tints and fades as one sprite. Adding a
// member shifts it by the group's position, multiplies its alpha by the group's and gives
// it the group's scroll factor and cameras; removing it shifts it back. Later changes of
// the group's position, angle, alpha, colour, blend, flips, smoothing, visibility,
// existence, activity, scale, offset, origin, scroll factor and cameras are passed on to
// the members it holds at that moment (position and angle as the difference, the others
// as the group's value).
//
// Position, angle, the flags and the points may be written directly (tweens, C++ code,
// scripts through a point's fields); the group notices the change before its next update
// or draw, and before scripts reach its members, and passes it on then. The setters and
// the fields scripts write on the group itself pass it on at once.
//
// Scripts know this class as flixel.group.FlxTypedSpriteGroup and, as the language's
// shorthand for a group of plain sprites, flixel.group.FlxSpriteGroup.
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
  // Whether any existing member shows on the camera (null: each member's own camera,
  // or the group's for members without cameras of their own).
  bool isOnScreen(FlxCamera* camera = nullptr) const override;

  // Alpha set to a member directly when the group's alpha comes back from 0 (else the
  // members' own alphas are kept, scaled by the change).
  bool directAlpha = false;
  runtime::Ref<FlxTypedGroup<FlxSprite>> group;

 private:
  // A member joins: placed relative to the group.
  void adopt(FlxSprite& sprite);
  void disown(FlxSprite& sprite);
  // The group's values as last passed on.
  struct Pair {
    double x = 0, y = 0;
    bool operator==(const Pair&) const = default;
  };
  struct Mirror {
    double x = 0, y = 0, angle = 0;
    Pair scrollFactor, scale, offset, origin;
    bool flipX = false, flipY = false, antialiasing = false, visible = true, exists = true, active = true;
    bool operator==(const Mirror&) const = default;
  } mirror_;
  Mirror current() const;
};

}  // namespace flixel::group
