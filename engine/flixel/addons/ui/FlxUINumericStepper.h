#pragma once
// A number with a text field and two buttons: + adds the step, - takes it away, and a
// typed number takes effect as it is typed. The value always lies within [min, max] and
// is rounded to `decimals` places. Every change made by the user reports
// "change_numeric_stepper" with the value; setting `value` from code reports nothing.
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/IFlxUIWidget.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/ui/FlxButton.h"

namespace flixel::addons::ui {

class FlxUINumericStepper : public group::FlxSpriteGroup, public IFlxUIWidget {
  VORTA_CLASS(FlxUINumericStepper)

  static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";
  static constexpr int STACK_VERTICAL = 0;
  static constexpr int STACK_HORIZONTAL = 1;

  FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0, double min = -999,
                      double max = 999, int decimals = 0, int stack = STACK_HORIZONTAL, bool isPercent = false);

  void destroy() override;

  double getValue() const { return value_; }
  void setValue(double value);
  double getMin() const { return min_; }
  void setMin(double min);
  double getMax() const { return max_; }
  void setMax(double max);
  int getDecimals() const { return decimals_; }
  void setDecimals(int decimals);
  // The value as the field shows it.
  std::string displayText() const;

  double stepSize = 1;
  bool isPercent = false;
  runtime::Ref<FlxUIInputText> text_field;
  runtime::Ref<flixel::ui::FlxButton> button_plus;
  runtime::Ref<flixel::ui::FlxButton> button_minus;

 private:
  double fit(double value) const;
  void step(double direction);
  void typed(const std::string& text, const std::string& action);
  void userChanged(double value);

  double value_ = 0;
  double min_ = -999;
  double max_ = 999;
  int decimals_ = 0;
};

}  // namespace flixel::addons::ui
