// The play state's script files: finding them in the mod folders (else the game's own
// "assets/"), starting each path at most once, and the folders of global and song
// scripts. Hooks reach the scripts through HookDispatch.
#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/util/FlxColor.h"
#include "hscriptBase/Interp.h"
#include "runtime/ScriptError.h"
#include "runtime/ScriptOutput.h"
#include "runtime/Trace.h"
#include "states/play/HookDispatch.h"
#include "states/play/PlayKit.h"
#include "runtime/sys/Sandbox.h"
#include "states/PlayState.h"
#include "tea/SScript.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/DebugLuaText.h"
#include "vortalua/HScript.h"

namespace states {

using flixel::util::FlxColor;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// The mod's copy of a relative path, else the game's; empty when neither exists.
std::string resolve(const std::string& relative) {
  // The mod path is only a candidate, hence the test: "characters/x.lua" without a mod copy
  // becomes "assets/characters/x.lua".
  std::string path = backend::Paths::modFolders(relative);
  if (!backend::GameFiles::exists(path)) path = "assets/" + relative;
  if (!backend::GameFiles::exists(path)) return std::string();
  // The name may come from a script ("characters/../../x"): code runs only from inside
  // the game folder.
  try {
    runtime::sys::Sandbox::checkNamedFile(path, "start script");
  } catch (const runtime::ScriptError& e) {
    // A refused path is traced and then looks to callers just like a file that was not found.
    runtime::trace(e.what());
    return std::string();
  }
  return path;
}

bool luaRunning(const runtime::Array& scripts, const std::string& path) {
  // Compares whole resolved paths, so a mod's script and the game's script of the same name count
  // as different. Entries that are no Lua script are skipped.
  return std::any_of(scripts.items.begin(), scripts.items.end(), [&](const Dynamic& v) {
    auto* s = v.as<vortalua::BopkinLua>();
    return s && s->scriptName == path;
  });
}

// The folders a sub-folder's scripts are taken from, in order; a folder listed twice is
// scanned twice.
std::vector<std::string> scriptFolders(const std::string& sub) {
  // The game's own folder comes first and the current mod's last. For "scripts/" and a global mod
  // "a" the list begins "assets/scripts/", "mods/a/scripts/", "mods/scripts/". The sub-folder
  // needs its closing slash, because file names are appended directly.
  std::vector<std::string> folders{"assets/" + sub};
  if (auto& mods = backend::Mods::globalMods)
    for (int i = 0; i < mods->length(); ++i) folders.push_back("mods/" + mods->at(i).toString() + "/" + sub);
  folders.push_back("mods/" + sub);
  if (!backend::Mods::currentModDirectory.empty())
    folders.push_back("mods/" + backend::Mods::currentModDirectory + "/" + sub);
  return folders;
}

std::string lower(std::string text) {
  // The parameter is an unsigned char because tolower() is undefined for negative values, which a
  // plain char may hold in non-ASCII names.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool endsWith(const std::string& text, const char* end) {
  const size_t n = std::char_traits<char>::length(end);
  // The length is tested first; for a shorter text the subtraction would wrap around.
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

}  // namespace

int PlayState::maxScripts = 200;

bool PlayState::roomForScript(const std::string& file) const {
  // Both kinds of script share one limit: with 120 Lua and 80 interpreted scripts in the lists, a
  // limit of 200 leaves no room.
  if (luaArray->length() + hscriptArray->length() < maxScripts) return true;
  runtime::trace(file + ": not started: " + std::to_string(maxScripts) + " scripts are running already");
  return false;
}

bool PlayState::startLuasNamed(const std::string& luaFile) {
  const std::string path = resolve(luaFile);
  if (path.empty() || luaRunning(*luaArray, path)) return false;
  // The new object is not kept here. True means that a start was made, not that the script ran
  // without errors.
  runtime::make<vortalua::BopkinLua>(Dynamic(path));
  return true;
}

bool PlayState::startHScriptsNamed(const std::string& scriptFile) {
  const std::string path = resolve(scriptFile);
  // Interpreted scripts are looked up in SScript's global registry by path, not in hscriptArray.
  // As with Lua, true means that a start was made: initHScript() reports its own failures and
  // returns nothing.
  if (path.empty() || tea::SScript::global()->exists(Dynamic(path))) return false;
  initHScript(path);
  return true;
}

void PlayState::startCharacterScripts(const std::string& name) {
  // The two kinds are independent, so a character may have both scripts, one of them or none.
  startLuasNamed("characters/" + name + ".lua");
  startHScriptsNamed("characters/" + name + ".hx");
}

void PlayState::initHScript(const std::string& file) {
  // Removes by object identity, not by position: onCreate may itself have started or removed
  // scripts, so the place in the list cannot be relied on.
  auto unlist = [this](runtime::Object* script) {
    auto& items = hscriptArray->items;
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Dynamic& v) { return v.asObject() == script; }),
                items.end());
  };
  // Checked before loading, so a script over the limit is not even parsed.
  if (!roomForScript(file)) return;
  try {
    runtime::Ref<vortalua::HScript> script = vortalua::HScript::load(file);
    // A script with parse errors is destroyed before it is listed, so no hook reaches it. Each
    // error shows as one debug line holding its first line.
    if (script->parsingExceptions && script->parsingExceptions->length() > 0) {
      for (const Dynamic& e : script->parsingExceptions->items)
        if (!e.isNull())
          addTextToDebug("ERROR ON LOADING (" + file + "): " + HookDispatch::firstLine(e.toString()), FlxColor::RED);
      script->destroy();
      return;
    }
    // Listed before onCreate is called, so hooks and values sent out during that call reach this
    // script too. A failed onCreate therefore has to take it off again below.
    hscriptArray->items.push_back(Dynamic(script));
    // onCreate is optional: a script without one stays listed and receives the later hooks.
    if (!script->exists("onCreate")) return;
    runtime::Ref<tea::ScriptCallResult> record = script->call(Dynamic("onCreate"));
    if (record && record->succeeded) {
      runtime::trace("initialized sscript interp successfully: " + file);
      return;
    }
    // No record at all also counts as a failure, just without error lines of its own.
    if (record)
      for (const Dynamic& e : record->exceptions->items)
        if (!e.isNull())
          addTextToDebug("ERROR (" + file + ": onCreate) - " + HookDispatch::firstLine(e.toString()), FlxColor::RED);
    script->destroy();
    // The local reference keeps the object alive while its list entry is removed.
    unlist(script.get());
    runtime::trace("failed to initialize sscript interp!!! (" + file + ")");
  } catch (...) {
    addTextToDebug("ERROR (" + file + ") - " + HookDispatch::firstLine(hscriptBase::Interp::caughtText()),
                   FlxColor::RED);
    // The failed script has destroyed itself and left the registry; a script already
    // running from the same path is not touched.
  }
}

