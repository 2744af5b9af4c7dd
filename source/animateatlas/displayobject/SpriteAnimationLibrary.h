#pragma once
// The symbol library of one texture atlas (an animation-tool export: "Animation.json",
// "spritemap.json" and the sheet "spritemap.png"): the symbol table with every timeline
// prepared once, the sprite rectangles of the sheet, and per-symbol pools of instances.
#include <string>
#include <vector>

#include "openfl/display/BitmapData.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassMacros.h"

namespace animateatlas::displayobject {

class SpriteSymbol;
class SpriteMovieClip;

class SpriteAnimationLibrary : public runtime::Object {
  VORTA_CLASS(SpriteAnimationLibrary)
  // Files that cannot be read as an atlas (a missing timeline, layer list or sprite
  // entry) raise a runtime::ScriptError naming what is missing.
  SpriteAnimationLibrary(const runtime::Dynamic& animationData, const runtime::Dynamic& atlasData,
                         const runtime::Ref<openfl::display::BitmapData>& texture);
  ~SpriteAnimationLibrary() override;

  static constexpr const char* BITMAP_SYMBOL_NAME = "___atlas_sprite___";
  static runtime::Dynamic STD_MATRIX3D_DATA;

  runtime::Ref<SpriteMovieClip> createAnimation(bool noAntialiasing = false, const runtime::Dynamic& symbol = {});
  std::vector<std::string> getAnimationNames(const std::string& prefix = "") const;
  bool hasAnimation(const std::string& name) const { return hasSymbol(name); }
  bool hasSymbol(const std::string& name) const { return _symbolData->hasField(name); }
  runtime::Ref<SpriteSymbol> getSymbol(const std::string& name);
  void putSymbol(SpriteSymbol* symbol);
  runtime::Ref<runtime::ArrayBase> getSymbolPool(const std::string& name);
  runtime::Dynamic getSymbolData(const std::string& name) const;
  runtime::Dynamic getSpriteData(const std::string& name) const;
  void parseAnimationData(const runtime::Dynamic& data);
  void parseAtlasData(const runtime::Dynamic& data);
  static runtime::Dynamic preprocessSymbolData(const runtime::Dynamic& symbol);

  double frameRate = 24;
  runtime::Ref<runtime::Anon> _atlas = runtime::make<runtime::Anon>();
  runtime::Ref<runtime::Anon> _symbolData = runtime::make<runtime::Anon>();
  runtime::Ref<runtime::Anon> _symbolPool = runtime::make<runtime::Anon>();
  std::string _defaultSymbolName;
  runtime::Ref<openfl::display::BitmapData> _texture;
  bool smoothing = true;
};

}  // namespace animateatlas::displayobject
