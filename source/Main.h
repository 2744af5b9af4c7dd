#pragma once
// The game's root display object. Setting up sizes the game area to the stage, creates
// the action map and the default bindings, then the engine's game object (which enters
// the title screen at once), adds the frame-rate counter over it, installs the crash
// handler, starts rich presence and lets a resize rebuild the filtered cameras' caches.
#include <string>

#include "openfl/display/FPSCounter.h"
#include "openfl/display/Sprite.h"
#include "runtime/Dynamic.h"

class Main : public openfl::display::Sprite {
  VORTA_CLASS(Main)

  // How the engine's game object is made.
  struct GameConfig {
    int width = 1280;
    int height = 720;
    std::string initialState = "states.TitleState";
    double zoom = -1.0;  // -1: fit the game area to the stage
    int framerate = 60;
    bool skipSplash = true;
    bool startFullscreen = false;
  };

  Main();

  void init();
  void setupGame();
  // The crash handler: writes ./crash/VortaEngine_<time>.txt, prints and shows the
  // report, shuts rich presence down and ends the process with exit code 1.
  [[noreturn]] void onCrash(const runtime::Dynamic& error);

  static void main();
  // Drops a display object's cached bitmaps so they are rebuilt at the current size.
  static void resetSpriteCache(runtime::Object* sprite);

  GameConfig game;
  static runtime::Ref<openfl::display::FPSCounter> fpsVar;

 private:
  runtime::Dynamic addedListener_;
};
