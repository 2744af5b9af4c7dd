/*
 * Builds a check box out of three group members and turns a press on it into a new state, a
 * callback and an event. The constructor places box, mark and label before adding them to the
 * group, update handles the press, and draw works out the mark's visibility again from the state.
 * checked_ holds the truth, and the mark's visible flag merely follows it.
 */
#include "flixel/addons/ui/FlxUICheckBox.h"

#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/addons/ui/WidgetInput.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

FlxUICheckBox::FlxUICheckBox(double x, double y, const runtime::Dynamic& boxGraphic,
                             const runtime::Dynamic& checkGraphic, const std::string& label, int labelWidth,
                             const runtime::Dynamic& params, const runtime::Dynamic& callback)
    : FlxSpriteGroup(x, y), callback(callback) {
  this->params = params;
  box = runtime::make<FlxSprite>();
  if (boxGraphic.isNull())
    box->loadGraphic(runtime::Dynamic(WidgetArt::box(BOX_SIZE, BOX_SIZE, WidgetArt::FIELD, WidgetArt::FACE_EDGE)));
  else
    box->loadGraphic(boxGraphic);
  mark = runtime::make<FlxSprite>();
  if (checkGraphic.isNull())
    mark->loadGraphic(runtime::Dynamic(WidgetArt::checkMark(BOX_SIZE)));
  else
    mark->loadGraphic(checkGraphic);
  // Centred while both sprites still stand at the origin: a mark 10 wide in a box 16 wide gets x =
  // 3.
  mark->x = (box->getWidth() - mark->getWidth()) / 2;
  mark->y = (box->getHeight() - mark->getHeight()) / 2;
  label_ = runtime::make<text::FlxText>(box->getWidth() + 4, 0, labelWidth, label, 8);
  label_->setWordWrap(true);
  // The first line of the label stands level with the middle of the box.
  label_->y = (box->getHeight() - 12) / 2;
  add(box.get());
  add(mark.get());
  add(label_.get());
  setChecked(false);
}

void FlxUICheckBox::setChecked(bool on) {
  checked_ = on;
  // A box checked while the group is hidden must not show a lone mark.
  mark->visible = on && visible;
}

void FlxUICheckBox::update(double elapsed) {
  FlxSpriteGroup::update(elapsed);
  if (!visible || !(WidgetInput::pressedOn(*box) || WidgetInput::pressedOn(*label_))) return;
  WidgetInput::takePress();
  // The callback or a listener may let go of this box; the local reference keeps it alive until
  // the broadcast has returned.
  runtime::Ref<FlxUICheckBox> keep(this);
  setChecked(!checked_);
  runtime::invoke(callback);
  // checked_ is read after the callback has run, so a callback that calls setChecked also changes
  // the state that is reported.
  broadcast(CLICK_EVENT, this, runtime::Dynamic(checked_));
}

void FlxUICheckBox::draw() {
  // Showing the group shows every member; the mark follows the state again.
  sync();
  mark->visible = checked_ && visible;
  FlxSpriteGroup::draw();
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUICheckBox, "flixel.addons.ui.FlxUICheckBox", flixel::group::FlxSpriteGroup) {
  using flixel::addons::ui::FlxUICheckBox;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<double, double, const Dynamic&, const Dynamic&, const std::string&, int, const Dynamic&, const Dynamic&>(
      arg("X") = 0, arg("Y") = 0, arg("Box") = nullptr, arg("Check") = nullptr, arg("Label") = "", arg("LabelW") = 100,
      arg("Params") = nullptr, arg("Callback") = nullptr);
  flixel::addons::ui::IFlxUIWidget::bind(b);
  b.constant("CLICK_EVENT", Dynamic(FlxUICheckBox::CLICK_EVENT))
      .field("callback", &FlxUICheckBox::callback)
      .field("box", &FlxUICheckBox::box)
      .field("mark", &FlxUICheckBox::mark)
      .prop("checked", &FlxUICheckBox::getChecked, &FlxUICheckBox::setChecked)
      .prop("text", &FlxUICheckBox::getText, &FlxUICheckBox::setText)
      .method("getLabel", [](FlxUICheckBox& c) { return runtime::Ref<flixel::text::FlxText>(c.getLabel()); });
}
