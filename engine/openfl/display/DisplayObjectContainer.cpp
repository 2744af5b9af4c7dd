/*
 * Keeps an ordered list of children and walks it for sizing, drawing and frame events. Adding and
 * removing must keep three things in step: the list, the child's parent_ pointer and its stage.
 * The list holds counted references, while parent_ is a plain pointer back. Listeners run in the
 * middle of these operations and may change the tree, so the code holds extra references, walks
 * copies of the list and looks things up again afterwards.
 */
#include "openfl/display/DisplayObjectContainer.h"

#include <algorithm>

#include "openfl/display/Stage.h"
#include "runtime/ClassBuilder.h"

namespace openfl::display {

// A child may outlive its container through other references, so its plain back pointer has to be
// cleared here.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) { return addChildAt(child, numChildren()); }

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int index) {
  if (!child || child == this) return nullptr;
  for (DisplayObjectContainer* p = parent_; p; p = p->parent_)
    if (p == child) return nullptr;
  // The old parent may hold the last reference, and it lets go during the removeChild below.
  runtime::Ref<DisplayObject> keep(child);
  // A child that is already here is only reordered: no ADDED event and no stage change.
  if (child->parent_ == this) {
    setChildIndex(child, index);
    return child;
  }
  if (child->parent_) child->parent_->removeChild(child);
  // Clamped only after the old parent has let go, since listeners to that removal may have changed
  // this list. An index out of range lands at the nearer end.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
  child->parent_ = this;
  auto added = runtime::make<events::Event>(events::Event::ADDED, true);
  // Sent once parent_ is set, so that the event can bubble through the new ancestors, and before
  // the subtree joins the stage.
  child->dispatchEvent(added.get());
  if (stage_) child->setStage(stage_);
  return child;
}

runtime::Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  return i < 0 ? nullptr : removeChildAt(i);
}

runtime::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  runtime::Ref<DisplayObject> child = children_[index];
  auto removed = runtime::make<events::Event>(events::Event::REMOVED, true);
  // The child is still in the list with its parent_ set, which lets REMOVED bubble through this
  // container and its ancestors.
  child->dispatchEvent(removed.get());
  child->setStage(nullptr);
  // Listeners may have moved things; remove by identity.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  // A listener may already have put the child into another container, and that newer parent must
  // stay.
  if (child->parent_ == this) child->parent_ = nullptr;
  return child;
}

// Both ends are inclusive, and the end is cut to the last index, so the large default means "all
// from begin". Going downwards keeps the indexes still to be visited from shifting: with five
// children, (1, 3) removes 3, 2 and 1. An empty container gives an end of -1 and the loop never
// runs.
void DisplayObjectContainer::removeChildren(int begin, int end) {
  end = std::min(end, numChildren() - 1);
  for (int i = end; i >= std::max(0, begin); --i) removeChildAt(i);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
  return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name == name) return c.get();
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

// The index counts in the list without the child, so it is the child's final position. In A, B, C,
// moving A to 1 leaves B, C and then gives B, A, C. A child of another container is ignored.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  runtime::Ref<DisplayObject> keep = children_[from];
  children_.erase(children_.begin() + from);
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, keep);
}

// Climbs from the child, so it takes as many steps as the child is deep. The container counts as
// containing itself, and null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* child) const {
  for (const DisplayObject* d = child; d; d = d->parent_)
    if (d == this) return true;
  return false;
}

// Measured from the container's own origin to the furthest right edge, not from the leftmost
// child. A child at x 10 and 40 wide gives 50; one at x -30 and 20 wide adds nothing.
double DisplayObjectContainer::contentWidth() const {
  double w = 0;
  for (auto& c : children_) w = std::max(w, c->x + c->getWidth());
  return w;
}

double DisplayObjectContainer::contentHeight() const {
  double h = 0;
  for (auto& c : children_) h = std::max(h, c->y + c->getHeight());
  return h;
}

void DisplayObjectContainer::renderTo(render::QuadBatch& batch, const geom::Matrix& toStage, double parentAlpha) {
  auto kids = children_;  // drawing must not be upset by a child that removes itself
  for (auto& c : kids) {
    // Skipping a child skips its whole subtree. Alphas multiply on the way down, so 0.5 inside 0.5
    // is drawn at 0.25.
    if (!c->visible || c->alpha <= 0) continue;
    geom::Matrix m;
    c->localMatrix(m);
    // The child's own matrix comes first and the container's placement is applied after it.
    m.concat(toStage);
    c->renderTo(batch, m, parentAlpha * c->alpha);
  }
}

// Each child gets its hook, then its event, then its own subtree is walked. The copy makes leaving
// safe in mid-walk; a child taken out by an earlier sibling still gets this frame.
void DisplayObjectContainer::enterFrameTree(int deltaTime) {
  runtime::Ref<DisplayObjectContainer> keep(this);
  auto kids = children_;
  for (auto& c : kids) {
    c->__enterFrame(deltaTime);
    // The event is created only for objects that listen, which saves an allocation per object and
    // frame.
    if (c->hasEventListener(events::Event::ENTER_FRAME)) {
      auto e = runtime::make<events::Event>(events::Event::ENTER_FRAME);
      c->EventDispatcher::dispatchEvent(e.get());
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(c.get())) container->enterFrameTree(deltaTime);
  }
}

// The container changes stage before its children, so its listeners hear of it before theirs do.
// The list is copied after that first call, so changes made by those listeners count.
void DisplayObjectContainer::setStage(Stage* stage) {
  DisplayObject::setStage(stage);
  auto kids = children_;
  for (auto& c : kids) c->setStage(stage);
}

}  // namespace openfl::display

VORTA_REGISTER(openfl::display::DisplayObjectContainer, "openfl.display.DisplayObjectContainer",
               openfl::display::InteractiveObject) {
  using openfl::display::DisplayObject;
  using openfl::display::DisplayObjectContainer;
  using runtime::Dynamic;
  // Wraps plain pointers for scripts. The two remove methods do without it because they return a
  // counted reference.
  auto obj = [](DisplayObject* d) { return Dynamic(static_cast<runtime::Object*>(d)); };
  b.ctor<>()
      .field("mouseChildren", &DisplayObjectContainer::mouseChildren)
      .prop("numChildren", &DisplayObjectContainer::numChildren)
      .method("addChild", [obj](DisplayObjectContainer& c, DisplayObject* d) { return obj(c.addChild(d)); })
      .method("addChildAt",
              [obj](DisplayObjectContainer& c, DisplayObject* d, int i) { return obj(c.addChildAt(d, i)); })
      .method("removeChild", [](DisplayObjectContainer& c, DisplayObject* d) { return c.removeChild(d); })
      .method("removeChildAt", [](DisplayObjectContainer& c, int i) { return c.removeChildAt(i); })
      .method("removeChildren", &DisplayObjectContainer::removeChildren, runtime::arg("beginIndex") = 0,
              runtime::arg("endIndex") = 0x7FFFFFFF)
      .method("getChildAt", [obj](DisplayObjectContainer& c, int i) { return obj(c.getChildAt(i)); })
      .method("getChildByName",
              [obj](DisplayObjectContainer& c, const std::string& n) { return obj(c.getChildByName(n)); })
      .method("getChildIndex", [](DisplayObjectContainer& c, DisplayObject* d) { return c.getChildIndex(d); })
      .method("setChildIndex", [](DisplayObjectContainer& c, DisplayObject* d, int i) { c.setChildIndex(d, i); })
      .method("contains", [](DisplayObjectContainer& c, DisplayObject* d) { return c.contains(d); });
}
