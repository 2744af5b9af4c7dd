/*
 * Registers the script functions for input, save data, files, text and random numbers on a Lua
 * script's function table. Each entry pairs a name with a signature text and a lambda that reads
 * its arguments by position. Input queries look at the current keyboard, gamepad and action state
 * and keep nothing between calls. The save functions share the play state's modchartSaves, so
 * initSaveData has to open a name before the other three can use it. File writes and deletions
 * must get a target from ScriptFiles::writable first, and failures there come back as a result
 * plus a red trace.
 */
#include "vortalua/ExtraFunctions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>

#include "backend/Controls.h"
#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxInput.h"
#include "flixel/input/FlxInputList.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxSave.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Std.h"
#include "runtime/StringMethods.h"
#include "runtime/StringTools.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/ScriptWrite.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"
#include "vortalua/ScriptFiles.h"

namespace vortalua {

using flixel::FlxG;
using flixel::input::FlxInput;
using flixel::input::gamepad::FlxGamepad;
using flixel::util::FlxColor;
using runtime::Dynamic;

namespace {

std::string lower(std::string text) {
  // Works byte by byte; the unsigned char parameter keeps std::tolower defined for bytes above
  // 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The gamepad at a place of the engine's list, or null.
FlxGamepad* gamepadAt(int index) {
  runtime::Ref<runtime::ArrayBase> list = FlxG::gamepads->list();
  // The index comes straight from a script, so negative and too large values are expected here. An
  // entry that is not a FlxGamepad gives null as well.
  if (!list || index < 0 || index >= list->length()) return nullptr;
  return list->at(index).as<FlxGamepad>();
}

// One of the three button lists of a gamepad, by state.
flixel::input::FlxInputList* buttons(FlxGamepad& pad, int status) {
  // The two edge states each have a list that holds for a single frame; any other status falls
  // through to the list of held buttons.
  if (status == FlxInput::JUST_PRESSED) return pad.justPressedList.get();
  if (status == FlxInput::JUST_RELEASED) return pad.justReleasedList.get();
  return pad.pressedList.get();
}
flixel::input::FlxInputList* keys(int status) {
  auto& k = FlxG::keys;
  if (status == FlxInput::JUST_PRESSED) return k->justPressedList.get();
  if (status == FlxInput::JUST_RELEASED) return k->justReleasedList.get();
  return k->pressedList.get();
}

// The action map's answer for a lane name ("left"...) or an action name.
bool action(const std::string& given, int status) {
  LuaUtils::game();  // the actions are the running song's
  static const std::pair<const char*, const char*> kLanes[] = {
      {"left", "note_left"}, {"down", "note_down"}, {"up", "note_up"}, {"right", "note_right"}};
  // "LEFT" becomes "left" and then "note_left". A name outside the lane table goes on in lower
  // case as an action name. Replacing the name inside the loop is harmless, as no replacement
  // equals another lane.
  std::string name = lower(given);
  for (const auto& [lane, act] : kLanes)
    if (name == lane) name = act;
  backend::Controls* controls = backend::Controls::instance.get();
  // Before any controls exist, each query answers false instead of failing.
  if (!controls) return false;
  if (status == FlxInput::JUST_PRESSED) return controls->justPressed(name);
  if (status == FlxInput::JUST_RELEASED) return controls->justReleased(name);
  return controls->pressed(name);
}

flixel::util::FlxSave* openSave(const std::string& name) {
  // Null when initSaveData has not opened this name, which each caller tests and reports.
  return LuaUtils::game().modchartSaves->get(Dynamic(name)).as<flixel::util::FlxSave>();
}

// The pieces of a comma-separated exclusion list that read as numbers.
template <class Read>
auto exclusions(const std::string& list, Read read) {
  // The element type comes from the optional that read returns, so the integer reader yields a
  // vector of int and the float reader a vector of double.
  std::vector<typename decltype(read(std::string_view()))::value_type> out;
  for (const runtime::String& piece : runtime::stringSplit(runtime::String(list), ",")) {
    auto value = read(runtime::StringTools::trim(piece).view());
    // Pieces that do not parse are dropped with no substitute: "1, x,3" excludes 1 and 3.
    if (value) out.push_back(*value);
  }
  return out;
}

}  // namespace

void ExtraFunctions::implement(FunctionTable& table) {
  implementInput(table);
  implementSaves(table);
  implementFiles(table);
  implementText(table);
}

void ExtraFunctions::implementInput(FunctionTable& table) {
  // Four loops over this table name twelve functions, such as keyboardJustPressed and
  // gamepadReleased. Released stands for JUST_RELEASED, so it is true on the frame of the release
  // and not for as long as the key is up. The lambdas copy their status because this array is gone
  // by the time a script calls them.
  const std::pair<const char*, int> kStates[] = {
      {"JustPressed", FlxInput::JUST_PRESSED}, {"Pressed", FlxInput::PRESSED}, {"Released", FlxInput::JUST_RELEASED}};
  // The registration order is keyboard, any gamepad, sticks, one gamepad, actions.
  for (const auto& [suffix, status] : kStates)
    table.global(("keyboard" + std::string(suffix)).c_str(), "key: text",
                 [status = status](const LuaArgs& a) { return keys(status)->getField(a.text(0)); });
  for (const auto& [suffix, status] : kStates)
    table.global(("anyGamepad" + std::string(suffix)).c_str(), "button: text", [status = status](const LuaArgs& a) {
      // The id names are upper case, so "a" and "A" both work here. The functions for one gamepad
      // pass the button name to the list exactly as written.
      const int id = flixel::input::gamepad::FlxGamepadInputID::fromString(upper(a.text(0)));
      return Dynamic(FlxG::gamepads->anyHasState(id, status));
    });
  using flixel::input::gamepad::FlxGamepadInputID;
  auto stick = [](const LuaArgs& a) {
    return a.flag(1) ? FlxGamepadInputID::LEFT_ANALOG_STICK : FlxGamepadInputID::RIGHT_ANALOG_STICK;
  };
  table
      .global("gamepadAnalogX", "gamepad: integer, leftStick: flag = true",
              [stick](const LuaArgs& a) {
                FlxGamepad* pad = gamepadAt(a.integer(0));
                // A missing gamepad reads as 0, the same as a stick at rest.
                return Dynamic(pad ? pad->getXAxis(stick(a)) : 0.0);
              })
      .global("gamepadAnalogY", "gamepad: integer, leftStick: flag = true", [stick](const LuaArgs& a) {
        FlxGamepad* pad = gamepadAt(a.integer(0));
        return Dynamic(pad ? pad->getYAxisRaw(stick(a)) : 0.0);
      });
  for (const auto& [suffix, status] : kStates)
    table.global(("gamepad" + std::string(suffix)).c_str(), "gamepad: integer, button: text", [status = status](const LuaArgs& a) {
      FlxGamepad* pad = gamepadAt(a.integer(0));
      // Comparing with true makes the result a plain flag: an answer that is not true, or a
      // missing gamepad, gives false. The keyboard functions instead hand on whatever the key list
      // answers.
      return Dynamic(pad && buttons(*pad, status)->getField(a.text(1)) == Dynamic(true));
    });
  for (const auto& [suffix, status] : kStates)
    table.global(("key" + std::string(suffix)).c_str(), "action: text",
                 [status = status](const LuaArgs& a) { return Dynamic(action(a.text(0), status)); });
}

void ExtraFunctions::implementSaves(FunctionTable& table) {
  table
      .global("initSaveData", "name: text, folder: text = \"vortaenginemods\"",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                auto& saves = LuaUtils::game().modchartSaves;
                // A repeated call keeps the save that is already open, with any fields set since,
                // and does not look at the folder it was given.
                if (saves->exists(Dynamic(name))) {
                  BopkinLua::luaTrace("initSaveData: Save file already initialized: " + name);
                  return Dynamic();
                }
                // A script's save keeps to a folder of its own below the game's saves:
                // a name or folder that could reach another file is refused whole.
                const std::string folder = a.text(1);
                // Both checks come before a save object is made, so a refused name or folder adds
                // nothing to the map and later calls with that name report it as not initialized.
                if (!flixel::util::FlxSave::scriptNameAllowed(name)) {
                  BopkinLua::luaTrace("initSaveData: Save name not allowed: " + name, {.color = FlxColor::RED});
                  return Dynamic();
                }
                if (!flixel::util::FlxSave::scriptNameAllowed(folder)) {
                  BopkinLua::luaTrace("initSaveData: Save folder not allowed: " + folder, {.color = FlxColor::RED});
                  return Dynamic();
                }
                auto save = runtime::make<flixel::util::FlxSave>();
                // Bound before it enters the map, so the other save functions never find one that
                // has not been through this call.
                save->bindForScript(name, folder);
                saves->set(Dynamic(name), Dynamic(save));
                return Dynamic();
              })
      .global("flushSaveData", "name: text",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                // This is the call that writes out what setDataFromSave has changed in memory.
                if (auto* save = openSave(name))
                  save->flush();
                else
                  BopkinLua::luaTrace("flushSaveData: Save file not initialized: " + name, {.color = FlxColor::RED});
                return Dynamic();
              })
      .global("getDataFromSave", "name: text, field: text, default: any = nil",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                auto* save = openSave(name);
                if (!save) {
                  BopkinLua::luaTrace("getDataFromSave: Save file not initialized: " + name, {.color = FlxColor::RED});
                  // The script's default is returned here too, so a script that never opened the
                  // save still gets a usable value along with the trace.
                  return a.value(2);
                }
                runtime::Object* data = save->data.asObject();
                const std::string field = a.text(1);
                // The default stands in for an absent field or for data that is no object. A field
                // that exists is returned as it is, even when it holds null.
                return data && data->hasField(field) ? data->getField(field) : a.value(2);
              })
      .global("setDataFromSave", "name: text, field: text, value: any", [](const LuaArgs& a) {
        const std::string name = a.text(0);
        auto* save = openSave(name);
        if (!save) {
          BopkinLua::luaTrace("setDataFromSave: Save file not initialized: " + name, {.color = FlxColor::RED});
          return Dynamic();
        }
        if (runtime::Object* data = save->data.asObject()) {
          data->setField(a.text(1), a.value(2));
          // The value is also recorded with ScriptMemory under a key built from save and field,
          // such as "save:stats/score", so setting one field twice uses the same key.
          runtime::ScriptMemory::store("save:" + name + "/" + a.text(1), a.value(2));
        }
        return Dynamic();
      });
}

