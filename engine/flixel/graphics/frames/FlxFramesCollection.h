#pragma once
// The frames of one graphic, in order and by name.
#include <string>
#include <unordered_map>

#include "flixel/graphics/frames/FlxFrame.h"
#include "runtime/TypedArray.h"

namespace flixel::graphics::frames {

class FlxFramesCollection : public runtime::Object {
  VORTA_CLASS(FlxFramesCollection)
  using FrameList = runtime::TypedArray<runtime::Ref<FlxFrame>>;

  explicit FlxFramesCollection(const runtime::Ref<FlxGraphic>& parent = nullptr);
  ~FlxFramesCollection() override;

  FlxFrame* getByName(const std::string& name) const;
  FlxFrame* getByIndex(int index) const;
  int getIndexByName(const std::string& name) const;
  bool exists(const std::string& name) const { return getByName(name) != nullptr; }
  int numFrames() const { return frames->length(); }

  // An untrimmed frame of a rectangle of the bitmap.
  FlxFrame* addSpriteSheetFrame(const math::FlxRect& region);
  // A sheet frame: rectangle in the bitmap, untrimmed size, trim offset, name (a name
  // already present keeps its first frame), turn and flips. A rectangle reaching past
  // the bitmap draws nothing there; the first such frame of a sheet is traced.
  FlxFrame* addAtlasFrame(const math::FlxRect& region, double sourceWidth, double sourceHeight, double offsetX,
                          double offsetY, const std::string& name = "", int angle = 0, bool flipX = false,
                          bool flipY = false);
  // Appends every frame of another collection of the same graphic.
  void addFrames(const FlxFramesCollection& other);
  void pushFrame(const runtime::Ref<FlxFrame>& frame);

  runtime::Ref<FlxGraphic> parent;
  runtime::Ref<FrameList> frames = runtime::make<FrameList>();

 private:
  friend class flixel::graphics::FlxGraphic;
  std::unordered_map<std::string, FlxFrame*> byName_;
  // The graphic that hands this collection out as its whole-image frames (a weak link,
  // cut by whichever of the two goes first).
  FlxGraphic* wholeImageOf_ = nullptr;
  bool toldOutside_ = false;  // a sheet's frames outside its picture are told once
};

}  // namespace flixel::graphics::frames
