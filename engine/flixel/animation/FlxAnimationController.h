#pragma once
// The animations of one sprite: adding them from frame indices, frame-name prefixes or
// numbered names, playing, pausing and finishing them, and the frame and finish
// call-backs. Asking for an animation that does not exist gives a trace line and
// changes nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flixel/animation/FlxAnimation.h"
#include "runtime/Dynamic.h"
#include "runtime/Ref.h"

namespace flixel {
class FlxSprite;
}

namespace flixel::animation {

class FlxAnimationController : public runtime::Object {
  VORTA_CLASS(FlxAnimationController)

  explicit FlxAnimationController(FlxSprite* sprite);
  ~FlxAnimationController() override;

  void update(double elapsed);

  // Every frame animation runs this many times as fast (the play state sets it to the
  // song's playback rate).
  static double globalSpeed;

  void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  // Frames whose name starts with the prefix, in the order of their numeric suffix.
  void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30, bool looped = true,
                   bool flipX = false, bool flipY = false);
  // Frames named prefix + number + postfix for each of the numbers, in that order
  // (numbers may be zero-padded in the names).
  void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                    const std::string& postfix, double frameRate = 30, bool looped = true, bool flipX = false,
                    bool flipY = false);
  void addByStringIndices(const std::string& name, const std::string& prefix, const std::vector<std::string>& indices,
                          const std::string& postfix, double frameRate = 30, bool looped = true, bool flipX = false,
                          bool flipY = false);
  // Appends frames to an existing animation.
  void append(const std::string& name, const std::vector<int>& frames);

  void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
  void reset();
  void finish();
  void stop();
  void pause();
  void resume();
  void remove(const std::string& name);
  void rename(const std::string& oldName, const std::string& newName);
  FlxAnimation* getByName(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::vector<std::string> getNameList() const;

  FlxAnimation* curAnim() const {
    unshare();
    return cur_.get();
  }
  // The current animation for reading only: a shared one is not copied for it.
  const FlxAnimation* peekCurrent() const { return shared_ ? sharedCurAnim_ : cur_.get(); }
  void setCurAnim(FlxAnimation* anim);
  std::string getName() const { return shared_ ? sharedCur_ : cur_ ? cur_->name : std::string(); }
  void setName(const std::string& name) { play(name); }
  bool getFinished() const;
  void setFinished(bool on) {
    if (on) finish();
  }
  bool getPaused() const { return curAnim() && cur_->paused; }
  void setPaused(bool on) { on ? pause() : resume(); }
  // The sprite's frame index; setting it stops the current animation there.
  int getFrameIndex() const;
  void setFrameIndex(int index);
  std::string getFrameName() const;
  void setFrameName(const std::string& name);
  int numFrames() const;

  // Called by animations: the shown frame changed / the animation finished.
  void frameChanged(FlxAnimation& anim);
  void finished(FlxAnimation& anim);

  // callback(name, frameNumber, frameIndex) on every frame change; finishCallback(name).
  std::function<void(const std::string&, int, int)> callback;
  std::function<void(const std::string&)> finishCallback;
  // The script-side values of those call-backs (kept so scripts read back what they set).
  runtime::Dynamic scriptCallback;
  runtime::Dynamic scriptFinishCallback;

  // Drops every animation (new frames make the old indices meaningless).
  void destroyAnimations();

  // Sprites of one sheet that add the same animations (the notes of a chart) may share
  // them: `share` turns this sprite's animations into a list others can `adopt`. A sprite
  // keeps the shared list while it only plays animations from their start; anything that
  // reads or changes one animation (a script, a frame update, a call-back) first gives it
  // its own copies, so sharing is never seen.
  using SharedList = std::shared_ptr<const std::map<std::string, runtime::Ref<FlxAnimation>>>;
  // Null when the sprite plays an animation or has call-backs.
  SharedList share();
  // Whether `adopt` may replace this sprite's animations: nothing is playing and no
  // call-back is set.
  bool canAdopt() const { return !playing() && !callback && !finishCallback; }
  void adopt(SharedList list);
  // The shared list in use (null when the animations are this sprite's own).
  const SharedList& sharedList() const { return shared_; }
  bool empty() const { return shared_ ? shared_->empty() : anims_.empty(); }
  // Cuts the link to the sprite (it is going away).
  void detach();

 private:
  std::vector<int> byPrefix(const std::string& prefix) const;
  int findNumbered(const std::string& prefix, const std::string& number, const std::string& postfix,
                   bool numeric) const;
  void store(const std::string& name, std::vector<int> frames, double frameRate, bool looped, bool flipX, bool flipY);

  // Copies the shared animations into this sprite's own (the one played keeps its place).
  void unshare() const;
  // Whether an animation is current, without copying shared ones.
  bool playing() const { return shared_ ? !sharedCur_.empty() : bool(cur_); }
  const FlxAnimation* sharedAnim(const std::string& name) const;
  // While shared: whether the animation playing (none counts) is done on its first frame,
  // so frame updates change nothing and it reads as finished.
  bool sharedStaysPut() const;

  FlxSprite* sprite_;
  mutable std::map<std::string, runtime::Ref<FlxAnimation>> anims_;
  mutable runtime::Ref<FlxAnimation> cur_;
  mutable SharedList shared_;
  // The shared animation played from its start ("" when none).
  mutable std::string sharedCur_;
  // Its entry in the shared list (null when none): read on every draw and update.
  mutable const FlxAnimation* sharedCurAnim_ = nullptr;
  // Its frame timer, kept while it loops on one frame so that a copy keeps the beat.
  mutable double sharedTimer_ = 0;
};

}  // namespace flixel::animation
