#pragma once
// What the application's loop drives: the game object registers one of these.
#include "lime/app/InputEvent.h"

namespace lime::app {

class IModule {
 public:
  virtual ~IModule() = default;
  // Every platform event, in arrival order, before the frame that follows it.
  virtual void onEvent(const InputEvent& event) = 0;
  // One frame: update and draw. seconds is the real time since the previous frame.
  virtual void onFrame(double seconds) = 0;
};

}  // namespace lime::app
