/*
 * Paints a circle into a bitmap owned by one sprite, measuring for each pixel how much of it the
 * outline and the fill cover. Setters only store a value and raise a dirty flag, and the next draw
 * repaints once before the sprite is shown. Scripts reach the same setters through properties,
 * with thickness and colour of the outline bundled in one object.
 */
#include "flixel/addons/display/shapes/FlxShapeCircle.h"

#include <algorithm>
#include <cmath>

#include "openfl/render/Pixel.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::display::shapes {

using openfl::render::Pixel;

namespace {
// Samples per pixel side for the smoothed edge.
constexpr int kSamples = 4;
// Largest picture side (a script can ask for any radius).
constexpr double kMaxSide = 4096;
}  // namespace

FlxShapeCircle::FlxShapeCircle(double x, double y, double radius, double lineThickness, int lineColor, int fillColor)
    : FlxSprite(x, y),
      radius_(std::max(0.0, radius)),
      lineThickness_(std::max(0.0, lineThickness)),
      lineColor_(lineColor),
      fillColor_(fillColor) {
  // Painting here gives the sprite its size and pixels at once, so they can be read before the
  // first draw.
  redraw();
}

// Until the next draw() or redraw() the sprite keeps its old picture and frame size. Several
// changes in one frame therefore cost one repaint. Negative values become 0.
void FlxShapeCircle::setRadius(double r) {
  radius_ = std::max(0.0, r);
  shapeDirty_ = true;
}

void FlxShapeCircle::setLineThickness(double t) {
  lineThickness_ = std::max(0.0, t);
  shapeDirty_ = true;
}

void FlxShapeCircle::setLineColor(int c) {
  lineColor_ = c;
  shapeDirty_ = true;
}

void FlxShapeCircle::setFillColor(int c) {
  fillColor_ = c;
  shapeDirty_ = true;
}

void FlxShapeCircle::draw() {
  if (shapeDirty_) redraw();
  FlxSprite::draw();
}

void FlxShapeCircle::redraw() {
  shapeDirty_ = false;
  // Radius 10 with thickness 2 gives 22 pixels. The cap is applied while the value is still a
  // double, so a huge radius cannot overflow the int, and a radius of 0 still yields a 1x1
  // picture.
  const int side = std::max(1, int(std::min(kMaxSide, std::ceil(radius_ * 2 + lineThickness_))));
  // The picture belongs to this shape alone; it is painted in place.
  makeGraphic(side, side, 0, true);
  openfl::display::BitmapData* bitmap = getPixels();
  if (!bitmap) return;
  const double centre = std::ceil(side / 2.0);
  const double half = lineThickness_ / 2;
  // The outline straddles the radius: radius 10 and thickness 2 cover distances 9 to 11. A line
  // thicker than the diameter has its inner edge held at 0.
  const double inner = std::max(0.0, radius_ - half), outer = radius_ + half;
  const uint32_t fill = Pixel::fromARGB(uint32_t(fillColor_)), line = Pixel::fromARGB(uint32_t(lineColor_));
  uint32_t* px = bitmap->mutablePixels();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      int inFill = 0, inLine = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes, measured from
          // the circle's centre.
          const double dx = x + (sx + 0.5) / kSamples - centre, dy = y + (sy + 0.5) / kSamples - centre;
          const double d = std::sqrt(dx * dx + dy * dy);
          // A sample counts for the line or for the fill, never both. With an outline the fill
          // stops at its inner edge, without one it runs up to the radius.
          if (lineThickness_ > 0 && d >= inner && d <= outer)
            ++inLine;
          else if (d < (lineThickness_ > 0 ? inner : radius_))
            ++inFill;
        }
      // Scales all four channels by n / 16, rounded to nearest: 255 with 8 of 16 samples gives
      // (2040 + 8) / 16 = 128.
      auto scaled = [](uint32_t p, int n) {
        auto c = [&](uint32_t v) { return (v * uint32_t(n) + kSamples * kSamples / 2) / (kSamples * kSamples); };
        return Pixel::pack(c(Pixel::red(p)), c(Pixel::green(p)), c(Pixel::blue(p)), c(Pixel::alpha(p)));
      };
      px[size_t(y) * side + x] = Pixel::over(scaled(line, inLine), scaled(fill, inFill));
    }
  }
}

}  // namespace flixel::addons::display::shapes

VORTA_REGISTER(flixel::addons::display::shapes::FlxShapeCircle, "flixel.addons.display.shapes.FlxShapeCircle",
               flixel::FlxSprite) {
  using flixel::addons::display::shapes::FlxShapeCircle;
  using runtime::Dynamic;
  // new FlxShapeCircle(x, y, radius, lineStyle {thickness, color}, fillColor)
  b.ctor(
       [](double x, double y, double radius, const Dynamic& lineStyle, int fillColor) {
         const double thickness = lineStyle.isNull() ? 0 : lineStyle.get("thickness").toFloat();
         const Dynamic lineColor = lineStyle.isNull() ? Dynamic() : lineStyle.get("color");
         return new FlxShapeCircle(x, y, radius, thickness, lineColor.isNull() ? int(0xFF000000) : lineColor.toInt(),
                                   fillColor);
       },
       runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("radius") = 1, runtime::arg("lineStyle") = nullptr,
       runtime::arg("fillColor") = 0xFFFFFFFF)
      .prop("radius", &FlxShapeCircle::getRadius, &FlxShapeCircle::setRadius)
      .prop("fillColor", &FlxShapeCircle::getFillColor,
            [](FlxShapeCircle& s, double c) { s.setFillColor(int(int64_t(c))); })
      .prop(
          "lineStyle",
          [](FlxShapeCircle& s) {
            // Each read builds a new object, so changing a field on it leaves the shape as it was;
            // a script has to assign lineStyle again.
            auto style = runtime::make<runtime::Anon>();
            style->setField("thickness", Dynamic(s.getLineThickness()));
            style->setField("color", Dynamic(s.getLineColor()));
            return Dynamic(style);
          },
          [](FlxShapeCircle& s, const Dynamic& style) {
            if (style.isNull()) return;
            s.setLineThickness(style.get("thickness").toFloat());
            // A colour such as 0xFFFFFFFF arrives as 4294967295, too large for an int. Going
            // through int64 keeps its 32 bits. A style without a colour keeps the current one.
            if (!style.get("color").isNull()) s.setLineColor(int(int64_t(style.get("color").toFloat())));
          })
      .method("redraw", &FlxShapeCircle::redraw);
}
