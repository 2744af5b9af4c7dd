#pragma once
// The haunted house in a storm: on random beats lightning strikes (thunder, the house
// flashing, scared characters, a camera kick, a white flash). In story mode "ghoulie"
// opens with a thunder clap before the countdown.
#include "backend/BaseStage.h"
#include "objects/BGSprite.h"

namespace states::stages {

class Murkle : public backend::BaseStage {
  VORTA_CLASS(Murkle)
  void create() override;
  void createPost() override;
  void beatHit() override;
  void lightningStrikeShit();
  void ghoulieCutscene();

  runtime::Ref<::objects::BGSprite> halloweenBG;
  runtime::Ref<::objects::BGSprite> halloweenWhite;
  int lightningStrikeBeat = 0;
  int lightningOffset = 8;

 private:
  void thunder();
};

}  // namespace states::stages
