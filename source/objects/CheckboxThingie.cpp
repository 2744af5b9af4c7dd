/*
 * Moves a check box between two still pictures by way of two short animations. set_daValue()
 * starts a transition, and the controller's finish call-back leads to animationFinished(), which
 * puts up the matching still picture. The current animation's name is the only record of where the
 * box is in that cycle.
 */
#include "objects/CheckboxThingie.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "runtime/ClassBuilder.h"

namespace objects {

CheckboxThingie::CheckboxThingie(double x, double y, bool checked) : flixel::FlxSprite(x, y) {
  using Frames = flixel::graphics::frames::FlxFramesCollection;
  if (auto* frames = backend::Paths::getSparrowAtlas("checkboxanim").as<Frames>())
    setFrames(runtime::Ref<Frames>(frames));
  animation->addByPrefix("unchecked", "checkbox0", 24, false);
  animation->addByPrefix("unchecking", "checkbox anim reverse", 24, false);
  // The trailing 0 keeps this prefix from also matching the frames of "checkbox anim reverse".
  animation->addByPrefix("checking", "checkbox anim0", 24, false);
  animation->addByPrefix("checked", "checkbox finish", 24, false);
  antialiasing = backend::ClientPrefs::smoothing();
  setGraphicSize(static_cast<int>(0.9 * getWidth()));
  // Comes before the first picture is chosen, because updateHitbox() writes offset itself and
  // would undo the values from playWithOffset().
  updateHitbox();
  // Puts up the still picture directly, so a new box does not animate. set_daValue() below then
  // finds the wanted state on show and only stores the value.
  animationFinished(checked ? "checking" : "unchecking");
  // The controller holds the call-back; a plain pointer back to the box avoids a cycle.
  animation->finishCallback = [this](const std::string& name) { animationFinished(name); };
  set_daValue(checked);
}

void CheckboxThingie::update(double elapsed) {
  // Without a tracker the box stays where it was put. With one, a label at 200, 100 places it at
  // 70, 130 before the extra offsets.
  if (sprTracker) {
    setPosition(sprTracker->x - 130 + offsetX, sprTracker->y + 30 + offsetY);
    if (copyAlpha) setAlpha(sprTracker->getAlpha());
  }
  flixel::FlxSprite::update(elapsed);
}

bool CheckboxThingie::set_daValue(bool value) {
  const std::string current = animation->getName();
  // Writing what the box already shows, or is moving towards, restarts nothing.
  if (value && current != "checked" && current != "checking")
    playWithOffset("checking", 34, 25);
  else if (!value && current != "unchecked" && current != "unchecking")
    playWithOffset("unchecking", 25, 28);
  daValue = value;
  return value;
}

void CheckboxThingie::animationFinished(const std::string& name) {
  if (name == "checking")
    playWithOffset("checked", 3, 12);
  else if (name == "unchecking")
    playWithOffset("unchecked", 0, 2);
}

// The pictures need different offsets to line up, so animation and offset are changed together.
void CheckboxThingie::playWithOffset(const std::string& name, double ox, double oy) {
  animation->play(name, true);
  offset->set(ox, oy);
}

}  // namespace objects

VORTA_REGISTER(objects::CheckboxThingie, "objects.CheckboxThingie", flixel::FlxSprite) {
  using objects::CheckboxThingie;
  b.ctor<double, double, bool>(runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("checked") = false)
      .field("sprTracker", &CheckboxThingie::sprTracker)
      .prop(
          "daValue", [](CheckboxThingie& c) { return c.daValue; }, &CheckboxThingie::set_daValue)
      .field("copyAlpha", &CheckboxThingie::copyAlpha)
      .field("offsetX", &CheckboxThingie::offsetX)
      .field("offsetY", &CheckboxThingie::offsetY)
      .method("set_daValue", &CheckboxThingie::set_daValue)
      .method("animationFinished", &CheckboxThingie::animationFinished)
      .method("update", [](CheckboxThingie& c, double elapsed) { c.update(elapsed); });
}
