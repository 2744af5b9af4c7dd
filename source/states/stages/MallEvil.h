#pragma once
// The evil mall: background, tree and snow. For "frost-grimvale" in story mode a short
// intro comes first: the lights come on over a close-up high above the scene, then the
// camera zooms back and the countdown starts.
#include "backend/BaseStage.h"

namespace states::stages {

class MallEvil : public backend::BaseStage {
  VORTA_CLASS(MallEvil)
  void create() override;
  void frostGrimvaleCutscene();
};

}  // namespace states::stages
