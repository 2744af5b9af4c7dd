#pragma once
// The pixel schoolyard: sky, school, street, trees, petals and the dancing background
// girls, all pixel art blown up by the pixel scale. In story mode a fade from black
// leads into the song's old text dialogue before the countdown.
#include "backend/BaseStage.h"
#include "states/stages/objects/BackgroundGirls.h"

namespace states::stages {

class School : public backend::BaseStage {
  VORTA_CLASS(School)
  void create() override;
  void beatHit() override;
  void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                   std::optional<double> number1, std::optional<double> number2, double strumTime) override;
  void initDoof();
  void schoolIntro();

  runtime::Ref<objects::BackgroundGirls> bgGirls;
  // The old text dialogue box of the story intro (cutscenes.DialogueBox); null when the
  // song has no dialogue file.
  runtime::Ref<flixel::FlxBasic> doof;

 private:
  void gameOverDefaults();
};

}  // namespace states::stages
