#pragma once
// The sprites of finished score pop-ups, reused for the next ones: a dense song throws
// thousands a second, each otherwise a sprite and its parts made and freed. A sprite
// is taken again only once nothing else holds it (no script, group, tween or list), so
// none is ever seen coming back.
#include <cstddef>
#include <deque>

#include "flixel/FlxSprite.h"
#include "runtime/Ref.h"

namespace states {

class PopUpPool {
 public:
  // A sprite as a new one is: a finished pop-up renewed, or a new sprite.
  runtime::Ref<flixel::FlxSprite> take();
  // A finished pop-up, out of every group and destroyed.
  void give(runtime::Ref<flixel::FlxSprite> sprite);
  size_t size() const { return free_.size(); }

  // More than a long song's pop-ups in flight at once ever leave at a time.
  static constexpr size_t kMaxKept = 8192;

 private:
  std::deque<runtime::Ref<flixel::FlxSprite>> free_;
};

}  // namespace states
