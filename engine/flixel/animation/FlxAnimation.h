#pragma once
// One named animation: a list of frame indices of its sprite played at a frame rate.
// The last frame shows for its full time before a non-looping animation finishes.
#include <string>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace flixel::animation {

class FlxAnimationController;

class FlxAnimation : public runtime::Object {
  VORTA_CLASS(FlxAnimation)

  FlxAnimation(FlxAnimationController* parent, const std::string& name, std::vector<int> frames, double frameRate = 30,
               bool looped = true, bool flipX = false, bool flipY = false);

  // Starts (or restarts) at `frame` (counted from the start of the play direction;
  // negative: a random frame). Without force an unfinished animation only resumes.
  void play(bool force = false, bool reversed = false, int frame = 0);
  void restart() { play(true, reversed); }
  void stop();
  void pause() { paused = true; }
  void resume() { paused = false; }
  void reset();
  // Jumps to the last frame of the play direction and finishes.
  void finish();
  void update(double elapsed);

  int numFrames() const { return int(frames.size()); }
  int curFrame() const { return curFrame_; }
  // Sets the frame number (clamped), moving the sprite to its frame.
  void setCurFrame(int frame);
  // The sprite frame index shown now (-1 for an empty animation).
  int curIndex() const { return frames.empty() ? -1 : frames[size_t(curFrame_)]; }
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);
  double delay() const { return delay_; }

  std::string name;
  std::vector<int> frames;
  bool looped = true;
  bool reversed = false;
  bool paused = true;
  bool finished = true;
  bool flipX = false;
  bool flipY = false;
  int loopPoint = 0;

  void detach() { parent_ = nullptr; }
  // A copy as this was made (not playing), for another controller.
  runtime::Ref<FlxAnimation> copyFor(FlxAnimationController* parent) const;
  // Whether it is still as made: never played, or stopped where it started.
  bool fresh() const { return curFrame_ == 0 && !reversed && paused && finished && timer_ == 0; }
  // The state playing it from its first frame leaves (its frame timer at `timer`), set
  // without telling the controller.
  void startQuietly(double timer = 0);

 private:
  void advance();
  FlxAnimationController* parent_;
  int curFrame_ = 0;
  double frameRate_ = 30;
  double delay_ = 1.0 / 30;
  double timer_ = 0;
};

}  // namespace flixel::animation
