#pragma once
// The engine's global access point: the game, the current state, frame timing, input,
// random numbers, signals, the default save, and the hooks that the renderer and sound
// layers fill in.
#include <functional>
#include <string>
#include <string_view>

#include "flixel/group/FlxGroup.h"
#include "flixel/math/FlxRandom.h"
#include "lime/app/InputEvent.h"
#include "flixel/math/FlxRect.h"
#include "flixel/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Array.h"
#include "runtime/Ref.h"

namespace flixel {

class FlxGame;
class FlxState;
class FlxBasic;
class FlxCamera;
namespace system::frontEnds {
class CameraFrontEnd;
class BitmapFrontEnd;
}  // namespace system::frontEnds
namespace system::frontEnds {
class SoundFrontEnd;
}
namespace input::keyboard {
class FlxKeyboard;
}
namespace input::mouse {
class FlxMouse;
}
namespace input::gamepad {
class FlxGamepadManager;
}
namespace util {
class FlxSave;
}

class FlxG {
 public:
  // Filled by other layers at start-up; every hook is optional.
  struct Hooks {
    // Renderer (camera front end). defaultCameras: the cameras objects draw to when they
    // have none of their own. resetCameras: on every state switch, back to one camera.
    // updateCameras: after the state's update. beginDraw / endDraw wrap the state's
    // draw: clear the cameras, then render them to the window (or the draw log).
    std::function<runtime::Ref<runtime::ArrayBase>()> defaultCameras;
    std::function<void()> resetCameras;
    std::function<void(double elapsed)> updateCameras;
    std::function<void()> beginDraw;
    std::function<void()> endDraw;
    std::function<void(int width, int height)> resized;
    // Sound front end: update each frame, drop the sounds of the old state on a switch,
    // pause and resume everything while the window is out of focus (autoPause).
    std::function<void(double elapsed)> updateSound;
    std::function<void()> stateSwitchSound;
    std::function<void()> pauseSound;
    std::function<void()> resumeSound;
  };
  static Hooks hooks;

  // The game area in game pixels.
  static int width;
  static int height;
  // Seconds the current update covers (scaled by timeScale).
  static double elapsed;
  static double timeScale;
  // Longest step a non-fixed frame may take, so a hitch does not launch objects.
  static double maxElapsed;
  static bool fixedTimestep;
  static bool autoPause;

  static FlxGame* game();
  static FlxState* state();
  static int getUpdateFramerate();
  static void setUpdateFramerate(int fps);
  static int getDrawFramerate();
  static void setDrawFramerate(int fps);
  static bool getFullscreen();
  static void setFullscreen(bool on);

  // Applied at the start of the next frame.
  static void switchState(const runtime::Ref<FlxState>& next);
  static void resetState();
  static void resetGame();

  // Calls notify(a, b) for every pair of overlapping objects (a and b may be objects or
  // groups); process(a, b), when given, decides whether a pair counts. Returns whether
  // any pair overlapped.
  static bool overlap(FlxBasic* a, FlxBasic* b, const std::function<void(FlxBasic*, FlxBasic*)>& notify = {},
                      const std::function<bool(FlxBasic*, FlxBasic*)>& process = {});

  // Clears every input state (state switch, sub-state opening).
  static void resetInput();
  // A developer trace line.
  static void log(std::string_view message);

  // Frame plumbing used by FlxGame: platform input events, the per-update input step
  // (held keys, just-pressed edges), the end-of-update bookkeeping, and the plugins
  // (tween and timer managers) every game starts with.
  static void inputEvent(const lime::app::InputEvent& event);
  static void updateInput();
  static void endInputFrame();
  static void installPlugins(group::FlxGroup& plugins);

  // The renderer's front ends (defined with them): the camera list, the main camera
  // (made on first use), and the bitmap cache.
  static system::frontEnds::CameraFrontEnd& cameras();
  static FlxCamera* camera();
  static system::frontEnds::BitmapFrontEnd& bitmap();

  static runtime::Ref<math::FlxRandom> random;
  static runtime::Ref<system::frontEnds::SignalFrontEnd> signals;
  static runtime::Ref<system::frontEnds::SoundFrontEnd> sound;
  static runtime::Ref<math::FlxRect> worldBounds;
  static runtime::Ref<input::keyboard::FlxKeyboard> keys;
  static runtime::Ref<input::mouse::FlxMouse> mouse;
  static runtime::Ref<input::gamepad::FlxGamepadManager> gamepads;
  // The game's main save; unbound until the game binds it.
  static runtime::Ref<util::FlxSave> save;

 private:
  friend class FlxGame;
  static runtime::Ref<FlxGame> game_;
};

}  // namespace flixel
