#pragma once
// A screen: a group with a create step and an optional sub-state shown over it. Sub-state
// requests take effect at the next update, so opening or closing from inside a
// callback never tears down an object that is still running.
#include <functional>

#include "flixel/group/FlxGroup.h"

namespace flixel {

class FlxSubState;

class FlxState : public group::FlxGroup {
  VORTA_CLASS(FlxState)

  explicit FlxState(int maxSize = 0);
  // Out of line: the sub-state references need the complete sub-state class.
  ~FlxState() override;

  // Builds the screen; runs once, after the previous state was destroyed.
  virtual void create() {}
  void draw() override;
  void destroy() override;

  // Runs update (when no sub-state is open, or persistentUpdate), applies a pending
  // sub-state change, then lets the sub-state run.
  virtual void tryUpdate(double elapsed);

  // Screens override these to react, then call the engine's version.
  virtual void openSubState(FlxSubState* subState);
  // With VORTA_TRACE_SCREENS set, prints "screen: " and the dotted class name as the
  // screen or overlay opens, so window tests and bug reports can tell where the game is.
  void traceOpening() const;
  virtual void closeSubState();
  // Applies the pending sub-state request now: closes (and by default destroys) the
  // current one, then creates and opens the requested one.
  void resetSubState();
  bool hasPendingSubStateReset() const { return requestSubStateReset_; }

  // Called by the game before it switches away; the default finishes at once. A state
  // with an exit transition calls onOutroComplete when it is done.
  virtual void startOutro(const std::function<void()>& onOutroComplete);
  virtual void onFocus() {}
  virtual void onFocusLost() {}
  virtual void onResize(int width, int height) {}

  FlxSubState* getSubState() const;

  bool persistentUpdate = false;
  bool persistentDraw = true;
  bool destroySubStates = true;

  // Which part draw() lays down: the frame cache draws the state's own part once while a
  // frozen sub-state is open, then the sub-state alone each frame.
  enum class DrawPart { All, Under, Over };
  DrawPart drawPart = DrawPart::All;

 protected:
  friend class FlxSubState;
  runtime::Ref<FlxSubState> subState_;
  runtime::Ref<FlxSubState> requestedSubState_;
  bool requestSubStateReset_ = false;
};

}  // namespace flixel
