#pragma once
// The sunset highway seen from a limousine's roof: a background limousine with five
// dancers, a fast car that now and then rushes past, and the "Kill Henchmen" event, in
// which a pole sweeps the dancers away before their limousine drives off and comes back.
#include "backend/BaseStage.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/util/FlxTimer.h"
#include "objects/BGSprite.h"
#include "states/stages/HenchmenKillState.h"
#include "states/stages/objects/BackgroundDancer.h"

namespace states::stages {

class Limo : public backend::BaseStage {
  VORTA_CLASS(Limo)
  void create() override;
  void createPost() override;
  void update(double elapsed) override;
  void beatHit() override;
  void openSubState(flixel::FlxSubState* subState) override;
  void closeSubState() override;
  void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                   std::optional<double> number1, std::optional<double> number2, double strumTime) override;

  void fastCarDrive();
  void resetFastCar();
  void killHenchmen();
  void resetLimoKill();
  void dancersParenting();

  runtime::Ref<flixel::group::FlxTypedGroup<objects::BackgroundDancer>> grpLimoDancers;
  runtime::Ref<::objects::BGSprite> fastCar;
  bool fastCarCanDrive = true;
  HenchmenKillState limoKillingState = HenchmenKillState::WAIT;
  runtime::Ref<::objects::BGSprite> limoMetalPole;
  runtime::Ref<::objects::BGSprite> limoLight;
  runtime::Ref<::objects::BGSprite> limoCorpse;
  runtime::Ref<::objects::BGSprite> limoCorpseTwo;
  runtime::Ref<::objects::BGSprite> bgLimo;
  runtime::Ref<flixel::group::FlxTypedGroup<::objects::BGSprite>> grpLimoParticles;
  double dancersDiff = 320;
  double limoSpeed = 0;
  runtime::Ref<flixel::util::FlxTimer> carTimer;

 private:
  // Whether the props that low quality leaves out were built.
  bool hasKillProps() const;
  void killStep(double elapsed);
  void burst(const flixel::FlxSprite& dancer, const std::string& spin);
};

}  // namespace states::stages
