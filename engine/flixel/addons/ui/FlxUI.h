#pragma once
// One page of widgets (a tab of a tab menu): a sprite group with a name. Members draw in
// the order they were added, except that a drop-down whose list is open draws last, so
// the list covers the rest of the page. FlxUI::event is how every widget reports a change:
// it reaches the topmost open screen that takes widget events.
#include <string>

#include "flixel/group/FlxSpriteGroup.h"

namespace flixel::addons::ui {

class FlxUI : public group::FlxSpriteGroup {
  VORTA_CLASS(FlxUI)

  // Layout data is not read (pages are built by code), and events go to the screen
  // whatever owner is named.
  explicit FlxUI(const runtime::Dynamic& data = runtime::Dynamic(), runtime::Object* owner = nullptr);

  void draw() override;

  // Delivers a widget event to the deepest open state or sub-state that takes widget
  // events (the screen, or a dialog over it).
  static void event(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                    const runtime::Dynamic& params = runtime::Dynamic());

  std::string name;
};

}  // namespace flixel::addons::ui
