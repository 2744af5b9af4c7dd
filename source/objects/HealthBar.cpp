/*
 * Turns a value into a split between two coloured fills. Each update calls the value function,
 * clamps the result to the bounds, maps it to 0..100 and hands it to set_percent, which calls
 * updateBar. The fills keep the full size of the frame: updateBar only gives each a clip
 * rectangle, so that together they cover barWidth by barHeight. The other setters lead to
 * updateBar too, so barCenter is renewed with the clips. The registration at the end offers the
 * same setters to scripts.
 */
#include "objects/HealthBar.h"

#include "backend/Paths.h"
#include "flixel/math/FlxRect.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace objects {

using runtime::Dynamic;

HealthBar::HealthBar(double x, double y, const std::string& image, const runtime::Ref<runtime::Function>& fn,
                     double boundX, double boundY)
    : FlxSpriteGroup(x, y) {
  // Without a function the value reads as 0, so update has something to call.
  valueFunction = fn ? fn : runtime::makeFunction([](runtime::Args) { return Dynamic(0.0); }, 0);
  setBounds(boundX, boundY);
  const bool smooth = PlayStateLink::setting("antialiasing").truthy();
  bg = runtime::make<flixel::FlxSprite>(0, 0, backend::Paths::image(image));
  bg->antialiasing = smooth;
  // The inner area is 6 smaller than the frame both ways, twice the default barOffset of 3: a 600
  // by 20 frame gives 594 by 14. The frame must exist by now, but the fills need not:
  // regenerateClips skips null ones and updateBar returns early.
  set_barWidth(int(bg->getWidth() - 6));
  set_barHeight(int(bg->getHeight() - 6));

  leftBar = runtime::make<flixel::FlxSprite>();
  leftBar->makeGraphic(int(bg->getWidth()), int(bg->getHeight()), int(0xFFFFFFFF));
  antialiasing = smooth;
  leftBar->antialiasing = smooth;
  rightBar = runtime::make<flixel::FlxSprite>();
  rightBar->makeGraphic(int(bg->getWidth()), int(bg->getHeight()), int(0xFFFFFFFF));
  rightBar->setColor(0x000000);
  rightBar->antialiasing = smooth;

  // Members are drawn in the order they are added, so the frame goes last to cover the edges of
  // the fills.
  add(leftBar.get());
  add(rightBar.get());
  add(bg.get());
  // The first pass that finds both fills. With percent at 0 and leftToRight set, the right fill
  // takes the whole inner area.
  regenerateClips();
}

void HealthBar::setColors(int left, int right) {
  // The mask drops the alpha byte: 0xFFFF0000 becomes 0xFF0000.
  leftBar->setColor(left & 0xFFFFFF);
  rightBar->setColor(right & 0xFFFFFF);
}

// Stores the limits only; percent follows at the next update.
void HealthBar::setBounds(double min, double max) {
  bounds->setField("min", Dynamic(min));
  bounds->setField("max", Dynamic(max));
}

void HealthBar::clip(flixel::FlxSprite& bar, double x, double y, double width, double height) {
  runtime::Ref<flixel::math::FlxRect> rect(bar.getClipRect());
  if (!rect) rect = runtime::make<flixel::math::FlxRect>();
  rect->set(x, y, width, height);
  // In flixel, changed fields of a clip rectangle reach the drawn frame only when it is assigned
  // again, so a reused rectangle goes through the setter as well.
  bar.setClipRect(rect.get());
}

void HealthBar::updateBar() {
  if (!leftBar || !rightBar) return;
  // A group moved by a plain write (screenCenter, a tween) has not yet passed the move on
  // to the frame; the split must be worked out from where the frame really is.
  sync();
  // Clip rectangles are relative to their sprite, so both fills must sit exactly on the frame for
  // one set of offsets to serve them.
  leftBar->x = rightBar->x = bg->x;
  leftBar->y = rightBar->y = bg->y;
  // The left fill starts at the left edge in either direction; only its share changes. At 25
  // percent of 594 it is 148.5 wide, or 445.5 when leftToRight is off.
  const double leftSize = leftToRight ? barWidth * (percent / 100) : barWidth * (1 - percent / 100);
  clip(*leftBar, barOffset->x, barOffset->y, leftSize, barHeight);
  clip(*rightBar, barOffset->x + leftSize, barOffset->y, barWidth - leftSize, barHeight);
  // The split in the frame's own coordinates: at 50 percent, 3 + 297 = 300 past the frame's left
  // edge.
  barCenter = leftBar->x + leftSize + barOffset->x;
}

