#pragma once
// The first (default) stage: back wall, floor, two lights and curtains, and the
// "Skirmel Spotlight" event, which darkens the scene, lights the opponent or the player
// and lets smoke drift in.
#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "states/stages/objects/SkirmelFog.h"

namespace states::stages {

class StageWeek1 : public backend::BaseStage {
  VORTA_CLASS(StageWeek1)
  void create() override;
  void eventPushed(states::EventNote* event) override;
  void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                   std::optional<double> number1, std::optional<double> number2, double strumTime) override;

  runtime::Ref<::objects::BGSprite> skirmelBlack;
  runtime::Ref<::objects::BGSprite> skirmelLight;
  runtime::Ref<objects::SkirmelFog> skirmelFog;
};

}  // namespace states::stages
