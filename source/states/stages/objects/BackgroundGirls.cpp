/*
 * Shows the crowd as one enlarged pixel sprite whose two dance halves exist in two moods.
 * swapDanceType() changes the mood by registering the halves again under the same names, so
 * dance() only has to alternate between them.
 */
#include "states/stages/objects/BackgroundGirls.h"

#include "backend/Paths.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "runtime/ClassBuilder.h"
#include "states/stages/PropKit.h"

namespace states::stages::objects {

BackgroundGirls::BackgroundGirls(double x, double y) : FlxSprite(x, y) {
  auto frames = backend::Paths::getSparrowAtlas("zoob/bgFreaks");
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  antialiasing = false;
  // isPissed starts as true, so this first swap turns it false and loads the "BG girls group"
  // frames.
  swapDanceType();
  setGraphicSize(static_cast<int>(getWidth() * PropKit::pixelZoom()));
  updateHitbox();
  animation->play("danceLeft");
}

void BackgroundGirls::dance() {
  danceDir = !danceDir;
  // Forcing matters when a half is repeated: after construction danceDir is true, so the first
  // call picks danceLeft, which is already set.
  animation->play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundGirls::swapDanceType() {
  isPissed = !isPissed;
  const char* prefix = isPissed ? "BG fangirls dissuaded" : "BG girls group";
  animation->addByIndices("danceLeft", prefix, PropKit::range(0, 13), "", 24, false);
  animation->addByIndices("danceRight", prefix, PropKit::range(15, 29), "", 24, false);
  dance();
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::BackgroundGirls, "states.stages.objects.BackgroundGirls", flixel::FlxSprite) {
  using states::stages::objects::BackgroundGirls;
  b.ctor<double, double>(runtime::arg("x") = 0, runtime::arg("y") = 0)
      .field("isPissed", &BackgroundGirls::isPissed)
      .field("danceDir", &BackgroundGirls::danceDir)
      .method("dance", &BackgroundGirls::dance)
      .method("swapDanceType", &BackgroundGirls::swapDanceType);
}
