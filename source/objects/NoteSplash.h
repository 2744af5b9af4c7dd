#pragma once
// The burst drawn over a receptor when a note is hit well: one random variant of its
// lane's animation from a splash skin (sheet plus a small configuration text), coloured
// by a snapshot of the note's palette, killed when the animation ends.
#include <string>

#include "flixel/FlxSprite.h"
#include "objects/PixelSplashShaderRef.h"
#include "runtime/Anon.h"
#include "runtime/haxe/ds/StringMap.h"

namespace objects {

class Note;

class NoteSplash : public flixel::FlxSprite {
  VORTA_CLASS(NoteSplash)
  explicit NoteSplash(double x = 0, double y = 0);

  void update(double elapsed) override;
  void destroy() override;
  void setupNoteSplash(double x, double y, int direction = 0, Note* note = nullptr);
  // Loads the skin's sheet and its complete variants; the skin's configuration or null.
  runtime::Dynamic loadAnims(const std::string& skin, const runtime::Dynamic& animName = runtime::Dynamic());
  bool addAnimAndCheck(const std::string& name, const std::string& prefix, double frameRate = 24, bool loop = false);

  static runtime::Dynamic precacheConfig(const std::string& skin);
  static std::string getSplashSkinPostfix();
  // The configuration of a text in the file format (no lines: null).
  static runtime::Dynamic parseConfig(const std::string& text);

  static std::string defaultNoteSplash;
  static runtime::Ref<runtime::haxe::ds::StringMap> configs;
  static double aliveTime;
  static double buggedKillTime;

  runtime::Ref<PixelSplashShaderRef> rgbShader;
  int maxAnims = 2;
  runtime::Dynamic _textureLoaded;
  runtime::Dynamic _configLoaded;
  runtime::Dynamic idleAnim;

 private:
  static std::string defaultSkin();
};

}  // namespace objects
