/*
 * Runs a script-driven overlay on top of the play state and registers the script functions that
 * open, close and fill it. Each stage of the overlay's life calls a script hook before the base
 * class does its work, and creation and update call another after it. The static name and instance
 * describe the open overlay and are shared by the hooks, the registered functions and the exposed
 * class. The constructor sets the name, create sets the instance, and destroy resets both.
 */
#include "vortalua/CustomSubstate.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "states/PlayState.h"
#include "vortalua/FunctionTable.h"

namespace vortalua {

using runtime::Dynamic;
using states::PlayState;

std::string CustomSubstate::name = "unnamed";
CustomSubstate* CustomSubstate::instance = nullptr;

namespace {
// The overlay's name always leads the hook arguments and is read at call time, so an update hook
// receives the name and then the elapsed time.
runtime::Ref<runtime::Array> nameArgs(std::initializer_list<Dynamic> extra = {}) {
  auto args = runtime::make<runtime::Array>();
  args->items.push_back(Dynamic(CustomSubstate::name));
  for (const auto& e : extra) args->items.push_back(e);
  return args;
}
void hook(const char* name, std::initializer_list<Dynamic> extra = {}) {
  // Hooks fired while no play state exists are dropped quietly, so the lifecycle methods need no
  // check of their own.
  if (PlayState* p = PlayState::instance) p->callOnScripts(name, nameArgs(extra));
}
}  // namespace

CustomSubstate::CustomSubstate(const std::string& overlayName) {
  name = overlayName;
  auto& cameras = flixel::FlxG::cameras().list->items;
  // Takes the last camera in the list, which flixel draws over the earlier ones; with an empty
  // list the default cameras stay.
  if (!cameras.empty()) setCameras(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(cameras.back())}));
}

// A destroyed overlay must not stay reachable as the open one.
CustomSubstate::~CustomSubstate() {
  if (instance == this) instance = nullptr;
}

void CustomSubstate::create() {
  instance = this;
  hook("onCustomSubstateCreate");
  MusicBeatSubstate::create();
  hook("onCustomSubstateCreatePost");
}

void CustomSubstate::update(double elapsed) {
  hook("onCustomSubstateUpdate", {Dynamic(elapsed)});
  MusicBeatSubstate::update(elapsed);
  hook("onCustomSubstateUpdatePost", {Dynamic(elapsed)});
}

void CustomSubstate::destroy() {
  // A second destroy stops here, so the destroy hook runs once per overlay.
  if (isDestroyed()) return;
  // The hook must come before the reset below, or scripts would be told "unnamed" instead of the
  // overlay's name.
  hook("onCustomSubstateDestroy");
  name = "unnamed";
  if (PlayState* p = PlayState::instance) {
    p->setOnHScript("customSubstate", Dynamic());
    p->setOnHScript("customSubstateName", Dynamic(name));
  }
  if (instance == this) instance = nullptr;
  MusicBeatSubstate::destroy();
}

void CustomSubstate::implement(FunctionTable& table) {
  table
      .global("openCustomSubstate", "name: text, pauseGame: flag = false",
              [](const LuaArgs& a) {
                PlayState* p = PlayState::instance;
                if (!p) return Dynamic();
                if (a.flag(1)) {
                  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
                  p->persistentUpdate = false;
                  p->persistentDraw = true;
                  p->paused = true;
                  if (auto& music = flixel::FlxG::sound->music) {
                    music->pause();
                    if (p->vocals) p->vocals->pause();
                  }
                }
                const std::string overlay = a.text(0);
                p->openSubState(runtime::make<CustomSubstate>(overlay).get());
                p->setOnHScript("customSubstate", Dynamic(static_cast<runtime::Object*>(instance)));
                p->setOnHScript("customSubstateName", Dynamic(overlay));
                return Dynamic();
              })
      .global("closeCustomSubstate", "",
              [](const LuaArgs&) {
                if (!instance || !PlayState::instance) return Dynamic(false);
                PlayState::instance->closeSubState();
                // Cleared at once so scripts see no open overlay when this returns; the comparison
                // in destroy then simply finds nothing to clear.
                instance = nullptr;
                return Dynamic(true);
              })
      .global("insertToCustomSubstate", "tag: text, position: integer = -1", [](const LuaArgs& a) {
        PlayState* p = PlayState::instance;
        if (!instance || !p) return Dynamic(false);
        Dynamic tag(a.text(0));
        // Script variables are searched before modchart sprites, so a tag present in both yields
        // the variable, unless that is not a FlxObject.
        flixel::FlxObject* object = p->variables->get(tag).as<flixel::FlxObject>();
        if (!object) object = p->modchartSprites->get(tag).as<flixel::FlxObject>();
        if (!object) return Dynamic(false);
        const int pos = a.integer(1);
        // The default -1 and positions past the end both append. With 3 members, position 3 still
        // goes to insert, while 4 is added.
        if (pos < 0 || pos > instance->length())
          instance->add(object);
        else
          instance->insert(pos, object);
        return Dynamic(true);
      });
}

}  // namespace vortalua

VORTA_REGISTER(vortalua::CustomSubstate, "vortalua.CustomSubstate", backend::MusicBeatSubstate) {
  using runtime::arg;
  using vortalua::CustomSubstate;
  b.ctor<const std::string&>(arg("name"))
      .staticField("name", &CustomSubstate::name)
      .staticProp("instance", [] { return runtime::Dynamic(static_cast<runtime::Object*>(CustomSubstate::instance)); })
      .staticMethod(
          "implement", [](const runtime::Dynamic&) {}, arg("funk") = nullptr);
}
