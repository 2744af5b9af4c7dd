#pragma once
// A slider bound to a field of an object by name: dragging the handle writes the field
// (by reflection), runs the callback with the value and reports "change_slider"; while
// not dragged it follows the field, so changes made elsewhere show. Labels: the name
// above, the value below the middle, the limits under the ends.
#include <string>

#include "flixel/addons/ui/IFlxUIWidget.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"

namespace flixel::addons::ui {

class FlxUISlider : public group::FlxSpriteGroup, public IFlxUIWidget {
  VORTA_CLASS(FlxUISlider)

  static constexpr const char* CHANGE_EVENT = "change_slider";

  FlxUISlider(runtime::Object* object = nullptr, const std::string& varString = "", double x = 0, double y = 0,
              double minValue = 0, double maxValue = 10, int width = 100, int height = 15, int thickness = 3,
              int color = int(0xFF000000), int handleColor = int(0xFF828282));

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

  double getValue() const { return value_; }
  // Sets the value (kept within the limits) without writing the field or reporting.
  void setValue(double value);
  bool dragging() const { return dragging_; }

  double minValue = 0;
  double maxValue = 10;
  int decimals = 2;
  // Whether dragging writes the bound field.
  bool setVariable = true;
  // callback(value) while dragged.
  runtime::Dynamic callback;
  std::string varString;
  runtime::Ref<FlxSprite> body;
  runtime::Ref<FlxSprite> handle;
  runtime::Ref<text::FlxText> nameLabel;
  runtime::Ref<text::FlxText> valueLabel;
  runtime::Ref<text::FlxText> minLabel;
  runtime::Ref<text::FlxText> maxLabel;

 private:
  void readField();
  void layout();

  runtime::Ref<runtime::Object> object_;
  double value_ = 0;
  int width_, height_, thickness_;
  bool dragging_ = false;
  runtime::Ref<FlxSprite> hitArea_;
};

}  // namespace flixel::addons::ui
