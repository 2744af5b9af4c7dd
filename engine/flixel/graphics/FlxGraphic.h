#pragma once
// A bitmap as sprites use it: shared through the bitmap cache under a key, counted by
// the sprites that show it, and destroyed with its pixels when the last one lets go
// (unless it is persistent or told not to).
#include <string>

#include "openfl/display/BitmapData.h"
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/Ref.h"

namespace flixel::graphics {

namespace frames {
class FlxFrame;
class FlxFramesCollection;
}  // namespace frames

class FlxGraphic : public runtime::Object {
  VORTA_CLASS(FlxGraphic)

  FlxGraphic(const std::string& key, const runtime::Ref<openfl::display::BitmapData>& bitmap);
  ~FlxGraphic() override;

  // The cached graphic of the key (when not unique and the cache has one), else a new
  // graphic of the bitmap, added to the cache when `cache` is set. Null bitmap: null.
  static runtime::Ref<FlxGraphic> fromBitmapData(const runtime::Ref<openfl::display::BitmapData>& bitmap,
                                                 bool unique = false, const std::string& key = "", bool cache = true);
  // A graphic of a PNG file (cached under its path); null with a trace line when the
  // file is missing or corrupt.
  static runtime::Ref<FlxGraphic> fromAssetKey(const std::string& path, bool unique = false,
                                               const std::string& key = "", bool cache = true);
  // One of the engine's built-in pictures by class name (unknown names give null).
  static runtime::Ref<FlxGraphic> fromClass(const std::string& className, bool unique = false,
                                            const std::string& key = "", bool cache = true);
  // A filled rectangle (straight ARGB colour).
  static runtime::Ref<FlxGraphic> fromRectangle(int width, int height, int color, bool unique = false,
                                                const std::string& key = "", bool cache = true);
  // A graphic from a string (a path), a BitmapData or a FlxGraphic value.
  static runtime::Ref<FlxGraphic> fromDynamic(const runtime::Dynamic& source, bool unique = false,
                                              const std::string& key = "");

  // Frees the bitmap and leaves the cache; safe to call twice.
  void destroy();
  bool isDestroyed() const { return destroyed_; }

  int width() const { return bitmap ? bitmap->width() : 0; }
  int height() const { return bitmap ? bitmap->height() : 0; }
  int useCount() const { return useCount_; }
  void incrementUseCount() { ++useCount_; }
  // Destroys the graphic when no one uses it, destroyOnNoUse is set and it does not persist.
  void decrementUseCount();
  // A frame covering the whole bitmap.
  runtime::Ref<frames::FlxFrame> imageFrame();
  // The frames of the whole bitmap, one collection for all the sprites that show it whole
  // (a hit's pop-ups make thousands a second). Held weakly: it lives while a sprite uses
  // it; one a script has reshaped is left to its sprites and a fresh one made.
  runtime::Ref<frames::FlxFramesCollection> wholeImageFrames();

  std::string key;
  std::string assetsKey;
  runtime::Ref<openfl::display::BitmapData> bitmap;
  bool persist = false;
  bool destroyOnNoUse = true;
  bool unique = false;

 private:
  friend class frames::FlxFramesCollection;
  int useCount_ = 0;
  bool destroyed_ = false;
  frames::FlxFramesCollection* wholeImage_ = nullptr;
};

}  // namespace flixel::graphics
