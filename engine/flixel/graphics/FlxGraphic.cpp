/*
 * Makes graphics from bitmaps, picture files, built-in pictures, plain rectangles or script
 * values, and shares them through the bitmap cache. The makers follow one path: settle the key,
 * return a live cached graphic if sharing is allowed, and otherwise obtain pixels and wrap them
 * under that key. Use counts decide when a graphic is destroyed, which takes it out of the cache
 * and disposes its pixels. A graphic also remembers, without owning it, the collection that shows
 * its whole bitmap, and both sides point at each other, so the two links must be set and cleared
 * together.
 */
#include "flixel/graphics/FlxGraphic.h"

#include <functional>
#include <unordered_map>

#include "flixel/graphics/frames/FlxFrame.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/render/Pixel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"

namespace flixel::graphics {

using openfl::display::BitmapData;
using system::frontEnds::BitmapFrontEnd;

namespace {

// The engine's own small pictures, drawn in code.
runtime::Ref<BitmapData> builtIn(const std::string& className) {
  using Painter = std::function<runtime::Ref<BitmapData>()>;
  // The table is built once, but its painters run on each call, so every caller gets fresh pixels
  // that it may dispose.
  static const std::unordered_map<std::string, Painter> painters = {
      {"flixel.system.debug.interaction.tools.GraphicCursorCross",
       [] {
         // A white cross with a dark outline, 11 x 11.
         auto b = runtime::make<BitmapData>(11, 11, true, 0);
         // Dark arms three pixels wide come first; the white lines must be drawn after them or the
         // outline would cover them.
         for (int i = 0; i < 11; ++i)
           for (int w = -1; w <= 1; ++w) {
             b->setPixel32(5 + w, i, 0xFF000000);
             b->setPixel32(i, 5 + w, 0xFF000000);
           }
         for (int i = 0; i < 11; ++i) {
           b->setPixel32(5, i, 0xFFFFFFFF);
           b->setPixel32(i, 5, 0xFFFFFFFF);
         }
         return b;
       }},
      {"flixel.system.FlxAssets.GraphicLogo",
       [] {
         // The default sprite picture: a 16 x 16 four-colour square.
         auto b = runtime::make<BitmapData>(16, 16, true, 0);
         const uint32_t colors[4] = {0xFF00B922, 0xFFFFC132, 0xFFF5274E, 0xFF3641FF};
         // Integer division picks the 8 x 8 quarter: x = 10, y = 3 gives 0 * 2 + 1, the second
         // colour.
         for (int y = 0; y < 16; ++y)
           for (int x = 0; x < 16; ++x) b->setPixel32(x, y, colors[(y / 8) * 2 + x / 8]);
         return b;
       }},
  };
  auto it = painters.find(className);
  return it == painters.end() ? nullptr : it->second();
}

// A unique request never shares, and a destroyed graphic still listed in the cache counts as a
// miss because its pixels are gone.
runtime::Ref<FlxGraphic> cachedOrNull(const std::string& key, bool unique) {
  if (unique || key.empty()) return nullptr;
  FlxGraphic* g = BitmapFrontEnd::instance().get(key);
  if (!g || g->isDestroyed()) return nullptr;
  return runtime::Ref<FlxGraphic>(g);
}

// Unique graphics and those without a key get a generated one, based on the given key or on
// "graphic". With cache false the graphic is not added, so later requests cannot find it by key.
runtime::Ref<FlxGraphic> make(const std::string& key, const runtime::Ref<BitmapData>& bitmap, bool unique, bool cache) {
  std::string k = key;
  if (unique || k.empty()) k = BitmapFrontEnd::instance().generateKey(k.empty() ? "graphic" : k);
  auto g = runtime::make<FlxGraphic>(k, bitmap);
  g->unique = unique;
  if (cache) BitmapFrontEnd::instance().add(g);
  return g;
}

}  // namespace

FlxGraphic::FlxGraphic(const std::string& key, const runtime::Ref<BitmapData>& bitmap) : key(key), bitmap(bitmap) {}

runtime::Ref<FlxGraphic> FlxGraphic::fromBitmapData(const runtime::Ref<BitmapData>& bitmap, bool unique,
                                                    const std::string& key, bool cache) {
  if (!bitmap) return nullptr;
  // One graphic per bitmap: a second graphic of the same pixels would dispose them
  // under the first when its own sprites let go.
  const std::string k = key.empty() && !unique ? BitmapFrontEnd::instance().findKeyForBitmap(bitmap.get()) : key;
  // When the key is already cached, that graphic is returned and the bitmap passed in is not used.
  if (auto g = cachedOrNull(k, unique)) return g;
  // A unique graphic gets its own copy, since destroying it disposes its bitmap and would
  // otherwise take the caller's pixels too.
  return make(k, unique ? bitmap->clone() : bitmap, unique, cache);
}

runtime::Ref<FlxGraphic> FlxGraphic::fromAssetKey(const std::string& path, bool unique, const std::string& key,
                                                  bool cache) {
  const std::string k = key.empty() ? path : key;
  // The lookup comes before the load, so a path already cached does not read the file again.
  if (auto g = cachedOrNull(k, unique)) return g;
  auto bitmap = BitmapData::fromFile(path);
  if (!bitmap) return nullptr;
  auto g = make(k, bitmap, unique, cache);
  // The path is kept apart from the key, which may be a caller's own or a generated one.
  g->assetsKey = path;
  return g;
}

runtime::Ref<FlxGraphic> FlxGraphic::fromClass(const std::string& className, bool unique, const std::string& key,
                                               bool cache) {
  const std::string k = key.empty() ? className : key;
  if (auto g = cachedOrNull(k, unique)) return g;
  auto bitmap = builtIn(className);
  if (!bitmap) {
    runtime::trace("FlxGraphic.fromClass: no built-in picture " + className);
    return nullptr;
  }
  return make(k, bitmap, unique, cache);
}

runtime::Ref<FlxGraphic> FlxGraphic::fromRectangle(int width, int height, int color, bool unique,
                                                   const std::string& key, bool cache) {
  // Size and colour form the key, so equal rectangles share one graphic. The cast makes the colour
  // unsigned: 10 x 20 with colour -1 gives "rect:10x20:4294967295".
  std::string k = key.empty() ? "rect:" + std::to_string(width) + "x" + std::to_string(height) + ":" +
                                    std::to_string(uint32_t(color))
                              : key;
  if (auto g = cachedOrNull(k, unique)) return g;
  return make(k, runtime::make<BitmapData>(width, height, true, uint32_t(color)), unique, cache);
}

runtime::Ref<FlxGraphic> FlxGraphic::fromDynamic(const runtime::Dynamic& source, bool unique, const std::string& key) {
  if (auto* g = source.as<FlxGraphic>()) {
    if (!unique) return runtime::Ref<FlxGraphic>(g);
    // The source's own key serves as the base for the generated one when the caller gives none.
    return fromBitmapData(g->bitmap, true, key.empty() ? g->key : key);
  }
  if (auto* b = source.as<BitmapData>()) return fromBitmapData(runtime::Ref<BitmapData>(b), unique, key);
  // A class value is looked up by its name among the built-in pictures; one without class
  // information gives null.
  if (auto* c = source.as<runtime::ClassValue>())
    return c->info() ? fromClass(c->info()->name(), unique, key) : nullptr;
  if (source.isString()) return fromAssetKey(source.toString(), unique, key);
  return nullptr;
}

void FlxGraphic::destroy() {
  if (destroyed_) return;
  // Set before the cache is touched, so a call that comes back here during the clean-up returns at
  // once.
  destroyed_ = true;
  // Leaving the cache may release the last outside reference, and the members are still needed
  // below.
  runtime::Ref<FlxGraphic> keep(this);
  BitmapFrontEnd& cache = BitmapFrontEnd::instance();
  // The key may by now belong to another graphic, or this one may never have been cached; only its
  // own entry is removed.
  if (cache.get(key) == this) cache.removeKey(key);
  cache.forgetFrames(this);
  if (bitmap) bitmap->dispose();
  bitmap.reset();
}

// The count stops at 0, and a call made when it is already 0 can still destroy the graphic.
void FlxGraphic::decrementUseCount() {
  if (useCount_ > 0) --useCount_;
  if (useCount_ == 0 && destroyOnNoUse && !persist) destroy();
}

FlxGraphic::~FlxGraphic() {
  // The collection points back with a plain pointer, which would dangle once this graphic is gone.
  if (wholeImage_) wholeImage_->wholeImageOf_ = nullptr;
}

runtime::Ref<frames::FlxFramesCollection> FlxGraphic::wholeImageFrames() {
  if (wholeImage_) {
    // Still the bitmap whole, as made below: a script may have changed it since.
    const frames::FlxFramesCollection& c = *wholeImage_;
    // Reuse needs exactly one frame that still belongs to this graphic, bears its key, is neither
    // turned, flipped nor shifted, and matches the current bitmap size. Replacing the bitmap with
    // one of another size therefore also leads to a new collection.
    const frames::FlxFrame* f = c.numFrames() == 1 ? c.getByIndex(0) : nullptr;
    if (!destroyed_ && c.parent.get() == this && f && f->parent.get() == this && f->angle == 0 && !f->flipX &&
        !f->flipY && f->name == key && f->frame->x == 0 && f->frame->y == 0 && f->frame->width == width() &&
        f->frame->height == height() && f->sourceSize->x == width() && f->sourceSize->y == height() &&
        f->offset->x == 0 && f->offset->y == 0)
      return runtime::Ref<frames::FlxFramesCollection>(wholeImage_);
    // Both ends of the link are cleared before a replacement is made, so the old collection no
    // longer refers to this graphic as its holder.
    wholeImage_->wholeImageOf_ = nullptr;
    wholeImage_ = nullptr;
  }
  auto made = runtime::make<frames::FlxFramesCollection>(runtime::Ref<FlxGraphic>(this));
  made->pushFrame(imageFrame());
  // A destroyed graphic still returns a collection, but does not remember it.
  if (!destroyed_) {
    // The collection holds a counted reference to this graphic, so a counted one back would keep
    // both alive for good.
    wholeImage_ = made.get();
    made->wholeImageOf_ = this;
  }
  return made;
}

// Builds a new frame on every call. Without a bitmap, width and height are 0 and the frame is
// empty.
runtime::Ref<frames::FlxFrame> FlxGraphic::imageFrame() {
  auto f = runtime::make<frames::FlxFrame>(runtime::Ref<FlxGraphic>(this));
  f->name = key;
  f->frame->set(0, 0, width(), height());
  f->sourceSize->set(width(), height());
  return f;
}

}  // namespace flixel::graphics

