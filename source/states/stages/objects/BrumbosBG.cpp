/*
 * Places a runner by the song clock until its note has passed, then plays the shot where it stands
 * and kills the sprite. Loading a speaker's notes hands them over through a hook set at start-up.
 * Each runner also needs its own strumTime, which resetShit() leaves unchanged.
 */
#include "states/stages/objects/BrumbosBG.h"

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "objects/Character.h"
#include "runtime/ClassBuilder.h"

namespace states::stages::objects {

using runtime::Dynamic;

// Starts as an empty array, so readers find a valid list before a speaker has loaded.
runtime::Ref<runtime::ArrayBase> BrumbosBG::animationNotes = runtime::make<runtime::Array>();

namespace {
// A speaker character's notes, once loaded, are the runners' notes.
const bool receivesAnimationNotes = [] {
  ::objects::Character::shareAnimationNotes = [](const runtime::Ref<runtime::Array>& notes) {
    BrumbosBG::animationNotes = notes;
  };
  // The value itself is not used; initialising the constant is what makes the hook assignment run.
  return true;
}();
}  // namespace

BrumbosBG::BrumbosBG(double x, double y, bool facingRight) : FlxSprite(x, y), goingRight(facingRight) {
  Dynamic frames = backend::Paths::getSparrowAtlas("brumboKilled1");
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  animation->addByPrefix("run", "brumbo running", 24, true);
  animation->addByPrefix("shot", "Klimp Shot " + std::to_string(flixel::FlxG::random->intRange(1, 2)), 24, false);
  animation->play("run");
  // A random first frame keeps runners from moving their legs in unison; the count check avoids
  // drawing from 0 to -1.
  if (auto* run = animation->getByName("run"); run && run->numFrames() > 0)
    run->setCurFrame(flixel::FlxG::random->intRange(0, run->numFrames() - 1));
  antialiasing = backend::ClientPrefs::data->antialiasing;
  scale->set(0.8, 0.8);
  updateHitbox();
}

void BrumbosBG::resetShit(double px, double py, bool right) {
  x = px;
  y = py;
  goingRight = right;
  endingOffset = flixel::FlxG::random->floatRange(50, 200);
  tankSpeed = flixel::FlxG::random->floatRange(0.6, 1);
  // Only this method mirrors the sprite; the constructor's facingRight sets the direction of
  // travel alone.
  flipX = right;
}

void BrumbosBG::update(double elapsed) {
  FlxSprite::update(elapsed);
  const double w = flixel::FlxG::width;
  visible = x > -0.5 * w && x < 1.2 * w;
  const double position = backend::Conductor::songPosition;
  if (animation->getName() == "run") {
    // Negative before the note. With 500 ms left and a speed of 0.8 it is -400, so on a 1280 wide
    // screen with endingOffset 100 a right-goer is at 25.6 - 100 - 400 = -474.4.
    const double d = (position - strumTime) * tankSpeed;
    x = goingRight ? 0.02 * w - endingOffset + d : 0.74 * w + endingOffset - d;
  } else if (animation->getFinished()) {
    kill();
  }
  if (position > strumTime) {
    // Reached in every update after the note; without force, a shot still in progress is not
    // restarted. The changed animation name also stops the movement above.
    animation->play("shot");
    if (goingRight) offset->set(300, 200);
  }
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::BrumbosBG, "states.stages.objects.BrumbosBG", flixel::FlxSprite) {
  using states::stages::objects::BrumbosBG;
  b.ctor<double, double, bool>(runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("facingRight") = false)
      .field("tankSpeed", &BrumbosBG::tankSpeed)
      .field("endingOffset", &BrumbosBG::endingOffset)
      .field("goingRight", &BrumbosBG::goingRight)
      .field("strumTime", &BrumbosBG::strumTime)
      .method("resetShit", &BrumbosBG::resetShit)
      .method("update", &BrumbosBG::update)
      .staticField("animationNotes", &BrumbosBG::animationNotes);
}
