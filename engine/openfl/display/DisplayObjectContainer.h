#pragma once
// A display object with children, drawn in order (the last on top).
#include <vector>

#include "openfl/display/InteractiveObject.h"

namespace openfl::display {

class DisplayObjectContainer : public InteractiveObject {
  VORTA_CLASS(DisplayObjectContainer)

  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  // Adding a child that has a parent moves it. Null (and adding an ancestor of this
  // container, which would make a loop) is refused and returns null.
  DisplayObject* addChild(DisplayObject* child);
  DisplayObject* addChildAt(DisplayObject* child, int index);
  // The removed child (the container's reference moves to the caller).
  runtime::Ref<DisplayObject> removeChild(DisplayObject* child);
  runtime::Ref<DisplayObject> removeChildAt(int index);
  void removeChildren(int begin = 0, int end = 0x7FFFFFFF);
  DisplayObject* getChildAt(int index) const;
  DisplayObject* getChildByName(const std::string& name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(DisplayObject* child, int index);
  bool contains(const DisplayObject* child) const;
  int numChildren() const { return static_cast<int>(children_.size()); }

  double contentWidth() const override;
  double contentHeight() const override;
  void renderTo(render::QuadBatch& batch, const geom::Matrix& toStage, double parentAlpha) override;
  // Runs __enterFrame and sends ENTER_FRAME through this subtree.
  void enterFrameTree(int deltaTime);

  bool mouseChildren = true;

 protected:
  void setStage(Stage* stage) override;

 private:
  std::vector<runtime::Ref<DisplayObject>> children_;
};

}  // namespace openfl::display
