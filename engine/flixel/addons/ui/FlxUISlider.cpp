/*
 * Keeps a number between two limits and ties it to a named field of an object. On a frame without
 * a drag, update reads the field into the value; during a drag it turns the pointer's place into a
 * rounded value, stores it, writes the field, runs the callback and broadcasts the event. layout
 * derives the handle's place and the label texts from the value and the limits, so it has to run
 * after either changes. The registration at the end opens the class to scripts.
 */
#include "flixel/addons/ui/FlxUISlider.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/addons/ui/WidgetInput.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

namespace {

runtime::Ref<text::FlxText> label(const std::string& text) { return runtime::make<text::FlxText>(0, 0, 0, text, 8); }

// Negative `decimals` count as 0. The text comes from the rounded number itself, so 3 with two
// decimals reads "3", not "3.00".
std::string number(double v, int decimals) {
  return runtime::Dynamic(math::FlxMath::roundDecimal(v, std::max(0, decimals))).toString();
}

}  // namespace

// Limits given the wrong way round are swapped: 10 and 0 are stored as 0 and 10. The sizes have
// lower bounds, so later divisions by width_ never meet zero.
FlxUISlider::FlxUISlider(runtime::Object* object, const std::string& varString, double x, double y, double minValue,
                         double maxValue, int width, int height, int thickness, int color, int handleColor)
    : FlxSpriteGroup(x, y),
      minValue(std::min(minValue, maxValue)),
      maxValue(std::max(minValue, maxValue)),
      varString(varString),
      object_(object),
      width_(std::max(4, width)),
      height_(std::max(2, height)),
      thickness_(std::max(1, thickness)) {
  // A fully transparent sprite over the whole width and height takes the presses, so the user need
  // not hit the thin bar or the handle itself.
  hitArea_ = runtime::make<FlxSprite>();
  hitArea_->makeGraphic(width_, height_, 0);
  body = runtime::make<FlxSprite>();
  body->loadGraphic(runtime::Dynamic(
      WidgetArt::box(width_, thickness_, static_cast<uint32_t>(color), static_cast<uint32_t>(color), false)));
  handle = runtime::make<FlxSprite>();
  handle->loadGraphic(runtime::Dynamic(WidgetArt::box(
      std::max(3, thickness_), height_, static_cast<uint32_t>(handleColor), WidgetArt::PANEL_EDGE, false)));
  nameLabel = label(varString);
  valueLabel = label("");
  // `this->` matters here: the plain names are the constructor's parameters, which may still be in
  // the wrong order.
  minLabel = label(number(this->minValue, decimals));
  maxLabel = label(number(this->maxValue, decimals));
  for (FlxSprite* part : {static_cast<FlxSprite*>(hitArea_.get()), body.get(), handle.get(),
                          static_cast<FlxSprite*>(nameLabel.get()), static_cast<FlxSprite*>(valueLabel.get()),
                          static_cast<FlxSprite*>(minLabel.get()), static_cast<FlxSprite*>(maxLabel.get())})
    add(part);
  readField();
  layout();
}

// NaN becomes the lower limit, because clamping would let it through. With a bound field that
// isn't null, a value set here lasts only until the next update without a drag, which reads the
// field again.
void FlxUISlider::setValue(double value) {
  value_ = std::isnan(value) ? minValue : std::clamp(value, minValue, maxValue);
}

// A slider without an object or field name, or whose field is null, keeps its present value.
void FlxUISlider::readField() {
  if (!object_ || varString.empty()) return;
  runtime::Dynamic v = object_->getField(varString);
  if (v.isNull()) return;
  setValue(v.toFloat());
}

