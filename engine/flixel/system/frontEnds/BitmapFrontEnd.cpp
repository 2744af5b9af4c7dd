/*
 * Keeps graphics in a map by key and, beside it, the frame collections already read for a graphic,
 * held by graphic and a short digest of their description. Removal by key, by graphic and by cache
 * clearing all meet in removeByKey, the one path here that destroys a graphic. Around a screen
 * switch noteIdleGraphics has to run before releaseIdleTextures, since the second looks only at
 * what the first wrote down. The registration at the end offers the cache to scripts and as
 * FlxG.bitmap.
 */
#include "flixel/system/frontEnds/BitmapFrontEnd.h"

#include <malloc.h>

#include "flixel/FlxG.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::system::frontEnds {

using graphics::FlxGraphic;

BitmapFrontEnd& BitmapFrontEnd::instance() {
  static runtime::Ref<BitmapFrontEnd> front = runtime::make<BitmapFrontEnd>();
  return *front;
}

void BitmapFrontEnd::add(const runtime::Ref<FlxGraphic>& graphic) {
  if (graphic) cache_[graphic->key] = graphic;
}

FlxGraphic* BitmapFrontEnd::get(const std::string& key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : it->second.get();
}

void BitmapFrontEnd::removeKey(const std::string& key) { cache_.erase(key); }

void BitmapFrontEnd::removeByKey(const std::string& key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return;
  // This reference keeps the graphic alive once its map entry is gone. Erasing comes before
  // destroy, so a lookup made while the graphic is being destroyed no longer finds it.
  runtime::Ref<FlxGraphic> g = it->second;
  cache_.erase(it);
  g->destroy();
}

void BitmapFrontEnd::remove(FlxGraphic* graphic) {
  // The identity check matters when another graphic has since been added under the same key: the
  // newer one stays cached and the one passed in is left alone.
  if (graphic && get(graphic->key) == graphic) removeByKey(graphic->key);
}

void BitmapFrontEnd::clearCache() {
  // Walks a copy of the keys, because removeByKey erases from the map. Each key is looked up
  // again, so one that vanished along the way is skipped.
  for (const std::string& k : keys()) {
    FlxGraphic* g = get(k);
    if (g && !g->persist) removeByKey(k);
  }
}

std::string BitmapFrontEnd::findKeyForBitmap(const openfl::display::BitmapData* bitmap) const {
  if (!bitmap) return "";
  // A linear search in key order, so the first key wins when several graphics show the bitmap.
  for (auto& [k, g] : cache_)
    if (g && g->bitmap.get() == bitmap && !g->isDestroyed()) return k;
  return "";
}

std::string BitmapFrontEnd::generateKey(const std::string& base) const {
  // With "hud#0" and "hud#1" cached, the base "hud" gives "hud#2". Nothing is reserved: the key
  // stays free until a graphic is added under it.
  for (int i = 0;; ++i) {
    std::string k = base + "#" + std::to_string(i);
    if (!cache_.count(k)) return k;
  }
}

void BitmapFrontEnd::noteIdleGraphics() {
  idle_.clear();
  for (auto& [k, g] : cache_)
    if (g && g->useCount() == 0) idle_.emplace_back(k, g.get());
}

void BitmapFrontEnd::releaseIdleTextures() {
  bool released = false;
  for (const auto& [k, noted] : idle_) {
    // The noted pointer is only compared, never followed. The graphic may have been removed or
    // replaced since it was noted, so the cache is asked again, and a use count above zero means
    // the new screen has taken it up.
    FlxGraphic* g = get(k);
    if (g == noted && !g->isDestroyed() && g->useCount() == 0 && g->bitmap && g->bitmap->holdsTexture())
      released |= g->bitmap->releaseTexture();
  }
  idle_.clear();
  // A software rasterizer keeps textures in the process's heap, whose freed pages the
  // allocator keeps until asked to give them back.
  if (released) ::malloc_trim(0);
}

namespace {
// Descriptions are known by kind, length and hash rather than by their whole text.
std::string digest(const std::string& description) {
  return std::to_string(description.size()) + ":" + std::to_string(std::hash<std::string>()(description));
}
}  // namespace

graphics::frames::FlxFramesCollection* BitmapFrontEnd::findFrames(const FlxGraphic* graphic,
                                                                  const std::string& description) const {
  auto it = frames_.find({graphic, digest(description)});
  return it == frames_.end() ? nullptr : it->second.get();
}

void BitmapFrontEnd::addFrames(const FlxGraphic* graphic, const std::string& description,
                               const runtime::Ref<graphics::frames::FlxFramesCollection>& frames) {
  // Frames for a destroyed graphic are refused. Otherwise a later entry under the same graphic and
  // digest replaces the earlier one.
  if (graphic && frames && !graphic->isDestroyed()) frames_[{graphic, digest(description)}] = frames;
}

void BitmapFrontEnd::forgetFrames(const FlxGraphic* graphic) {
  // Pairs sort by graphic first and an empty string sorts before every digest, so this lands on
  // the graphic's first entry and the rest follow it directly.
  auto it = frames_.lower_bound({graphic, std::string()});
  while (it != frames_.end() && it->first.first == graphic) it = frames_.erase(it);
}

std::vector<std::string> BitmapFrontEnd::keys() const {
  std::vector<std::string> out;
  out.reserve(cache_.size());
  for (auto& [k, g] : cache_) out.push_back(k);
  return out;
}

}  // namespace flixel::system::frontEnds

VORTA_REGISTER(flixel::system::frontEnds::BitmapFrontEnd, "flixel.system.frontEnds.BitmapFrontEnd", runtime::Object) {
  using flixel::system::frontEnds::BitmapFrontEnd;
  b.method("add",
           [](BitmapFrontEnd& f, flixel::graphics::FlxGraphic* g) {
             f.add(runtime::Ref<flixel::graphics::FlxGraphic>(g));
             return runtime::Dynamic(g);
           })
      .method("get", [](BitmapFrontEnd& f, const std::string& k) { return runtime::Dynamic(f.get(k)); })
      .method("checkCache", &BitmapFrontEnd::checkCache)
      .method("removeByKey", &BitmapFrontEnd::removeByKey)
      .method("remove", &BitmapFrontEnd::remove)
      .method("clearCache", &BitmapFrontEnd::clearCache)
      .method("generateKey", &BitmapFrontEnd::generateKey)
      .method("findKeyForBitmap",
              [](BitmapFrontEnd& f, openfl::display::BitmapData* b) -> runtime::Dynamic {
                // Scripts receive an empty Dynamic, not an empty string, when no graphic shows the
                // bitmap.
                std::string k = f.findKeyForBitmap(b);
                return k.empty() ? runtime::Dynamic() : runtime::Dynamic(k);
              })
      .method("keys", [](BitmapFrontEnd& f) -> runtime::Dynamic {
        auto list = runtime::make<runtime::Array>();
        for (auto& k : f.keys()) list->push(runtime::Dynamic(k));
        return runtime::Dynamic(list);
      });
}

namespace flixel {

system::frontEnds::BitmapFrontEnd& FlxG::bitmap() { return system::frontEnds::BitmapFrontEnd::instance(); }

}  // namespace flixel

VORTA_REGISTER_STATIC(flixel::FlxG, "flixel.FlxG") {
  b.staticProp("bitmap", [] { return runtime::Dynamic(&flixel::FlxG::bitmap()); });
}
