/*
 * Implements the life-cycle flags and the camera choice shared by the objects the game updates and
 * draws, and registers the class for scripts. kill and revive switch an object off and on, destroy
 * also drops its camera list, and renew undoes all of these for reuse.
 */
#include "flixel/FlxBasic.h"

#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptObjects.h"

namespace flixel {

namespace {
// What a script makes with `new` that the frame walks (sprites, texts, groups, cameras)
// counts against its objects.
const bool counted = (runtime::ScriptObjects::countInstancesOf("flixel.FlxBasic"), true);
}  // namespace

runtime::Ref<runtime::ArrayBase> FlxBasic::defaultCamerasOverride;

FlxBasic::FlxBasic() = default;

// Leaves alive, active and visible as they were; exists and destroyed_ carry the change.
void FlxBasic::destroy() {
  exists = false;
  destroyed_ = true;
  cameras_.reset();
}

// Resets only this class's fields; what a subclass adds keeps its values.
void FlxBasic::renew() {
  ID = -1;
  active = alive = exists = visible = true;
  cameras_.reset();
  destroyed_ = false;
}

// Unlike destroy, this keeps the camera list, so revive brings the object back with the same
// cameras.
void FlxBasic::kill() {
  alive = false;
  exists = false;
}

void FlxBasic::revive() {
  alive = true;
  exists = true;
}

std::string FlxBasic::toString() const {
  const auto* info = classInfo();
  return (info ? info->name() : std::string("FlxBasic")) + "(active: " + (active ? "true" : "false") +
         " | visible: " + (visible ? "true" : "false") + " | alive: " + (alive ? "true" : "false") +
         " | exists: " + (exists ? "true" : "false") + ")";
}

// The object's own list wins, then the override of the group being drawn, then the game's default
// cameras; without that hook the result is null.
runtime::Ref<runtime::ArrayBase> FlxBasic::getCameras() const {
  if (cameras_) return cameras_;
  if (defaultCamerasOverride) return defaultCamerasOverride;
  return FlxG::hooks.defaultCameras ? FlxG::hooks.defaultCameras() : runtime::Ref<runtime::ArrayBase>();
}

runtime::Object* FlxBasic::getCamera() const {
  auto list = getCameras();
  return list && list->length() > 0 ? list->at(0).asObject() : nullptr;
}

// A null camera stores an empty list, which is not the same as no list: getCameras returns it and
// doesn't fall back to the defaults.
void FlxBasic::setCamera(runtime::Object* camera) {
  auto list = runtime::make<runtime::Array>();
  if (camera) list->push(runtime::Dynamic(camera));
  cameras_ = list;
}

}  // namespace flixel

VORTA_REGISTER(flixel::FlxBasic, "flixel.FlxBasic", runtime::Object) {
  using flixel::FlxBasic;
  b.ctor<>()
      .field("ID", &FlxBasic::ID)
      .field("active", &FlxBasic::active)
      .field("alive", &FlxBasic::alive)
      .field("exists", &FlxBasic::exists)
      .field("visible", &FlxBasic::visible)
      .prop("camera", &FlxBasic::getCamera, &FlxBasic::setCamera)
      .prop("cameras", &FlxBasic::getCameras, &FlxBasic::setCameras)
      .method("update", &FlxBasic::update)
      .method("draw", &FlxBasic::draw)
      .method("destroy", &FlxBasic::destroy)
      .method("kill", &FlxBasic::kill)
      .method("revive", &FlxBasic::revive)
      .method("toString", [](FlxBasic& o) { return o.toString(); });
}
