#include "backend/ClientPrefs.h"

#include <cmath>
#include <vector>

#include "Main.h"
#include "backend/Achievements.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "backend/GameSave.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/TypedArray.h"
#include "states/TitleState.h"

namespace backend {

using runtime::Dynamic;
using KeyList = runtime::TypedArray<int>;
using Key = flixel::input::keyboard::FlxKey;
using Pad = flixel::input::gamepad::FlxGamepadInputID;

namespace {

runtime::Ref<KeyList> keys(std::vector<int> codes) {
  auto list = runtime::make<KeyList>();
  list->items = std::move(codes);
  return list;
}

// A new list of the codes of a list; null for anything that is not a list.
runtime::Ref<KeyList> codesOf(const Dynamic& value) {
  auto* list = value.as<runtime::ArrayBase>();
  if (!list) return nullptr;
  auto out = runtime::make<KeyList>();
  for (int i = 0; i < list->length(); ++i) {
    Dynamic code = list->at(i);
    out->items.push_back(code.isNumber() ? code.toInt() : Key::NONE);
  }
  return out;
}

runtime::Ref<ClientPrefs::BindMap> deepCopy(const ClientPrefs::BindMap& map) {
  auto out = runtime::make<ClientPrefs::BindMap>();
  for (const Dynamic& action : map.keyList()) {
    auto copy = codesOf(map.get(action));
    out->set(action, copy ? Dynamic(copy) : Dynamic());
  }
  return out;
}

// The save of that name at the game's save path.
runtime::Ref<flixel::util::FlxSave> openSave(const std::string& name) {
  auto save = runtime::make<flixel::util::FlxSave>();
  save->bind(name, CoolUtil::getSavePath());
  return save;
}

// The bindings save, bound from the settings' load on: what it last read or wrote is how
// a save tells the bindings this copy changed from those another copy of the game did.
runtime::Ref<flixel::util::FlxSave>& controlsSave() {
  static auto* save = new runtime::Ref<flixel::util::FlxSave>();
  return *save;
}

// Lets go of the bindings save without writing: it holds only what a save wrote.
void closeControls() {
  if (auto& save = controlsSave()) save->destroy();
  controlsSave().reset();
}

flixel::util::FlxSave& boundControls() {
  auto& save = controlsSave();
  if (!save || !save->isBound()) save = openSave("controls_v3");
  return *save;
}

// Every action of `live` that `defaults` also has gets a new copy of its default list.
void resetFrom(ClientPrefs::BindMap& live, const ClientPrefs::BindMap* defaults) {
  if (!defaults) return;
  for (const Dynamic& action : live.keyList())
    if (defaults->exists(action)) live.set(action, Dynamic(codesOf(defaults->get(action))));
}

// Saved lists replace the lists of actions the map already has; others are ignored.
void mergeBinds(ClientPrefs::BindMap& live, const Dynamic& saved) {
  runtime::Object* record = saved.asObject();
  if (!record) return;
  std::vector<std::string> actions;
  if (auto* map = saved.as<runtime::haxe::IMap>()) {
    for (const Dynamic& key : map->keyList()) actions.push_back(key.toString());
  } else {
    record->fieldNames(actions);
  }
  for (const std::string& action : actions) {
    Dynamic key(action);
    if (!live.exists(key)) continue;
    Dynamic value =
        saved.as<runtime::haxe::IMap>() ? saved.as<runtime::haxe::IMap>()->get(key) : record->getField(action);
    if (auto codes = codesOf(value))
      live.set(key, Dynamic(codes));
    else
      runtime::trace("Ignored saved binding of " + action + ": not a list");
  }
}

// The settings a save record holds, taken into the live ones; the modifiers one by one.
void takeSettings(SaveVariables& live, const Dynamic& saved) {
  runtime::Object* record = saved.asObject();
  std::vector<std::string> fields;
  live.fieldNames(fields);
  for (const std::string& field : fields) {
    if (field == "gameplaySettings" || !record || !record->hasField(field)) continue;
    live.setField(field, record->getField(field));
  }
  if (auto modifiers = SaveVariables::readModifierMap(Records::get(saved, "gameplaySettings")))
    for (const Dynamic& key : modifiers->keyList()) live.gameplaySettings->set(key, modifiers->get(key));
}

// The bindings a save holds, when they are not the live maps themselves. Only actions
// whose keys differ get new lists: the others stay the lists the menus hold.
void takeBinds(ClientPrefs::BindMap& live, const Dynamic& saved) {
  if (saved.isNull() || saved.asObject() == static_cast<runtime::Object*>(&live)) return;
  auto changed = runtime::make<ClientPrefs::BindMap>();
  GameSave::forEachEntry(saved, [&](const Dynamic& action, const Dynamic& codes) {
    auto theirs = codesOf(codes), mine = codesOf(live.get(action));
    if (!theirs || !mine || theirs->items != mine->items) changed->set(action, codes);
  });
  mergeBinds(live, Dynamic(changed));
}

void removeNone(ClientPrefs::BindMap& map, const Dynamic& action) {
  auto* list = map.get(action).as<runtime::ArrayBase>();
  if (!list) return;
  for (int i = list->length() - 1; i >= 0; --i)
    if (list->at(i).isNumber() && list->at(i).toInt() == Key::NONE) list->removeAt(i);
}

runtime::Ref<KeyList> copyOf(const ClientPrefs::BindMap& map, const char* action) {
  auto codes = codesOf(map.get(Dynamic(action)));
  return codes ? codes : runtime::make<KeyList>();
}

// The value of a modifier in the kind its default has; a value of another kind (an
// edited save, a script writing by name) reads as the default.
Dynamic modifierOfKind(const Dynamic& value, const Dynamic& model) {
  if (model.isNull() || value.isNull()) return model.isNull() ? value : model;
  if (model.isNumber()) return value.isNumber() ? Dynamic(value.toFloat()) : model;
  if (model.isBool()) return value.isBool() ? value : model;
  if (model.isString()) return value.isString() ? value : model;
  return value;
}

}  // namespace

runtime::Ref<SaveVariables> ClientPrefs::data;
runtime::Ref<SaveVariables> ClientPrefs::defaultData;
runtime::Ref<ClientPrefs::BindMap> ClientPrefs::keyBinds = ClientPrefs::builtInKeys();
runtime::Ref<ClientPrefs::BindMap> ClientPrefs::gamepadBinds = ClientPrefs::builtInButtons();

// The store as start-up finds it: no records, the built-in bindings, defaults taken.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  ClientPrefs::data.reset();
  ClientPrefs::defaultData.reset();
  ClientPrefs::keyBinds = ClientPrefs::builtInKeys();
  ClientPrefs::gamepadBinds = ClientPrefs::builtInButtons();
  ClientPrefs::loadDefaultKeys();
  closeControls();
});
runtime::Ref<ClientPrefs::BindMap> ClientPrefs::defaultKeys;
runtime::Ref<ClientPrefs::BindMap> ClientPrefs::defaultButtons;

