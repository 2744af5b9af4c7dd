#include "states/play/PopUpPool.h"

namespace states {

runtime::Ref<flixel::FlxSprite> PopUpPool::take() {
  if (!free_.empty()) {
    runtime::Ref<flixel::FlxSprite> oldest = std::move(free_.front());
    free_.pop_front();
    if (oldest->refCount() == 1) {
      oldest->renew();
      return oldest;
    }
    // Still held (a finished fade not yet let go, or a script): tried again later.
    free_.push_back(std::move(oldest));
  }
  return runtime::make<flixel::FlxSprite>();
}

void PopUpPool::give(runtime::Ref<flixel::FlxSprite> sprite) {
  if (!sprite) return;
  if (free_.size() >= kMaxKept) free_.pop_front();
  free_.push_back(std::move(sprite));
}

}  // namespace states
