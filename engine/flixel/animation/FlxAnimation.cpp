/*
 * Turns elapsed time into frame numbers for one animation and tells its controller about them.
 * update collects time and calls advance once per frame delay; advance either moves on through
 * setCurFrame, which reports frameChanged, or ends the animation and reports finished. curFrame_
 * is an index into frames in list order even in reverse, where it counts down to 0. parent_ is a
 * raw pointer, and once detach clears it update steps no further.
 */
#include "flixel/animation/FlxAnimation.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::animation {

// paused and finished start out true, so update does nothing until the animation is played.
FlxAnimation::FlxAnimation(FlxAnimationController* parent, const std::string& name, std::vector<int> frames,
                           double frameRate, bool looped, bool flipX, bool flipY)
    : name(name), frames(std::move(frames)), looped(looped), flipX(flipX), flipY(flipY), parent_(parent) {
  setFrameRate(frameRate);
}

runtime::Ref<FlxAnimation> FlxAnimation::copyFor(FlxAnimationController* parent) const {
  auto copy = runtime::make<FlxAnimation>(parent, name, frames, frameRate_, looped, flipX, flipY);
  // The constructor takes no loopPoint, so it has to be carried over separately.
  copy->loopPoint = loopPoint;
  return copy;
}

void FlxAnimation::startQuietly(double timer) {
  reversed = false;
  paused = false;
  timer_ = timer;
  finished = delay_ == 0 || frames.empty();
  curFrame_ = 0;
}

void FlxAnimation::setFrameRate(double fps) {
  frameRate_ = fps;
  // A delay of 0 marks a still animation, whatever the rate that led to it: zero, negative or NaN.
  delay_ = fps > 0 ? 1.0 / fps : 0;
}

void FlxAnimation::play(bool force, bool reverse, int frame) {
  // Asking again for an animation already running in the same direction keeps its frame and timer,
  // so repeated calls do not hold it on its first frame.
  if (!force && !finished && reversed == reverse) {
    paused = false;
    return;
  }
  reversed = reverse;
  paused = false;
  timer_ = 0;
  finished = delay_ == 0 || frames.empty();
  if (frames.empty()) return;
  const int last = numFrames() - 1;
  if (frame < 0) {
    frame = FlxG::random->intRange(0, last);
  } else {
    frame = std::clamp(frame, 0, last);
    // Mirrors the requested frame into list order: with 5 frames in reverse, frame 1 becomes index
    // 3. The random pick above is already a list index.
    if (reversed) frame = last - frame;
  }
  setCurFrame(frame);
  // A still animation (frame rate 0) is finished as soon as it shows.
  if (finished && parent_) parent_->finished(*this);
}

void FlxAnimation::setCurFrame(int frame) {
  if (frames.empty()) return;
  curFrame_ = std::clamp(frame, 0, numFrames() - 1);
  if (parent_) parent_->frameChanged(*this);
}

void FlxAnimation::stop() {
  finished = true;
  paused = true;
}

void FlxAnimation::reset() {
  stop();
  // Writes the number directly, so unlike setCurFrame this does not tell the controller.
  curFrame_ = reversed ? std::max(0, numFrames() - 1) : 0;
}

void FlxAnimation::finish() {
  stop();
  if (frames.empty()) return;
  setCurFrame(reversed ? 0 : numFrames() - 1);
  // Finishing by hand counts as finishing: finish call-backs (props that hide
  // themselves, characters going back to idle) must not wait for a frame that never comes.
  if (parent_) parent_->finished(*this);
}

void FlxAnimation::advance() {
  const int last = numFrames() - 1;
  if (reversed) {
    if (curFrame_ > 0) return setCurFrame(curFrame_ - 1);
    // loopPoint counts from the start of the play direction: with 5 frames and loopPoint 1,
    // reverse play rejoins at index 3 and forward play at index 1.
    if (looped) return setCurFrame(std::clamp(last - loopPoint, 0, last));
  } else {
    if (curFrame_ < last) return setCurFrame(curFrame_ + 1);
    if (looped) return setCurFrame(std::clamp(loopPoint, 0, last));
  }
  finished = true;
  if (parent_) parent_->finished(*this);
}

void FlxAnimation::update(double elapsed) {
  if (delay_ <= 0 || finished || paused || frames.empty()) return;
  timer_ += elapsed;
  if (timer_ < delay_) return;
  // However far one update reaches (a script's playback rate of 1e308 or infinity), it
  // steps through the frames at most one whole pass, keeping the phase when it can.
  const double pass = delay_ * std::max(numFrames(), 1);
  // The negated test also catches NaN. With 4 frames of 0.1 s a pass is 0.4 s, so a timer of 1.3
  // becomes 0.4 + 0.1 = 0.5: about five steps instead of thirteen, ending at the same point of the
  // cycle when the whole list loops.
  if (!(timer_ < 2 * pass)) timer_ = std::isfinite(timer_) ? pass + std::fmod(timer_, pass) : pass;
  // A frame call-back may stop, replace or destroy this animation: re-check each step.
  runtime::Ref<FlxAnimation> keep(this);
  while (timer_ >= delay_ && !finished && !paused && parent_) {
    // Time is taken off before advance, so the remainder carries into the next frame and a
    // call-back that replays the animation can zero the timer without it then going negative.
    timer_ -= delay_;
    advance();
  }
}

}  // namespace flixel::animation

VORTA_REGISTER(flixel::animation::FlxAnimation, "flixel.animation.FlxAnimation", runtime::Object) {
  using flixel::animation::FlxAnimation;
  b.field("name", &FlxAnimation::name)
      .field("looped", &FlxAnimation::looped)
      .field("reversed", &FlxAnimation::reversed)
      .field("paused", &FlxAnimation::paused)
      .field("finished", &FlxAnimation::finished)
      .field("flipX", &FlxAnimation::flipX)
      .field("flipY", &FlxAnimation::flipY)
      .field("loopPoint", &FlxAnimation::loopPoint)
      .prop("curFrame", &FlxAnimation::curFrame, &FlxAnimation::setCurFrame)
      .prop("curIndex", &FlxAnimation::curIndex)
      .prop("numFrames", &FlxAnimation::numFrames)
      .prop("frameRate", &FlxAnimation::frameRate, &FlxAnimation::setFrameRate)
      .prop("delay", &FlxAnimation::delay)
      .prop("frames",
            [](FlxAnimation& a) {
              // Scripts get a new array on each read; changing it does not alter the animation's
              // own frames.
              auto list = runtime::make<runtime::Array>();
              for (int f : a.frames) list->push(runtime::Dynamic(f));
              return list;
            })
      .method("play", [](FlxAnimation& a, bool force, bool reversed,
                         runtime::Dynamic frame) { a.play(force, reversed, frame.isNull() ? 0 : frame.toInt()); })
      .method("restart", &FlxAnimation::restart)
      .method("stop", &FlxAnimation::stop)
      .method("pause", &FlxAnimation::pause)
      .method("resume", &FlxAnimation::resume)
      .method("reset", &FlxAnimation::reset)
      .method("finish", &FlxAnimation::finish);
}
