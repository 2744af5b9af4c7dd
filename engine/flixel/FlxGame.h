#pragma once
// The game object: owns the current state and runs the frame. Each frame: apply a
// requested state switch (the old state is destroyed before the new one's create), then
// update (input, plugins such as the tween and timer managers, sound, the state and its
// sub-states, cameras), then draw every camera.
//
// With fixedTimestep every update covers exactly 1 / updateFramerate seconds (real time
// is accumulated and spent in whole steps); without it an update covers the real time
// since the last frame, capped at FlxG::maxElapsed. The application loop sleeps to the
// draw frame rate. Tests call step(frames), which runs whole frames at a fixed elapsed
// on any backend.
#include <functional>

#include "flixel/FlxState.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/system/UnderlayCache.h"
#include "lime/app/IModule.h"

namespace flixel {

class FlxGame : public runtime::Object, public lime::app::IModule {
  VORTA_CLASS(FlxGame)

  using StateFactory = std::function<runtime::Ref<FlxState>()>;

  // Creates the first state (and runs its create) before returning.
  FlxGame(int width = 0, int height = 0, StateFactory initialState = {}, int updateFramerate = 60,
          int drawFramerate = 60, bool skipSplash = true, bool startFullscreen = false);
  ~FlxGame() override;

  // Ends the game: destroys the state and the plugins and lets go of FlxG's reference
  // (FlxG holds the running game, so it lives until this or a newer game replaces it).
  void destroy();

  // Runs the application loop on the current lime application (one is made, with a
  // window, when none exists) until it quits. Returns the exit code.
  int run();
  // Runs whole frames at once, each the application loop's frame with exactly one
  // update's time (elapsed = timeScale / updateFramerate), taking the backend's pending
  // events first (tests inject them on the headless backend).
  void step(int frames = 1);

  void onEvent(const lime::app::InputEvent& event) override;
  void onFrame(double seconds) override;

  FlxState* state() const { return state_.get(); }
  void requestState(const runtime::Ref<FlxState>& next) { requested_ = next; }
  bool hasRequestedState() const { return static_cast<bool>(requested_); }
  void requestReset() { resetRequested_ = true; }
  void requestGameReset() { gameResetRequested_ = true; }

  int getUpdateFramerate() const { return updateFramerate_; }
  void setUpdateFramerate(int fps);
  int getDrawFramerate() const { return drawFramerate_; }
  void setDrawFramerate(int fps);
  // Frame rate while the window is out of focus and the game is not paused.
  int focusLostFramerate = 10;

  // Out of focus with FlxG.autoPause on: frames neither update nor draw. Asked every
  // frame, so switching autoPause off while away lets the game go on at once.
  bool paused() const;
  // Milliseconds of game time since start.
  int ticks() const { return static_cast<int>(totalSeconds_ * 1000.0); }
  int frameCount() const { return frames_; }

  runtime::Ref<group::FlxGroup> plugins = runtime::make<group::FlxGroup>();

  // The picture under a frozen overlay (held only while one is open and drawn).
  const system::UnderlayCache& underlay() const { return underlay_; }

 private:
  void tick(double elapsed);  // one update, with switch handling first
  void update(double elapsed);
  void draw();
  void switchState();
  // Ends every tween and timer (they belong to the state being left), so none of their
  // callbacks runs on a destroyed state.
  void cancelStateTimers();
  void handleFocus(bool gained);
  void resumeSoundIfPaused();

  StateFactory initialState_;
  runtime::Ref<FlxState> state_;
  runtime::Ref<FlxState> requested_;
  int updateFramerate_ = 60;
  int drawFramerate_ = 60;
  double accumulator_ = 0;
  double totalSeconds_ = 0;
  int frames_ = 0;
  bool focusLost_ = false;
  bool soundPaused_ = false;
  bool resetRequested_ = false;
  bool gameResetRequested_ = false;
  bool started_ = false;
  system::UnderlayCache underlay_;
};

}  // namespace flixel
