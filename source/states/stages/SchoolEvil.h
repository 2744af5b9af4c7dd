#pragma once
// The evil school: one animated pixel-art background, the pixel girlfriend and game-over
// screen, a ghost trail behind the opponent, background figures that one chart event
// calls up, and, the first time a song is played in story mode with its dialogue file,
// an intro (a red screen, a crazed figure, a scream, a white flash) before the pixel
// dialogue box.
#include "backend/BaseStage.h"
#include "cutscenes/DialogueBox.h"
#include "objects/BGSprite.h"

namespace states {
class PlayState;
}

namespace states::stages {

class SchoolEvil : public backend::BaseStage {
  VORTA_CLASS(SchoolEvil)

  void create() override;
  void createPost() override;
  void eventPushed(states::EventNote* event) override;
  void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                   std::optional<double> number1, std::optional<double> number2, double strumTime) override;

  void initDoof();
  void schoolIntro();

  runtime::Ref<::objects::BGSprite> bgGhouls;
  runtime::Ref<cutscenes::DialogueBox> doof;

 private:
  // The figure's fade-in step, every 0.3 seconds until it is fully shown; then the scream.
  void revealFigure(const runtime::Ref<flixel::FlxSprite>& figure, const runtime::Ref<flixel::FlxSprite>& red);
  PlayState* play() const;
};

}  // namespace states::stages
