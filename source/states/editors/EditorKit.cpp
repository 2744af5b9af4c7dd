/*
 * Builds the widgets the editors share and handles the few things they do alike each frame and on
 * leaving. The functions keep no state of their own: builders return a new object that the caller
 * must place and hold, while typing(), leave() and presence() act on the game's global keys,
 * state, music and presence. An editor calls typing() before it looks at its own shortcuts and
 * skips them when the result is true.
 */
#include "states/editors/EditorKit.h"

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/SafePath.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "states/MenuKit.h"
#include "states/editors/MasterEditorMenu.h"

namespace states::editors {

using flixel::FlxG;
using flixel::addons::ui::FlxUIInputText;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// An empty action becomes a null value, so a widget without one gets no call-back instead of a
// wrapper round an empty function, which would throw std::bad_function_call when called.
Dynamic actionFunction(EditorKit::Action action) { return action ? MenuKit::callback(std::move(action)) : Dynamic(); }

}  // namespace

Ref<flixel::addons::ui::FlxUITabMenu> EditorKit::tabMenu(std::initializer_list<const char*> tabs, double width,
                                                         double height) {
  auto list = runtime::make<runtime::Array>();
  for (const char* name : tabs) {
    auto tab = runtime::make<runtime::Anon>();
    tab->setField("name", Dynamic(name));
    tab->setField("label", Dynamic(name));
    list->push(Dynamic(tab));
  }
  auto menu = runtime::make<flixel::addons::ui::FlxUITabMenu>(Dynamic(), Dynamic(list), true);
  menu->resize(width, height);
  // A zero scroll factor keeps the box in place when the camera scrolls.
  menu->scrollFactor->set(0, 0);
  return menu;
}

Ref<flixel::addons::ui::FlxUI> EditorKit::page(const std::string& name) {
  auto group = runtime::make<flixel::addons::ui::FlxUI>();
  group->name = name;
  return group;
}

Ref<flixel::text::FlxText> EditorKit::label(double x, double y, const std::string& text, double above) {
  // With the default of 18, a label for a field at y 50 sits at y 32, so callers can pass the
  // field's own position.
  return runtime::make<flixel::text::FlxText>(x, y - above, 0, text);
}

Ref<flixel::text::FlxText> EditorKit::hudText(double y, double width, int size, const std::string& alignment,
                                              const std::string& text) {
  auto made = runtime::make<flixel::text::FlxText>(10, y, width, text, size);
  made->setFormat(backend::Paths::font("vcr.ttf"), size, int(0xFFFFFFFF), alignment,
                  flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  return made;
}

Ref<FlxUIInputText> EditorKit::field(double x, double y, double width, const std::string& text) {
  return runtime::make<FlxUIInputText>(x, y, width, text, 8);
}

Ref<flixel::ui::FlxButton> EditorKit::button(double x, double y, const std::string& text, Action onClick) {
  return runtime::make<flixel::ui::FlxButton>(x, y, text, actionFunction(std::move(onClick)));
}

Ref<flixel::addons::ui::FlxUICheckBox> EditorKit::checkBox(double x, double y, const std::string& text, int labelWidth,
                                                           Action onClick) {
  return runtime::make<flixel::addons::ui::FlxUICheckBox>(x, y, Dynamic(), Dynamic(), text, labelWidth, Dynamic(),
                                                          actionFunction(std::move(onClick)));
}

Ref<flixel::graphics::frames::FlxFramesCollection> EditorKit::sheet(const std::string& key) {
  // The key may come from an opened file, so it is tested before any path is built from it. The
  // caller gets the same null as for a missing sheet and must be ready for it.
  if (!backend::SafePath::isSafe(key)) return nullptr;
  Dynamic frames = backend::Paths::getSparrowAtlas(key);
  return Ref<flixel::graphics::frames::FlxFramesCollection>(frames.as<flixel::graphics::frames::FlxFramesCollection>());
}

Dynamic EditorKit::dropDownItems(const std::vector<std::string>& names) {
  auto list = runtime::make<runtime::Array>();
  // The id is the position in names, not the text: {"bf", "gf"} gives "0" for bf and "1" for gf.
  // Whoever handles a choice can turn the id back into an index, and repeated names still have
  // different ids.
  for (size_t i = 0; i < names.size(); ++i)
    list->push(Dynamic(runtime::make<flixel::addons::ui::StrNameLabel>(std::to_string(i), names[i])));
  return Dynamic(list);
}

bool EditorKit::typing(const Fields& fields, const std::function<bool(FlxUIInputText&)>& onEnter, bool keepVolumeKeys) {
  for (const auto& field : fields.items) {
    // Empty slots in the list are skipped. The first focused field decides the result, and later
    // ones are not looked at.
    if (!field || !field->getHasFocus()) continue;
    backend::ClientPrefs::toggleVolumeKeys(false);
    // onEnter runs only on the frame Enter goes down, and returning true keeps the focus. With no
    // onEnter, Enter always releases the field.
    if (FlxG::keys->justPressed(flixel::input::keyboard::FlxKey::ENTER) && !(onEnter && onEnter(*field)))
      field->setHasFocus(false);
    // Still true on the frame Enter released the focus, so that same key press does not also
    // trigger an editor shortcut.
    return true;
  }
  // With keepVolumeKeys the setting is left as it is, not switched on, for a caller that has its
  // own reason to hold the keys off.
  if (!keepVolumeKeys) backend::ClientPrefs::toggleVolumeKeys(true);
  return false;
}

void EditorKit::leave() {
  backend::MusicBeatState::switchState(runtime::make<MasterEditorMenu>());
  FlxG::sound->playMusic(backend::Paths::music("freakyMenu"), 1);
}

void EditorKit::presence(const std::string& details, const std::string& state) {
  backend::DiscordClient::changePresence(details, Dynamic(state));
}

}  // namespace states::editors
