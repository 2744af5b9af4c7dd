/*
 * Lets the base class handle a change of the field first, then reports it as a widget event, with
 * Enter told apart from the other actions.
 */
#include "flixel/addons/ui/FlxUIInputText.h"

#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

void FlxUIInputText::onChange(const std::string& action) {
  runtime::Ref<FlxUIInputText> keep(this);
  FlxInputText::onChange(action);
  // The text is read last, so the event carries what the field holds after the base class has
  // handled the change.
  broadcast(action == ENTER_ACTION ? ENTER_EVENT : CHANGE_EVENT, this, runtime::Dynamic(getText()));
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUIInputText, "flixel.addons.ui.FlxUIInputText",
               flixel::addons::ui::FlxInputText) {
  using flixel::addons::ui::FlxUIInputText;
  using runtime::Dynamic;
  FlxUIInputText::bindConstructor(b);
  flixel::addons::ui::IFlxUIWidget::bind(b);
  b.constant("CHANGE_EVENT", Dynamic(FlxUIInputText::CHANGE_EVENT))
      .constant("ENTER_EVENT", Dynamic(FlxUIInputText::ENTER_EVENT));
}
