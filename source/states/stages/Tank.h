#pragma once
// The war stage: a battlefield in depth behind the singers (sky, clouds, mountains,
// buildings, ruins, smoke, a watchtower, a tank rolling along the horizon, soldiers
// running across the field, the ground) and a row of soldiers and tanks in front of them.
// The watchtower and the front row dance on the beat. In story mode its three songs open
// with an intro scene instead of the plain countdown.
#include "backend/BaseStage.h"
#include "cutscenes/CutsceneHandler.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "objects/BGSprite.h"
#include "states/stages/objects/BackgroundTank.h"
#include "states/stages/objects/BrumbosBG.h"

namespace states {
class PlayState;
}

namespace states::stages {

class Tank : public backend::BaseStage {
  VORTA_CLASS(Tank)
  using PropGroup = flixel::group::FlxTypedGroup<::objects::BGSprite>;
  using RunnerGroup = flixel::group::FlxTypedGroup<objects::BrumbosBG>;

  void create() override;
  void createPost() override;
  void beatHit() override;
  void countdownTick(backend::Countdown tick, int counter) override;
  void everyoneDance();

  // The intro scenes (TankIntros.cpp).
  void prepareCutscene();
  void grumbleIntro();
  void volleyIntro();
  void strainIntro();
  void zoomBack();

  runtime::Ref<::objects::BGSprite> tankWatchtower;
  runtime::Ref<objects::BackgroundTank> tankGround;
  runtime::Ref<RunnerGroup> brumboRun;
  runtime::Ref<PropGroup> foregroundSprites;
  runtime::Ref<cutscenes::CutsceneHandler> cutsceneHandler;
  runtime::Ref<flixel::FlxSprite> brumbo, brumbo2, gfDance, gfCutscene, tazzoCutscene, boyfriendCutscene;

 private:
  void spawnRunners();
  // The intros' shared finish: the scene restored and the countdown started.
  void finishCutscene();
  PlayState* play() const;
};

}  // namespace states::stages
