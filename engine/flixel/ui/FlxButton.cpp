/*
 * Runs a push button as a small state machine: update() turns pointer input into one of three
 * looks and calls onClick on release. The look picks both the picture frame and the label's offset
 * and alpha. The label belongs to no group, so the button itself positions, draws and destroys it.
 */
#include "flixel/ui/FlxButton.h"

#include "flixel/FlxG.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/addons/ui/WidgetInput.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/ClassBuilder.h"

namespace flixel::ui {

using addons::ui::WidgetArt;
using addons::ui::WidgetInput;

FlxButton::FlxButton(double x, double y, const std::string& text, const runtime::Dynamic& onClick)
    : FlxSprite(x, y), onClick(onClick) {
  loadGraphic(runtime::Dynamic(WidgetArt::buttonStates(DEFAULT_WIDTH, DEFAULT_HEIGHT)), true, DEFAULT_WIDTH,
              DEFAULT_HEIGHT);
  label = runtime::make<text::FlxText>(x, y, DEFAULT_WIDTH, text, 8);
  label->setColor(static_cast<int>(WidgetArt::INK & 0xFFFFFF));
  label->setAlignment("center");
  // Both lists are indexed by status: normal, highlight, pressed. The pressed label sits one pixel
  // lower, so it seems to move with the button.
  labelOffsets->items = {math::FlxPoint::get(-1, 3), math::FlxPoint::get(-1, 3), math::FlxPoint::get(0, 4)};
  labelAlphas->items = {0.8, 1.0, 0.5};
  setStatus(NORMAL);
}

void FlxButton::setText(const std::string& text) {
  if (label) label->setText(text);
}

void FlxButton::setStatus(int status) {
  // An unknown status falls back to NORMAL, so 7 becomes 0.
  status_ = status < NORMAL || status > PRESSED ? NORMAL : status;
  // A replacement picture with fewer than three frames keeps the frame it shows.
  if (numFrames() >= 3) showFrameIndex(status_);
}

void FlxButton::update(double elapsed) {
  FlxSprite::update(elapsed);
  if (!visible) return;
  const auto& left = FlxG::mouse->left();
  if (WidgetInput::pressedOn(*this)) {
    WidgetInput::takePress();
    pressedHere_ = true;
  }
  const bool over = WidgetInput::hovering(*this);
  if (pressedHere_ && left.justReleased()) {
    pressedHere_ = false;
    // The look and the press flag are settled before the callback, which may itself change the
    // button; returning afterwards leaves such changes alone.
    setStatus(over ? HIGHLIGHT : NORMAL);
    if (over) runtime::invoke(onClick);
    return;
  }
  // Drops a press whose release was not seen, for instance because the button was hidden then and
  // update() returned early.
  if (!left.pressed()) pressedHere_ = false;
  // Dragging off the button shows NORMAL but keeps the press, so coming back shows PRESSED again.
  setStatus(pressedHere_ && over ? PRESSED : over ? HIGHLIGHT : NORMAL);
}

// A list too short for the status means no shift and full alpha. Otherwise the alphas multiply: a
// button at 0.5 in the normal look gives 0.5 * 0.8 = 0.4.
void FlxButton::updateLabelPosition() {
  if (!label) return;
  math::FlxPoint* shift = status_ < labelOffsets->length() ? labelOffsets->items[status_].get() : nullptr;
  label->x = x + (shift ? shift->x : 0);
  label->y = y + (shift ? shift->y : 0);
  label->scrollFactor->set(scrollFactor->x, scrollFactor->y);
  label->setCameras(hasOwnCameras() ? getCameras() : nullptr);
  const double labelAlpha = status_ < labelAlphas->length() ? labelAlphas->items[status_] : 1;
  label->setAlpha(getAlpha() * labelAlpha);
}

void FlxButton::draw() {
  FlxSprite::draw();
  if (!label || !label->visible || !label->exists) return;
  // Done at draw time, so moves made since the last update carry the label along.
  updateLabelPosition();
  label->draw();
}

void FlxButton::destroy() {
  if (label) label->destroy();
  FlxSprite::destroy();
}

}  // namespace flixel::ui

// Text and status are registered with their setters, so a status written by name is range-checked
// too.
VORTA_REGISTER(flixel::ui::FlxButton, "flixel.ui.FlxButton", flixel::FlxSprite) {
  using flixel::ui::FlxButton;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<double, double, const std::string&, const Dynamic&>(arg("X") = 0, arg("Y") = 0, arg("Text") = "",
                                                             arg("OnClick") = nullptr)
      .constant("NORMAL", FlxButton::NORMAL)
      .constant("HIGHLIGHT", FlxButton::HIGHLIGHT)
      .constant("PRESSED", FlxButton::PRESSED)
      .field("label", &FlxButton::label)
      .field("labelOffsets", &FlxButton::labelOffsets)
      .field("labelAlphas", &FlxButton::labelAlphas)
      .field("onClick", &FlxButton::onClick)
      .prop("text", &FlxButton::getText, &FlxButton::setText)
      .prop("status", &FlxButton::getStatus, &FlxButton::setStatus);
}
