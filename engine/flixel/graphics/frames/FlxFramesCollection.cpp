/*
 * Keeps a graphic's frames in an ordered list that owns them, beside a name table of plain
 * pointers into it for quick lookup. New frames go through pushFrame, which fills both, so the two
 * agree on which frame a name means.
 */
#include "flixel/graphics/frames/FlxFramesCollection.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace flixel::graphics::frames {

FlxFramesCollection::FlxFramesCollection(const runtime::Ref<FlxGraphic>& parent) : parent(parent) {}

FlxFramesCollection::~FlxFramesCollection() {
  // The graphic keeps a plain pointer back to this collection, which would dangle if it were not
  // cleared here.
  if (wholeImageOf_) wholeImageOf_->wholeImage_ = nullptr;
}

FlxFrame* FlxFramesCollection::getByName(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

FlxFrame* FlxFramesCollection::getByIndex(int index) const {
  auto& items = frames->items;
  return index >= 0 && index < int(items.size()) ? items[index].get() : nullptr;
}

int FlxFramesCollection::getIndexByName(const std::string& name) const {
  auto& items = frames->items;
  // Walks the list, as the name table holds no positions. The first match wins, the same frame
  // getByName gives for names added through pushFrame.
  for (int i = 0; i < int(items.size()); ++i)
    if (items[i] && items[i]->name == name) return i;
  return -1;
}

void FlxFramesCollection::pushFrame(const runtime::Ref<FlxFrame>& frame) {
  if (!frame) return;
  frames->items.push_back(frame);
  // emplace leaves an existing entry alone, so a second frame with the same name joins the list
  // but is reachable by index only. Unnamed frames get no entry.
  if (!frame->name.empty()) byName_.emplace(frame->name, frame.get());
}

FlxFrame* FlxFramesCollection::addSpriteSheetFrame(const math::FlxRect& region) {
  // With no name given, the same region added twice makes two frames.
  return addAtlasFrame(region, region.width, region.height, 0, 0);
}

FlxFrame* FlxFramesCollection::addAtlasFrame(const math::FlxRect& region, double sourceWidth, double sourceHeight,
                                             double offsetX, double offsetY, const std::string& name, int angle,
                                             bool flipX, bool flipY) {
  // A known name returns before the bounds test, so a repeated entry is neither added nor traced.
  if (!name.empty())
    if (FlxFrame* known = getByName(name)) return known;
  // Touching the edge is allowed: in a 32 wide picture, x 28 with width 4 ends at 32 and passes,
  // while x 30 ends at 34 and is told. The frame is added either way.
  if (parent && parent->bitmap && !toldOutside_ &&
      (region.x < 0 || region.y < 0 || region.x + region.width > parent->width() ||
       region.y + region.height > parent->height())) {
    toldOutside_ = true;
    // The cast drops fractions, so 1.5 is printed as 1.
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    runtime::trace("Sprite sheet of " + parent->key + ": frame \"" + name + "\" (" + n(region.x) + ", " + n(region.y) +
                   ", " + n(region.width) + " x " + n(region.height) + ") lies outside its " +
                   std::to_string(parent->width()) + " x " + std::to_string(parent->height()) + " picture");
  }
  auto f = runtime::make<FlxFrame>(parent, angle, flipX, flipY);
  f->name = name;
  f->frame->copyFrom(region);
  f->sourceSize->set(sourceWidth, sourceHeight);
  f->offset->set(offsetX, offsetY);
  // The list takes a reference here, which keeps the frame alive once f goes out of scope and the
  // caller has just a plain pointer.
  pushFrame(f);
  return f.get();
}

// Frames are shared with the other collection, not copied, so a later change to one shows in both.
// Names already present here are skipped; unnamed frames are taken regardless.
void FlxFramesCollection::addFrames(const FlxFramesCollection& other) {
  for (auto& f : other.frames->items)
    if (f && (f->name.empty() || !exists(f->name))) pushFrame(f);
}

}  // namespace flixel::graphics::frames

VORTA_REGISTER(flixel::graphics::frames::FlxFramesCollection, "flixel.graphics.frames.FlxFramesCollection",
               runtime::Object) {
  using flixel::graphics::frames::FlxFrame;
  using flixel::graphics::frames::FlxFramesCollection;
  b.field("parent", &FlxFramesCollection::parent)
      .readonly("frames", &FlxFramesCollection::frames)
      .prop("numFrames", &FlxFramesCollection::numFrames)
      .method("getByName",
              [](FlxFramesCollection& c, const std::string& n) { return runtime::Dynamic(c.getByName(n)); })
      .method("getByIndex", [](FlxFramesCollection& c, int i) { return runtime::Dynamic(c.getByIndex(i)); })
      .method("getIndexByName", &FlxFramesCollection::getIndexByName)
      .method("exists", &FlxFramesCollection::exists)
      .method("pushFrame", [](FlxFramesCollection& c, FlxFrame* f) { c.pushFrame(runtime::Ref<FlxFrame>(f)); })
      .method("addFrames", [](FlxFramesCollection& c, FlxFramesCollection* o) {
        // addFrames takes a reference, so a null argument has to be dropped here; pushFrame does
        // its own null test.
        if (o) c.addFrames(*o);
      });
}
