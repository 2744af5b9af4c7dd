/*
 * Starts the game and turns its end into an exit status. main() registers create() as the entry
 * point and has System run it; create() makes the window, loads the asset libraries, runs Main
 * through start() and stays in the game loop. The order matters: ManifestResources::init comes
 * before preload() walks its lists, and the window before start() asks for the stage. An error in
 * the loop goes to uncaughtError and is thrown on; main() answers one that reaches it with an
 * alert and -1.
 */
#include "ApplicationMain.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "Main.h"
#include "ManifestResources.h"
#include "backend/DiscordClient.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "lime/app/Application.h"
#include "lime/app/Backend.h"
#include "lime/system/System.h"
#include "lime/ui/WindowAttributes.h"
#include "lime/utils/Assets.h"
#include "openfl/Lib.h"
#include "openfl/events/Event.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

using runtime::Dynamic;

// May be empty, so create() tests it first: calling an empty std::function throws, and that would
// replace the error being reported.
std::function<void(const Dynamic&)> ApplicationMain::uncaughtError;

namespace {

// The thrown value of the exception in flight, as the crash report names it.
Dynamic currentError() {
  // Rethrows the current exception to sort it by type, so this may only be called while one is
  // being handled; otherwise the bare throw ends the program. ScriptError comes first so that the
  // script's own thrown value is kept rather than a message text.
  try {
    throw;
  } catch (const runtime::ScriptError& e) {
    return e.value();
  } catch (const std::exception& e) {
    return Dynamic(e.what());
  } catch (...) {
    return Dynamic("unknown error");
  }
}

}  // namespace

void ApplicationMain::setMeta(lime::app::Application& app) {
  app.meta["build"] = "26";
  app.meta["company"] = "MurkleCrew";
  app.meta["file"] = "MurkleFest";
  app.meta["name"] = "Murkle Fest";
  app.meta["packageName"] = "org.murklecrew.murklefest";
  app.meta["version"] = "0.2.8";
}

int ApplicationMain::main(int argc, char** argv) {
  lime::system::System::init(argc, argv);
  lime::system::System::registerEntryPoint("MurkleFest", [] { return create(); });
  try {
    return lime::system::System::runEntryPoint();
  } catch (...) {
    // No crash handler yet: a plain alert and status -1.
    lime::app::Backend::instance().showMessageBox("Error", currentError().toString());
    return -1;
  }
}

int ApplicationMain::create(const Dynamic& config) {
  auto app = runtime::make<lime::app::Application>();
  ManifestResources::init(config);
  setMeta(*app);

  lime::ui::WindowAttributes attributes;  // title, 1280x720, resizable, no vertical sync
  // A config that is not an object is skipped and the defaults stand. Each field is applied as
  // text, and the command line is parsed afterwards, on attributes that already hold the config's
  // values.
  if (runtime::Object* record = config.asObject()) {
    std::vector<std::string> names;
    record->fieldNames(names);
    for (const std::string& name : names) attributes.apply(name, record->getField(name).toString());
  }
  lime::system::System::parseArguments(attributes);
  // The backend has said why (no display, no GL context); the game ends with status 1.
  if (!app->createWindow(attributes)) return 1;

  preload();
  start();
  int code = 0;
  try {
    // Without a game after start() there is no loop to run, and the status is 1.
    code = flixel::FlxG::game() ? flixel::FlxG::game()->run() : 1;
  } catch (...) {
    Dynamic error = currentError();
    if (uncaughtError) uncaughtError(error);
    // Passes the same exception on, so the two closing calls below run only after a normal end of
    // the loop.
    throw;
  }
  backend::DiscordClient::windowClosed();
  // The game is asked for again instead of keeping a pointer from before the loop, as it may be
  // gone by now.
  if (auto* game = flixel::FlxG::game()) game->destroy();
  return code;
}

void ApplicationMain::preload() {
  // Libraries open from their manifests in a moment, so the first screen waits for all.
  for (const auto& library : ManifestResources::preloadLibraries) library->load();
  // A library that reports an error leaves a trace line, and the handler itself doesn't stop the
  // start.
  for (const std::string& name : ManifestResources::preloadLibraryNames)
    lime::utils::Assets::loadLibrary(name)->onError(Dynamic(runtime::makeFunction([](runtime::Args a) {
      runtime::trace(runtime::detail::argAt(a, 0).toString());
      return Dynamic();
    })));
}

void ApplicationMain::start() {
  Main::main();
  openfl::display::Stage* stage = openfl::Lib::stage();
  // Sent after Main::main(), so listeners added there get a first resize. The temporary event
  // lives until the end of the statement, which keeps the raw pointer valid during the dispatch.
  stage->dispatchEvent(runtime::make<openfl::events::Event>(openfl::events::Event::RESIZE).get());
  if (flixel::FlxG::getFullscreen())
    stage->dispatchEvent(runtime::make<openfl::events::Event>(openfl::events::Event::FULLSCREEN).get());
}

VORTA_REGISTER_STATIC(ApplicationMain, "ApplicationMain") {
  // A call from a script has no command line to pass on, hence the zero count and null pointer.
  b.staticMethod("main", [] { return ApplicationMain::main(0, nullptr); })
      .staticMethod("create", [](Dynamic config) { return ApplicationMain::create(config); })
      .staticMethod("start", &ApplicationMain::start);
}
