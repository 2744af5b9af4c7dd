/*
 * Moves a text along with a tracked sprite after the text's own frame update, and registers the
 * class, its fields and its constructor defaults with the runtime.
 */
#include "states/editors/AttachedFlxText.h"

#include "runtime/ClassBuilder.h"

namespace states::editors {

AttachedFlxText::AttachedFlxText(double x, double y, double fieldWidth, const std::string& text, int size,
                                 bool embeddedFont)
    : FlxText(x, y, fieldWidth, text, size, embeddedFont) {}

void AttachedFlxText::update(double elapsed) {
  FlxText::update(elapsed);
  // With no sprite to track, the text keeps whatever position, angle and alpha it has, so it can
  // also be placed by hand.
  if (!sprTracker) return;
  // Set after the base update, so the tracked place overrides that step's movement.
  setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
  angle = sprTracker->angle;
  setAlpha(sprTracker->getAlpha());
}

}  // namespace states::editors

VORTA_REGISTER(states::editors::AttachedFlxText, "states.editors.AttachedFlxText", flixel::text::FlxText) {
  using runtime::arg;
  using T = states::editors::AttachedFlxText;
  b.ctor<double, double, double, std::string, int, bool>(arg("x") = 0, arg("y") = 0, arg("fieldWidth") = 0,
                                                         arg("text") = "", arg("size") = 8, arg("embeddedFont") = true)
      .field("sprTracker", &T::sprTracker)
      .field("xAdd", &T::xAdd)
      .field("yAdd", &T::yAdd)
      .method("update", [](T& t, double elapsed) { t.update(elapsed); });
}
