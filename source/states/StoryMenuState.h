#pragma once
// The story menu's class-wide record of completed weeks: the title screen fills it from
// the save, the play state sets a week at its end, and the week locks read it.
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/haxe/ds/StringMap.h"

namespace states {

class StoryMenuState : public runtime::Object {
  VORTA_CLASS(StoryMenuState)

  static runtime::Ref<runtime::haxe::ds::StringMap> weekCompleted;
};

}  // namespace states
