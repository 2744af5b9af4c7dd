#pragma once
// Something on the display list drawn over the game's cameras (the frame-rate counter,
// overlays): a position, scale, rotation, alpha and visibility relative to its parent.
// Events sent to it go down from the stage (capture), to it, and back up (bubbling).
#include <string>

#include "openfl/events/EventDispatcher.h"
#include "openfl/geom/Matrix.h"
#include "openfl/render/QuadBatch.h"
#include "runtime/Dynamic.h"

namespace openfl::display {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public events::EventDispatcher {
  VORTA_CLASS(DisplayObject)

  DisplayObject() = default;
  ~DisplayObject() override;

  DisplayObjectContainer* parent() const { return parent_; }
  Stage* stage() const { return stage_; }

  // Size in the parent's space (content bounds times scale); setting it rescales.
  virtual double getWidth() const { return contentWidth() * std::abs(scaleX); }
  virtual void setWidth(double w);
  virtual double getHeight() const { return contentHeight() * std::abs(scaleY); }
  virtual void setHeight(double h);
  // Unscaled size of what this object itself draws and holds.
  virtual double contentWidth() const { return 0; }
  virtual double contentHeight() const { return 0; }

  // This object's matrix in its parent's space.
  void localMatrix(geom::Matrix& out) const;

  // The display list's per-frame hook, with the milliseconds since the previous frame.
  virtual void __enterFrame(int deltaTime) {}
  // Appends what this object draws, placed by `toStage`, at the inherited alpha.
  virtual void renderTo(render::QuadBatch& batch, const geom::Matrix& toStage, double parentAlpha) {}

  bool dispatchEvent(events::Event* event) override;

  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;  // degrees
  double alpha = 1;
  bool visible = true;
  std::string name;
  // The renderer's cached bitmap of the object; null means "rebuild at the next draw".
  runtime::Dynamic __cacheBitmap;
  runtime::Dynamic __cacheBitmapData;

 protected:
  friend class DisplayObjectContainer;
  friend class Stage;
  // Called when the object joins or leaves a stage (through its parent chain).
  virtual void setStage(Stage* stage);

  DisplayObjectContainer* parent_ = nullptr;  // the parent holds its children
  Stage* stage_ = nullptr;
};

}  // namespace openfl::display
