#pragma once
// The city at night: sky, skyline with windows that light up in a new colour every
// fourth beat, the passing train and the street; its "Uptown Glow" event darkens the
// scene and lights it in one of the window colours.
#include "backend/BaseStage.h"
#include "flixel/group/FlxTypedGroup.h"
#include "objects/BGSprite.h"
#include "runtime/TypedArray.h"
#include "states/stages/objects/UptownGlowGradient.h"
#include "states/stages/objects/UptownGlowParticle.h"
#include "states/stages/objects/UptownTrain.h"

namespace states::stages {

class Uptown : public backend::BaseStage {
  VORTA_CLASS(Uptown)
  void create() override;
  void beatHit() override;
  void update(double elapsed) override;
  void eventPushed(states::EventNote* event) override;
  void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                   std::optional<double> number1, std::optional<double> number2, double strumTime) override;
  void doFlash();

  runtime::Ref<runtime::TypedArray<int>> uptownLightsColors;
  runtime::Ref<::objects::BGSprite> uptownWindow;
  runtime::Ref<::objects::BGSprite> uptownStreet;
  runtime::Ref<objects::UptownTrain> uptownTrain;
  int curLight = -1;
  runtime::Ref<flixel::FlxSprite> kapowedLightsBlack;
  runtime::Ref<objects::UptownGlowGradient> uptownGlowGradient;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::UptownGlowParticle>> uptownGlowParticles;
  runtime::Ref<::objects::BGSprite> uptownWindowEvent;
  int curLightEvent = -1;

 private:
  int colorAt(int index) const;
  int indexInGame(flixel::FlxBasic* object) const;
  void glowOff();
  void glowColor();
  void particleBurst();
  void kickCameras();
};

}  // namespace states::stages
