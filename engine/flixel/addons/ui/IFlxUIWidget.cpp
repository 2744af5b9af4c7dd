/*
 * Passes a widget's event to FlxUI::event with its params attached, or drops it when
 * broadcastToFlxUI is false.
 */
#include "flixel/addons/ui/IFlxUIWidget.h"

#include "flixel/addons/ui/FlxUI.h"

namespace flixel::addons::ui {

void IFlxUIWidget::broadcast(const std::string& id, runtime::Object* self, const runtime::Dynamic& data) const {
  if (broadcastToFlxUI) FlxUI::event(id, self, data, params);
}

}  // namespace flixel::addons::ui