runtime::Ref<ClientPrefs::BindMap> ClientPrefs::builtInKeys() {
  auto map = runtime::make<BindMap>();
  auto bind = [&](const char* action, std::vector<int> codes) { map->set(Dynamic(action), Dynamic(keys(codes))); };
  bind("note_up", {Key::W, Key::UP});
  bind("note_left", {Key::A, Key::LEFT});
  bind("note_down", {Key::S, Key::DOWN});
  bind("note_right", {Key::D, Key::RIGHT});
  bind("ui_up", {Key::W, Key::UP});
  bind("ui_left", {Key::A, Key::LEFT});
  bind("ui_down", {Key::S, Key::DOWN});
  bind("ui_right", {Key::D, Key::RIGHT});
  bind("accept", {Key::SPACE, Key::ENTER});
  bind("back", {Key::BACKSPACE, Key::ESCAPE});
  bind("pause", {Key::ENTER, Key::ESCAPE});
  bind("reset", {Key::R});
  bind("volume_mute", {Key::ZERO});
  bind("volume_up", {Key::NUMPADPLUS, Key::PLUS});
  bind("volume_down", {Key::NUMPADMINUS, Key::MINUS});
  bind("debug_1", {Key::SEVEN});
  bind("debug_2", {Key::EIGHT});
  return map;
}