VORTA_REGISTER(flixel::graphics::FlxGraphic, "flixel.graphics.FlxGraphic", runtime::Object) {
  using flixel::graphics::FlxGraphic;
  using runtime::arg;
  using runtime::Dynamic;
  b.field("key", &FlxGraphic::key)
      .field("assetsKey", &FlxGraphic::assetsKey)
      .field("bitmap", &FlxGraphic::bitmap)
      .field("persist", &FlxGraphic::persist)
      .field("destroyOnNoUse", &FlxGraphic::destroyOnNoUse)
      .field("unique", &FlxGraphic::unique)
      .prop("useCount", &FlxGraphic::useCount)
      .prop("width", &FlxGraphic::width)
      .prop("height", &FlxGraphic::height)
      .prop("isDestroyed", &FlxGraphic::isDestroyed)
      .prop("imageFrame", &FlxGraphic::imageFrame)
      .method("incrementUseCount", &FlxGraphic::incrementUseCount)
      .method("decrementUseCount", &FlxGraphic::decrementUseCount)
      .method("destroy", &FlxGraphic::destroy)
      .staticMethod("fromBitmapData", &FlxGraphic::fromBitmapData, arg("graphic"), arg("unique") = false,
                    arg("key") = "", arg("cache") = true)
      .staticMethod("fromAssetKey", &FlxGraphic::fromAssetKey, arg("source"), arg("unique") = false, arg("key") = "",
                    arg("cache") = true)
      .staticMethod(
          "fromClass",
          [](const Dynamic& source, bool unique, const std::string& key, bool cache) {
            auto* c = source.as<runtime::ClassValue>();
            // Scripts may pass either a class value or the class name as text; both end up as a
            // name to look up.
            std::string name = c && c->info() ? c->info()->name() : source.toString();
            return FlxGraphic::fromClass(name, unique, key, cache);
          },
          arg("source"), arg("unique") = false, arg("key") = "", arg("cache") = true)
      .staticMethod("fromRectangle", &FlxGraphic::fromRectangle, arg("width"), arg("height"), arg("color"),
                    arg("unique") = false, arg("key") = "", arg("cache") = true);
}
