/*
 * Brings the game up once its root object is on the stage and takes it down after an uncaught
 * error. Main::main adds a Main to the current root, the added event leads to init, and init calls
 * setupGame, which builds the game in a fixed order and installs onCrash last but for a few
 * extras. The registration at the end opens the same members, and the game settings as a record,
 * to code that works by name.
 */
#include "Main.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <stdexcept>

#include "ApplicationMain.h"
#include "CrashReport.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "lime/app/Application.h"
#include "lime/app/Backend.h"
#include "openfl/Lib.h"
#include "openfl/events/Event.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"

using runtime::Dynamic;

runtime::Ref<openfl::display::FPSCounter> Main::fpsVar;

namespace {

// The engine's first state, made by its registered dotted name.
runtime::Ref<flixel::FlxState> makeState(const std::string& className) {
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(className);
  Dynamic state = cls ? cls->create({}) : Dynamic();
  // An unknown name, or a class that is not a state, falls through to a trace and an empty state,
  // so the game still gets a first state.
  if (auto* s = state.as<flixel::FlxState>()) return runtime::Ref<flixel::FlxState>(s);
  runtime::trace("No state class " + className);
  return runtime::make<flixel::FlxState>();
}

// Test hook: VORTA_CRASH_AFTER_FRAMES=N raises an uncaught error after N game updates,
// so the crash report can be checked on the real binary.
void armForcedCrash() {
  const char* value = std::getenv("VORTA_CRASH_AFTER_FRAMES");
  if (!value) return;
  const int frames = std::atoi(value);
  // atoi gives 0 for text that is not a number, so such a value leaves the hook off.
  if (frames <= 0) return;
  // The count is shared because it must outlive this function and stay one count if the callback
  // is copied. With N=3 it reaches 3 in the third update, which throws.
  auto count = std::make_shared<int>(0);
  flixel::FlxG::signals->postUpdate->add([count, frames](runtime::Args) {
    if (++*count >= frames) throw std::runtime_error("Forced crash after " + std::to_string(frames) + " frames");
  });
}

}  // namespace

Main::Main() {
  // An object already on the stage would wait for an event that has passed, so it is set up at
  // once.
  if (stage()) {
    init();
    return;
  }
  addedListener_ = Dynamic(runtime::makeFunction([this](runtime::Args) {
    init();
    return Dynamic();
  }));
  addEventListener(openfl::events::Event::ADDED_TO_STAGE, addedListener_);
}

void Main::init() {
  // The listener goes before the set-up starts, so a second added event cannot build a second
  // game.
  if (!addedListener_.isNull()) {
    removeEventListener(openfl::events::Event::ADDED_TO_STAGE, addedListener_);
    addedListener_ = Dynamic();
  }
  setupGame();
}

void Main::setupGame() {
  openfl::display::Stage* stage = openfl::Lib::stage();
  const int stageWidth = stage->stageWidth;
  const int stageHeight = stage->stageHeight;
  // The smaller ratio is used, so the area never gets smaller than the configured size. A
  // 1000x1000 stage gives ratios 0.78125 and about 1.39; zoom becomes 0.78125 and the area
  // 1280x1280. Rounding up avoids an uncovered strip at the edge. The computed zoom replaces -1,
  // so a later call on this object keeps these sizes.
  if (game.zoom == -1.0) {
    const double ratioX = static_cast<double>(stageWidth) / game.width;
    const double ratioY = static_cast<double>(stageHeight) / game.height;
    game.zoom = std::min(ratioX, ratioY);
    game.width = static_cast<int>(std::ceil(stageWidth / game.zoom));
    game.height = static_cast<int>(std::ceil(stageHeight / game.zoom));
  }

  backend::GameFiles::removeStaleWrites();

  // Both must be in place before the game object is made, because the first state already runs
  // during that call.
  backend::Controls::instance = runtime::make<backend::Controls>();
  backend::ClientPrefs::loadDefaultKeys();

  // The first state's create runs inside this call; it loads the settings.
  std::string first = game.initialState;
  runtime::make<flixel::FlxGame>(
      game.width, game.height, [first] { return makeState(first); }, game.framerate, game.framerate, game.skipSplash,
      game.startFullscreen);

  fpsVar = runtime::make<openfl::display::FPSCounter>(10, 3, 0xFFFFFF);
  addChild(fpsVar.get());
  stage->align = "tl";
  stage->scaleMode = "noScale";
  // Read only after the game object exists, since the settings are loaded by the first state.
  // Without settings the counter keeps its own default.
  if (fpsVar && backend::ClientPrefs::data) fpsVar->visible = backend::ClientPrefs::data->showFPS;

  // The handler holds a bare pointer to this Main, so it has to be cleared before the object goes
  // away. It is installed after the first state's create, so an error in there does not reach
  // onCrash.
  ApplicationMain::uncaughtError = [this](const Dynamic& error) { onCrash(error); };
  backend::DiscordClient::start();

  flixel::FlxG::signals->gameResized->add([](runtime::Args) {
    auto& cameras = flixel::FlxG::cameras();
    // A filter list that is set but empty still counts; cameras without one keep their caches.
    for (const auto& camera : cameras.list->items)
      if (camera && camera->getFilters()) resetSpriteCache(camera->flashSprite.get());
    if (auto* game = flixel::FlxG::game()) resetSpriteCache(game);
  });
  armForcedCrash();
}

