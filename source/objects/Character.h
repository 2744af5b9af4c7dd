#pragma once
// A singing and dancing sprite read from "characters/<name>.json": its frames (sprite
// sheet, packer sheet or texture atlas), animations with offsets, dance pattern, how
// long a singing pose holds, and the speaker's chart-driven shots.
#include <string>

#include "flixel/FlxSprite.h"
#include "runtime/Array.h"
#include "runtime/haxe/ds/StringMap.h"

namespace objects {

class Character : public flixel::FlxSprite {
  VORTA_CLASS(Character)
  Character(double x, double y, const std::string& character = "bf", bool isPlayer = false);

  void update(double elapsed) override;
  void dance();
  void playAnim(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
  void recalculateDanceIdle();
  void addOffset(const std::string& name, double x = 0, double y = 0);
  void quickAnimAdd(const std::string& name, const std::string& prefix);
  void loadMappedAnims();
  static int sortAnims(const runtime::Dynamic& a, const runtime::Dynamic& b);

  static std::string DEFAULT_CHARACTER;
  // Receives a speaker character's loaded animation notes: the tank stage's runners read
  // them. The stage objects install it, being the layer above.
  static void (*shareAnimationNotes)(const runtime::Ref<runtime::Array>& notes);

  runtime::Ref<runtime::haxe::ds::StringMap> animOffsets = runtime::make<runtime::haxe::ds::StringMap>();
  bool debugMode = false;
  bool isPlayer = false;
  std::string curCharacter = DEFAULT_CHARACTER;
  runtime::Dynamic colorTween;
  double holdTimer = 0;
  double heyTimer = 0;
  bool specialAnim = false;
  runtime::Ref<runtime::Array> animationNotes = runtime::make<runtime::Array>();
  bool stunned = false;
  double singDuration = 4;
  std::string idleSuffix;
  bool danceIdle = false;
  bool skipDance = false;
  runtime::Dynamic healthIcon = runtime::Dynamic("face");
  runtime::Dynamic animationsArray = runtime::Dynamic(runtime::make<runtime::Array>());
  runtime::Dynamic positionArray;
  runtime::Dynamic cameraPosition;
  bool hasMissAnimations = false;
  std::string imageFile;
  double jsonScale = 1;
  bool noAntialiasing = false;
  bool originalFlipX = false;
  runtime::Ref<runtime::Array> healthColorArray;
  bool danced = false;
  int danceEveryNumBeats = 2;
  bool settingCharacterUp = true;

 private:
  // The parsed character file: the requested one, else (missing or unreadable) the
  // default character's; null when neither can be read.
  runtime::Dynamic readCharacterFile(const std::string& name);
  void loadFrames(const std::string& image);
  bool currentFinished() const;
  std::string currentName() const;
};

}  // namespace objects
