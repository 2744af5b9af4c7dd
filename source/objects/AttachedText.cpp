/*
 * Places a line of Alphabet text beside a tracker on every update and can copy its visibility and
 * alpha. The constructor starts the text at (0, 0), and it stays put until a tracker is set. The
 * tracker's values are applied before the base update runs, so Alphabet works with this frame's
 * position.
 */
#include "objects/AttachedText.h"

#include "runtime/ClassBuilder.h"

namespace objects {

AttachedText::AttachedText(const std::string& text, double offsetX, double offsetY, bool bold, double scale)
    : Alphabet(0, 0, text, bold), offsetX(offsetX), offsetY(offsetY) {
  // Goes through the setter so that the letters already built from the text are scaled too.
  setScale(scale);
  isMenuItem = false;
}

void AttachedText::update(double elapsed) {
  if (sprTracker) {
    setPosition(sprTracker->x + offsetX, sprTracker->y + offsetY);
    if (copyVisible) visible = sprTracker->visible;
    if (copyAlpha) setAlpha(sprTracker->getAlpha());
  }
  Alphabet::update(elapsed);
}

}  // namespace objects

VORTA_REGISTER(objects::AttachedText, "objects.AttachedText", objects::Alphabet) {
  using objects::AttachedText;
  b.ctor<const std::string&, double, double, bool, double>(runtime::arg("text") = "", runtime::arg("offsetX") = 0,
                                                           runtime::arg("offsetY") = 0, runtime::arg("bold") = false,
                                                           runtime::arg("scale") = 1)
      .field("offsetX", &AttachedText::offsetX)
      .field("offsetY", &AttachedText::offsetY)
      .field("sprTracker", &AttachedText::sprTracker)
      .field("copyVisible", &AttachedText::copyVisible)
      .field("copyAlpha", &AttachedText::copyAlpha)
      .method("update", [](AttachedText& s, double elapsed) { s.update(elapsed); });
}
