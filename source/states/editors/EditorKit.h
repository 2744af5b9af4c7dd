#pragma once
// What the week, dialogue and menu-character editors build and check the same way: the
// panels' tab boxes, labels, text fields, buttons and check boxes, the guard that turns
// the editor's keys off while a text field is typed in, and the way back to the editors
// menu.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "runtime/TypedArray.h"

namespace states::editors {

class EditorKit {
 public:
  using Fields = runtime::TypedArray<runtime::Ref<flixel::addons::ui::FlxUIInputText>>;
  using Action = std::function<void()>;

  // A tab box whose tabs carry the same text as name and label, stretched over its width,
  // sized and fixed on the screen.
  static runtime::Ref<flixel::addons::ui::FlxUITabMenu> tabMenu(std::initializer_list<const char*> tabs, double width,
                                                                double height);
  // An empty page for the tab of that name.
  static runtime::Ref<flixel::addons::ui::FlxUI> page(const std::string& name);
  // A label of the default size; `above` places it that far over the y given.
  static runtime::Ref<flixel::text::FlxText> label(double x, double y, const std::string& text, double above = 18);
  // A white outlined text of the game's font, as the editors' help and counters are.
  static runtime::Ref<flixel::text::FlxText> hudText(double y, double width, int size, const std::string& alignment,
                                                     const std::string& text = "");
  static runtime::Ref<flixel::addons::ui::FlxUIInputText> field(double x, double y, double width,
                                                                const std::string& text = "");
  // The button and check box call-backs hold the action only; whoever owns the widget
  // outlives it, so the action may reach its owner by plain pointer.
  static runtime::Ref<flixel::ui::FlxButton> button(double x, double y, const std::string& text, Action onClick);
  static runtime::Ref<flixel::addons::ui::FlxUICheckBox> checkBox(double x, double y, const std::string& text,
                                                                  int labelWidth, Action onClick);
  // The sprite sheet "images/<key>.png" with its XML, or null when it is not there. A
  // key climbing out of the game's folders (as an opened file may name) is not read.
  static runtime::Ref<flixel::graphics::frames::FlxFramesCollection> sheet(const std::string& key);
  // Items for a drop-down: ids "0", "1", ... and the names as labels.
  static runtime::Dynamic dropDownItems(const std::vector<std::string>& names);

  // Once per frame: true while one of the fields has the keyboard focus (the volume keys
  // are off then, and Enter takes the focus away unless onEnter says it kept it); false
  // otherwise, with the volume keys on again unless `keepVolumeKeys`.
  static bool typing(const Fields& fields, const std::function<bool(flixel::addons::ui::FlxUIInputText&)>& onEnter = {},
                     bool keepVolumeKeys = false);
  // Escape's way out of every editor: a new editors menu and the menu music.
  static void leave();
  // The presence line of an editor.
  static void presence(const std::string& details, const std::string& state);
};

}  // namespace states::editors