void PlayState::startChartScripts() {
  // Each name the chart uses is turned into a path: note type "X" gives "custom_notetypes/X.lua",
  // then "custom_notetypes/X.hx". Names without a script file are passed over, since the start
  // calls return false for them. Either list may be null.
  const std::pair<const char*, StringList*> kinds[] = {{"custom_notetypes/", noteTypes.get()},
                                                       {"custom_events/", eventsPushed.get()}};
  // Every Lua script first, then the interpreted ones.
  for (const auto& [folder, names] : kinds)
    if (names)
      for (const auto& name : names->items) startLuasNamed(folder + name + ".lua");
  for (const auto& [folder, names] : kinds)
    if (names)
      for (const auto& name : names->items) startHScriptsNamed(folder + name + ".hx");
}

void PlayState::startScriptFolders(const std::string& sub) {
  // Folder order comes before name order: all of one folder's scripts start before those of the
  // next.
  for (const std::string& folder : scriptFolders(sub)) {
    std::vector<std::string> names = backend::GameFiles::listDirectory(folder);
    // The listing order of the file system is arbitrary; by name it is the same on
    // every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      // The lower-case copy serves the extension test alone, so "Intro.LUA" is found, while the
      // path keeps its own spelling for file systems that tell case apart.
      const std::string kind = lower(name);
      if (endsWith(kind, ".lua"))
        runtime::make<vortalua::BopkinLua>(Dynamic(folder + name));
      else if (endsWith(kind, ".hx"))
        initHScript(folder + name);
    }
  }
}

bool PlayState::initLuaShader(const std::string& name, int) {
  if (!backend::ClientPrefs::data || !backend::ClientPrefs::data->getField("shaders").truthy()) return false;
  // Sources found once are kept under the name and not searched for again. A failed search is not
  // stored, so the next call looks again.
  if (runtimeShaders->exists(Dynamic(name))) return true;
  Dynamic sources = vortalua::BopkinLua::findShaderSources(name);
  if (sources.isNull()) return false;
  runtimeShaders->set(Dynamic(name), sources);
  return true;
}

runtime::Ref<flixel::addons::display::FlxRuntimeShader> PlayState::createRuntimeShader(const std::string& name) {
  using flixel::addons::display::FlxRuntimeShader;
  // The caller gets a shader object in every case: a plain one when shaders are turned off or the
  // name has no sources.
  if (!backend::ClientPrefs::data || !backend::ClientPrefs::data->getField("shaders").truthy())
    return runtime::make<FlxRuntimeShader>();
  if (!runtimeShaders->exists(Dynamic(name)) && !initLuaShader(name)) return runtime::make<FlxRuntimeShader>();
  auto* pair = runtimeShaders->get(Dynamic(name)).as<runtime::ArrayBase>();
  // Either source may be absent: an entry that is missing or not a string is passed as no value,
  // so a shader with just one of the two can still be made.
  auto source = [pair](int i) {
    Dynamic v = pair && pair->length() > i ? pair->at(i) : Dynamic();
    return v.isString() ? std::optional<std::string>(v.toString()) : std::nullopt;
  };
  return runtime::make<FlxRuntimeShader>(source(0), source(1));
}

