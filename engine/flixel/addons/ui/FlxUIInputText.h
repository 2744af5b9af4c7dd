#pragma once
// The text field of the editors: a FlxInputText that also reports each change of its
// text (every key typed, erased or pasted) as "change_input_text" and Enter as
// "enter_input_text", with the text as the data.
#include "flixel/addons/ui/FlxInputText.h"
#include "flixel/addons/ui/IFlxUIWidget.h"

namespace flixel::addons::ui {

class FlxUIInputText : public FlxInputText, public IFlxUIWidget {
  VORTA_CLASS(FlxUIInputText)

  static constexpr const char* CHANGE_EVENT = "change_input_text";
  static constexpr const char* ENTER_EVENT = "enter_input_text";

  using FlxInputText::FlxInputText;

 protected:
  void onChange(const std::string& action) override;
};

}  // namespace flixel::addons::ui