runtime::Ref<ClientPrefs::BindMap> ClientPrefs::builtInButtons() {
  auto map = runtime::make<BindMap>();
  auto bind = [&](const char* action, std::vector<int> ids) { map->set(Dynamic(action), Dynamic(keys(ids))); };
  bind("note_up", {Pad::DPAD_UP, Pad::Y});
  bind("note_left", {Pad::DPAD_LEFT, Pad::X});
  bind("note_down", {Pad::DPAD_DOWN, Pad::A});
  bind("note_right", {Pad::DPAD_RIGHT, Pad::B});
  bind("ui_up", {Pad::DPAD_UP, Pad::LEFT_STICK_DIGITAL_UP});
  bind("ui_left", {Pad::DPAD_LEFT, Pad::LEFT_STICK_DIGITAL_LEFT});
  bind("ui_down", {Pad::DPAD_DOWN, Pad::LEFT_STICK_DIGITAL_DOWN});
  bind("ui_right", {Pad::DPAD_RIGHT, Pad::LEFT_STICK_DIGITAL_RIGHT});
  bind("accept", {Pad::A, Pad::START});
  bind("back", {Pad::B});
  bind("pause", {Pad::START});
  bind("reset", {Pad::BACK});
  return map;
}

bool ClientPrefs::smoothing() { return !data || data->antialiasing; }

void ClientPrefs::loadDefaultKeys() {
  // Copies of the lists, not the lists themselves: rebinding edits live lists in place
  // and must never change what "reset" restores.
  defaultKeys = deepCopy(*keyBinds);
  defaultButtons = deepCopy(*gamepadBinds);
}

void ClientPrefs::loadPrefs() {
  const bool startUp = !data;
  if (!data) data = runtime::make<SaveVariables>();
  if (!defaultData) defaultData = runtime::make<SaveVariables>();

  Dynamic saved = GameSave::data();
  takeSettings(*data, saved);
  // The unlocked achievements are written with the settings; reading them at start-up
  // keeps the next settings save from overwriting them with an empty set. Only then:
  // every title screen loads the settings again, and unlocks not saved yet must stay.
  if (startUp) Achievements::loadAchievements();

  if (Main::fpsVar) Main::fpsVar->visible = data->showFPS;
  flixel::FlxG::autoPause = data->autoPause;
  // A frame rate below 1 (only an edited save or a script can write one) would stall
  // the loop.
  if (data->framerate < 1) data->framerate = defaultData->framerate;
  applyFramerate(data->framerate);

  Dynamic volume = Records::get(saved, "volume");
  if (volume.isNumber()) flixel::FlxG::sound->setVolume(volume.toFloat());
  Dynamic mute = Records::get(saved, "mute");
  if (!mute.isNull()) flixel::FlxG::sound->setMuted(mute.truthy());

  DiscordClient::check();

  closeControls();  // read afresh
  flixel::util::FlxSave& controls = boundControls();
  takeBinds(*keyBinds, Records::get(controls.data, "keyboard"));
  takeBinds(*gamepadBinds, Records::get(controls.data, "gamepad"));
  reloadVolumeKeys();
}

void ClientPrefs::saveSettings() {
  if (!data) {
    runtime::trace("Settings are not loaded yet; nothing saved");
    return;
  }
  Dynamic save = GameSave::find();
  runtime::Object* record = Records::get(save, "data").asObject();
  if (record) {
    std::vector<std::string> fields;
    data->fieldNames(fields);
    for (const std::string& field : fields) record->setField(field, data->getField(field));
    record->setField("achievementsMap", Dynamic(Achievements::achievementsMap));
    record->setField("henchmenDeath", Dynamic(Achievements::henchmenDeath));
    GameSave::flush(save);
    // Another copy of the game may have changed what this one left alone: the save holds
    // its values now, and so must the live settings, or the next save would undo them.
    const Dynamic written = Records::get(save, "data");
    takeSettings(*data, written);
    if (Dynamic count = Records::get(written, "henchmenDeath"); count.isNumber() && std::isfinite(count.toFloat()))
      Achievements::henchmenDeath = count.toInt();
  } else {
    runtime::trace("No save is bound; the settings are not saved");
  }

  flixel::util::FlxSave& controls = boundControls();
  runtime::Object* controlsData = controls.data.asObject();
  if (!controlsData) return;
  // Copies: the save, written again at exit, holds the bindings as they were saved.
  controlsData->setField("keyboard", Dynamic(deepCopy(*keyBinds)));
  controlsData->setField("gamepad", Dynamic(deepCopy(*gamepadBinds)));
  controls.flush();
  takeBinds(*keyBinds, Records::get(controls.data, "keyboard"));
  takeBinds(*gamepadBinds, Records::get(controls.data, "gamepad"));
}

