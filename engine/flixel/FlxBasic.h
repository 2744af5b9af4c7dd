#pragma once
// The root of everything the game updates and draws. A destroyed object stays safe to
// touch: destroy() only clears its flags and references; memory goes with the last Ref.
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace flixel {

class FlxBasic : public runtime::Object {
  VORTA_CLASS(FlxBasic)

  FlxBasic();
  ~FlxBasic() override = default;

  virtual void update(double elapsed) {}
  // Draws to this object's cameras. The renderer layer's classes override it.
  virtual void draw() {}
  virtual void destroy();
  // Asks for the memory of the parts the next update and draw read (the object's own is
  // asked for earlier), a few members ahead of a group's walk: nothing waits for it.
  virtual void prefetch() const {}
  virtual void kill();
  virtual void revive();
  // Puts the object back as its default constructor made it, for a pool that reuses
  // objects no one else holds (a destroyed one included).
  void renew();

  bool isDestroyed() const { return destroyed_; }
  std::string toString() const override;

  // Cameras: an explicit list of camera objects, or the default cameras when none was
  // set. The camera class belongs to the renderer layer, so they are held as objects.
  runtime::Ref<runtime::ArrayBase> getCameras() const;
  void setCameras(const runtime::Ref<runtime::ArrayBase>& cameras) { cameras_ = cameras; }
  runtime::Object* getCamera() const;
  void setCamera(runtime::Object* camera);
  bool hasOwnCameras() const { return static_cast<bool>(cameras_); }

  // While a group with its own cameras draws, its members without cameras of their own
  // draw to the group's (FlxGroup sets and restores this).
  static runtime::Ref<runtime::ArrayBase> defaultCamerasOverride;

  int ID = -1;
  bool active = true;
  bool alive = true;
  bool exists = true;
  bool visible = true;

 protected:
  runtime::Ref<runtime::ArrayBase> cameras_;
  bool destroyed_ = false;
};

}  // namespace flixel
