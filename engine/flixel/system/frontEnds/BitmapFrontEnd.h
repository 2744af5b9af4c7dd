#pragma once
// The bitmap cache (FlxG.bitmap): graphics by key, so sprites loading the same picture
// share one texture.
#include <map>
#include <string>
#include <vector>

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "runtime/ClassMacros.h"
#include "runtime/Ref.h"

namespace flixel::system::frontEnds {

class BitmapFrontEnd : public runtime::Object {
  VORTA_CLASS(BitmapFrontEnd)

  static BitmapFrontEnd& instance();

  // Adds (or replaces) the graphic under its key.
  void add(const runtime::Ref<graphics::FlxGraphic>& graphic);
  graphics::FlxGraphic* get(const std::string& key) const;
  bool checkCache(const std::string& key) const { return get(key) != nullptr; }
  // Removes without destroying.
  void removeKey(const std::string& key);
  // Removes and destroys the graphic of the key.
  void removeByKey(const std::string& key);
  void remove(graphics::FlxGraphic* graphic);
  // Destroys every graphic that does not persist.
  void clearCache();
  // The key of a cached graphic showing this very bitmap ("" when none does).
  std::string findKeyForBitmap(const openfl::display::BitmapData* bitmap) const;
  // A key no graphic uses yet, built from the base.
  std::string generateKey(const std::string& base) const;
  std::vector<std::string> keys() const;
  size_t size() const { return cache_.size(); }

  // Around a screen switch: once the old screen has gone, the graphics no sprite shows
  // are noted; once the new one is created, those it has not taken up let go of their
  // textures (kept in the cache, they go to the card again when something shows them),
  // so the pictures of screens left behind do not stay on the card.
  void noteIdleGraphics();
  void releaseIdleTextures();

  // Frames already read for a graphic from one description (a sheet used by many
  // sprites is parsed once); they go when the graphic is destroyed.
  graphics::frames::FlxFramesCollection* findFrames(const graphics::FlxGraphic* graphic,
                                                    const std::string& description) const;
  void addFrames(const graphics::FlxGraphic* graphic, const std::string& description,
                 const runtime::Ref<graphics::frames::FlxFramesCollection>& frames);
  void forgetFrames(const graphics::FlxGraphic* graphic);

 private:
  std::map<std::string, runtime::Ref<graphics::FlxGraphic>> cache_;
  std::vector<std::pair<std::string, const graphics::FlxGraphic*>> idle_;
  std::map<std::pair<const graphics::FlxGraphic*, std::string>, runtime::Ref<graphics::frames::FlxFramesCollection>>
      frames_;
};

}  // namespace flixel::system::frontEnds
