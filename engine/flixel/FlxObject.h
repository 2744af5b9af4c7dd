#pragma once
// A positioned, sized object with simple motion (velocity, acceleration, drag, caps) and
// the scroll factor that cameras use.
#include "flixel/FlxBasic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/PointBlock.h"
#include "flixel/math/FlxRect.h"
#include "runtime/MadeOnFirstUse.h"

namespace flixel {

class FlxObject : public FlxBasic {
  VORTA_CLASS(FlxObject)

  FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);

 protected:
  // The room this object's own points are made in while it is being made (a sprite adds
  // its own); not used after that.
  math::PointBlock* pointRoom_ = math::PointBlock::create(kOwnPoints);
  static constexpr int kOwnPoints = 7;

 public:

  void update(double elapsed) override;
  void destroy() override;
  // As FlxBasic::renew, at (0, 0) with no size. A point only this object holds is reset
  // where it is; one held elsewhere too is left to its holders and replaced.
  void renew();

  // Motion for one step: the velocity changes by half the step's acceleration before
  // and after the move, which keeps motion independent of the frame rate.
  void updateMotion(double elapsed);
  // Whether a motion step of `elapsed` would change nothing.
  bool atRest(double elapsed) const;
  // One axis of velocity after acceleration or drag and the maximum (all per second).
  static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);

  virtual double getWidth() const { return width_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual double getHeight() const { return height_; }
  virtual void setHeight(double h) { height_ = h; }
  void setPosition(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
  }
  void setSize(double w, double h) {
    setWidth(w);
    setHeight(h);
  }

  // Centre of the hit box, in a point from the pool (or the one given).
  runtime::Ref<math::FlxPoint> getMidpoint(math::FlxPoint* point = nullptr) const;
  // Position on screen for the camera (null: this object's first camera): x, y minus
  // the camera's scroll times the scroll factor.
  runtime::Ref<math::FlxPoint> getScreenPosition(math::FlxPoint* point = nullptr,
                                                 runtime::Object* camera = nullptr) const;
  // Centres on the game area along the axes (FlxAxes: X 0x01, Y 0x10, XY 0x11).
  FlxObject* screenCenter(int axes = 0x11);
  // Hit-box overlap with another object or with any member of a group.
  virtual bool overlaps(FlxBasic* other) const;
  bool overlapsPoint(double px, double py) const;
  bool isOnScreen(runtime::Object* camera = nullptr) const;
  runtime::Ref<math::FlxRect> getHitbox() const;

  // Drag and the speed caps, made when first asked for (few objects use them).
  const runtime::Ref<math::FlxPoint>& getDrag() { return drag_.get(); }
  void setDrag(runtime::Ref<math::FlxPoint> point) { drag_.set(std::move(point)); }
  const runtime::Ref<math::FlxPoint>& getMaxVelocity() { return maxVelocity_.get(10000, 10000); }
  void setMaxVelocity(runtime::Ref<math::FlxPoint> point) { maxVelocity_.set(std::move(point)); }

  double x = 0;
  double y = 0;
  double angle = 0;
  bool moves = true;
  bool immovable = false;
  // Made in the room of pointRoom_ (declared first, so made first).
  runtime::Ref<math::FlxPoint> velocity{pointRoom_->make()};
  runtime::Ref<math::FlxPoint> acceleration{pointRoom_->make()};
  runtime::Ref<math::FlxPoint> scrollFactor{pointRoom_->make(1, 1)};
  runtime::Ref<math::FlxPoint> last{pointRoom_->make()};
  double angularVelocity = 0;
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 10000;
  double elasticity = 0;
  double mass = 1;
  int touching = 0;
  int wasTouching = 0;
  int allowCollisions = 0x1111;

 protected:
  // Resets a point to (x, y) where only this object holds it, else puts a new one there.
  static void renewPoint(runtime::Ref<math::FlxPoint>& point, double x, double y);

  double width_ = 0;
  double height_ = 0;

 private:
  runtime::MadeOnFirstUse<math::FlxPoint> drag_;
  runtime::MadeOnFirstUse<math::FlxPoint> maxVelocity_;
};

}  // namespace flixel
