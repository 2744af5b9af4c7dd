#pragma once
// The fades of score pop-ups no script can reach, run as one tween: a dense song has
// thousands in flight, and a tween each costs its making, its place in the manager and a
// looked-up write of alpha every frame. Each fade keeps a tween's own clock and sums
// (the delay, then alpha from its value at that moment down to 0, straight), so a pop-up
// looks the same frame for frame. The one tween is the song's like its others, so it
// stands still under the pause menu and is cancelled with them.
#include <functional>
#include <vector>

#include "flixel/FlxSprite.h"
#include "flixel/tweens/FlxTween.h"

namespace states {

class PopUpFades : public flixel::tweens::FlxTween {
 public:
  // Called with a fade's sprites to let go, when it ends.
  using Release = std::function<void(const std::vector<runtime::Ref<flixel::FlxSprite>>&)>;

  explicit PopUpFades(Release release);

  // Fades sprite's alpha to 0 over `seconds`, after `delay`; at the end, `frees` is released.
  void add(runtime::Ref<flixel::FlxSprite> sprite, double delay, double seconds,
           std::vector<runtime::Ref<flixel::FlxSprite>> frees);
  size_t size() const { return fades_.size(); }
  void destroy() override;

 protected:
  void apply() override;

 private:
  struct Fade {
    runtime::Ref<flixel::FlxSprite> sprite;
    std::vector<runtime::Ref<flixel::FlxSprite>> frees;
    double delay = 0, seconds = 0;
    double clock = 0, from = 0;
    bool begun = false, done = false;
  };
  std::vector<Fade> fades_;
  Release release_;
};

}  // namespace states