// Accepts both a real display object, whose members are cleared directly, and a plain record,
// whose fields are set by name. Null or any other object is left alone.
void Main::resetSpriteCache(runtime::Object* sprite) {
  if (auto* shown = dynamic_cast<openfl::display::DisplayObject*>(sprite)) {
    shown->__cacheBitmap = Dynamic();
    shown->__cacheBitmapData = Dynamic();
  } else if (auto* record = dynamic_cast<runtime::Anon*>(sprite)) {
    record->setField("__cacheBitmap", Dynamic());
    record->setField("__cacheBitmapData", Dynamic());
  }
}

void Main::onCrash(const Dynamic& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string path = CrashReport::fileName(local);
  // The stack is read before the steps below, since a throw inside one of them would replace the
  // recorded one.
  const std::string report = CrashReport::build(CrashReport::lastThrowStack(), error.toString());
  // Whatever fails below, the process still ends with exit code 1.
  try {
    std::cout << report << '\n';
    // Only a report that reached the disk is announced; a failed write has said why.
    if (CrashReport::write(path, report)) std::cout << "Crash dump saved in " << CrashReport::normalise(path) << '\n';
    std::cout << std::flush;
    // The box comes after the report has been written and flushed, so trouble in showing it costs
    // neither copy.
    lime::app::Backend::instance().showMessageBox("Error!", report);
    backend::DiscordClient::shutdown();
  } catch (...) {
    std::fputs("The crash report could not be completed\n", stderr);
  }
  // _Exit runs no destructors or exit handlers and need not flush open streams, so the buffered
  // output is pushed out first.
  std::fflush(nullptr);
  std::_Exit(1);
}

void Main::main() {
  // Made without a parent, so the constructor only adds its listener; joining the root below
  // starts the set-up.
  auto root = runtime::make<Main>();
  openfl::Lib::current()->addChild(root.get());
}

VORTA_REGISTER(Main, "Main", openfl::display::Sprite) {
  b.ctor<>()
      .prop(
          "game",
          [](Main& m) {
            // Each read builds a new record. Changing a field of it does not touch the game's
            // settings until the record is assigned back.
            auto record = runtime::make<runtime::Anon>();
            record->setField("width", Dynamic(m.game.width));
            record->setField("height", Dynamic(m.game.height));
            record->setField("initialState", Dynamic(m.game.initialState));
            record->setField("zoom", Dynamic(m.game.zoom));
            record->setField("framerate", Dynamic(m.game.framerate));
            record->setField("skipSplash", Dynamic(m.game.skipSplash));
            record->setField("startFullscreen", Dynamic(m.game.startFullscreen));
            return Dynamic(record);
          },
          [](Main& m, Dynamic record) {
            // Anything but an object yields null for each field, so assigning it changes nothing.
            auto field = [&](const char* name) {
              return record.isObject() ? record.asObject()->getField(name) : Dynamic();
            };
            // A field that is missing or of the wrong type keeps its old value: a record with only
            // width 800 leaves the height at 720. A zoom other than -1, set before setupGame,
            // turns the fitting to the stage off.
            if (field("width").isNumber()) m.game.width = field("width").toInt();
            if (field("height").isNumber()) m.game.height = field("height").toInt();
            if (field("initialState").isString()) m.game.initialState = field("initialState").toString();
            if (field("zoom").isNumber()) m.game.zoom = field("zoom").toFloat();
            if (field("framerate").isNumber()) m.game.framerate = field("framerate").toInt();
            if (field("skipSplash").isBool()) m.game.skipSplash = field("skipSplash").asBool();
            if (field("startFullscreen").isBool()) m.game.startFullscreen = field("startFullscreen").asBool();
          })
      .method("init", &Main::init)
      .method("setupGame", &Main::setupGame)
      .method("onCrash", [](Main& m, Dynamic error) { m.onCrash(error); })
      .staticMethod("main", &Main::main)
      .staticMethod("resetSpriteCache", [](runtime::Object* sprite) { Main::resetSpriteCache(sprite); })
      .staticField("fpsVar", &Main::fpsVar);
}
