#pragma once
// A sprite showing a filled circle with an optional outline: a square picture of
// 2 * radius + line thickness pixels, the circle centred in it, edges smoothed. The
// picture is drawn again whenever radius, line style or fill colour change.
#include "flixel/FlxSprite.h"

namespace flixel::addons::display::shapes {

class FlxShapeCircle : public FlxSprite {
  VORTA_CLASS(FlxShapeCircle)

  // lineColor and fillColor are straight ARGB words; thickness 0 draws no outline.
  FlxShapeCircle(double x = 0, double y = 0, double radius = 1, double lineThickness = 0,
                 int lineColor = int(0xFF000000), int fillColor = int(0xFFFFFFFF));

  void draw() override;

  double getRadius() const { return radius_; }
  void setRadius(double r);
  double getLineThickness() const { return lineThickness_; }
  void setLineThickness(double t);
  int getLineColor() const { return lineColor_; }
  void setLineColor(int c);
  int getFillColor() const { return fillColor_; }
  void setFillColor(int c);
  // Paints the picture now (done before drawing when something changed).
  void redraw();

 private:
  double radius_;
  double lineThickness_;
  int lineColor_;
  int fillColor_;
  bool shapeDirty_ = true;
};

}  // namespace flixel::addons::display::shapes
