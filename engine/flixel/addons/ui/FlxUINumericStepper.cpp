/*
 * Keeps a number within a range and lets the user change it by typing or with two arrow buttons.
 * Typing arrives in typed and a button press in step; both go through userChanged, which fits the
 * value and broadcasts it, while setValue fits it silently and rewrites the field. value_ is the
 * truth, and the field's text may differ from it while the user is typing. The parts call back
 * through plain pointers to the stepper, so destroy has to cut them off.
 */
#include "flixel/addons/ui/FlxUINumericStepper.h"

#include <cmath>

#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/math/FlxMath.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

namespace flixel::addons::ui {

namespace {

constexpr int kFieldWidth = 30;
constexpr int kButtonSize = 13;

runtime::Ref<flixel::ui::FlxButton> arrowButton(WidgetArt::Arrow direction, const runtime::Dynamic& onClick) {
  auto button = runtime::make<flixel::ui::FlxButton>(0, 0, "", onClick);
  button->loadGraphic(runtime::Dynamic(WidgetArt::arrowButton(kButtonSize, kButtonSize, direction)), true, kButtonSize,
                      kButtonSize);
  button->setStatus(flixel::ui::FlxButton::NORMAL);
  return button;
}

}  // namespace

FlxUINumericStepper::FlxUINumericStepper(double x, double y, double stepSize, double defaultValue, double min,
                                         double max, int decimals, int stack, bool isPercent)
    : FlxSpriteGroup(x, y), stepSize(stepSize), isPercent(isPercent), min_(min), max_(max), decimals_(decimals) {
  // A range given backwards, such as 10 to 0, is turned round, because std::clamp needs its lower
  // bound first.
  if (max_ < min_) std::swap(min_, max_);
  text_field = runtime::make<FlxUIInputText>(0, 0, kFieldWidth, "", 8);
  text_field->broadcastToFlxUI = false;  // the stepper reports for its field
  text_field->callback = runtime::Dynamic(runtime::makeFunction([this](runtime::Args a) {
    typed(a.size() > 0 ? a[0].toString() : std::string(), a.size() > 1 ? a[1].toString() : std::string());
    return runtime::Dynamic();
  }));
  text_field->focusLost = runtime::Dynamic(runtime::makeFunction([this](runtime::Args) {
    // Replaces the typed text with the value really held: 5000 typed under a maximum of 999
    // becomes 999 once the focus is gone.
    text_field->setInputText(displayText());
    return runtime::Dynamic();
  }));
  button_plus = arrowButton(WidgetArt::Arrow::Up, runtime::Dynamic(runtime::makeFunction([this](runtime::Args) {
                              step(1);
                              return runtime::Dynamic();
                            })));
  button_minus = arrowButton(WidgetArt::Arrow::Down, runtime::Dynamic(runtime::makeFunction([this](runtime::Args) {
                               step(-1);
                               return runtime::Dynamic();
                             })));
  const double fieldHeight = text_field->getHeight();
  // Stacked, both buttons stand at x = 31 with the minus 13 lower; side by side they stand at x =
  // 31 and 45, centred on the field's height.
  if (stack == STACK_VERTICAL) {
    button_plus->setPosition(kFieldWidth + 1, 0);
    button_minus->setPosition(kFieldWidth + 1, kButtonSize);
  } else {
    button_plus->setPosition(kFieldWidth + 1, (fieldHeight - kButtonSize) / 2);
    button_minus->setPosition(kFieldWidth + 2 + kButtonSize, (fieldHeight - kButtonSize) / 2);
  }
  add(text_field.get());
  add(button_plus.get());
  add(button_minus.get());
  // Comes last because it writes into the text field. The default is fitted to the range like any
  // other value.
  setValue(defaultValue);
}

void FlxUINumericStepper::destroy() {
  // The parts' callbacks point back at this stepper.
  if (text_field) text_field->callback = text_field->focusLost = runtime::Dynamic();
  if (button_plus) button_plus->onClick = runtime::Dynamic();
  if (button_minus) button_minus->onClick = runtime::Dynamic();
  FlxSpriteGroup::destroy();
}

double FlxUINumericStepper::fit(double value) const {
  // NaN would pass through std::clamp unchanged, since comparisons with it are false, so it
  // becomes the minimum here.
  if (std::isnan(value)) value = min_;
  value = std::clamp(value, min_, max_);
  // The number of decimals applies to the stored value: with one decimal, 2.37 is kept as 2.4.
  return math::FlxMath::roundDecimal(value, std::max(0, decimals_));
}

// A percent stepper stores the fraction and shows a hundred times as much, so 0.25 reads as 25
// with a percent sign.
std::string FlxUINumericStepper::displayText() const {
  if (isPercent)
    return runtime::Dynamic(math::FlxMath::roundDecimal(value_ * 100, std::max(0, decimals_))).toString() + "%";
  return runtime::Dynamic(value_).toString();
}

// Sends no event, so code can load a value into the stepper without setting off its own listeners.
void FlxUINumericStepper::setValue(double value) {
  value_ = fit(value);
  text_field->setInputText(displayText());
}

void FlxUINumericStepper::setMin(double min) {
  // A minimum above the maximum stops at the maximum, which narrows the range to one value instead
  // of reversing it.
  min_ = std::min(min, max_);
  // Fits the current value again, as it may now lie outside the range; this too is silent.
  setValue(value_);
}

void FlxUINumericStepper::setMax(double max) {
  max_ = std::max(max, min_);
  setValue(value_);
}

void FlxUINumericStepper::setDecimals(int decimals) {
  decimals_ = std::max(0, decimals);
  setValue(value_);
}

void FlxUINumericStepper::step(double direction) {
  // From 9.5 with a step of 1 and a maximum of 10 the value becomes 10. A press at the limit still
  // broadcasts, though the value stays the same.
  userChanged(value_ + direction * stepSize);
  text_field->setInputText(displayText());
}

void FlxUINumericStepper::typed(const std::string& text, const std::string& action) {
  // The value was already taken over while the text was typed, so Enter only tidies the display
  // and sends no change event.
  if (action == FlxInputText::ENTER_ACTION) {
    text_field->setInputText(displayText());
    return;
  }
  std::string number = text;
  // The sign is part of the displayed text, so it is cut off before parsing: 50 with a percent
  // sign is read as 50 and stored as 0.5.
  if (isPercent && !number.empty() && number.back() == '%') number.pop_back();
  double parsed = runtime::Std::parseFloat(number);
  if (std::isnan(parsed)) return;  // an unfinished entry ("", "-", ".") waits for more
  // What is typed stays as typed until the field loses the focus.
  userChanged(isPercent ? parsed / 100 : parsed);
}

// The path for changes made by the user. It leaves the field's text alone, so typing is not
// overwritten halfway, and it holds a reference in case a listener releases the stepper.
void FlxUINumericStepper::userChanged(double value) {
  runtime::Ref<FlxUINumericStepper> keep(this);
  value_ = fit(value);
  broadcast(CHANGE_EVENT, this, runtime::Dynamic(value_));
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUINumericStepper, "flixel.addons.ui.FlxUINumericStepper",
               flixel::group::FlxSpriteGroup) {
  using flixel::addons::ui::FlxUINumericStepper;
  using runtime::arg;
  using runtime::Dynamic;
  // The custom text field and buttons are not taken: the stepper's own are used.
  b.ctor(
      [](double x, double y, double step, double value, double min, double max, int decimals, int stack, const Dynamic&,
         const Dynamic&, const Dynamic&, bool isPercent) {
        return runtime::make<FlxUINumericStepper>(x, y, step, value, min, max, decimals, stack, isPercent);
      },
      arg("X") = 0, arg("Y") = 0, arg("StepSize") = 1, arg("DefaultValue") = 0, arg("Min") = -999, arg("Max") = 999,
      arg("Decimals") = 0, arg("Stack") = FlxUINumericStepper::STACK_HORIZONTAL, arg("TextField") = nullptr,
      arg("ButtonPlus") = nullptr, arg("ButtonMinus") = nullptr, arg("IsPercent") = false);
  flixel::addons::ui::IFlxUIWidget::bind(b);
  b.constant("CHANGE_EVENT", Dynamic(FlxUINumericStepper::CHANGE_EVENT))
      .constant("STACK_VERTICAL", FlxUINumericStepper::STACK_VERTICAL)
      .constant("STACK_HORIZONTAL", FlxUINumericStepper::STACK_HORIZONTAL)
      .prop("value", &FlxUINumericStepper::getValue, &FlxUINumericStepper::setValue)
      .prop("min", &FlxUINumericStepper::getMin, &FlxUINumericStepper::setMin)
      .prop("max", &FlxUINumericStepper::getMax, &FlxUINumericStepper::setMax)
      .prop("decimals", &FlxUINumericStepper::getDecimals, &FlxUINumericStepper::setDecimals)
      .field("stepSize", &FlxUINumericStepper::stepSize)
      .field("isPercent", &FlxUINumericStepper::isPercent)
      .field("text_field", &FlxUINumericStepper::text_field)
      .field("button_plus", &FlxUINumericStepper::button_plus)
      .field("button_minus", &FlxUINumericStepper::button_minus);
}
