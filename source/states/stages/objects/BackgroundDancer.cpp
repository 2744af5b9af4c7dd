/*
 * Cuts one dance animation into a left and a right half and plays them in turn, one for each call
 * of dance(). The constructor starts on the left half while danceDir is false, so the first call
 * goes right; that flag is the only state kept between calls.
 */
#include "states/stages/objects/BackgroundDancer.h"

#include "backend/Paths.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"
#include "states/stages/PropKit.h"

namespace states::stages::objects {

BackgroundDancer::BackgroundDancer(double x, double y) : FlxSprite(x, y) {
  auto frames = backend::Paths::getSparrowAtlas("limo/limoDancer");
  // The frames must be in place before the animations below, which look them up by name prefix.
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  animation->addByIndices("danceLeft", "bg dancer sketch PINK", PropKit::range(0, 14), "", 24, false);
  animation->addByIndices("danceRight", "bg dancer sketch PINK", PropKit::range(15, 29), "", 24, false);
  animation->play("danceLeft");
  antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
}

void BackgroundDancer::dance() {
  danceDir = !danceDir;
  // Forced, so the chosen half starts again from its first frame.
  animation->play(danceDir ? "danceRight" : "danceLeft", true);
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::BackgroundDancer, "states.stages.objects.BackgroundDancer", flixel::FlxSprite) {
  using states::stages::objects::BackgroundDancer;
  b.ctor<double, double>(runtime::arg("x") = 0, runtime::arg("y") = 0)
      .field("danceDir", &BackgroundDancer::danceDir)
      .method("dance", &BackgroundDancer::dance);
}