Dynamic ClientPrefs::getGameplaySetting(std::string_view name, const Dynamic& fallback, bool keepFallback) {
  Dynamic key{std::string(name)};
  Dynamic model = defaultData && defaultData->gameplaySettings ? defaultData->gameplaySettings->get(key) : Dynamic();
  Dynamic result = keepFallback ? fallback : model;
  if (data && data->gameplaySettings && data->gameplaySettings->exists(key))
    result = modifierOfKind(data->gameplaySettings->get(key), model);
  return result;
}

void ClientPrefs::applyFramerate(int fps) {
  if (fps > flixel::FlxG::getDrawFramerate()) {
    flixel::FlxG::setUpdateFramerate(fps);
    flixel::FlxG::setDrawFramerate(fps);
  } else {
    flixel::FlxG::setDrawFramerate(fps);
    flixel::FlxG::setUpdateFramerate(fps);
  }
}

void ClientPrefs::resetKeys(const Dynamic& gamepad) {
  const bool onlyPad = gamepad.isBool() && gamepad.asBool();
  const bool onlyKeys = gamepad.isBool() && !gamepad.asBool();
  if (!onlyPad) resetFrom(*keyBinds, defaultKeys.get());
  if (!onlyKeys) resetFrom(*gamepadBinds, defaultButtons.get());
}

void ClientPrefs::clearInvalidKeys(std::string_view action) {
  Dynamic key{std::string(action)};
  removeNone(*keyBinds, key);
  removeNone(*gamepadBinds, key);
}

void ClientPrefs::reloadVolumeKeys() {
  states::TitleState::muteKeys = copyOf(*keyBinds, "volume_mute");
  states::TitleState::volumeDownKeys = copyOf(*keyBinds, "volume_down");
  states::TitleState::volumeUpKeys = copyOf(*keyBinds, "volume_up");
  toggleVolumeKeys(true);
}

void ClientPrefs::toggleVolumeKeys(bool on) {
  auto& sound = *flixel::FlxG::sound;
  if (on) {
    sound.muteKeys = states::TitleState::muteKeys;
    sound.volumeDownKeys = states::TitleState::volumeDownKeys;
    sound.volumeUpKeys = states::TitleState::volumeUpKeys;
  } else {
    sound.muteKeys = runtime::make<KeyList>();
    sound.volumeDownKeys = runtime::make<KeyList>();
    sound.volumeUpKeys = runtime::make<KeyList>();
  }
}

}  // namespace backend

VORTA_REGISTER_STATIC(backend::ClientPrefs, "backend.ClientPrefs") {
  using backend::ClientPrefs;
  using runtime::Dynamic;
  b.neededStaticField("data", &ClientPrefs::data)
      .neededStaticField("defaultData", &ClientPrefs::defaultData)
      .staticField("keyBinds", &ClientPrefs::keyBinds)
      .staticField("gamepadBinds", &ClientPrefs::gamepadBinds)
      .staticField("defaultKeys", &ClientPrefs::defaultKeys)
      .staticField("defaultButtons", &ClientPrefs::defaultButtons)
      .staticMethod("loadDefaultKeys", &ClientPrefs::loadDefaultKeys)
      .staticMethod("loadPrefs", &ClientPrefs::loadPrefs)
      .staticMethod("saveSettings", &ClientPrefs::saveSettings)
      .staticMethod("getGameplaySetting",
                    [](std::string name, Dynamic fallback, bool keep) {
                      return ClientPrefs::getGameplaySetting(name, fallback, keep);
                    })
      .staticMethod("resetKeys", [](Dynamic gamepad) { ClientPrefs::resetKeys(gamepad); })
      .staticMethod("clearInvalidKeys", [](std::string action) { ClientPrefs::clearInvalidKeys(action); })
      .staticMethod("reloadVolumeKeys", &ClientPrefs::reloadVolumeKeys)
      .staticMethod("toggleVolumeKeys", &ClientPrefs::toggleVolumeKeys);
}
