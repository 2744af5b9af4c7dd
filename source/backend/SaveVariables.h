#pragma once
// The record of every user setting. Its field names are the keys of the main save, so a
// renamed field changes the save format. Every record starts complete, with its own
// fresh colour lists, offset list and modifier map.
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/haxe/ds/StringMap.h"

namespace backend {

class SaveVariables : public runtime::Object {
  VORTA_CLASS(SaveVariables)

  SaveVariables();

  // Fresh default values of the three container fields (each call makes new objects).
  static runtime::Ref<runtime::ArrayBase> defaultArrowRGB();
  static runtime::Ref<runtime::ArrayBase> defaultArrowRGBPixel();
  static runtime::Ref<runtime::ArrayBase> defaultComboOffset();
  static runtime::Ref<runtime::haxe::ds::StringMap> defaultGameplaySettings();
  // A text-keyed map read from a save (a map, or the record a JSON object reads as);
  // null for anything else.
  static runtime::Ref<runtime::haxe::ds::StringMap> readModifierMap(const runtime::Dynamic& value);

  bool downScroll = false;
  bool middleScroll = false;
  bool opponentStrums = true;
  bool showFPS = true;
  bool flashing = true;
  bool autoPause = true;
  bool antialiasing = true;
  std::string noteSkin = "Default";
  std::string splashSkin = "Vorta";
  double splashAlpha = 0.6;
  bool lowQuality = false;
  bool shaders = true;
  bool cacheOnGPU = false;
  int framerate = 60;
  bool camZooms = true;
  bool hideHud = false;
  int noteOffset = 0;
  runtime::Ref<runtime::ArrayBase> arrowRGB;
  runtime::Ref<runtime::ArrayBase> arrowRGBPixel;
  bool ghostTapping = true;
  std::string timeBarType = "Time Left";
  bool scoreZoom = true;
  bool noReset = false;
  double healthBarAlpha = 1.0;
  double hitsoundVolume = 0.0;
  std::string pauseMusic = "Tea Time";
  bool checkForUpdates = true;
  bool comboStacking = true;
  runtime::Ref<runtime::haxe::ds::StringMap> gameplaySettings;
  runtime::Ref<runtime::ArrayBase> comboOffset;
  int ratingOffset = 0;
  int sickWindow = 45;
  int goodWindow = 90;
  int badWindow = 135;
  double safeFrames = 10.0;
  bool discordRPC = true;
};

}  // namespace backend