void PlayState::stopLuas() {
  // A script's onDestroy may stop others: each round takes whichever script is first now.
  for (int guard = luaArray->length(); guard > 0 && luaArray->length() > 0; --guard) {
    // The reference keeps the script alive through onDestroy and stop(), even if it leaves the
    // list meanwhile.
    runtime::Ref<vortalua::BopkinLua> script(luaArray->at(0).as<vortalua::BopkinLua>());
    if (!script) {
      luaArray->removeAt(0);
      continue;
    }
    script->call("onDestroy", runtime::make<runtime::Array>());
    script->stop();
  }
  // A fresh array also drops whatever the limited rounds left behind.
  luaArray = runtime::make<runtime::Array>();
}

// Hooks and values to every script, and the debug lines they print.

Dynamic PlayState::callOnScripts(const std::string& hook, const Ref<runtime::ArrayBase>& args, bool ignoreStops,
                                 const std::vector<std::string>& exclusions,
                                 const Ref<runtime::ArrayBase>& excludeValues) {
  // The callback puts the lines it is given on screen in red; callOnLuas() below passes none.
  return HookDispatch::callOnScripts(luaArray.get(), hscriptArray.get(), hook,
                                     {args, ignoreStops, exclusions, excludeValues},
                                     [this](const std::string& line) { addTextToDebug(line, FlxColor::RED); });
}
Dynamic PlayState::callOnLuas(const std::string& hook, const Ref<runtime::ArrayBase>& args, bool ignoreStops,
                              const std::vector<std::string>& exclusions,
                              const Ref<runtime::ArrayBase>& excludeValues) {
  return HookDispatch::callOnLuas(luaArray.get(), hook, {args, ignoreStops, exclusions, excludeValues});
}
Dynamic PlayState::callOnHScript(const std::string& hook, const Ref<runtime::ArrayBase>& args, bool ignoreStops,
                                 const std::vector<std::string>& exclusions,
                                 const Ref<runtime::ArrayBase>& excludeValues) {
  return HookDispatch::callOnHScript(hscriptArray.get(), hook, {args, ignoreStops, exclusions, excludeValues},
                                     [this](const std::string& line) { addTextToDebug(line, FlxColor::RED); });
}
void PlayState::setOnScripts(const std::string& name, const Dynamic& value,
                             const std::vector<std::string>& exclusions) {
  setOnLuas(name, value, exclusions);
  setOnHScript(name, value, exclusions);
}
void PlayState::setOnLuas(const std::string& name, const Dynamic& value, const std::vector<std::string>& exclusions) {
  // The field name differs by kind: "scriptName" for Lua scripts, "origin" for the interpreted
  // ones.
  HookDispatch::setOn(luaArray.get(), "scriptName", name, value, exclusions);
}
void PlayState::setOnHScript(const std::string& name, const Dynamic& value,
                             const std::vector<std::string>& exclusions) {
  HookDispatch::setOn(hscriptArray.get(), "origin", name, value, exclusions);
}

void PlayState::addTextToDebug(const std::string& text, int color, bool scriptsOwn) {
  // Traced too, so a bug report carries what the player saw on screen.
  const std::string traced = "[debug] " + text;
  // Text from the scripts themselves needs room in the output allowance, counted with one more
  // character than the line has. A refusal affects the trace alone; the line still appears on
  // screen.
  if (!scriptsOwn || runtime::ScriptOutput::allow(traced.size() + 1)) runtime::trace(traced);
  // Without the on-screen group the message ends with the trace.
  if (!luaDebugGroup) return;
  // recycle() may hand back a used line, so text, colour, time, alpha and position are all set
  // again.
  vortalua::DebugLuaText* line = luaDebugGroup->recycle([] { return runtime::make<vortalua::DebugLuaText>(); });
  line->setText(text);
  line->setColor(color);
  line->disableTime = 6;
  line->setAlpha(1);
  // Starts just high enough for the push below to bring it to y = 10: with a height of 20 it
  // starts at -12 and the push is 22. Older lines move down by the same amount, which leaves a gap
  // of 2 between lines.
  line->setPosition(10, 8 - line->getHeight());
  const double push = line->getHeight() + 2;
  luaDebugGroup->forEachAliveOf([push](vortalua::DebugLuaText* living) { living->pushDown(push); });
  luaDebugGroup->add(line);
}

Dynamic PlayState::getLuaObject(const std::string& tag, bool text) {
  // Scripts look names up here on every object path: one key, made only when a map may
  // hold it, and empty maps skipped.
  if (modchartSprites->size() == 0 && (!text || modchartTexts->size() == 0) && variables->size() == 0) return Dynamic();
  const Dynamic key(tag);
  // The order decides when a tag is used twice: a sprite wins over a text, and a text over a
  // variable. Texts are searched only when the caller asks for them.
  if (modchartSprites->size() > 0 && modchartSprites->exists(key)) return modchartSprites->get(key);
  if (text && modchartTexts->size() > 0 && modchartTexts->exists(key)) return modchartTexts->get(key);
  if (variables->size() > 0 && variables->exists(key)) {
    Dynamic v = variables->get(key);
    // Variables may hold any value; one that is not a sprite is answered with null.
    return v.as<flixel::FlxSprite>() ? v : Dynamic();
  }
  return Dynamic();
}

}  // namespace states
