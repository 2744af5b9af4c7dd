#pragma once
// Runs a list of tweens every update. Tweens added during an update start with the next
// one; tweens removed during an update are skipped at once.
#include <functional>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/ManagedSlots.h"

namespace flixel::tweens {

class FlxTweenManager : public FlxBasic {
  VORTA_CLASS(FlxTweenManager)

  FlxTweenManager() = default;

  void update(double elapsed) override;
  // Clears instead of dying: the global manager serves every game and state.
  void destroy() override { clear(); }

  FlxTween* add(FlxTween* tween, bool start = false);
  void remove(FlxTween* tween);
  // Cancels every tween (state switches).
  void clear();
  void cancelTweensOf(const runtime::Object* target, const std::vector<std::string>& fields = {});
  void completeTweensOf(const runtime::Object* target, const std::vector<std::string>& fields = {});
  void forEach(const std::function<void(FlxTween*)>& fn);
  size_t size() const;

 private:
  std::vector<FlxTween*> matching(const runtime::Object* target, const std::vector<std::string>& fields) const;
  util::ManagedSlots<FlxTween> tweens_{&FlxTween::managerIndex_};
};

}  // namespace flixel::tweens
