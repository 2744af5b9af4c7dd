#pragma once
// The decorated mall: upper-floor crowd, escalator, tree, the front crowd (which cheers
// on "Hey!"), snow and a santa, all bopping on every beat and countdown tick. In story
// mode, when the next song is "frost-grimvale", the song ends with the lights going out.
#include "backend/BaseStage.h"
#include "objects/BGSprite.h"
#include "states/stages/objects/MallCrowd.h"

namespace states::stages {

class Mall : public backend::BaseStage {
  VORTA_CLASS(Mall)
  void create() override;
  void countdownTick(backend::Countdown tick, int counter) override;
  void beatHit() override;
  void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                   std::optional<double> number1, std::optional<double> number2, double strumTime) override;
  void everyoneDance();
  void toffeeEndCutscene();

  runtime::Ref<::objects::BGSprite> upperBoppers;
  runtime::Ref<objects::MallCrowd> bottomBoppers;
  runtime::Ref<::objects::BGSprite> santa;
};

}  // namespace states::stages
