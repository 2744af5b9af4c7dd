/*
 * Builds a background sprite that is either animated or a still picture. An array of names selects
 * the sheet branch, where each name serves as both animation name and frame prefix; anything else
 * selects the picture branch. The first name is kept in idleAnim, which dance later replays.
 */
#include "objects/BGSprite.h"

#include "backend/Paths.h"
#include "objects/PlayStateLink.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace objects {

using runtime::Dynamic;

BGSprite::BGSprite(const Dynamic& image, double x, double y, double scrollX, double scrollY, const Dynamic& animArray,
                   bool loop)
    : FlxSprite(x, y) {
  if (auto* names = animArray.as<runtime::ArrayBase>()) {
    Dynamic frames = backend::Paths::getSparrowAtlas(image.isNull() ? "" : image.toString());
    if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
      setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
    for (int i = 0; i < names->length(); ++i) {
      std::string name = names->at(i).toString();
      animation->addByPrefix(name, name, 24, loop);
      // With names "a" and "b", "a" becomes the idle and starts playing, while "b" is only added.
      // An empty array leaves idleAnim null.
      if (idleAnim.isNull()) {
        idleAnim = Dynamic(name);
        animation->play(name);
      }
    }
  } else {
    if (!image.isNull()) loadGraphic(backend::Paths::image(image.toString()));
    // Nothing here needs animating, and Flixel groups skip the update of inactive members.
    active = false;
  }
  scrollFactor->set(scrollX, scrollY);
  antialiasing = PlayStateLink::setting("antialiasing").truthy();
}

void BGSprite::dance(bool forceplay) {
  // Does nothing for a still picture; without forceplay, an idle already running is not restarted.
  if (!idleAnim.isNull()) animation->play(idleAnim.toString(), forceplay);
}

}  // namespace objects

VORTA_REGISTER(objects::BGSprite, "objects.BGSprite", flixel::FlxSprite) {
  using objects::BGSprite;
  using runtime::Dynamic;
  b.ctor<const Dynamic&, double, double, double, double, const Dynamic&, bool>(
       runtime::arg("image"), runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("scrollX") = 1,
       runtime::arg("scrollY") = 1, runtime::arg("animArray") = nullptr, runtime::arg("loop") = false)
      .field("idleAnim", &BGSprite::idleAnim)
      .method("dance", [](BGSprite& s, bool force) { s.dance(force); });
}
