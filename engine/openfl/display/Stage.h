#pragma once
// The root of the window's display list. It turns the platform's key events into
// KeyboardEvents (sent to the focused object, else to the stage), sends ENTER_FRAME to
// its tree once a frame, and draws the tree over the game's cameras.
#include <string>

#include "lime/app/InputEvent.h"
#include "openfl/display/DisplayObjectContainer.h"

namespace openfl::display {

class Stage : public DisplayObjectContainer {
  VORTA_CLASS(Stage)

  Stage();
  // The window's stage (made on first use, sized to the window or 1280x720 without one).
  static Stage* current();

  // One platform event: keys, focus and resizes.
  void handleInput(const lime::app::InputEvent& event);
  // Once a frame, before drawing.
  void enterFrame(int deltaTime);
  // Draws the tree onto the screen of the current renderer.
  void render();

  InteractiveObject* getFocus() const { return focus_.get(); }
  void setFocus(InteractiveObject* object) { focus_ = runtime::Ref<InteractiveObject>(object); }

  int stageWidth = 1280;
  int stageHeight = 720;
  std::string align = "";
  std::string scaleMode = "showAll";
  std::string quality = "high";
  int color = 0xFFFFFF;
  double frameRate = 60;

 private:
  void sendKey(const lime::app::InputEvent& event);

  runtime::Ref<InteractiveObject> focus_;
  bool shift_ = false, ctrl_ = false, alt_ = false;
  render::QuadBatch batch_;
};

}  // namespace openfl::display