void FlxUISlider::update(double elapsed) {
  FlxSpriteGroup::update(elapsed);
  // Hiding the slider ends the drag, so it doesn't resume when the slider is shown again.
  if (!visible) {
    dragging_ = false;
    return;
  }
  const auto& left = FlxG::mouse->left();
  // A drag starts only on the hit area but then goes on wherever the pointer moves, until the
  // button is let go.
  if (WidgetInput::pressedOn(*hitArea_)) {
    WidgetInput::takePress();
    dragging_ = true;
  }
  if (dragging_ && !left.pressed()) dragging_ = false;
  if (!dragging_) {
    readField();
    layout();
    return;
  }
  const double span = maxValue - minValue;
  // The pointer's distance along the bar becomes a share from 0 to 1. With x 120, width 150 and
  // limits 0.5 to 3, a pointer at 195 gives 0.5, so the value is 0.5 + 0.5 * 2.5 = 1.75.
  const double at = std::clamp((WidgetInput::pointerX(*hitArea_) - x) / width_, 0.0, 1.0);
  const double next = math::FlxMath::roundDecimal(minValue + at * span, std::max(0, decimals));
  layout();
  // A held but unmoved pointer gives the same rounded value, so nothing is written or reported
  // again.
  if (next == value_) return;
  // The callback or an event handler may drop the last other reference to this slider; `keep`
  // holds it alive until the final layout is done.
  runtime::Ref<FlxUISlider> keep(this);
  setValue(next);
  // The field is written before the callback and the event, so a handler that reads it finds the
  // new value.
  if (setVariable && object_ && !varString.empty()) object_->setField(varString, runtime::Dynamic(value_));
  runtime::invoke(callback, value_);
  broadcast(CHANGE_EVENT, this, runtime::Dynamic(value_));
  layout();
}

void FlxUISlider::layout() {
  const double span = maxValue - minValue;
  // Equal limits leave no span to divide by, so the handle then stands at the left end.
  const double at = span > 0 ? (value_ - minValue) / span : 0;
  hitArea_->setPosition(x, y);
  body->setPosition(x, y + (height_ - thickness_) / 2.0);
  handle->setPosition(x + at * width_ - handle->getWidth() / 2, y);
  nameLabel->setPosition(x + (width_ - nameLabel->getWidth()) / 2, y - nameLabel->getHeight() - 2);
  valueLabel->setText(number(value_, decimals));
  valueLabel->setPosition(x + (width_ - valueLabel->getWidth()) / 2, y + height_ + 2);
  minLabel->setText(number(minValue, decimals));
  minLabel->setPosition(x - minLabel->getWidth() / 2, y + height_ + 2);
  maxLabel->setText(number(maxValue, decimals));
  maxLabel->setPosition(x + width_ - maxLabel->getWidth() / 2, y + height_ + 2);
}

void FlxUISlider::draw() {
  sync();
  // Places and texts are worked out again here, so a value or limit changed after update still
  // shows in this frame.
  layout();
  FlxSpriteGroup::draw();
}

void FlxUISlider::destroy() {
  object_.reset();
  FlxSpriteGroup::destroy();
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUISlider, "flixel.addons.ui.FlxUISlider", flixel::group::FlxSpriteGroup) {
  using flixel::addons::ui::FlxUISlider;
  using runtime::arg;
  using runtime::Dynamic;
  // Scripts that leave arguments out get these defaults, which repeat those of the C++ constructor
  // and have to be kept equal to them.
  b.ctor<runtime::Object*, const std::string&, double, double, double, double, int, int, int, int, int>(
      arg("Object") = nullptr, arg("VarString") = "", arg("X") = 0, arg("Y") = 0, arg("MinValue") = 0,
      arg("MaxValue") = 10, arg("Width") = 100, arg("Height") = 15, arg("Thickness") = 3,
      arg("Color") = int(0xFF000000), arg("HandleColor") = int(0xFF828282));
  flixel::addons::ui::IFlxUIWidget::bind(b);
  b.constant("CHANGE_EVENT", Dynamic(FlxUISlider::CHANGE_EVENT))
      .prop("value", &FlxUISlider::getValue, &FlxUISlider::setValue)
      .field("minValue", &FlxUISlider::minValue)
      .field("maxValue", &FlxUISlider::maxValue)
      .field("decimals", &FlxUISlider::decimals)
      .field("setVariable", &FlxUISlider::setVariable)
      .field("callback", &FlxUISlider::callback)
      .field("varString", &FlxUISlider::varString)
      .field("body", &FlxUISlider::body)
      .field("handle", &FlxUISlider::handle)
      .field("nameLabel", &FlxUISlider::nameLabel)
      .field("valueLabel", &FlxUISlider::valueLabel)
      .field("minLabel", &FlxUISlider::minLabel)
      .field("maxLabel", &FlxUISlider::maxLabel)
      .prop("dragging", &FlxUISlider::dragging);
}