void ExtraFunctions::implementFiles(FunctionTable& table) {
  using backend::GameFiles;
  namespace fs = std::filesystem;
  table
      .global("checkFileExists", "path: text, absolute: flag = false",
              [](const LuaArgs& a) {
                const std::string name = a.text(0);
                // A path that ScriptFiles::readable refuses counts as not there, so the script
                // gets false and no error from this function.
                auto there = [](const std::string& path) {
                  auto real = ScriptFiles::readable(path, "checkFileExists");
                  return real && GameFiles::exists(real->string());
                };
                // An absolute path is taken as given and skips both the mod folders and the game's
                // own files.
                if (a.flag(1)) return Dynamic(there(name));
                const std::string modded = backend::Paths::modFolders(name);
                // A file in the mod folders settles the answer: if readable refuses it the result
                // is false, with no second look among the game's files.
                if (!modded.empty() && GameFiles::exists(modded)) return Dynamic(there(modded));
                return Dynamic(GameFiles::exists(ScriptFiles::withoutLibrary(backend::Paths::getPath(name))));
              })
      .global("saveFile", "path: text, content: text, absolute: flag = false",
              [](const LuaArgs& a) {
                const std::string path = a.text(0);
                std::string why;
                // Without the absolute flag "data/a.txt" becomes "mods/data/a.txt". On refusal the
                // target is empty and why holds the reason, which the trace at the end prints.
                auto target = ScriptFiles::writable(a.flag(2) ? path : "mods/" + path, why);
                // A file goes into a folder that is there; none is made for it.
                if (target) try {
                    runtime::sys::ScriptWrite::replace(*target, path, a.text(1), "saveFile");
                    return Dynamic(true);
                  } catch (const runtime::ScriptError& e) {
                    // The line below names the function and the path already.
                    why = e.what();
                    // Cuts the repeated opening off the error text. For the path a.txt, 'saveFile:
                    // cannot use "a.txt": no folder' becomes 'no folder', while a text that opens
                    // with refused keeps that one word before its reason. The first letter of the
                    // kind tells the two apart, and a text with neither opening is printed whole.
                    for (const char* kind : {"cannot use", "refused"})
                      if (const std::string said = "saveFile: " + std::string(kind) + " \"" + path + "\": ";
                          why.starts_with(said))
                        why = (kind[0] == 'r' ? "refused: " : "") + why.substr(said.size());
                  }
                BopkinLua::luaTrace("saveFile: Error trying to save " + path + ": " + why, {.color = FlxColor::RED});
                return Dynamic(false);
              })
      .global("deleteFile", "path: text, ignoreModFolders: flag = false",
              [](const LuaArgs& a) {
                const std::string path = a.text(0);
                std::string found;
                // The copy in the mod folders goes first, so when a file exists in both places a
                // call removes that one and leaves the game's own. With ignoreModFolders set, only
                // the game's path is looked at.
                if (!a.flag(1) && GameFiles::exists(backend::Paths::modFolders(path)))
                  found = backend::Paths::modFolders(path);
                else if (std::string asset = ScriptFiles::withoutLibrary(backend::Paths::getPath(path));
                         GameFiles::exists(asset))
                  found = asset;
                // Nothing to delete is a quiet false; a file that is found but cannot be removed
                // also leaves a red trace.
                if (found.empty()) return Dynamic(false);
                std::string why;
                std::error_code ec;
                if (auto target = ScriptFiles::writable(found, why)) {
                  // Folders are ruled out first because fs::remove would delete an empty one. Both
                  // calls report through ec instead of throwing, and a folder leaves it clear,
                  // which selects the fixed wording on the next line.
                  if (!fs::is_directory(*target, ec) && fs::remove(*target, ec)) return Dynamic(true);
                  why = ec ? ec.message() : "it is not a file";
                }
                BopkinLua::luaTrace("deleteFile: Error trying to delete " + path + ": " + why,
                                    {.color = FlxColor::RED});
                return Dynamic(false);
              })
      .global("getTextFromFile", "path: text, ignoreModFolders: flag = false",
              [](const LuaArgs& a) {
                // What the game reads for the script is the script's memory.
                runtime::WorkBudget::ForScript forScript;
                auto text = backend::Paths::getTextFromFile(a.text(0), a.flag(1), "getTextFromFile");
                // No text becomes nil, which a script can tell apart from a file that is there but
                // empty.
                return text ? Dynamic(*text) : Dynamic();
              })
      .global("directoryFileList", "folder: text", [](const LuaArgs& a) {
        const std::string folder = a.text(0);
        // Needs a name of its own: a temporary would end on this line, while this one lasts until
        // the lambda returns and so spans the claims in the loop below.
        runtime::WorkBudget::ForScript forScript;
        auto list = runtime::make<runtime::Array>();
        auto real = ScriptFiles::readable(folder, "directoryFileList");
        // A refused path or a missing folder gives an empty list, so a script can loop over the
        // result without testing for nil.
        if (!real || !GameFiles::isDirectory(real->string())) return Dynamic(list);
        // A folder of a great many names: each is claimed, and looked for once.
        std::unordered_set<std::string> seen;
        for (const std::string& name : GameFiles::listDirectory(real->string())) {
          // Claimed before the name is stored, and for repeats too, so the cost follows the names
          // read and not the names kept. A name of 10 bytes claims the size of a Dynamic plus 10.
          runtime::WorkBudget::claim(sizeof(Dynamic) + name.size());
          // The second part of the insert result is false for a name already seen, so the list
          // keeps first appearances in the order they were read.
          if (seen.insert(name).second) list->items.push_back(Dynamic(name));
        }
        return Dynamic(list);
      });
}