void HealthBar::regenerateClips() {
  for (flixel::FlxSprite* bar : {leftBar.get(), rightBar.get()}) {
    if (!bar) continue;
    bar->setGraphicSize(int(bg->getWidth()), int(bg->getHeight()));
    bar->updateHitbox();
    // A fresh rectangle over the whole frame is only a start; updateBar narrows it once both fills
    // exist.
    bar->setClipRect(runtime::make<flixel::math::FlxRect>(0, 0, int(bg->getWidth()), int(bg->getHeight())).get());
  }
  updateBar();
}

double HealthBar::set_percent(double value) {
  // An unchanged percent leaves the clips alone, so a new barOffset shows only after some other
  // call to updateBar.
  if (value == percent) return value;
  percent = value;
  updateBar();
  return value;
}

int HealthBar::set_barWidth(int value) {
  barWidth = value;
  regenerateClips();
  return value;
}

int HealthBar::set_barHeight(int value) {
  barHeight = value;
  regenerateClips();
  return value;
}

// Unlike set_percent this has no early return, so setting the same direction again still
// recomputes the clips.
bool HealthBar::set_leftToRight(bool value) {
  leftToRight = value;
  updateBar();
  return value;
}

void HealthBar::update(double elapsed) {
  Dynamic result = valueFunction ? valueFunction->call({}) : Dynamic();
  // With bounds 0 and 2, a result of 2.5 is cut to 2 and gives 2 * 50 = 100 percent; 0.5 gives 25.
  // A null result counts as 0 and is clamped like any other.
  double value = result.isNull() ? 0 : result.toFloat();
  Dynamic min = bounds->getField("min"), max = bounds->getField("max");
  if (!min.isNull() && min.toFloat() > value) value = min.toFloat();
  if (!max.isNull() && value > max.toFloat()) value = max.toFloat();
  const double span = max.toFloat() - min.toFloat();
  // Equal bounds leave nothing to map onto; the bar stays where it is.
  if (span != 0) set_percent((value - min.toFloat()) * (100 / span));
  FlxSpriteGroup::update(elapsed);
}

}  // namespace objects

// Writes to percent, leftToRight, barWidth and barHeight run their setters and so move the split.
// The plain fields, such as bounds and barOffset, are just stored and take effect when update or
// updateBar next reads them.
VORTA_REGISTER(objects::HealthBar, "objects.HealthBar", flixel::group::FlxSpriteGroup) {
  using objects::HealthBar;
  using runtime::Dynamic;
  b.ctor<double, double, const std::string&, const runtime::Ref<runtime::Function>&, double, double>(
       runtime::arg("x"), runtime::arg("y"), runtime::arg("image") = "healthBar",
       runtime::arg("valueFunction") = nullptr, runtime::arg("boundX") = 0, runtime::arg("boundY") = 1)
      .field("leftBar", &HealthBar::leftBar)
      .field("rightBar", &HealthBar::rightBar)
      .field("bg", &HealthBar::bg)
      .field("valueFunction", &HealthBar::valueFunction)
      .prop(
          "percent", [](HealthBar& h) { return h.percent; }, &HealthBar::set_percent)
      .field("bounds", &HealthBar::bounds)
      .prop(
          "leftToRight", [](HealthBar& h) { return h.leftToRight; }, &HealthBar::set_leftToRight)
      .field("barCenter", &HealthBar::barCenter)
      .prop(
          "barWidth", [](HealthBar& h) { return h.barWidth; }, &HealthBar::set_barWidth)
      .prop(
          "barHeight", [](HealthBar& h) { return h.barHeight; }, &HealthBar::set_barHeight)
      .field("barOffset", &HealthBar::barOffset)
      .method("setColors", &HealthBar::setColors)
      .method("setBounds", &HealthBar::setBounds)
      .method("updateBar", &HealthBar::updateBar)
      .method("regenerateClips", &HealthBar::regenerateClips)
      .method("set_percent", &HealthBar::set_percent)
      .method("set_barWidth", &HealthBar::set_barWidth)
      .method("set_barHeight", &HealthBar::set_barHeight)
      .method("set_leftToRight", &HealthBar::set_leftToRight);
}
