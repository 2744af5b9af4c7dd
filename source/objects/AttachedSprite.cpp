/*
 * Builds a sprite from a sheet with one animation, from a plain picture, or with no graphic, then
 * ties it to a tracker. Each update runs the sprite's own update and afterwards copies the
 * tracker's state over it. Position and scroll factor are copied whenever there is a tracker;
 * angle, alpha and visibility depend on their switches. Without a tracker the sprite keeps its own
 * values.
 */
#include "objects/AttachedSprite.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "runtime/ClassBuilder.h"

namespace objects {

using runtime::Dynamic;

AttachedSprite::AttachedSprite(const Dynamic& file, const Dynamic& anim, const Dynamic& library, bool loop)
    : FlxSprite(0, 0) {
  const std::string libraryName = library.isNull() ? std::string() : library.toString();
  backend::Paths::Optional lib;
  if (!library.isNull()) lib = libraryName;
  if (!anim.isNull()) {
    Dynamic frames = backend::Paths::getSparrowAtlas(file.isNull() ? "" : file.toString(), lib);
    if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
      setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
    // The prefix is looked up among the sprite's current frames, so the sheet must be set before
    // this; it plays at 24 frames per second.
    animation->addByPrefix("idle", anim.toString(), 24, loop);
    animation->play("idle");
  } else if (!file.isNull()) {
    loadGraphic(backend::Paths::image(file.toString()));
  }
  antialiasing = backend::ClientPrefs::smoothing();
  // Stays fixed on screen until an update with a tracker replaces these zeros.
  scrollFactor->set(0, 0);
}

void AttachedSprite::update(double elapsed) {
  FlxSprite::update(elapsed);
  if (!sprTracker) return;
  setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
  scrollFactor->set(sprTracker->scrollFactor->x, sprTracker->scrollFactor->y);
  if (copyAngle) angle = sprTracker->angle + angleAdd;
  // Tracker alpha 0.5 with alphaMult 0.6 gives 0.3, computed afresh each time, so it does not fade
  // further from frame to frame.
  if (copyAlpha) setAlpha(sprTracker->getAlpha() * alphaMult);
  if (copyVisible) visible = sprTracker->visible;
}

}  // namespace objects

VORTA_REGISTER(objects::AttachedSprite, "objects.AttachedSprite", flixel::FlxSprite) {
  using objects::AttachedSprite;
  b.ctor<const runtime::Dynamic&, const runtime::Dynamic&, const runtime::Dynamic&, bool>(
       runtime::arg("file") = nullptr, runtime::arg("anim") = nullptr, runtime::arg("library") = nullptr,
       runtime::arg("loop") = false)
      .field("sprTracker", &AttachedSprite::sprTracker)
      .field("xAdd", &AttachedSprite::xAdd)
      .field("yAdd", &AttachedSprite::yAdd)
      .field("angleAdd", &AttachedSprite::angleAdd)
      .field("alphaMult", &AttachedSprite::alphaMult)
      .field("copyAngle", &AttachedSprite::copyAngle)
      .field("copyAlpha", &AttachedSprite::copyAlpha)
      .field("copyVisible", &AttachedSprite::copyVisible)
      .method("update", [](AttachedSprite& s, double elapsed) { s.update(elapsed); });
}