void ExtraFunctions::implementText(FunctionTable& table) {
  table
      .global("stringStartsWith", "text: text, start: text",
              [](const LuaArgs& a) { return Dynamic(runtime::StringTools::startsWith(a.text(0), a.text(1))); })
      .global("stringEndsWith", "text: text, end: text",
              [](const LuaArgs& a) { return Dynamic(runtime::StringTools::endsWith(a.text(0), a.text(1))); })
      .global("stringSplit", "text: text, separator: text",
              [](const LuaArgs& a) {
                runtime::WorkBudget::ForScript forScript;
                auto list = runtime::make<runtime::Array>();
                for (const runtime::String& piece : runtime::stringSplit(runtime::String(a.text(0)), a.text(1)))
                  list->items.push_back(Dynamic(piece));
                return Dynamic(list);
              })
      .global("stringTrim", "text: text",
              [](const LuaArgs& a) { return Dynamic(runtime::StringTools::trim(runtime::String(a.text(0)))); })
      .global("getRandomInt", "min: integer = 0, max: integer = 2147483647, exclude: text = \"\"",
              [](const LuaArgs& a) {
                // With bounds 0 and 3, the text "1,3" leaves 0 and 2 to draw from, as both bounds
                // are included.
                auto excluded = exclusions(a.text(2), [](std::string_view t) { return runtime::Std::parseInt(t); });
                // The engine's draw gives the lower bound when nothing is left to draw.
                return Dynamic(FlxG::random->intRange(a.integer(0), a.integer(1), excluded));
              })
      .global("getRandomFloat", "min: number = 0, max: number = 1, exclude: text = \"\"",
              [](const LuaArgs& a) {
                auto excluded = exclusions(a.text(2), [](std::string_view t) {
                  // parseFloat signals failure with NaN and not with an empty optional, so it is
                  // turned into one here; otherwise a piece such as "x" would enter the exclusions
                  // as NaN.
                  double v = runtime::Std::parseFloat(t);
                  return std::isnan(v) ? std::optional<double>() : std::optional<double>(v);
                });
                return Dynamic(FlxG::random->floatRange(a.number(0), a.number(1), excluded));
              })
      .global("getRandomBool", "chance: number = 50",
              [](const LuaArgs& a) { return Dynamic(FlxG::random->boolChance(a.number(0))); });
}

}  // namespace vortalua

VORTA_REGISTER_STATIC(vortalua::ExtraFunctions, "vortalua.ExtraFunctions") {
  // Reachable by name; its one member registers functions on a Lua script, which scripts
  // cannot hand over, so calling it from a script does nothing.
  b.staticMethod(
      "implement", [](const runtime::Dynamic&) {}, runtime::arg("funk") = nullptr);
}
